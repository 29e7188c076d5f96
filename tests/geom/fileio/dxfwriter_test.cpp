#include "dxfwriter.h"

#include "dxfstandin.h"

#include "geom2assembly.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Pair = std::pair<std::string, std::string>;
using Point = std::array<double, 2>;
using tqtolvexgeom::PartTables;

std::shared_ptr<Geom> dxfwriterRectangle(double x0, double y0, double x1, double y1)
{
    return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(x0, y0, x1, y1));
}

// Vertex 0 (6, 0), 1 (5, 0), 2 (9, 9) on no edge, 3 (5, 1); edge 0 on the segment (5, 0)-(6, 0)
// run against it from vertex 0 to 1, edge 1 the quarter arc about (5, 0) from vertex 0 to 3.
std::shared_ptr<Geom> dxfwriterPointLineAndArc()
{
    PartTables t;
    for (const auto& [x, y] : std::vector<Point>{{6, 0}, {5, 0}, {9, 9}, {5, 1}})
        t.vertices.push_back({{x, y, 0.0}});
    t.edges.push_back(tqtolvexgeom::edge2(0, 1, std::make_shared<TolvexLine2>(vnvec::DVec2(5, 0), vnvec::DVec2(6, 0)),
                                          1.0, 0.0, 0, 0));
    t.edges.push_back(tqtolvexgeom::edge2(
        0, 3, std::make_shared<TolvexArc2>(vnvec::DVec2(5, 0), 1.0, 0.0, std::numbers::pi / 2), 0.0,
        std::numbers::pi / 2, 0, 0));
    return Tolvex2Part::fromTables(std::move(t));
}

