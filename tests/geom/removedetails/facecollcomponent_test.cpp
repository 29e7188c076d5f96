#include "tqgeom/virtcollapsefactopo.h"

#include "collapsetesting.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geomreal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using collapsetesting::Collapsible;
using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::DomAdj;
using vngeom::EdgePartitions;
using vngeom::EdgePartParams;
using vngeom::VirtCollapseFacTopo;
using vngeom::VirtCollapseFacTopoCC;
using vngeom::VirtCollapseFacTopoEdg;
using Descriptions = std::vector<std::shared_ptr<VirtCollapseFacTopo>>;

// Face 0: a strip between the sides 0 .. 3 (vertices at x = 0, 2.5, 5, 10, y = 0) and 4, 5, 6
// (x = 10, 5.1, 0, y = 0.1), edges 0 to 6 along its loop. Face 1: a strip of three edges per
// side, vertices 7 .. 10 at x = 0, 3, 6, 10 (y = 1) and 11 .. 14 at x = 10, 6, 3, 0 (y = 1.1),
// edges 7 to 14. Face 2: width 4, side 15, 16, 17 (x = 0, 2, 10, y = 10) and 18, 19 (y = 14),
// edges 15 to 19. Twenty vertices and twenty edges.
Collapsible fccSheet()
{
    return Collapsible(collapsetesting::sheetTables(
        {{0, 0}, {2.5, 0}, {5, 0}, {10, 0}, {10, 0.1}, {5.1, 0.1}, {0, 0.1},
         {0, 1}, {3, 1}, {6, 1}, {10, 1}, {10, 1.1}, {6, 1.1}, {3, 1.1}, {0, 1.1},
         {0, 10}, {2, 10}, {10, 10}, {10, 14}, {0, 14}},
        {{{{0, 1, 2, 3, 4, 5, 6}}}, {{{7, 8, 9, 10, 11, 12, 13, 14}}}, {{{15, 16, 17, 18, 19}}}}));
}

std::shared_ptr<VirtCollapseFacTopoEdg> fccEdge(int face, const DomAdj::EdgeChain& a, const std::vector<int>& va,
                                                const DomAdj::EdgeChain& b, const std::vector<int>& vb,
                                                double costA = 0.5, double costB = 1.0)
{
    return std::make_shared<VirtCollapseFacTopoEdg>(face, a, va, b, vb, costA, costB, DomAdj::EdgeChain{},
                                                    std::vector<int>{}, DomAdj::EdgeChain{}, std::vector<int>{});
}

// Face 0 after its caps 3 and 6 collapsed: vertex 6 became 0 and 4 became 3.
std::shared_ptr<VirtCollapseFacTopoEdg> fccStrip0()
{
    auto d = std::make_shared<VirtCollapseFacTopoEdg>(
        0, DomAdj::EdgeChain{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}}, std::vector<int>{0, 1, 2, 3},
        DomAdj::EdgeChain{{5, DirAgainst}, {4, DirAgainst}}, std::vector<int>{6, 5, 4}, 0.5, 1.0,
        DomAdj::EdgeChain{{6, DirAlong}}, std::vector<int>{6, 0}, DomAdj::EdgeChain{{3, DirAgainst}},
        std::vector<int>{4, 3});
    std::vector<int> vertexMap(20), edgeMap(20);
    for (int i = 0; i < 20; ++i) vertexMap[i] = edgeMap[i] = i;
    vertexMap[6] = 0;
    vertexMap[4] = 3;
    edgeMap[3] = edgeMap[6] = -1;
    d->renumber(vertexMap, edgeMap);
    return d;
}

// Face 1 with its side ends taken as merged.
std::shared_ptr<VirtCollapseFacTopoEdg> fccStrip1()
{
    return fccEdge(1, {{7, DirAlong}, {8, DirAlong}, {9, DirAlong}}, {7, 8, 9, 10},
                   {{13, DirAgainst}, {12, DirAgainst}, {11, DirAgainst}}, {7, 13, 12, 10}, 0.25, 2.0);
}

void fccExpectCounts(const Geom3Virtual& geom, int n)
{
    std::vector<int> counts;
    geom.getNEntPhysics(counts);
    EXPECT_EQ(counts[0], n);
    EXPECT_EQ(counts[1], n);
}

