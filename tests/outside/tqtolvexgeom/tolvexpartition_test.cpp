#include "parttesting.h"
#include "domadj.h"
#include "edgepolygon.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;
using vnvec::DVec3;

using EdgeRow = std::tuple<int, int, double, double, int, int>;

// Start, end, parameter interval (to 1e-9) and regions of every edge.
std::vector<EdgeRow> edgeRows(const PartTables& t)
{
    const auto rounded = [](double x) { return std::round(x * 1e9) / 1e9; };
    std::vector<EdgeRow> rows;
    for (const auto& e : t.edges)
        rows.emplace_back(e.start, e.end, rounded(e.t0), rounded(e.t1), e.up, e.down);
    return rows;
}

void expectPoint(const PartTables& t, int v, const DVec3& p)
{
    EXPECT_NEAR((t.vertices.at(v).coord - p).norm(), 0, 1e-9) << "vertex " << v;
}

// The right side of the rectangle [0, 2] x [0, 1], edge 1 from vertex 1 (2, 0) to vertex 2 (2, 1),
// split at two positions: the edge keeps the first piece, the new edges and vertices follow in
// order, the other edges stay, and polygon and adjacency answer for the new tables.
TEST(TablePartSplit, SplitsAnEdgeInPlaceAtPositions)
{
    auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    const auto before = edgeRows(part->getTables());
    EXPECT_DOUBLE_EQ(part->getEdgePolygon(1, false)->getArcLength(), 1.0);
    EXPECT_EQ(part->getDomAdj()->getNumEnt(1), 4);

    std::vector<int> newVertices{9}, newEdges{9};
    part->partitionEdgeFromParam(1, {0.25, 0.5}, true, newVertices, newEdges);
    EXPECT_EQ(newVertices, (std::vector<int>{4, 5}));
    EXPECT_EQ(newEdges, (std::vector<int>{1, 4, 5}));

    const PartTables& t = part->getTables();
    ASSERT_EQ(part->getNumVtx(), 6);
    expectPoint(t, 4, {2, 0.25, 0});
    expectPoint(t, 5, {2, 0.5, 0});
    const auto after = edgeRows(t);
    ASSERT_EQ(after.size(), 6u);
    for (int e : {0, 2, 3})
        EXPECT_EQ(after[e], before[e]) << "edge " << e;
    EXPECT_EQ(after[1], EdgeRow(1, 4, 0.0, 0.25, 0, 1));
    EXPECT_EQ(after[4], EdgeRow(4, 5, 0.25, 0.5, 0, 1));
    EXPECT_EQ(after[5], EdgeRow(5, 2, 0.5, 1.0, 0, 1));
    EXPECT_EQ(t.edges[4].curve2, t.edges[1].curve2);
    EXPECT_NO_THROW(part->checkValidityImpl(1e-9));

    EXPECT_DOUBLE_EQ(part->getEdgePolygon(1, false)->getArcLength(), 0.25);
    EXPECT_DOUBLE_EQ(part->getEdgePolygon(5, false)->getArcLength(), 0.5);
    EXPECT_EQ(part->getDomAdj()->getNumEnt(0), 6);
    const auto& ends = part->getDomAdj()->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    EXPECT_EQ(std::vector(ends.at(4).begin(), ends.at(4).end()), (std::vector<std::pair<int, int>>{{4, 1}, {5, -1}}));
}

// Positions are relative arc length along the edge, also on an arc and against a curve.
TEST(TablePartSplit, PositionsFollowArcLengthAlongTheEdge)
{
    const double r = 2;
    const struct {
        const char* name;
        PartTables tables;
        double position;
        DVec3 point;
    } cases[] = {
        {"arc", tqtolvexgeom::diskTables({1, 1}, r), 0.5, {1, 1 + r, 0}},
        {"against its line", changed(tqtolvexgeom::segmentTables({0, 0}, {4, 0}),
                                     [](PartTables& t) {
                                         t.edges[0] = tqtolvexgeom::edge2(
                                             1, 0, std::make_shared<TolvexLine2>(DVec2(-4, 0), DVec2(4, 0)), 8.0,
                                             4.0, 0, 0);
                                     }),
         0.25,
         {3, 0, 0}},
    };
    for (const auto& c : cases) {
        auto part = Tolvex2Part::fromTables(c.tables);
        std::vector<int> v, e;
        part->partitionEdgeFromParam(0, {c.position}, false, v, e);
        expectPoint(part->getTables(), v.at(0), c.point);
        EXPECT_NO_THROW(part->checkValidityImpl(1e-9)) << c.name;
    }
}

