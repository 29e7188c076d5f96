/*
 * Checks the reader against drawings written by ezdxf, an independent library, instead of texts
 * made by the tests themselves. A Python script is written to the test's folder and run with a
 * release and an output path, and the resulting file is then parsed. The expected values repeat
 * the numbers in the scripts, so script and checks must be changed together. The tests need
 * /usr/bin/python3 with ezdxf installed and fail without it.
 */
#include "tqgeom/dxfreader.h"

#include "dxftesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using vngeom::DxfReader;

// Writes a drawing with an independent DXF library: argv[1] the release, argv[2] the file.
constexpr const char* dxfpeerScript = R"(import sys
import ezdxf
release, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(release)
door = doc.blocks.new(name="Door Block", base_point=(0.5, 0.25))
door.add_line((0, 0), (1, 0.125), dxfattribs={"layer": "Doors"})
door.add_circle((0.5, 0.5), 0.25, dxfattribs={"layer": "Holes"})
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0.5), dxfattribs={"layer": "Walls"})
msp.add_circle((1.5, 2.5), 0.75, dxfattribs={"layer": "Holes"})
msp.add_arc((3, 4), 2, 30, 120, dxfattribs={"layer": "Walls"})
msp.add_point((7.25, -1.5), dxfattribs={"layer": "Marks"})
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={"layer": "Fill"})
msp.add_polyline2d([(0, 0), (2, 0), (2, 2)], close=True, dxfattribs={"layer": "Outline"})
msp.add_blockref("Door Block", (5, 6), dxfattribs={"layer": "Doors", "xscale": 2, "yscale": 3, "rotation": 45})
if release != "R12":
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, 0)], format="xyseb", close=True,
                       dxfattribs={"layer": "Outline"})
    msp.add_ellipse((1, 1), major_axis=(3, 0), ratio=0.5, start_param=0, end_param=1.5,
                    dxfattribs={"layer": "Curves"})
    msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], degree=3, dxfattribs={"layer": "Curves"})
doc.saveas(path)
)";

class DxfPeerTest : public dxftesting::DxfTest {
protected:
    // Writes the script, runs it for the given release and parses the file it leaves. Each call
    // overwrites peer.dxf, so one name serves both releases.
    std::unique_ptr<DxfReader> written(const std::string& release)
    {
        write("write.py", dxfpeerScript);
        // The single quotes keep paths with blanks as one argument each for the shell.
        const std::string command = "/usr/bin/python3 '" + file("write.py").string() + "' " + release + " '" +
                                    file("peer.dxf").string() + "'";
        // ASSERT_EQ returns without a value and cannot be used in a function that returns a
        // reader, so a failed command is only recorded here.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return std::make_unique<DxfReader>(widePath(L"peer.dxf"));
    }

    // Picks the records of one type and keeps their order. It works on a block's entities as well
    // as on the drawing's, and gives an empty list if there is no match.
    template <class Record>
    std::vector<std::shared_ptr<Record>> all(const std::vector<std::shared_ptr<vngeom::DxfEntity>>& records)
    {
        std::vector<std::shared_ptr<Record>> out;
        for (const auto& r : records)
            if (auto typed = std::dynamic_pointer_cast<Record>(r))
                out.push_back(typed);
        return out;
    }
};