TEST(FaceCollComponentRenumber, VerticesKeepFirstOccurrencesAndEndsShrink)
{
    const auto strip = fccStrip0();
    EXPECT_EQ(strip->sideAVertices, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(strip->sideBVertices, (std::vector<int>{0, 5, 3}));
    EXPECT_EQ(strip->sideBEdges, (DomAdj::EdgeChain{{5, DirAgainst}, {4, DirAgainst}}));
    EXPECT_TRUE(strip->end1Edges.empty() && strip->end2Edges.empty());
    EXPECT_EQ(strip->end1Vertices, (std::vector<int>{0}));
    EXPECT_EQ(strip->end2Vertices, (std::vector<int>{3}));

    // Vertices 1 and 2 merge into 1; edge 1 vanishes; the closed side stays closed; the end list
    // of three merged vertices becomes the new index of its last.
    auto d = std::make_shared<VirtCollapseFacTopoEdg>(
        3, DomAdj::EdgeChain{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}}, std::vector<int>{0, 1, 2, 0},
        DomAdj::EdgeChain{{3, DirAgainst}}, std::vector<int>{4, 4}, 0.0, 1.0, DomAdj::EdgeChain{{5, DirAlong}},
        std::vector<int>{5, 6, 7}, DomAdj::EdgeChain{}, std::vector<int>{});
    d->renumber({0, 1, 1, 3, 4, 9, 9, 8}, {0, -1, 1, 2, 3, 4});
    EXPECT_EQ(d->sideAVertices, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(d->sideAEdges, (DomAdj::EdgeChain{{0, DirAlong}, {1, DirAlong}}));
    EXPECT_EQ(d->sideBEdges, (DomAdj::EdgeChain{{2, DirAgainst}}));
    EXPECT_EQ(d->end1Vertices, (std::vector<int>{8}));
    EXPECT_TRUE(d->end2Vertices.empty());

    auto mixed = fccEdge(4, {{0, DirAlong}}, {0, 0}, {{1, DirAlong}}, {1, 2});
    EXPECT_EQ(thrownBy([&] { mixed->renumber({0, 1, 2}, {0, 1}); }).getMessage(0), "TOLVEX_assertion_failure");
}

TEST(FaceCollComponent, SidesAreAdoptedOnceAndTurnedToTheFirstStart)
{
    Collapsible sheet = fccSheet();
    // The second description brings the first one's side B again and a side from vertex 3 to 0.
    const Descriptions descriptions = {
        fccStrip0(), fccEdge(7, {{5, DirAgainst}, {4, DirAgainst}}, {0, 5, 3},
                             {{9, DirAgainst}, {8, DirAgainst}, {7, DirAgainst}}, {3, 9, 8, 0}, 1.0, 3.0)};
    const VirtCollapseFacTopoCC cc(*sheet.geom, descriptions, {0, 1});
    EXPECT_EQ(cc.faces, (std::vector<int>{0, 7}));
    EXPECT_FALSE(cc.closed);
    ASSERT_EQ(cc.edgeChains.size(), 3u);
    EXPECT_EQ(cc.edgeChains[1], (DomAdj::EdgeChain{{5, DirAgainst}, {4, DirAgainst}}));
    EXPECT_EQ(cc.edgeChains[2], (DomAdj::EdgeChain{{7, DirAlong}, {8, DirAlong}, {9, DirAlong}}));
    EXPECT_EQ(cc.vertexChains[2], (std::vector<int>{0, 8, 9, 3}));
    EXPECT_EQ(cc.sideCosts, (std::vector<double>{0.5, 1.0, 3.0}));
    EXPECT_EQ(cc.getEndVertices(), std::make_pair(0, 3));
    EXPECT_NEAR(cc.sideLengths[1], 10.0, 1e-9);
    EXPECT_NEAR(cc.arcPositions[1][1], 0.51, 1e-9);
    EXPECT_NEAR(cc.arcPositions[0][2], 0.5, 1e-9);

    // Closed sides are never turned.
    const Descriptions rings = {fccEdge(0, {{0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong},
                                            {4, DirAlong}, {5, DirAlong}, {6, DirAlong}},
                                        {0, 1, 2, 3, 4, 5, 6, 0},
                                        {{7, DirAlong}, {8, DirAlong}, {9, DirAlong}, {10, DirAlong}, {11, DirAlong},
                                         {12, DirAlong}, {13, DirAlong}, {14, DirAlong}},
                                        {7, 8, 9, 10, 11, 12, 13, 14, 7})};
    const VirtCollapseFacTopoCC ring(*sheet.geom, rings, {0});
    EXPECT_TRUE(ring.closed);
    EXPECT_EQ(ring.vertexChains[1].front(), 7);
    EXPECT_EQ(ring.edgeChains[1].front(), std::make_pair(7, DirAlong));

    // Faults: an empty side, an edge on two sides, sides of different closedness.
    const struct {
        Descriptions descriptions;
        std::string key;
    } faults[] = {
        {{fccEdge(0, {}, {0}, {{4, DirAlong}}, {0, 1})}, "Internal_geometry_error"},
        {{fccEdge(0, {{0, DirAlong}, {1, DirAlong}}, {0, 1, 2}, {{2, DirAlong}, {1, DirAlong}}, {0, 2, 1})},
         "Internal_geometry_error"},
        {{fccEdge(0, {{0, DirAlong}}, {0, 1}, {{1, DirAlong}, {2, DirAlong}}, {1, 2, 1})}, "TOLVEX_assertion_failure"},
    };
    for (const auto& f : faults) {
        const vnbase::Exception e = thrownBy([&] { VirtCollapseFacTopoCC(*sheet.geom, f.descriptions, {0}); });
        EXPECT_EQ(e.getMessage(0), f.key);
        EXPECT_EQ(e.getFile(0), "virtcollapsefactopo");
    }
}

TEST(FaceCollComponent, WidthIsTheSideGapCappedByTheShortestEdge)
{
    Collapsible sheet = fccSheet();
    const VirtCollapseFacTopoCC thin(*sheet.geom, {fccStrip0()}, {0});
    EXPECT_NEAR(thin.relWidth, 0.01, 1e-9);
    EXPECT_NEAR(thin.absWidth, 0.1, 1e-9);
    // Width 4 against 0.32 of the shortest edge 2.
    const VirtCollapseFacTopoCC wide(
        *sheet.geom, {fccEdge(2, {{15, DirAlong}, {16, DirAlong}}, {15, 16, 17}, {{18, DirAgainst}}, {15, 17})}, {0});
    EXPECT_NEAR(wide.relWidth, 0.064, 1e-9);
    EXPECT_NEAR(wide.absWidth, 0.64, 1e-9);
}

TEST(FaceCollMatching, InteriorVerticesMeetAtCommonStations)
{
    Collapsible sheet = fccSheet();
    const VirtCollapseFacTopoCC cc(*sheet.geom, {fccStrip0()}, {0});
    EdgePartParams points;
    EXPECT_TRUE(cc.processCollapse(*sheet.geom, points));
    // Stations 0.25 and 0.5 (with 0.51): side B's first edge, from x = 0 against edge 5, gets
    // the station 0.25 at its middle.
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(points.at(5).size(), 1u);
    EXPECT_NEAR(points.at(5)[0].param, 0.5, 1e-12);
    ASSERT_EQ(points.at(5)[0].vertices.size(), 1);
    EXPECT_EQ(points.at(5)[0].vertices[0], 1);
    // The recorded point snaps to its station: nothing more.
    EXPECT_FALSE(cc.processCollapse(*sheet.geom, points));
    EXPECT_EQ(points.at(5).size(), 1u);
}

void fccExpectPoints(const EdgePartParams& points, const std::map<int, std::pair<double, int>>& expected,
                     const std::string& name)
{
    ASSERT_EQ(points.size(), expected.size()) << name;
    for (const auto& [edge, point] : expected) {
        ASSERT_EQ(points.count(edge), 1u) << name << " " << edge;
        const std::vector<vngeom::EdgePartParam>& at = points.at(edge);
        ASSERT_EQ(at.size(), 1u) << name << " " << edge;
        EXPECT_NEAR(at[0].param, point.first, 1e-12) << name << " " << edge;
        ASSERT_EQ(at[0].vertices.size(), 1) << name << " " << edge;
        EXPECT_EQ(at[0].vertices[0], point.second) << name << " " << edge;
    }
}

TEST(FaceCollMatching, AVertexMidwayBetweenStationsGoesToNextWithinTheSnapDistance)
{
    // Sides with vertices at x = 4 and 6 against one at x = 5, width 1 (snap distance 0.112)
    // and width 0.1 (0.0175): face 0 has edges 0 to 2 and 4, 5 (vertex 5 at x = 5), face 1
    // edges 7 to 9 (vertices 8, 9 at x = 4, 6) and 11, 12 (vertex 12 at x = 5).
    Collapsible sheet(collapsetesting::sheetTables(
        {{0, 0}, {4, 0}, {6, 0}, {10, 0}, {10, 1}, {5, 1}, {0, 1}, {0, 2}, {4, 2}, {6, 2}, {10, 2}, {10, 2.1},
         {5, 2.1}, {0, 2.1}},
        {{{{0, 1, 2, 3, 4, 5, 6}}}, {{{7, 8, 9, 10, 11, 12, 13}}}}));
    const struct {
        std::shared_ptr<VirtCollapseFacTopoEdg> description;
        std::map<int, std::pair<double, int>> points;
        std::string name;
    } cases[] = {
        // 0.5 joins station 0.6: only side B's first edge (against edge 5) gets station 0.4.
        {fccEdge(0, {{0, DirAlong}, {1, DirAlong}, {2, DirAlong}}, {0, 1, 2, 3}, {{5, DirAgainst}, {4, DirAgainst}},
                 {0, 5, 3}),
         {{5, {1.0 / 3, 1}}},
         "wide"},
        // 0.5 makes a station of its own: every edge between stations gets a point.
        {fccEdge(1, {{7, DirAlong}, {8, DirAlong}, {9, DirAlong}}, {7, 8, 9, 10},
                 {{12, DirAgainst}, {11, DirAgainst}}, {7, 12, 10}),
         {{8, {0.5, 12}}, {12, {0.2, 8}}, {11, {0.8, 9}}},
         "thin"},
    };
    for (const auto& c : cases) {
        const VirtCollapseFacTopoCC cc(*sheet.geom, {c.description}, {0});
        EdgePartParams points;
        EXPECT_TRUE(cc.processCollapse(*sheet.geom, points)) << c.name;
        fccExpectPoints(points, c.points, c.name);
        EXPECT_FALSE(cc.processCollapse(*sheet.geom, points)) << c.name;
        fccExpectPoints(points, c.points, c.name);
    }
}

// Two rings: face 0 the unit square (vertices 0 .. 3 at the positions 0, 0.25, 0.5, 0.75 of its
// loop, edges 0 .. 3), face 1 the rectangle 1.5 x 0.5 above it (vertices 4 .. 7 at 0, 0.375,
// 0.5, 0.875, edges 4 .. 7); one description with the two loops as its sides.
struct FccRings {
    Collapsible sheet{
        collapsetesting::sheetTables({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}, {1.5, 2}, {1.5, 2.5}, {0, 2.5}},
                                     {{{{0, 1, 2, 3}}}, {{{4, 5, 6, 7}}}})};
    VirtCollapseFacTopoCC cc{*sheet.geom,
                             {fccEdge(0, {{0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong}}, {0, 1, 2, 3, 0},
                                      {{4, DirAlong}, {5, DirAlong}, {6, DirAlong}, {7, DirAlong}}, {4, 5, 6, 7, 4})},
                             {0}};
};