// The segments joined by a scan over all of them in order of addition.
std::vector<DxfWriter::Polyline> dxfwriterScanJoin(const std::vector<std::array<double, 4>>& segments)
{
    const std::size_t n = segments.size();
    std::vector<char> taken(n, 0);
    std::vector<DxfWriter::Polyline> lines;
    for (std::size_t first = 0; first < n; ++first) {
        if (taken[first])
            continue;
        taken[first] = 1;
        DxfWriter::Polyline line;
        line.points = {{segments[first][0], segments[first][1]}, {segments[first][2], segments[first][3]}};
        for (bool grown = true; grown;) {
            grown = false;
            const double x = line.points.back()[0], y = line.points.back()[1];
            for (std::size_t s = 0; s < n && !grown; ++s) {
                const double* c = segments[s].data();
                const bool fromStart = c[0] == x && c[1] == y;
                if (taken[s] || (!fromStart && !(c[2] == x && c[3] == y)))
                    continue;
                line.points.push_back(fromStart ? Point{c[2], c[3]} : Point{c[0], c[1]});
                taken[s] = 1;
                grown = true;
            }
        }
        line.closed = line.points.front() == line.points.back();
        if (line.closed)
            line.points.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<DxfWriter::Polyline> dxfwriterJoin(const std::vector<std::array<double, 4>>& segments)
{
    DxfWriter writer;
    for (const auto& s : segments)
        writer.addLineSegment(s[0], s[1], s[2], s[3]);
    return writer.joinSegments();
}

// Reads a file with an independent DXF library and prints its audit errors and repairs, extents
// and entities.
constexpr const char* dxfwriterPeerScript = R"(import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
print("fixes", len(auditor.fixes))
print("extmin %.17g %.17g" % tuple(doc.header["$EXTMIN"])[:2])
print("extmax %.17g %.17g" % tuple(doc.header["$EXTMAX"])[:2])
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "LWPOLYLINE":
        print(kind, int(e.closed), " ".join("%.17g %.17g" % (x, y) for x, y in e.get_points("xy")))
    elif kind == "POINT":
        print(kind, "%.17g %.17g" % tuple(e.dxf.location)[:2])
    elif kind == "ARC":
        print(kind, "%.17g %.17g %.17g %.17g %.17g" % (e.dxf.center[0], e.dxf.center[1], e.dxf.radius,
                                                     e.dxf.start_angle, e.dxf.end_angle))
    else:
        print(kind)
)";

class DxfWriterTest : public dxftesting::DxfStandInTest {
protected:
    std::vector<Pair> written(const std::vector<std::shared_ptr<Geom>>& geoms)
    {
        DxfWriter::write(geoms, widePath(L"out.dxf"));
        std::ifstream in(file("out.dxf"), std::ios::binary);
        std::vector<Pair> pairs;
        for (Pair p; std::getline(in, p.first) && std::getline(in, p.second);)
            pairs.push_back(p);
        return pairs;
    }

    // The lines the independent library prints for out.dxf.
    std::vector<std::string> peerView()
    {
        write("read.py", dxfwriterPeerScript);
        const std::string command = "/usr/bin/python3 '" + file("read.py").string() + "' '" +
                                    file("out.dxf").string() + "' > '" + file("view.txt").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file("view.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string content() const
    {
        std::ifstream in(file("out.dxf"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The n pairs after the first pair equal to at, from position from on.
std::vector<Pair> dxfwriterAfter(const std::vector<Pair>& pairs, const Pair& at, std::size_t n, std::size_t from = 0)
{
    for (std::size_t k = from; k < pairs.size(); ++k)
        if (pairs[k] == at)
            return std::vector<Pair>(pairs.begin() + static_cast<long>(k + 1),
                                     pairs.begin() + static_cast<long>(std::min(pairs.size(), k + 1 + n)));
    return {};
}

// The pairs of the ENTITIES section.
std::vector<Pair> dxfwriterEntities(const std::vector<Pair>& pairs)
{
    std::vector<Pair> out;
    bool inside = false;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        if (inside && pairs[k] == Pair{"  0", "ENDSEC"})
            return out;
        if (inside)
            out.push_back(pairs[k]);
        if (k > 0 && pairs[k] == Pair{"  2", "ENTITIES"} && pairs[k - 1] == Pair{"  0", "SECTION"})
            inside = true;
    }
    return out;
}

TEST_F(DxfWriterTest, AnEmptyListWritesTheTemplateWithTheDefaultValues)
{
    const std::vector<Pair> pairs = written({});
    ASSERT_FALSE(pairs.empty());
    std::vector<std::string> sections;
    int variables = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::string& code = pairs[k].first;
        ASSERT_EQ(code.size(), 3u) << k;
        EXPECT_EQ(std::to_string(std::stoi(code)).size(), code.size() - code.find_first_not_of(' ')) << code;
        variables += code == "  9";
        if (pairs[k] == Pair{"  0", "SECTION"})
            sections.push_back(pairs[k + 1].second);
    }
    EXPECT_EQ(variables, 162);
    EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
    EXPECT_EQ(pairs.back(), (Pair{"  0", "EOF"}));
    EXPECT_TRUE(dxfwriterEntities(pairs).empty());

    struct Case {
        Pair at;
        std::vector<Pair> following;
    };
    const std::vector<Case> cases{
        {{"  9", "$ACADVER"}, {{"  1", "AC1012"}}},
        {{"  9", "$EXTMIN"}, {{" 10", "0"}, {" 20", "0"}, {" 30", "0.0"}}},
        {{"  9", "$EXTMAX"}, {{" 10", "1"}, {" 20", "1"}, {" 30", "0.0"}}},
        {{"  9", "$HANDSEED"}, {{"  5", "30"}}},
        {{"  9", "$ORTHOMODE"}, {{" 70", "         0"}}},
        {{"  9", "$CECOLOR"}, {{" 62", "       256"}}},
        {{"  9", "$DIMBLK"}, {{"  1", ""}}},
        {{"  9", "$TREEDEPTH"}, {{" 70", "      3020"}}},
        {{"  9", "$PEXTMIN"}, {{" 10", "1.0000000000E+20"}}},
        {{"  1", "LWPOLYLINE"},
         {{"  2", "AcDbPolyline"}, {"  3", "\"AutoCAD\""}, {" 90", "    32768"}, {"280", "         0"},
          {"281", "         1"}}},
        {{"  2", "*ACTIVE"}, {{" 70", "         0"}, {" 10", "0.0"}, {" 20", "0.0"}, {" 11", "1.0"}, {" 21", "1.0"},
                              {" 12", "0.5"}, {" 22", "0.5"}}},
        {{" 37", "0.0"}, {{" 40", "1"}, {" 41", "1.0"}}},
        {{" 72", "      2000"}, {{" 73", "         1"}}},
        {{"  2", "CONTINUOUS"}, {{" 70", "        64"}, {"  3", "Solid line"}, {" 72", "        65"}}},
        {{"  0", "DIMSTYLE"}, {{"105", "18"}}},
        {{"  0", "BLOCK"},
         {{"  5", "D"}, {"100", "AcDbEntity"}, {"  8", "0"}, {"100", "AcDbBlockBegin"}, {"  2", "*MODEL_SPACE"},
          {" 70", "         0"}}},
        {{"  0", "MLINESTYLE"}, {{"  5", "1C"}, {"102", "{ACAD_REACTORS"}, {"330", "1B"}, {"102", "}"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dxfwriterAfter(pairs, c.at, c.following.size()), c.following) << c.at.second;
    EXPECT_EQ(peerView(), (std::vector<std::string>{"errors 0", "fixes 0", "extmin 0 0", "extmax 1 1"}));
}

TEST_F(DxfWriterTest, SegmentsJoinForwardsFromEachFreeSegmentAtExactlyEqualEnds)
{
    const Point p1{0, 0}, p2{1, 0}, p3{1, 1}, p4{0, 1};
    const double nextToOne = std::nextafter(1.0, 2.0);
    struct Case {
        const char* what;
        std::vector<std::array<double, 4>> segments;
        std::vector<DxfWriter::Polyline> lines;
    };
    const std::vector<Case> cases{
        {"square in order", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}}, {{{p1, p2, p3, p4}, true}}},
        {"square shuffled", {{0, 0, 1, 0}, {1, 1, 0, 1}, {0, 1, 0, 0}, {1, 0, 1, 1}}, {{{p1, p2, p3, p4}, true}}},
        {"square, one reversed", {{1, 0, 1, 1}, {0, 0, 1, 0}, {0, 1, 1, 1}, {0, 1, 0, 0}}, {{{p2, p3, p4, p1}, true}}},
        {"chain from its middle", {{1, 0, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 0}}, {{{p2, p3, p4}, false}, {{p1, p2}, false}}},
        {"ends a bit apart", {{0, 0, 1, 0}, {nextToOne, 0, 2, 0}}, {{{p1, p2}, false}, {{{nextToOne, 0}, {2, 0}}, false}}},
        {"first entry wins at a fork", {{0, 0, 1, 0}, {1, 1, 1, 0}, {1, 0, 2, 0}}, {{{p1, p2, p3}, false}, {{p2, {2, 0}}, false}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dxfwriterJoin(c.segments), c.lines) << c.what;
}

TEST_F(DxfWriterTest, JoiningThousandsOfSegmentsMatchesAScanOverAll)
{
    std::mt19937 random(157);
    std::uniform_int_distribution<int> coordinate(0, 40);
    std::vector<std::array<double, 4>> segments;
    while (segments.size() < 4000) {
        const double x = coordinate(random), y = coordinate(random);
        const bool alongX = random() % 2 == 0, forwards = random() % 2 == 0;
        const double x2 = alongX ? x + 1 : x, y2 = alongX ? y : y + 1;
        segments.push_back(forwards ? std::array{x, y, x2, y2} : std::array{x2, y2, x, y});
    }
    const auto joined = dxfwriterJoin(segments);
    EXPECT_EQ(joined, dxfwriterScanJoin(segments));
    std::size_t points = 0;
    for (const auto& line : joined)
        points += line.points.size() - (line.closed ? 0 : 1);
    EXPECT_EQ(points, segments.size());
}

TEST_F(DxfWriterTest, AStandInPolylineHandsBackItsPiecesBetweenTheParametersInOrder)
{
    // Joints at the parameters 0, 1 and 3.
    const TolvexPolyline2 curve({{0, 0}, {1, 0}, {1, 2}});
    struct Case {
        double start, end;
        std::vector<Point> points;
    };
    const std::vector<Case> cases{
        {0, 3, {{0, 0}, {1, 0}, {1, 2}}},
        {3, 0, {{1, 2}, {1, 0}, {0, 0}}},
        {0.5, 2, {{0.5, 0}, {1, 0}, {1, 1}}},
        {2, 0.5, {{1, 1}, {1, 0}, {0.5, 0}}},
        {1.5, 2.5, {{1, 0.5}, {1, 1.5}}},
    };
    for (const Case& c : cases) {
        DxfWriter writer;
        std::ostringstream out;
        int handle = 30;
        curve.exportDxf2D(c.start, c.end, out, writer, handle, "0");
        EXPECT_EQ(writer.joinSegments(), (std::vector<DxfWriter::Polyline>{{c.points, false}})) << c.start;
        EXPECT_EQ(handle, 30);
        EXPECT_TRUE(out.str().empty());
    }
}

TEST_F(DxfWriterTest, ObjectsWriteTheirPointsCurvesAndPolylinesWithHandlesBelowTheSeed)
{
    const std::vector<Pair> pairs = written({dxfwriterPointLineAndArc(), dxfwriterRectangle(0, 0, 1, 1)});
    const std::vector<Pair> entities = dxfwriterEntities(pairs);
    std::vector<std::string> kinds;
    std::set<long> handles;
    for (std::size_t k = 0; k + 1 < entities.size(); ++k) {
        if (entities[k].first == "  0") {
            kinds.push_back(entities[k].second);
            ASSERT_EQ(entities[k + 1].first, "  5");
            EXPECT_TRUE(handles.insert(std::stol(entities[k + 1].second)).second) << entities[k + 1].second;
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"POINT", "ARC", "LWPOLYLINE", "LWPOLYLINE"}));
    EXPECT_EQ(handles, (std::set<long>{30, 32, 34, 39}));
    const std::string seed = dxfwriterAfter(pairs, {"  9", "$HANDSEED"}, 1).at(0).second;
    EXPECT_EQ(seed, "40");
    for (const long h : handles)
        EXPECT_GT(std::stol(seed, nullptr, 16), std::stol(std::to_string(h), nullptr, 16));
    EXPECT_EQ(dxfwriterAfter(entities, {"  0", "ARC"}, 10),
              (std::vector<Pair>{{"  5", "32"}, {"100", "AcDbEntity"}, {"  8", "0"}, {"100", "AcDbCircle"}, {" 10", "5"},
                                 {" 20", "0"}, {" 30", "0"}, {" 40", "1"}, {"100", "AcDbArc"}, {" 50", "0"}}));
    EXPECT_EQ(dxfwriterAfter(entities, {"  5", "34"}, 6),
              (std::vector<Pair>{{"100", "AcDbEntity"}, {"  8", "0"}, {"100", "AcDbPolyline"}, {" 90", "2"},
                                 {" 70", "0"}, {" 10", "6"}}));
    EXPECT_EQ(dxfwriterAfter(entities, {"  5", "39"}, 5).back(), (Pair{" 70", "1"}));
    EXPECT_EQ(dxfwriterAfter(pairs, {"  2", "*ACTIVE"}, 7).back(), (Pair{" 22", "4.5"}));

    const std::vector<std::string> view = peerView();
    EXPECT_EQ(view, (std::vector<std::string>{"errors 0", "fixes 0", "extmin 0 0", "extmax 9 9", "POINT 9 9",
                                              "ARC 5 0 1 0 90", "LWPOLYLINE 0 6 0 5 0",
                                              "LWPOLYLINE 1 0 0 1 0 1 1 0 1"}));
}

TEST_F(DxfWriterTest, GeometryAtNegativeCoordinatesGivesItsExtentsAndHeight)
{
    const std::vector<Pair> pairs = written({dxfwriterRectangle(-5, -4, -1, -2)});
    EXPECT_EQ(dxfwriterAfter(pairs, {"  9", "$EXTMIN"}, 2), (std::vector<Pair>{{" 10", "-5"}, {" 20", "-4"}}));
    EXPECT_EQ(dxfwriterAfter(pairs, {"  9", "$EXTMAX"}, 2), (std::vector<Pair>{{" 10", "-1"}, {" 20", "-2"}}));
    EXPECT_EQ(dxfwriterAfter(pairs, {" 37", "0.0"}, 1), (std::vector<Pair>{{" 40", "2"}}));
    EXPECT_EQ(dxfwriterAfter(pairs, {"  2", "*ACTIVE"}, 7).back(), (Pair{" 22", "-3"}));
    EXPECT_EQ(peerView(), (std::vector<std::string>{"errors 0", "fixes 0", "extmin -5 -4", "extmax -1 -2",
                                                    "LWPOLYLINE 1 -5 -4 -1 -4 -1 -2 -5 -2"}));
}

TEST_F(DxfWriterTest, RefusalsLeaveAnExistingFileAsItWas)
{
    PartTables ellipse = tqtolvexgeom::segmentTables({0, 0}, {2, 0});
    ellipse.edges[0].curve2 = std::make_shared<TolvexEllipse2>(vnvec::DVec2(1, 0), 1.0, 0.5, 0.0, std::numbers::pi, std::numbers::pi);
    ellipse.edges[0].t0 = std::numbers::pi;
    ellipse.edges[0].t1 = 2 * std::numbers::pi;
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    struct Case {
        std::vector<std::shared_ptr<Geom>> geoms;
        std::string key;
    };
    const std::vector<Case> cases{
        {{dxfwriterRectangle(0, 0, 1, 1), block}, "Only_2D_geometries_can_be_exported_as_DXF_files"},
        {{std::make_shared<Geom2Assembly>()}, "Internal_geometry_error"},
        {{dxfwriterRectangle(0, 0, 1, 1), Tolvex2Part::fromTables(std::move(ellipse))},
         "Unsupported_operation_on_this_type_of_manifold"},
    };
    for (const Case& c : cases) {
        write("out.dxf", "kept");
        try {
            DxfWriter::write(c.geoms, widePath(L"out.dxf"));
            ADD_FAILURE() << c.key;
        } catch (const vnbase::Exception& e) {
            EXPECT_EQ(e.getMessage(0), c.key);
        }
        EXPECT_EQ(content(), "kept") << c.key;
    }
    const std::wstring missing = widePath(L"no such folder/out.dxf");
    try {
        DxfWriter::write({}, missing);
        ADD_FAILURE();
    } catch (const vnbase::Exception& e) {
        EXPECT_EQ(e.getMessage(0), "Cannot_create_DXF_file_X#" + file("no such folder/out.dxf").string());
        EXPECT_EQ(e.getFile(0), "dxfwriter");
    }
}

// Exits with 0 when writing an empty list under a file size limit of 4 KiB fails with expected;
// without the exit handlers, which the forked copy of the process must not run.
[[noreturn]] void dxfwriterWriteLimited(const std::wstring& path, const std::string& expected)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
        DxfWriter::write({}, path);
    } catch (const vnbase::Exception& e) {
        std::_Exit(e.getMessage(0) == expected ? 0 : 2);
    }
    std::_Exit(1);
}

// A write that fails on the disk is reported, not a shorter file: the file size limit of a child
// process stands in for a full device.
TEST_F(DxfWriterTest, AFailedWriteIsReported)
{
    const std::wstring path = widePath(L"out.dxf");
    const std::string expected = "Cannot_create_DXF_file_X#" + file("out.dxf").string();
    EXPECT_EXIT(dxfwriterWriteLimited(path, expected), testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(file("out.dxf")));
}

// A pipe is no file to replace: without a reader the write is refused with the writer's key and
// the pipe stays; a device that refuses the bytes is reported the same way and stays a device.
TEST_F(DxfWriterTest, SpecialTargetsAreWrittenInPlaceOrRefused)
{
    ASSERT_EQ(mkfifo(file("p").c_str(), 0600), 0);
    for (const std::string& target : {file("p").string(), std::string("/dev/full")}) {
        try {
            DxfWriter::write({dxfwriterRectangle(0, 0, 1, 1)}, std::wstring(target.begin(), target.end()));
            ADD_FAILURE() << target;
        } catch (const vnbase::Exception& e) {
            EXPECT_EQ(e.getMessage(0), "Cannot_create_DXF_file_X#" + target);
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(file("p")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("")), {}), 1);
}

}  // namespace
