#include "../base/standinkernel.h"
#include "geom2testing.h"

#include "thrown.h"
#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geomassoc.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;
using Geom2Partition = StandInKernelTest;
using EdgeLists = std::vector<std::vector<int>>;
using Geom2List = std::vector<std::shared_ptr<Geom2>>;

constexpr double partitionPi = std::numbers::pi;

std::shared_ptr<Geom2> partOf(PartTables tables) { return Tolvex2Part::fromTables(std::move(tables)); }

// The half disk of radius 2 about (5, 5) above y = 5: edge 0 the diameter from (3, 5) to
// (7, 5), edge 1 the arc back (counter-clockwise), the domain on the left of both.
std::shared_ptr<Geom2> halfDisk()
{
    PartTables t;
    t.vertices = {{{3, 5, 0}}, {{7, 5, 0}}};
    // Parameters are lengths: 4 for the diameter, and radius 2 times pi for the arc, which returns
    // from vertex 1 to 0.
    t.edges = {tqtolvexgeom::edge2(0, 1, std::make_shared<TolvexLine2>(DVec2(3, 5), DVec2(7, 5)), 0, 4, 0, 1),
               tqtolvexgeom::edge2(1, 0, std::make_shared<TolvexArc2>(DVec2(5, 5), 2, 0, partitionPi), 0,
                                   2 * partitionPi, 0, 1)};
    t.numDomains = 1;
    return partOf(t);
}

// The partitioning curves of the edges, cutting the square [0, 10]^2.
Geom2List partitionCurves(const Geom2List& edgeObjects, const EdgeLists& edges, const std::string& mode = "lines",
                          Geom2List curves = {})
{
    // The curves come in by value, so a caller can pass a filled list and see what the call makes
    // of it.
    vnbase::Prop opts;
    opts.setString("partitionwith", mode);
    Geom2::createPartitioningCurvesFromEdg({partOf(tqtolvexgeom::rectangleTables(0, 0, 10, 10))}, {{1}}, edgeObjects,
                                           edges, curves, opts);
    return curves;
}

std::vector<double> vertexCoords(const Geom& g)
{
    Array<double, 2> c;
    g.getVtxCoord(c);
    std::vector<double> out(c.data(), c.data() + c.numel());
    // Rounding to nine decimals allows exact comparison. Adding 0.0 turns a negative zero into a
    // plain one, which keeps failure output readable.
    for (double& x : out)
        x = std::round(x * 1e9) / 1e9 + 0.0;
    return out;
}

std::vector<std::string> callsOf(const std::string& op)
{
    std::vector<std::string> out;
    // Matches only at the start of the line. The added parenthesis keeps a longer operation name
    // with the same beginning out.
    for (const auto& line : tqstub::calls())
        if (line.rfind(op + "(", 0) == 0)
            out.push_back(line);
    return out;
}

// The index is the position of the source in the list of edge objects, not in the list of
// geometries to cut.
int parentOf(const Geom& g)
{
    const auto history = g.getAssocHistory();
    EXPECT_EQ(history->getNParents(), 1);
    return history->getParentIndex(0);
}

TEST_F(Geom2Partition, CopyModeExtractsTheSelectedEdgesPerObject)
{
    const auto rectangle = partOf(tqtolvexgeom::rectangleTables(0, 0, 10, 10));
    // The list starts with five empty pointers. Two results afterwards mean that the earlier
    // content is replaced, not extended.
    const auto curves = partitionCurves({rectangle, halfDisk()}, {{1, 3}, {1}}, "edges", Geom2List(5));
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0]->getNumEdg(), 2);
    // Edges 1 and 3 share no vertex, so all four corners remain, in their old order.
    EXPECT_EQ(vertexCoords(*curves[0]), (std::vector<double>{0, 0, 10, 0, 10, 10, 0, 10}));
    EXPECT_EQ(curves[1]->getNumEdg(), 1);
    EXPECT_EQ(curves[1]->getNumVtx(), 2);
    EXPECT_EQ(parentOf(*curves[0]), 0);
    EXPECT_EQ(parentOf(*curves[1]), 1);
    // Pairs are (source edge, new edge): the selected edges 1 and 3 become 0 and 1.
    EXPECT_EQ(entries(onlyParent(*curves[0]), 1), (Pairs{{1, 0}, {3, 1}}));
    EXPECT_EQ(entries(onlyParent(*curves[1]), 1), (Pairs{{1, 0}}));
    EXPECT_TRUE(callsOf("ITolvexGeomUtil::createLineInBox").empty());
}