TEST(FaceCollMatching, AClosedComponentSkipsNoCandidate)
{
    FccRings rings;
    ASSERT_TRUE(rings.cc.closed);
    // A recorded point of edge 6 at station 0.75 names vertex 1, which is thus known to the
    // second ring; its edge 4 still gets a point at station 0.25 with vertex 1. The first ring
    // gets the second's vertices 5 and 7 at stations 0.375 and 0.875.
    EdgePartParams points;
    points[6].push_back({2.0 / 3, {}});
    points[6][0].vertices.push_back(1);
    EXPECT_TRUE(rings.cc.processCollapse(*rings.sheet.geom, points));
    fccExpectPoints(points, {{1, {0.5, 5}}, {3, {0.5, 7}}, {4, {2.0 / 3, 1}}, {6, {2.0 / 3, 1}}}, "rings");
}

// The sheet, its real geometry's holder and the outputs that partitionBoundary appends to.
struct FccSplitRun {
    struct Outputs {
        std::vector<std::pair<int, int>> vertexPairs, edgePairs;
        std::map<int, double> vertexCosts, edgeCosts;
        std::vector<int> origins;
        EdgePartitions partitions;
    };

    bool split(const VirtCollapseFacTopoCC& cc, const EdgePartParams& points)
    {
        return cc.partitionBoundary(points, *sheet.geom, holder, out.partitions, out.vertexPairs, out.edgePairs,
                                    out.vertexCosts, out.edgeCosts, out.origins);
    }