// Points split at their foot points, sorted along the edge.
TEST(TablePartSplit, SplitsAtFootPointsOfCoordinates)
{
    auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    std::vector<int> v, e;
    part->partitionEdgeFromCoord(1, {2.3, 0.75, 1.9, 0.25}, true, v, e);
    EXPECT_EQ(v, (std::vector<int>{4, 5}));
    expectPoint(part->getTables(), 4, {2, 0.25, 0});
    expectPoint(part->getTables(), 5, {2, 0.75, 0});
    EXPECT_EQ(edgeRows(part->getTables())[1], EdgeRow(1, 4, 0.0, 0.25, 0, 1));
}

// In 3D the pieces keep the edge's faces with its codes.
TEST(TablePartSplit, PiecesKeepTheFacesOfA3DEdge)
{
    auto part = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 2}));
    vnvec::SmallSet<std::pair<int, int>, 4> faces, pieceFaces;
    part->getEdgAdjFac(8, faces);
    std::vector<int> v, e;
    part->partitionEdgeFromParam(8, {0.5}, true, v, e);
    EXPECT_EQ(e, (std::vector<int>{8, 12}));
    expectPoint(part->getTables(), 8, {0, 0, 1});
    part->getEdgAdjFac(12, pieceFaces);
    EXPECT_EQ(std::vector(pieceFaces.begin(), pieceFaces.end()), std::vector(faces.begin(), faces.end()));
    part->getEdgAdjFac(8, pieceFaces);
    EXPECT_EQ(std::vector(pieceFaces.begin(), pieceFaces.end()), std::vector(faces.begin(), faces.end()));
    EXPECT_EQ(part->getDomAdj()->getNumEnt(1), 13);
    EXPECT_NO_THROW(part->checkValidityImpl(1e-9));
}

// Positions at or beyond an end, within the tolerance of an end or of each other, out of order
// or not numbers, partial points and unknown edges are refused before the part changes.
TEST(TablePartSplit, RefusesBadPositionsBeforeChanging)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        int edge;
        std::vector<double> values;
        bool coords;
    } cases[] = {
        {"at the start", 1, {0.0}, false},
        {"at the end", 1, {1.0}, false},
        {"beyond", 1, {1.5}, false},
        {"near the start", 1, {1e-13}, false},
        {"near the end", 1, {1 - 1e-13}, false},
        {"twice", 1, {0.5, 0.5}, false},
        {"decreasing", 1, {0.6, 0.4}, false},
        {"not a number", 1, {nan}, false},
        {"foot point at a vertex", 1, {2.5, -1.0}, true},
        {"partial point", 1, {2.0, 0.5, 2.0}, true},
        {"no such edge", 4, {0.5}, false},
    };
    for (const auto& c : cases) {
        auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
        const auto before = edgeRows(part->getTables());
        std::vector<int> v, e;
        const vnbase::Exception x = thrownBy([&] {
            if (c.coords)
                part->partitionEdgeFromCoord(c.edge, c.values, true, v, e);
            else
                part->partitionEdgeFromParam(c.edge, c.values, true, v, e);
        });
        EXPECT_EQ(x.getMessage(0), "Internal_geometry_error") << c.name;
        EXPECT_EQ(edgeRows(part->getTables()), before) << c.name;
        EXPECT_EQ(part->getNumVtx(), 4) << c.name;
    }
}

}  // namespace
