#include "tqgeom/dxfwriter.h"

#include "dxfstandin.h"

#include "tqgeom/geom2assembly.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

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
#include <tuple>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Pair = std::pair<std::string, std::string>;
using Point = std::array<double, 2>;
using tqtolvexgeom::PartTables;

// A rectangle between the corners (x0, y0) and (x1, y1); its four sides join into one closed
// polyline when written.
std::shared_ptr<Geom> dxfwriterRectangle(double x0, double y0, double x1, double y1)
{
    return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(x0, y0, x1, y1));
}

// Vertex 0 (6, 0), 1 (5, 0), 2 (9, 9) on no edge, 3 (5, 1); edge 0 on the segment (5, 0)-(6, 0)
// run against it from vertex 0 to 1, edge 1 the quarter arc about (5, 0) from vertex 0 to 3.
std::shared_ptr<Geom> dxfwriterPointLineAndArc()
{
    // The vertex order matters: edges name their ends by index, and vertex 2 must stay without an
    // edge so that it is written as a POINT.
    PartTables t;
    for (const auto& [x, y] : std::vector<Point>{{6, 0}, {5, 0}, {9, 9}, {5, 1}})
        t.vertices.push_back({{x, y, 0.0}});
    // The parameters run from 1 to 0, so the edge starts at (6, 0) and ends at (5, 0); the written
    // polyline has to keep that direction.
    t.edges.push_back(tqtolvexgeom::edge2(0, 1, std::make_shared<TolvexLine2>(vnvec::DVec2(5, 0), vnvec::DVec2(6, 0)),
                                          1.0, 0.0, 0, 0));
    // At angle 0 the arc is at (6, 0), vertex 0, and at pi / 2 it is at (5, 1), vertex 3.
    t.edges.push_back(tqtolvexgeom::edge2(
        0, 3, std::make_shared<TolvexArc2>(vnvec::DVec2(5, 0), 1.0, 0.0, std::numbers::pi / 2), 0.0,
        std::numbers::pi / 2, 0, 0));
    return Tolvex2Part::fromTables(std::move(t));
}