TEST_F(Geom2Partition, StraightEdgeGivesItsLineAcrossTheEnlargedBox)
{
    const auto rectangle = partOf(tqtolvexgeom::rectangleTables(0, 0, 10, 10));
    const auto curves = partitionCurves({rectangle}, {{0}});
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->getNumEdg(), 1);
    // The box reaches one unit beyond the square on each side, from -1 to 11.
    EXPECT_EQ(vertexCoords(*curves[0]), (std::vector<double>{-1, 0, 11, 0}));
    const auto made = callsOf("ITolvexGeomUtil::createLineInBox");
    ASSERT_EQ(made.size(), 1u);
    // Only the end of the call is compared: the box size 12 by 12, the start point of the edge and
    // its unit direction.
    EXPECT_TRUE(made[0].ends_with(" 12 12], [3: 0 0 0], [3: 1 0 0])")) << made[0];
    EXPECT_EQ(parentOf(*curves[0]), 0);
    EXPECT_EQ(entries(onlyParent(*curves[0]), 1), (Pairs{{0, 0}}));
}

// A line is identified by start point and direction within one object. Repeats of an edge are
// dropped, in order of first appearance: 1, 0, 1, 3, 0 gives the lines of 1, 0 and 3. Collinear
// edges starting at (1, 2) and (3, 2) differ in the key and give two equal lines, and so does the
// same edge taken from two objects.
TEST_F(Geom2Partition, LinesAreMadeOncePerObjectAndKey)
{
    const auto rectangle = partOf(tqtolvexgeom::rectangleTables(0, 0, 10, 10));
    const auto collinear = partOf(lineTables({{1, 2}, {3, 2}, {6, 2}}, {{0, 1, 0, 0}, {1, 2, 0, 0}}, 0));
    const struct {
        const char* label;
        Geom2List objects;
        EdgeLists edges;
        std::vector<int> parents;
        std::vector<std::vector<double>> coords;
    } cases[] = {
        {"the same edge twice", {rectangle}, {{0, 0}}, {0}, {{-1, 0, 11, 0}}},
        {"collinear edges from different start points", {collinear}, {{0, 1}}, {0, 0},
         {{-1, 2, 11, 2}, {-1, 2, 11, 2}}},
        {"the same line from two objects", {rectangle, rectangle}, {{2}, {2}}, {0, 1},
         {{11, 10, -1, 10}, {11, 10, -1, 10}}},
        {"repeats after other lines", {rectangle}, {{1, 0, 1, 3, 0}}, {0, 0, 0},
         {{10, -1, 10, 11}, {-1, 0, 11, 0}, {0, 11, 0, -1}}},
    };
    for (const auto& c : cases) {
        const auto curves = partitionCurves(c.objects, c.edges);
        ASSERT_EQ(curves.size(), c.parents.size()) << c.label;
        for (std::size_t k = 0; k < curves.size(); ++k) {
            EXPECT_EQ(parentOf(*curves[k]), c.parents[k]) << c.label << " " << k;
            EXPECT_EQ(vertexCoords(*curves[k]), c.coords[k]) << c.label << " " << k;
        }
    }
}