    Collapsible sheet = fccSheet();
    std::shared_ptr<GeomReal> real = sheet.geom->geomRealPtr();
    GeomRealCopyWrapper holder{*real};
    Outputs out;
};

TEST(FaceCollPartition, SidesSplitAtTheirPointsAndPairByPosition)
{
    FccSplitRun run;
    Collapsible& sheet = run.sheet;
    FccSplitRun::Outputs& out = run.out;

    // No points: nothing split, the pairs by position all the same.
    const VirtCollapseFacTopoCC plain(*sheet.geom, {fccStrip1()}, {0});
    EXPECT_FALSE(run.split(plain, {}));
    EXPECT_EQ(out.vertexPairs, (std::vector<std::pair<int, int>>{{8, 13}, {9, 12}}));
    EXPECT_EQ(out.edgePairs, (std::vector<std::pair<int, int>>{{7, 13}, {8, 12}, {9, 11}}));
    EXPECT_EQ(out.vertexCosts, (std::map<int, double>{{8, 0.25}, {9, 0.25}, {12, 2.0}, {13, 2.0}}));
    EXPECT_EQ(out.edgeCosts.size(), 6u);
    EXPECT_TRUE(out.origins.empty() && out.partitions.empty());

    // Edge 5, run against, splits at its middle into 5 and 20 with the new vertex 20.
    const VirtCollapseFacTopoCC cc(*sheet.geom, {fccStrip0()}, {0});
    EdgePartParams points;
    ASSERT_TRUE(cc.processCollapse(*sheet.geom, points));
    out.vertexPairs.clear();
    out.edgePairs.clear();
    EXPECT_TRUE(run.split(cc, points));
    EXPECT_EQ(out.vertexPairs, (std::vector<std::pair<int, int>>{{1, 20}, {2, 5}}));
    EXPECT_EQ(out.edgePairs, (std::vector<std::pair<int, int>>{{0, 20}, {1, 5}, {2, 4}}));
    EXPECT_EQ(out.origins, (std::vector<int>{5}));
    ASSERT_EQ(out.partitions.count(5), 1u);
    EXPECT_EQ(out.partitions.at(5)->edges, (DomAdj::EdgeChain{{5, DirAlong}, {20, DirAlong}}));
    EXPECT_EQ(out.partitions.at(5)->vertices, (std::vector<int>{20}));
    fccExpectCounts(*sheet.geom, 21);
    const GeomMesh& split = run.holder.get().geomReal();
    EXPECT_NEAR(split.getEdgePolygon(5, false)->getArcLength(), 2.55, 1e-9);
    EXPECT_NEAR(split.getEdgePolygon(20, false)->getArcLength(), 2.55, 1e-9);

    // A second component with the split edge reuses its pieces.
    out.vertexPairs.clear();
    EXPECT_FALSE(run.split(cc, points));
    EXPECT_EQ(out.vertexPairs, (std::vector<std::pair<int, int>>{{1, 20}, {2, 5}}));
    EXPECT_EQ(out.origins, (std::vector<int>{5}));
    fccExpectCounts(*sheet.geom, 21);
}