// The segments joined by a scan over all of them in order of addition.
std::vector<DxfWriter::Polyline> dxfwriterScanJoin(const std::vector<std::array<double, 4>>& segments)
{
    // The plain quadratic counterpart of joinSegments, slow but easy to follow. Its order of
    // choice is the rule the writer has to match, so a change here changes what the large
    // comparison below demands.
    const std::size_t n = segments.size();
    std::vector<char> taken(n, 0);
    std::vector<DxfWriter::Polyline> lines;
    // A line starts from the earliest segment not yet used, in the direction it was added.
    for (std::size_t first = 0; first < n; ++first) {
        if (taken[first])
            continue;
        taken[first] = 1;
        DxfWriter::Polyline line;
        line.points = {{segments[first][0], segments[first][1]}, {segments[first][2], segments[first][3]}};
        // Lines grow at their far end alone; a segment that touches the starting point of an open
        // line is left for a line of its own. Growth stops when no free segment touches the end,
        // not when the line meets its start.
        for (bool grown = true; grown;) {
            grown = false;
            const double x = line.points.back()[0], y = line.points.back()[1];
            // The scan restarts at 0 for each step, so the earliest added segment wins where
            // several meet.
            for (std::size_t s = 0; s < n && !grown; ++s) {
                const double* c = segments[s].data();
                // Coordinates are compared for exact equality, without a tolerance. A segment that
                // touches with both ends is taken forwards.
                const bool fromStart = c[0] == x && c[1] == y;
                if (taken[s] || (!fromStart && !(c[2] == x && c[3] == y)))
                    continue;
                line.points.push_back(fromStart ? Point{c[2], c[3]} : Point{c[0], c[1]});
                taken[s] = 1;
                grown = true;
            }
        }
        // A closed line is marked by its flag and does not repeat the first point: a square grows
        // to five points and keeps four.
        line.closed = line.points.front() == line.points.back();
        if (line.closed)
            line.points.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The same segments through the writer itself, in the same order, since the order decides where
// lines start and which way they go at a fork.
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
    // Writes the geometries to out.dxf and returns the file as pairs of lines, untrimmed, so that
    // the padding of codes and values can be checked. The file stays in place for peerView() and
    // content().
    std::vector<Pair> written(const std::vector<std::shared_ptr<Geom>>& geoms)
    {
        DxfWriter::write(geoms, widePath(L"out.dxf"));
        std::ifstream in(file("out.dxf"), std::ios::binary);
        std::vector<Pair> pairs;
        // A last code without a value line is dropped, as the loop needs both lines of a pair.
        for (Pair p; std::getline(in, p.first) && std::getline(in, p.second);)
            pairs.push_back(p);
        return pairs;
    }

    // The lines the independent library's script prints for the file first, when given, and
    // out.dxf.
    std::vector<std::string> peerView(const char* script = dxfwriterPeerScript, const std::string& first = "")
    {
        write("read.py", script);
        // The quotes let the shell pass paths with blanks. The script's first argument is the
        // optional extra file, and out.dxf follows it.
        const std::string command = "/usr/bin/python3 '" + file("read.py").string() + "' " +
                                    (first.empty() ? "" : "'" + first + "' ") + "'" + file("out.dxf").string() +
                                    "' > '" + file("view.txt").string() + "'";
        // A failing script marks the test as failed but does not stop it; the lines printed up to
        // then are still returned, so callers that index into them check their number first.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file("view.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string content() const
    {
        // Binary mode, so the bytes are compared as they are on disk.
        std::ifstream in(file("out.dxf"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The n pairs after the first pair equal to at, from position from on.
std::vector<Pair> dxfwriterAfter(const std::vector<Pair>& pairs, const Pair& at, std::size_t n, std::size_t from = 0)
{
    // Gives fewer than n pairs when the file ends early and none when the marker is missing, so
    // either case shows up as a mismatch against the expected list.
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
        // The end is tested before the pair is stored, which keeps ENDSEC out of the result. If it
        // is missing, the pairs up to the end of the file are returned.
        if (inside && pairs[k] == Pair{"  0", "ENDSEC"})
            return out;
        if (inside)
            out.push_back(pairs[k]);
        // The pair counts as a section name only right after a SECTION marker. Setting the flag
        // after the store step keeps the name itself out of the result.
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
        // Codes must be right-aligned in three columns without leading zeros: " 10" has one blank
        // and two digits, and std::to_string(10) has two characters as well. A lost or extra line
        // would swap codes and values and fail here at once.
        const std::string& code = pairs[k].first;
        ASSERT_EQ(code.size(), 3u) << k;
        EXPECT_EQ(std::to_string(std::stoi(code)).size(), code.size() - code.find_first_not_of(' ')) << code;
        // Code 9 introduces a header variable, so this counts the variables.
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
    // Each marker is looked up at its first appearance in the file, so a new case needs a marker
    // that does not occur earlier. Without geometry the extents are the unit square from (0, 0) to
    // (1, 1), which gives the view centre (0.5, 0.5) and the height 1. Values are compared with
    // their padding.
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
    // The next double above 1, about 2.2e-16 away: the smallest gap that can part two ends at this
    // place.
    const double nextToOne = std::nextafter(1.0, 2.0);
    struct Case {
        const char* what;
        std::vector<std::array<double, 4>> segments;
        std::vector<DxfWriter::Polyline> lines;
    };
    // In the reversed square the line starts (1, 0) to (1, 1), meets (0, 1, 1, 1) at its second
    // end and so goes on to (0, 1), then to (0, 0) and back to (1, 0). The chain from its middle
    // shows that nothing is put in front of a line: (0, 0) to (1, 0) ends where the first line
    // starts and still stays apart. At the fork the reversed segment wins because it was added
    // before the one that would continue straight on.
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
    // A fixed seed, so a failure repeats from run to run with the same standard library.
    std::mt19937 random(157);
    std::uniform_int_distribution<int> coordinate(0, 40);
    std::vector<std::array<double, 4>> segments;
    // Unit steps on a small grid make forks and duplicates certain: 41 by 41 starts in two
    // directions allow 3362 different segments, fewer than the 4000 drawn. Whole numbers make
    // shared ends exactly equal.
    while (segments.size() < 4000) {
        const double x = coordinate(random), y = coordinate(random);
        const bool alongX = random() % 2 == 0, forwards = random() % 2 == 0;
        const double x2 = alongX ? x + 1 : x, y2 = alongX ? y : y + 1;
        segments.push_back(forwards ? std::array{x, y, x2, y2} : std::array{x2, y2, x, y});
    }
    const auto joined = dxfwriterJoin(segments);
    // Compares points, directions, flags and the order of the lines, not just the set of segments
    // covered.
    EXPECT_EQ(joined, dxfwriterScanJoin(segments));
    // A closed line of n points stands for n segments and an open one for n - 1. The sum must be
    // 4000, so no segment is lost or used twice, duplicates included.
    std::size_t points = 0;
    for (const auto& line : joined)
        points += line.points.size() - (line.closed ? 0 : 1);
    EXPECT_EQ(points, segments.size());
}

// Writes argv[1] with an independent DXF library: lines, arcs (one of two quarter pieces), a
// circle, a closed polyline with bulges, a cubic spline of four spans, a rational quadratic one
// and an elliptic arc.
constexpr const char* dxfwriterDrawingScript = R"(import sys
import ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0.5), dxfattribs={"layer": "Lines"})
msp.add_line((10, 0.5), (10, 4), dxfattribs={"layer": "Lines"})
msp.add_arc((3, 4), 2, 30, 120, dxfattribs={"layer": "Arcs"})
msp.add_arc((-2, 1), 1.5, 200, 350, dxfattribs={"layer": "Arcs"})
msp.add_circle((1.5, 2.5), 0.75, dxfattribs={"layer": "Circles"})
msp.add_lwpolyline([(0, 0, 0.5), (4, 0, 0), (4, 3, -0.3)], format="xyb", close=True, dxfattribs={"layer": "Outline"})
msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0), (5, -1), (6, 1), (7, 0)], degree=3,
                    dxfattribs={"layer": "Splines"})
msp.add_rational_spline([(0, 5), (1, 7), (3, 6), (4, 8), (6, 5)], [1, 2, 0.5, 1.5, 1], degree=2,
                        dxfattribs={"layer": "Splines"})
msp.add_ellipse((1, 1), major_axis=(3, 1), ratio=0.5, start_param=0.25, end_param=2.5, dxfattribs={"layer": "Ellipses"})
doc.saveas(sys.argv[1])
)";