TEST_F(DxfPeerTest, DrawingsOfBothReleasesReadBackAsWritten)
{
    for (const std::string release : {"R12", "R2000"}) {
        SCOPED_TRACE(release);
        const bool r12 = release == "R12";
        const auto r = written(release);
        // The order is that of first use by a record. Blocks precede entities in the file, so
        // Doors and Holes from the door block come before Walls.
        std::vector<std::string> layers{"Doors", "Holes", "Walls", "Marks", "Fill", "Outline"};
        if (!r12)
            layers.push_back("Curves");
        EXPECT_EQ(r->layers, layers);
        // The script adds seven records for every release and three more, the lightweight
        // polyline, ellipse and spline, for releases after R12. The insert counts as one; its
        // block's content is not unfolded by parsing.
        EXPECT_EQ(r->entities.size(), r12 ? 7u : 10u);

        // Searched by name because the list may also hold blocks that the library adds on its own.
        const auto block = std::find_if(r->blocks.begin(), r->blocks.end(),
                                        [](const DxfReader::DxfBlock& b) { return b.name == "Door Block"; });
        ASSERT_NE(block, r->blocks.end());
        EXPECT_EQ(block->x, 0.5);
        EXPECT_EQ(block->y, 0.25);
        // The block keeps its own line and circle apart from the drawing's entities, which is why
        // the drawing below still has just one line.
        ASSERT_EQ(block->entities.size(), 2u);
        const auto doorLine = all<vngeom::DxfLine>(block->entities);
        ASSERT_EQ(doorLine.size(), 1u);
        EXPECT_EQ(doorLine[0]->y, (std::array<double, 2>{0, 0.125}));

        const auto lines = all<vngeom::DxfLine>(r->entities);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->x, (std::array<double, 2>{0, 10}));
        EXPECT_EQ(lines[0]->y, (std::array<double, 2>{0, 0.5}));
        EXPECT_EQ(lines[0]->layer, "Walls");

        const auto circles = all<vngeom::DxfCircle>(r->entities);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(std::vector<double>({circles[0]->cx, circles[0]->cy, circles[0]->radius}),
                  (std::vector<double>{1.5, 2.5, 0.75}));

        const auto arcs = all<vngeom::DxfArc>(r->entities);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(std::vector<double>({arcs[0]->cx, arcs[0]->cy, arcs[0]->radius, arcs[0]->startAngle,
                                       arcs[0]->endAngle}),
                  (std::vector<double>{3, 4, 2, 30, 120}));

        const auto points = all<vngeom::DxfPoint>(r->entities);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0]->x, 7.25);
        EXPECT_EQ(points[0]->y, -1.5);

        const auto solids = all<vngeom::DxfSolid>(r->entities);
        ASSERT_EQ(solids.size(), 1u);
        // The corners stay in file order, (0,0), (1,0), (0,1), (1,1). This is the zigzag order of
        // a DXF solid and not a walk around its outline.
        EXPECT_EQ(solids[0]->x, (std::array<double, 4>{0, 1, 0, 1}));
        EXPECT_EQ(solids[0]->y, (std::array<double, 4>{0, 0, 1, 1}));

        const auto polylines = all<vngeom::DxfPolyLine>(r->entities);
        ASSERT_EQ(polylines.size(), 1u);
        EXPECT_EQ(polylines[0]->x, (std::vector<double>{0, 2, 2}));
        EXPECT_EQ(polylines[0]->y, (std::vector<double>{0, 0, 2}));
        EXPECT_EQ(polylines[0]->flags & 1, 1);
        // R12 and R2000 both end this polyline with a SEQEND, which must be consumed with it and
        // not reported as an unknown entity.
        EXPECT_FALSE(r->unsupportedEntities.count("SEQEND"));

        const auto inserts = all<vngeom::DxfInsert>(r->entities);
        ASSERT_EQ(inserts.size(), 1u);
        EXPECT_EQ(inserts[0]->blockName, "Door Block");
        EXPECT_EQ(std::vector<double>({inserts[0]->x, inserts[0]->y, inserts[0]->xScale, inserts[0]->yScale,
                                       inserts[0]->rotation}),
                  (std::vector<double>{5, 6, 2, 3, 45}));
        // The remaining record types are written only for the newer release.
        if (r12)
            continue;

        const auto lw = all<vngeom::DxfLWPolyLine>(r->entities);
        ASSERT_EQ(lw.size(), 1u);
        EXPECT_EQ(lw[0]->x, (std::vector<double>{0, 4, 4}));
        EXPECT_EQ(lw[0]->y, (std::vector<double>{0, 0, 3}));
        // In the script's "xyseb" format the fifth value is the bulge, after two widths. Only the
        // first vertex has one, 0.5, and the widths of 0 must not be taken for bulges.
        EXPECT_EQ(lw[0]->bulge, (std::vector<double>{0.5, 0, 0}));
        EXPECT_EQ(lw[0]->flags & 1, 1);

        const auto ellipses = all<vngeom::DxfEllipse>(r->entities);
        ASSERT_EQ(ellipses.size(), 1u);
        EXPECT_EQ(std::vector<double>({ellipses[0]->cx, ellipses[0]->cy, ellipses[0]->majorX, ellipses[0]->majorY,
                                       ellipses[0]->ratio, ellipses[0]->startParam, ellipses[0]->endParam}),
                  (std::vector<double>{1, 1, 3, 0, 0.5, 0, 1.5}));

        const auto splines = all<vngeom::DxfSpline>(r->entities);
        ASSERT_EQ(splines.size(), 1u);
        EXPECT_EQ(splines[0]->degree, 3);
        EXPECT_EQ(splines[0]->x, (std::vector<double>{0, 1, 3, 4}));
        EXPECT_EQ(splines[0]->y, (std::vector<double>{0, 2, 2, 0}));
        // Four control points with degree 3 need 4 + 3 + 1 = 8 knots. The script gives no weights,
        // so ones are expected.
        EXPECT_EQ(splines[0]->knots.size(), 8u);
        EXPECT_EQ(splines[0]->weights, (std::vector<double>(4, 1.0)));
    }
}