TEST(FaceCollPartition, ClosedSidesPairTheirStartVertices)
{
    FccRings rings;
    GeomRealCopyWrapper holder{*rings.sheet.geom->geomRealPtr()};
    FccSplitRun::Outputs out;
    EXPECT_FALSE(rings.cc.partitionBoundary({}, *rings.sheet.geom, holder, out.partitions, out.vertexPairs,
                                            out.edgePairs, out.vertexCosts, out.edgeCosts, out.origins));
    EXPECT_EQ(out.vertexPairs, (std::vector<std::pair<int, int>>{{1, 5}, {2, 6}, {3, 7}, {0, 4}}));
    EXPECT_EQ(out.edgePairs, (std::vector<std::pair<int, int>>{{0, 4}, {1, 5}, {2, 6}, {3, 7}}));
    EXPECT_EQ(out.vertexCosts.size(), 8u) << "every vertex of a ring once";
}

TEST(FaceCollPartition, NewVerticesAndEdgesCountOnSeparately)
{
    // Ten vertices and twenty edges: two rectangles with points in their long sides, each loop
    // twice. Side 0 runs along edges 7 and 8, side 1 along 2, 3 and 4, its ends taken as merged
    // with those of side 0.
    const std::vector<std::pair<double, double>> points{{0, 0}, {2, 0}, {4, 0}, {4, 1}, {0, 1},
                                                        {0, 3}, {2, 3}, {4, 3}, {4, 4}, {0, 4}};
    const collapsetesting::SheetFace lower{{{0, 1, 2, 3, 4}}}, upper{{{5, 6, 7, 8, 9}}};
    Collapsible sheet(collapsetesting::sheetTables(points, {lower, upper, lower, upper}));
    std::vector<int> counts;
    sheet.geom->getNEntPhysics(counts);
    EXPECT_EQ(counts[0], 10);
    EXPECT_EQ(counts[1], 20);
    const DomAdj::EdgeChain side0{{7, DirAlong}, {8, DirAlong}}, side1{{2, DirAlong}, {3, DirAlong}, {4, DirAlong}};
    const VirtCollapseFacTopoCC cc(*sheet.geom, {fccEdge(1, side0, {7, 8, 9}, side1, {7, 3, 4, 9})}, {0});
    GeomRealCopyWrapper holder{*sheet.geom->geomRealPtr()};
    FccSplitRun::Outputs out;
    EdgePartParams at;
    at[7] = {{0.3, {}}, {0.6, {}}};
    at[3] = {{0.5, {}}};
    EXPECT_TRUE(cc.partitionBoundary(at, *sheet.geom, holder, out.partitions, out.vertexPairs, out.edgePairs,
                                     out.vertexCosts, out.edgeCosts, out.origins));
    EXPECT_EQ(out.origins, (std::vector<int>{7, 7, 3}));
    EXPECT_EQ(out.partitions.at(7)->vertices, (std::vector<int>{10, 11}));
    EXPECT_EQ(out.partitions.at(7)->edges, (DomAdj::EdgeChain{{7, DirAlong}, {20, DirAlong}, {21, DirAlong}}));
    EXPECT_EQ(out.partitions.at(3)->vertices, (std::vector<int>{12}));
    EXPECT_EQ(out.partitions.at(3)->edges, (DomAdj::EdgeChain{{3, DirAlong}, {22, DirAlong}}));
    EXPECT_EQ(out.vertexPairs, (std::vector<std::pair<int, int>>{{10, 3}, {11, 12}, {8, 4}}));
    EXPECT_EQ(out.edgePairs, (std::vector<std::pair<int, int>>{{7, 2}, {20, 3}, {21, 22}, {8, 4}}));
    sheet.geom->getNEntPhysics(counts);
    EXPECT_EQ(counts[0], 13);
    EXPECT_EQ(counts[1], 23);
}