// Reads the drawing argv[1] and its copy argv[2] with the independent library: prints the copy's
// audit errors and repairs, its entity counts by type, and the largest distance of points of
// either drawing's pieces (polylines taken apart) from the other drawing's.
constexpr const char* dxfwriterCompareScript = R"(import math, sys
import ezdxf
from ezdxf.math import Vec3

# A piece: ("line", a, b), ("arc", centre, radius, from, to) counter-clockwise in degrees with
# from < to, or ("curve", point of t, t0, t1, samples of (t, point)).
def curve(f, t0, t1):
    return ("curve", f, t0, t1, [(t, f(t)) for t in (t0 + (t1 - t0) * k / 200 for k in range(201))])

def pieces(entities):
    out = []
    for e in entities:
        kind = e.dxftype()
        if kind == "LWPOLYLINE":
            out += pieces(e.virtual_entities())
        elif kind == "LINE":
            out.append(("line", Vec3(e.dxf.start), Vec3(e.dxf.end)))
        elif kind in ("ARC", "CIRCLE"):
            a0, a1 = (e.dxf.start_angle, e.dxf.end_angle) if kind == "ARC" else (0.0, 360.0)
            span = (a1 - a0) % 360 or 360.0
            out.append(("arc", Vec3(e.dxf.center), e.dxf.radius, a0 % 360, a0 % 360 + span))
        elif kind == "SPLINE":
            s = e.construction_tool()
            out.append(curve(s.point, s.knots()[s.order - 1], s.knots()[-s.order]))
        elif kind == "ELLIPSE":
            c, M, r = Vec3(e.dxf.center), Vec3(e.dxf.major_axis), e.dxf.ratio
            m = Vec3(e.dxf.extrusion).cross(M).normalize(M.magnitude * r)
            t0, t1 = e.dxf.start_param, e.dxf.end_param
            out.append(curve(lambda t: c + M * math.cos(t) + m * math.sin(t), t0, t1 if t1 > t0 else t1 + 2 * math.pi))
        else:
            raise ValueError(kind)
    return out