// Writes, with an independent DXF library, argv[2] of release argv[1] with layers and blocks
// whose names differ only in letters outside ASCII.
constexpr const char* dxfpeerNamesScript = R"(import sys
import ezdxf
release, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(release)
for name in ("層", "図", "Wände", "Wnde"):
    doc.layers.add(name)
door = doc.blocks.new(name="Tür")
door.add_line((0, 0), (1, 0), dxfattribs={"layer": "Wände"})
other = doc.blocks.new(name="Tr")
other.add_line((0, 0), (2, 0), dxfattribs={"layer": "Wnde"})
msp = doc.modelspace()
msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "層"})
msp.add_line((0, 0), (1, 2), dxfattribs={"layer": "図"})
msp.add_blockref("Tür", (5, 0), dxfattribs={"layer": "Wände"})
doc.saveas(path)
)";

TEST_F(DxfPeerTest, NamesOutsideAsciiStayApartInEveryRelease)
{
    // Python 3 reads source files as UTF-8 by default, so the names in the script must reach the
    // disk in that encoding.
    write("names.py", dxfpeerNamesScript);
    // The two releases store text differently: R2007 files are UTF-8, while older ones use a code
    // page and need escapes for characters outside it. Both must give the same names.
    for (const std::string release : {"R2000", "R2007"}) {
        SCOPED_TRACE(release);
        const std::string command = "/usr/bin/python3 '" + file("names.py").string() + "' " + release + " '" +
                                    file("names.dxf").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        DxfReader r(widePath(L"names.dxf"));
        // The pairs are chosen so that a dropped letter shows: without its umlaut, the first name
        // would equal the second. The last two would merge if unknown characters were all replaced
        // by the same sign. The order follows the records, blocks first, and not the order in
        // which the script adds the layers.
        EXPECT_EQ(r.layers, (std::vector<std::string>{"W\u00e4nde", "Wnde", "\u5c64", "\u56f3"}));
        const auto inserts = all<vngeom::DxfInsert>(r.entities);
        ASSERT_EQ(inserts.size(), 1u);
        EXPECT_EQ(inserts[0]->blockName, "T\u00fcr");
        EXPECT_EQ(inserts[0]->layer, "W\u00e4nde");
        std::vector<std::string> blocks;
        for (const auto& b : r.blocks)
            blocks.push_back(b.name);
        // If the umlaut were lost, this count would be 0 and "Tr" would be found twice. The insert
        // finds its block by this name, so both must be decoded alike.
        EXPECT_EQ(std::count(blocks.begin(), blocks.end(), "T\u00fcr"), 1) << "the insert's block exists once";
        EXPECT_EQ(std::count(blocks.begin(), blocks.end(), "Tr"), 1);
    }
}

}  // namespace