TEST_F(Geom2Partition, ArcsOfOneCircleGiveOneFullCircleMappedFromTheFirst)
{
    const auto disk = partOf(tqtolvexgeom::diskTables(DVec2(5, 5), 2));
    // Edge 1 is selected first, so it becomes the source of the circle; edge 0 lies on the same
    // circle and adds nothing.
    const auto curves = partitionCurves({disk}, {{1, 0}});
    ASSERT_EQ(curves.size(), 1u);
    const auto& circle = *curves[0];
    EXPECT_EQ(circle.getNumVtx(), 2);
    EXPECT_EQ(circle.getNumEdg(), 2);
    EXPECT_EQ(circle.getNumDom(), 0);
    const auto made = callsOf("ITolvexGeomUtil::createEllipse");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].starts_with("ITolvexGeomUtil::createEllipse(1, \"analyticmfd\", ")) << made[0];
    // The sweep is the whole circle although each selected arc covers half of it.
    EXPECT_TRUE(made[0].ends_with(", 6.2831853071795862)")) << made[0];
    EXPECT_EQ(vertexCoords(circle), (std::vector<double>{7, 5, 3, 5}));
    const auto& map = onlyParent(circle);
    EXPECT_EQ(parentOf(circle), 0);
    // The vertices of the circle have no source. The map still has its full size of 2 by 2, only
    // without entries.
    EXPECT_EQ(entries(map, 0), Pairs{});
    EXPECT_EQ(map.maps[0][0].getM(), 2u);
    EXPECT_EQ(map.maps[0][0].getN(), 2u);
    // Both halves of the new circle come from edge 1.
    EXPECT_EQ(entries(map, 1), (Pairs{{1, 0}, {1, 1}}));
    EXPECT_EQ(map.maps[1][1].getN(), 2u);
    // A curve has only the outer domain 0, so domains 0 and 1 of the disk both map to it.
    EXPECT_EQ(entries(map, 2), (Pairs{{0, 0}, {1, 0}}));
    EXPECT_EQ(map.maps[2][2].getM(), 1u);
}

// The direction of travel along the edge decides, which combines the sweep of the curve with the
// order of the edge's parameters. A counter-clockwise curve used from 2 down to 0 therefore counts
// as clockwise.
TEST_F(Geom2Partition, ClockwiseArcsGiveReversedCircles)
{
    const DVec2 centre(5, 5);
        const struct {
        const char* label;
        std::shared_ptr<Geom2> object;
        bool reversed;
    } cases[] = {
        {"counter-clockwise arc", partOf(curveTables(std::make_shared<TolvexArc2>(centre, 2, 0, partitionPi), 0, 2)),
         false},
        {"clockwise arc", partOf(curveTables(std::make_shared<TolvexArc2>(centre, 2, 0, -partitionPi), 0, 2)), true},
        {"against a counter-clockwise curve",
         partOf(curveTables(std::make_shared<TolvexArc2>(centre, 2, 0, partitionPi), 2, 0)), true},
    };
    for (const auto& c : cases) {
        const auto curves = partitionCurves({c.object}, {{0}});
        ASSERT_EQ(curves.size(), 1u) << c.label;
        const auto rows = edgeTables(*curves[0]);
        // A reversed circle has the same two edges with start and end exchanged.
        const std::vector<std::vector<int>> expected =
            c.reversed ? std::vector<std::vector<int>>{{1, 0}, {0, 1}} : std::vector<std::vector<int>>{{0, 1}, {1, 0}};
        // The first two rows are start and end; the up and down rows are left out.
        EXPECT_EQ(std::vector<std::vector<int>>(rows.begin(), rows.begin() + 2), expected) << c.label;
        EXPECT_EQ(entries(onlyParent(*curves[0]), 1), (Pairs{{0, 0}, {0, 1}})) << c.label;
    }
}