def distance(p, piece, bound):
    kind = piece[0]
    if kind == "line":
        a, b = piece[1], piece[2]
        d = b - a
        t = max(0.0, min(1.0, (p - a).dot(d) / d.dot(d)))
        return (a + d * t - p).magnitude
    if kind == "arc":
        c, r, a0, a1 = piece[1:]
        v = p - c
        if (math.degrees(math.atan2(v.y, v.x)) - a0) % 360 <= a1 - a0:
            return abs(v.magnitude - r)
        return min((c + Vec3.from_deg_angle(a, r) - p).magnitude for a in (a0, a1))
    f, t0, t1, table = piece[1:]
    k = min(range(len(table)), key=lambda i: (table[i][1] - p).magnitude)
    step = max((table[i][1] - table[i - 1][1]).magnitude for i in (max(k, 1), min(k + 1, len(table) - 1)))
    if (table[k][1] - p).magnitude > bound + step:
        return math.inf
    lo, hi = table[max(k - 1, 0)][0], table[min(k + 1, len(table) - 1)][0]
    for _ in range(80):
        m1, m2 = lo + (hi - lo) / 3, hi - (hi - lo) / 3
        if (f(m1) - p).magnitude < (f(m2) - p).magnitude:
            hi = m2
        else:
            lo = m1
    return (f((lo + hi) / 2) - p).magnitude

def nearest(p, to_pieces):
    best = math.inf
    for q in sorted(to_pieces, key=lambda q: q[0] == "curve"):
        best = min(best, distance(p, q, best))
    return best

def samples(piece, n=16):
    kind = piece[0]
    ts = [k / n for k in range(n + 1)]
    if kind == "line":
        return [piece[1] + (piece[2] - piece[1]) * t for t in ts]
    if kind == "arc":
        c, r, a0, a1 = piece[1:]
        return [c + Vec3.from_deg_angle(a0 + (a1 - a0) * t, r) for t in ts]
    f, t0, t1 = piece[1:4]
    return [f(t0 + (t1 - t0) * t) for t in ts]

def worst(from_pieces, to_pieces):
    return max(nearest(p, to_pieces) for piece in from_pieces for p in samples(piece))

original, written = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
auditor = written.audit()
print("errors", len(auditor.errors))
print("fixes", len(auditor.fixes))
kinds = {}
for e in written.modelspace():
    kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
print(" ".join("%s %d" % k for k in sorted(kinds.items())))
a, b = pieces(original.modelspace()), pieces(written.modelspace())
print("written off the original %.3g" % worst(b, a))
print("original off the written %.3g" % worst(a, b))
)";

TEST_F(DxfWriterTest, ImportedDrawingsWriteBackWithTheGeometryTheyWereReadWith)
{
    write("draw.py", dxfwriterDrawingScript);
    const std::string drawing = file("drawing.dxf").string();
    const std::string draw = "/usr/bin/python3 '" + file("draw.py").string() + "' '" + drawing + "'";
    // Stops the test here, since without the drawing the reader would fail with a less telling
    // message.
    ASSERT_EQ(std::system(draw.c_str()), 0) << draw;
    vngeom::DxfReader reader(widePath(L"drawing.dxf"));
    // Arcs: 1 + 2 pieces of the arcs, 4 quarters of the circle, 2 + 1 of the bulges; splines: the
    // 4 + 3 spans of the splines, 2 pieces of the ellipse; the straight pieces of each object
    // joined: under "off" the two lines and the polyline's side apart, under "curve" the lines of
    // their layer's object together.
    for (const auto& [coercion, kinds] : {std::pair("off", "ARC 10 LWPOLYLINE 3 SPLINE 9"),
                                          std::pair("curve", "ARC 10 LWPOLYLINE 2 SPLINE 9")}) {
        vnbase::Prop options;
        options.setString("coercion", coercion);
        vnutil::RunInfo run;
        // The reader is used for both settings, so a second conversion has to replace the
        // geometries of the first; if they were added up, the counts of the second round would be
        // too high.
        reader.convertToGeoms(options, run);
        DxfWriter::write(reader.getGeoms(), widePath(L"out.dxf"));
        const std::vector<std::string> lines = peerView(dxfwriterCompareScript, drawing);
        // Two audit lines, one of counts and two of distances. The check has to stop the test, as
        // the lines are indexed next.
        ASSERT_EQ(lines.size(), 5u) << coercion;
        EXPECT_EQ(lines[0], "errors 0") << coercion;
        EXPECT_EQ(lines[1], "fixes 0") << coercion;
        EXPECT_EQ(lines[2], kinds) << coercion;
        // Both directions are needed: written against drawing finds geometry that strayed or was
        // added, drawing against written finds geometry that went missing.
        for (std::size_t k = 3; k < 5; ++k) {
            // The distance is the text after the last blank of the line.
            const double distance = std::stod(lines[k].substr(lines[k].rfind(' ') + 1));
            EXPECT_LT(distance, 1e-8) << coercion << ": " << lines[k];
        }
    }
}