TEST(FaceCollPartition, SplitsNumberOnAndRunAgainstReversed)
{
    FccSplitRun run;
    Collapsible& sheet = run.sheet;
    FccSplitRun::Outputs& out = run.out;
    const VirtCollapseFacTopoCC cc(*sheet.geom, {fccStrip1()}, {0});
    EdgePartParams points;
    points[8] = {{0.3, {}}, {0.6, {}}};
    points[12] = {{0.3, {}}, {0.6, {}}};
    EXPECT_TRUE(run.split(cc, points));
    EXPECT_EQ(out.origins, (std::vector<int>{8, 8, 12, 12}));
    // Side B runs against edge 12: its new vertices and pieces come reversed.
    EXPECT_EQ(out.vertexPairs, (std::vector<std::pair<int, int>>{{8, 13}, {20, 23}, {21, 22}, {9, 12}}));
    EXPECT_EQ(out.edgePairs, (std::vector<std::pair<int, int>>{{7, 13}, {8, 23}, {20, 22}, {21, 12}, {9, 11}}));
    EXPECT_EQ(out.partitions.at(12)->edges, (DomAdj::EdgeChain{{12, DirAlong}, {22, DirAlong}, {23, DirAlong}}));

    // Sides that differ in vertex count after the splits.
    FccSplitRun other;
    const VirtCollapseFacTopoCC unmatched(*other.sheet.geom, {fccStrip1()}, {0});
    const vnbase::Exception e = thrownBy([&] { other.split(unmatched, {{8, {{0.5, {}}}}}); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
}

}  // namespace