TEST_F(Geom2Partition, LinesOfAnObjectComeBeforeItsCircles)
{
    const auto rectangle = partOf(tqtolvexgeom::rectangleTables(0, 0, 10, 10));
    // The arc is selected before the diameter, yet the line comes first in the result. The
    // grouping is per object, so the line of the rectangle still follows the circle of the half
    // disk.
    const auto curves = partitionCurves({halfDisk(), rectangle}, {{1, 0}, {3}});
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(vertexCoords(*curves[0]), (std::vector<double>{-1, 5, 11, 5}));
    EXPECT_EQ(curves[1]->getNumEdg(), 2);
    EXPECT_EQ(vertexCoords(*curves[1]), (std::vector<double>{7, 5, 3, 5}));
    EXPECT_EQ(vertexCoords(*curves[2]), (std::vector<double>{0, 11, 0, -1}));
    EXPECT_EQ((std::vector<int>{parentOf(*curves[0]), parentOf(*curves[1]), parentOf(*curves[2])}),
              (std::vector<int>{0, 0, 1}));
}

TEST_F(Geom2Partition, RefusalsKeepTheCurvesOfEarlierObjects)
{
    const auto rectangle = partOf(tqtolvexgeom::rectangleTables(0, 0, 10, 10));
    const std::vector<DVec2> ctrl{{0, 0}, {1, 2}, {2, -2}, {3, 0}};
    const auto spline = partOf(curveTables(
        std::make_shared<TolvexBSpline2>(3, std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}, ctrl, std::vector<double>{}),
        0, 1));
    const struct {
        const char* label;
        Geom2List objects;
        EdgeLists edges;
        std::string mode, key, detail;
        int edge;  // the parameter "Edge", or -2 for none
        // How many curves the caller still has after the exception. Where the second object is
        // refused, the line of the first remains; a missing edge list is found before any work,
        // hence 0.
        std::size_t kept;
    } cases[] = {
        {"spline edge", {rectangle, spline}, {{0}, {0}}, "lines", "Internal_geometry_error",
         "Edge neither straight nor circular.", -2, 1},
        {"edge -1", {rectangle, rectangle}, {{0}, {1, -1}}, "lines", "Edge_index_not_valid", "", -1, 1},
        {"edge past the last", {rectangle, rectangle}, {{0}, {1, 4}}, "lines", "Edge_index_not_valid", "", 4, 1},
        {"edge past the last when copying", {rectangle}, {{4}}, "edges", "Invalid_entity_number", "", -2, 1},
        {"an edge list missing", {rectangle, rectangle}, {{0}}, "lines", "Internal_geometry_error",
         "One edge list per edge object expected.", -2, 0},
    };
    for (const auto& c : cases) {
        // The calls are counted per case, so those of the previous one have to go first.
        tqstub::clear();
        vnbase::Prop opts;
        opts.setString("partitionwith", c.mode);
        // Declared outside the lambda to be readable after the exception.
        Geom2List curves;
        const auto e = thrownBy([&] {
            Geom2::createPartitioningCurvesFromEdg({rectangle}, {{1}}, c.objects, c.edges, curves, opts);
        });
        ASSERT_FALSE(e.empty()) << c.label;
        EXPECT_TRUE(e.is(c.key)) << c.label << ": " << e.getMessage(0);
        // An empty detail in the table means that it is not compared.
        if (!c.detail.empty()) {
            EXPECT_EQ(e.getDetails().front(), c.detail) << c.label;
        }
        if (c.mode == "lines") {
            EXPECT_EQ(curves.size(), c.kept) << c.label;
        }
        // The marker is -2 because -1 is itself one of the refused indices.
        if (c.edge != -2) {
            ASSERT_EQ(e.nParams(0), 1) << c.label;
            EXPECT_EQ(e.getParamFirst(0, 0), "Edge") << c.label;
            EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(c.edge)) << c.label;
            // The first object's line only: nothing of the refused object was made.
            EXPECT_EQ(callsOf("ITolvexGeomUtil::createLineInBox").size(), 1u) << c.label;
        }
    }
}

}  // namespace