TEST_F(DxfWriterTest, AStandInPolylineHandsBackItsPiecesBetweenTheParametersInOrder)
{
    // Joints at the parameters 0, 1 and 3.
    const TolvexPolyline2 curve({{0, 0}, {1, 0}, {1, 2}});
    struct Case {
        double start, end;
        std::vector<Point> points;
    };
    // The parameter is the length along the line: 0.5 is halfway along the first side at (0.5, 0),
    // and 2 is one unit up the second side at (1, 1). The joint at parameter 1 appears when it
    // lies between the limits, so 1.5 to 2.5 gives a single segment. A start above the end turns
    // the order of the points round.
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
        // Straight pieces go to the writer for joining. No text is written and no handle used up,
        // because the polyline they end in gets its handle later.
        EXPECT_EQ(handle, 30);
        EXPECT_TRUE(out.str().empty());
    }
}

// The values of a numeric group code of entity text, in order.
std::vector<double> dxfwriterGroup(const std::string& text, int code)
{
    // Takes the text as alternating lines of code and value. Just the values of the wanted code
    // are converted, so names such as AcDbEntity under other codes do no harm.
    std::istringstream in(text);
    std::vector<double> values;
    for (std::string c, v; std::getline(in, c) && std::getline(in, v);)
        if (std::stoi(c) == code)
            values.push_back(std::stod(v));
    return values;
}

TEST_F(DxfWriterTest, AStandInBezierCurveWritesItsPieceBetweenTheParametersAsALineAnArcOrASpline)
{
    // The cosine of 45 degrees, the middle weight that makes a quadratic with a right-angled
    // control polygon a quarter circle.
    const double h = std::sqrt(0.5);
    struct Case {
        std::string label;
        TolvexBezier2 curve;
        double start, end;
        // Expected: the segment's ends, or the ARC's centre, radius and angles.
        std::vector<double> segment, arc;
    };
    // An ARC runs counter-clockwise, so reversed and clockwise pieces come out with their angles
    // swapped: the parameters 1 to 0.5 go from 90 down to 45 degrees and are written as 45 to 90.
    // Weights scaled by a common factor, as in {2, 2 * h, 2}, give the same circle. The piece
    // across 0 runs from 45 down to -45 degrees and is expected as 315 to 405, the end kept above
    // the start. The straight one goes from 0.75 at (1.5, 1.5) to 0.25 at (0.5, 0.5).
    const std::vector<Case> cases{
        {"straight", TolvexBezier2({{0, 0}, {2, 2}}, {}), 0.75, 0.25, {1.5, 1.5, 0.5, 0.5}, {}},
        {"quarter", TolvexBezier2({{3, 1}, {3, 3}, {1, 3}}, {1, h, 1}), 0, 1, {}, {1, 1, 2, 0, 90}},
        {"quarter reversed, half", TolvexBezier2({{3, 1}, {3, 3}, {1, 3}}, {1, h, 1}), 1, 0.5, {}, {1, 1, 2, 45, 90}},
        {"clockwise quarter", TolvexBezier2({{1, 3}, {3, 3}, {3, 1}}, {2, 2 * h, 2}), 0, 1, {}, {1, 1, 2, 0, 90}},
        {"clockwise across 0", TolvexBezier2({{1 + 2 * h, 1 + 2 * h}, {1 + 4 * h, 1}, {1 + 2 * h, 1 - 2 * h}},
                                             {1, h, 1}),
         0, 1, {}, {1, 1, 2, 315, 405}},
    };
    for (const Case& c : cases) {
        DxfWriter writer;
        std::ostringstream out;
        // 17 significant digits bring a double back unchanged, so the text loses nothing that the
        // comparison would see.
        out.precision(17);
        int handle = 30;
        c.curve.exportDxf2D(c.start, c.end, out, writer, handle, "0");
        if (!c.segment.empty()) {
            const DxfWriter::Polyline segment{{{c.segment[0], c.segment[1]}, {c.segment[2], c.segment[3]}}, false};
            EXPECT_EQ(writer.joinSegments(), std::vector<DxfWriter::Polyline>{segment}) << c.label;
            EXPECT_TRUE(out.str().empty()) << c.label;
            continue;
        }
        // An arc takes one handle, in contrast to the straight piece above.
        EXPECT_EQ(handle, 31) << c.label;
        EXPECT_EQ(out.str().substr(0, 12), "  0\nARC\n  5\n") << c.label;
        const std::vector<double> arc{dxfwriterGroup(out.str(), 10).at(0), dxfwriterGroup(out.str(), 20).at(0),
                                      dxfwriterGroup(out.str(), 40).at(0), dxfwriterGroup(out.str(), 50).at(0),
                                      dxfwriterGroup(out.str(), 51).at(0)};
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_NEAR(arc[k], c.arc[k], 1e-12) << c.label << " " << k;
    }

    // Other pieces as SPLINEs of their own control points, the weights only when rational; the
    // piece between the parameters runs from start to end.
    const TolvexBezier2 cubic({{0.1, 0}, {1, 3.3}, {3, -1}, {4, 2.7}}, {1, 1.3, 0.7, 1.1});
    const TolvexBezier2 parabola({{3, 1}, {3, 3}, {1, 3}}, {});
    // The middle weight 0.5 is not the cosine of 45 degrees, so this is part of an ellipse and
    // must not be taken for an arc.
    const TolvexBezier2 flat({{3, 1}, {3, 3}, {1, 3}}, {1, 0.5, 1});
    for (const auto& [curve, start, end] : {std::tuple(&cubic, 0.7, 0.2), std::tuple(&cubic, 0.0, 1.0),
                                            std::tuple(&parabola, 0.0, 1.0), std::tuple(&flat, 0.25, 1.0)}) {
        DxfWriter writer;
        std::ostringstream out;
        out.precision(17);
        int handle = 30;
        curve->exportDxf2D(start, end, out, writer, handle, "0");
        const std::string text = out.str();
        ASSERT_EQ(text.substr(0, 15), "  0\nSPLINE\n  5\n");
        const std::size_t n = static_cast<std::size_t>(curve->getNumCtrlPoints());
        // A Bezier curve of n control points has degree n - 1.
        EXPECT_EQ(dxfwriterGroup(text, 71), std::vector<double>{static_cast<double>(n - 1)});
        // n zeros and then n ones, so the spline starts and ends on its outer control points: for
        // four points 0 0 0 0 1 1 1 1. The piece gets the range 0 to 1 whatever the parameters
        // were.
        std::vector<double> knots(n, 0.0);
        knots.resize(2 * n, 1.0);
        EXPECT_EQ(dxfwriterGroup(text, 40), knots);
        const std::vector<double> x = dxfwriterGroup(text, 10), y = dxfwriterGroup(text, 20);
        const std::vector<double> w = dxfwriterGroup(text, 41);
        EXPECT_EQ(w.empty(), !curve->isRational());
        ASSERT_EQ(x.size(), n);
        std::vector<vnvec::DVec2> ctrl;
        for (std::size_t i = 0; i < n; ++i)
            ctrl.emplace_back(x[i], y[i]);
        // Rebuilds a curve from the written numbers, so the check covers the text and not just the
        // writer's inner values.
        const TolvexBezier2 piece(ctrl, w);
        for (int k = 0; k <= 8; ++k) {
            double p[2], q[2];
            piece.evalDeriv(0, p, nullptr, nullptr, nullptr, k / 8.0);
            // The written parameter maps evenly onto start to end: for 0.7 to 0.2, k = 4 compares
            // the middle of the piece with the curve at 0.45. A piece with its direction lost
            // would differ at k = 0.
            curve->evalDeriv(0, q, nullptr, nullptr, nullptr, start + (end - start) * k / 8.0);
            EXPECT_NEAR(p[0], q[0], 1e-12) << start << " " << k;
            EXPECT_NEAR(p[1], q[1], 1e-12) << start << " " << k;
        }
        // Over the whole range there is nothing to split, so the control points must come back bit
        // for bit rather than within a tolerance.
        if (start == 0.0 && end == 1.0)
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(x[i], curve->getCtrlPointCoord(static_cast<int>(i), 0));
                EXPECT_EQ(y[i], curve->getCtrlPointCoord(static_cast<int>(i), 1));
            }
    }
}

TEST_F(DxfWriterTest, ObjectsWriteTheirPointsCurvesAndPolylinesWithHandlesBelowTheSeed)
{
    // Two geometries in one file: the second must not reuse handles of the first, and its segments
    // must not join those of the first, though edges of both lie on the line y = 0.
    const std::vector<Pair> pairs = written({dxfwriterPointLineAndArc(), dxfwriterRectangle(0, 0, 1, 1)});
    const std::vector<Pair> entities = dxfwriterEntities(pairs);
    std::vector<std::string> kinds;
    std::set<long> handles;
    for (std::size_t k = 0; k + 1 < entities.size(); ++k) {
        if (entities[k].first == "  0") {
            kinds.push_back(entities[k].second);
            // The handle has to follow the entity's type directly, as the next line reads it from
            // there.
            ASSERT_EQ(entities[k + 1].first, "  5");
            // insert reports false for a handle seen before, so a duplicate fails here.
            EXPECT_TRUE(handles.insert(std::stol(entities[k + 1].second)).second) << entities[k + 1].second;
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"POINT", "ARC", "LWPOLYLINE", "LWPOLYLINE"}));
    EXPECT_EQ(handles, (std::set<long>{30, 32, 34, 39}));
    const std::string seed = dxfwriterAfter(pairs, {"  9", "$HANDSEED"}, 1).at(0).second;
    EXPECT_EQ(seed, "40");
    // Handles are hexadecimal in the file. The decimal reading above serves as a label, so it is
    // turned back into text and read in base 16: 0x39 is 57 and lies below the seed 0x40, 64.
    for (const long h : handles)
        EXPECT_GT(std::stol(seed, nullptr, 16), std::stol(std::to_string(h), nullptr, 16));
    EXPECT_EQ(dxfwriterAfter(entities, {"  0", "ARC"}, 10),
              (std::vector<Pair>{{"  5", "32"}, {"100", "AcDbEntity"}, {"  8", "0"}, {"100", "AcDbCircle"}, {" 10", "5"},
                                 {" 20", "0"}, {" 30", "0"}, {" 40", "1"}, {"100", "AcDbArc"}, {" 50", "0"}}));
    // Two points, not closed, and the first x is 6: the edge's direction against its curve
    // survives.
    EXPECT_EQ(dxfwriterAfter(entities, {"  5", "34"}, 6),
              (std::vector<Pair>{{"100", "AcDbEntity"}, {"  8", "0"}, {"100", "AcDbPolyline"}, {" 90", "2"},
                                 {" 70", "0"}, {" 10", "6"}}));
    EXPECT_EQ(dxfwriterAfter(entities, {"  5", "39"}, 5).back(), (Pair{" 70", "1"}));
    // The seventh value after the marker is the view centre's y, here the middle of the extents 0
    // to 9. Vertex 2 at (9, 9) sets the upper end, so a lone point counts for the extents.
    EXPECT_EQ(dxfwriterAfter(pairs, {"  2", "*ACTIVE"}, 7).back(), (Pair{" 22", "4.5"}));

    const std::vector<std::string> view = peerView();
    EXPECT_EQ(view, (std::vector<std::string>{"errors 0", "fixes 0", "extmin 0 0", "extmax 9 9", "POINT 9 9",
                                              "ARC 5 0 1 0 90", "LWPOLYLINE 0 6 0 5 0",
                                              "LWPOLYLINE 1 0 0 1 0 1 1 0 1"}));
}

TEST_F(DxfWriterTest, GeometryAtNegativeCoordinatesGivesItsExtentsAndHeight)
{
    // With both maxima below zero, extents that started from 0 would give 0 instead of -1 and -2.
    const std::vector<Pair> pairs = written({dxfwriterRectangle(-5, -4, -1, -2)});
    EXPECT_EQ(dxfwriterAfter(pairs, {"  9", "$EXTMIN"}, 2), (std::vector<Pair>{{" 10", "-5"}, {" 20", "-4"}}));
    EXPECT_EQ(dxfwriterAfter(pairs, {"  9", "$EXTMAX"}, 2), (std::vector<Pair>{{" 10", "-1"}, {" 20", "-2"}}));
    // The view height is the extent in y, -2 - (-4) = 2, and the centre further down is (-4 - 2) /
    // 2 = -3.
    EXPECT_EQ(dxfwriterAfter(pairs, {" 37", "0.0"}, 1), (std::vector<Pair>{{" 40", "2"}}));
    EXPECT_EQ(dxfwriterAfter(pairs, {"  2", "*ACTIVE"}, 7).back(), (Pair{" 22", "-3"}));
    EXPECT_EQ(peerView(), (std::vector<std::string>{"errors 0", "fixes 0", "extmin -5 -4", "extmax -1 -2",
                                                    "LWPOLYLINE 1 -5 -4 -1 -4 -1 -2 -5 -2"}));
}

TEST_F(DxfWriterTest, RefusalsLeaveAnExistingFileAsItWas)
{
    // A part of one edge between (0, 0) and (2, 0) whose straight curve is replaced by half an
    // ellipse. The parameters pi to 2 pi run about the centre (1, 0) from one vertex to the other,
    // so the ends still fit.
    PartTables ellipse = tqtolvexgeom::segmentTables({0, 0}, {2, 0});
    ellipse.edges[0].curve2 = std::make_shared<TolvexEllipse2>(vnvec::DVec2(1, 0), 1.0, 0.5, 0.0, std::numbers::pi, std::numbers::pi);
    ellipse.edges[0].t0 = std::numbers::pi;
    ellipse.edges[0].t1 = 2 * std::numbers::pi;
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    struct Case {
        std::vector<std::shared_ptr<Geom>> geoms;
        std::string key;
    };
    // Two of the lists begin with a rectangle that could be written. The refusal then comes after
    // a good geometry, which shows that nothing reaches the target until the whole list has
    // passed.
    const std::vector<Case> cases{
        {{dxfwriterRectangle(0, 0, 1, 1), block}, "Only_2D_geometries_can_be_exported_as_DXF_files"},
        {{std::make_shared<Geom2Assembly>()}, "Internal_geometry_error"},
        {{dxfwriterRectangle(0, 0, 1, 1), Tolvex2Part::fromTables(std::move(ellipse))},
         "Unsupported_operation_on_this_type_of_manifold"},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so a case that damaged the file cannot spoil the next one.
        write("out.dxf", "kept");
        try {
            DxfWriter::write(c.geoms, widePath(L"out.dxf"));
            // Reached when the write returns without an exception.
            ADD_FAILURE() << c.key;
        } catch (const vnbase::Exception& e) {
            EXPECT_EQ(e.getMessage(0), c.key);
        }
        EXPECT_EQ(content(), "kept") << c.key;
    }
    // The list is empty, so the missing folder is the sole cause of the failure. The path follows
    // the key after a # sign.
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
    // By default the signal ends the process. Ignored, it lets the write return an error, which is
    // what the writer has to notice.
    std::signal(SIGXFSZ, SIG_IGN);
    // The test counts on the template alone being longer than 4096 bytes, so an empty list is
    // enough to run into the limit.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
        DxfWriter::write({}, path);
    } catch (const vnbase::Exception& e) {
        // The exit codes tell the outcomes apart: 0 for the expected key, 2 for another message,
        // and 1 below when the write claims success.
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
    // The statement runs in a child process, so the limit and the ignored signal end with it and
    // do not reach later tests.
    EXPECT_EXIT(dxfwriterWriteLimited(path, expected), testing::ExitedWithCode(0), "");
    // The directory is shared with the child, so a shortened file left behind would be seen here.
    EXPECT_FALSE(std::filesystem::exists(file("out.dxf")));
}

// A pipe is no file to replace: without a reader the write is refused with the writer's key and
// the pipe stays; a device that refuses the bytes is reported the same way and stays a device.
TEST_F(DxfWriterTest, SpecialTargetsAreWrittenInPlaceOrRefused)
{
    // Opening a pipe for writing normally waits for a reader. A writer that did so would hang this
    // test rather than fail it.
    ASSERT_EQ(mkfifo(file("p").c_str(), 0600), 0);
    // The device /dev/full accepts an open and refuses the bytes, so the two targets cover a
    // failure at opening and one at writing.
    for (const std::string& target : {file("p").string(), std::string("/dev/full")}) {
        try {
            DxfWriter::write({dxfwriterRectangle(0, 0, 1, 1)}, std::wstring(target.begin(), target.end()));
            ADD_FAILURE() << target;
        } catch (const vnbase::Exception& e) {
            EXPECT_EQ(e.getMessage(0), "Cannot_create_DXF_file_X#" + target);
        }
    }
    // Replacing the target by a finished file would turn the pipe or the device into a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_fifo(file("p")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    // The pipe is the single entry, so no helper file of the writer is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("")), {}), 1);
}

}  // namespace
