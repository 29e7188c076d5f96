#include "tqgeom/removedetailsoperation.h"

#include "shortedgetesting.h"
#include "stepstesting.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace {

using shortedgetesting::PartTables;
using stepstesting::StepRun;
using vngeom::RemoveDetailsIgnoreVtxShortEdg;
using ShortEdgeVertexStep = removedetailstesting::RemoveDetailsTest;

// The step's run on the tables at detail size d (scale 1).
StepRun sevRun(PartTables tables, double d)
{
    StepRun r(std::move(tables));
    r.process->maxAbsSize = d;
    return r;
}

// A sheet over [0, 10] x [0, 1] whose top side runs from (10, 1) through the points, the last
// at x = 0.
PartTables sevTopSide(const std::vector<std::pair<double, double>>& top)
{
    std::vector<std::pair<double, double>> points{{0, 0}, {10, 0}, {10, 1}};
    points.insert(points.end(), top.begin(), top.end());
    std::vector<int> loop;
    for (std::size_t k = 0; k < points.size(); ++k) loop.push_back(static_cast<int>(k));
    return shortedgetesting::planarSheet(points, {{{loop}}});
}

// A 10 x 10 sheet with a regular octagon of circumradius 0.4 around (5, 5) as a hole (sides
// 0.306, vertices 4 .. 11 between edges 4 .. 11).
PartTables sevOctagonHole()
{
    std::vector<std::pair<double, double>> points{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<int> hole;
    for (int k = 0; k < 8; ++k) {
        hole.push_back(static_cast<int>(points.size()));
        points.emplace_back(5 + 0.4 * std::cos(k * std::numbers::pi / 4), 5 + 0.4 * std::sin(k * std::numbers::pi / 4));
    }
    return shortedgetesting::planarSheet(points, {{{{0, 1, 2, 3}, hole}}});
}

TEST_F(ShortEdgeVertexStep, QueriesNoTriangulation) { EXPECT_EQ(RemoveDetailsIgnoreVtxShortEdg().query(), -1); }

TEST_F(ShortEdgeVertexStep, IgnoresTheVerticesThatMergeShortEdgesIntoNeighbours)
{
    // Vertices (0-based) of the record. The cube's top front edge split at 0.375 and 0.625 has
    // a piece exactly 0.25 long between two straight vertices 8 and 9: the lower one stays;
    // split at 0.75 the short piece ends at corner 5, so vertex 8 goes. On the sheet's top side
    // the short edge from (2.5, 1) (vertex 3, straight) to (2.25, 1) (vertex 4, a kink into
    // (0, 1.2)) loses its straighter vertex. Three 0.4 pieces merge into one across their inner
    // vertices 4 and 5, the chain's ends 3 and 6 kept; the sheet's 1-long corner edges change
    // nothing.
    const struct {
        const char* name;
        PartTables tables;
        double d;
        std::vector<int> ignored;
    } cases[] = {
        {"between straight vertices", shortedgetesting::splitCube({0.375, 0.625}), 0.25, {9}},
        {"at a corner", shortedgetesting::splitCube({0.75}), 0.25, {8}},
        {"at a kink", sevTopSide({{2.5, 1}, {2.25, 1}, {0, 1.2}}), 0.25, {3}},
        {"open chain", sevTopSide({{6, 1}, {5.6, 1}, {5.2, 1}, {4.8, 1}, {0, 1}}), 1.0, {4, 5}},
    };
    for (const auto& c : cases) {
        StepRun r = sevRun(c.tables, c.d);
        ASSERT_TRUE(r.run(RemoveDetailsIgnoreVtxShortEdg())) << c.name;
        EXPECT_TRUE(r.process->anyDetailFound) << c.name;
        std::vector<int> oneBased = c.ignored;
        for (int& v : oneBased) ++v;
        r.expectRecord("IgnoreVertices", oneBased);
        EXPECT_EQ(r.process->nIgnoredVtx, static_cast<int>(c.ignored.size())) << c.name;
    }
}

TEST_F(ShortEdgeVertexStep, MergesAClosedChainIntoEdgesOfTheDetailSize)
{
    StepRun r = sevRun(sevOctagonHole(), 1.0);
    ASSERT_TRUE(r.run(RemoveDetailsIgnoreVtxShortEdg()));
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    r.geom->getEdgePolygons(polygons);
    // The four sides of the sheet and the hole's pieces, each at least the detail size long.
    ASSERT_GT(polygons.size(), 4u);
    EXPECT_LT(polygons.size(), 8u);
    for (const auto& polygon : polygons) EXPECT_GE(polygon->getArcLength(), 1.0);
}

TEST_F(ShortEdgeVertexStep, FindsNothingToIgnore)
{
    // No short edge (just below the piece's length, or the piece not selected) leaves the
    // process untouched; the plate's 0.1 edges at size 2 end at corners only; the circle of one
    // closed edge has no vertex to ignore.
    StepRun below = sevRun(shortedgetesting::splitCube({0.375, 0.625}), 0.2499);
    StepRun unselected = sevRun(shortedgetesting::splitCube({0.375, 0.625}), 0.25);
    std::vector<int> others;
    for (int e = 0; e < 14; ++e)
        if (e != 12) others.push_back(e);
    unselected.select(1, others);
    StepRun plate = sevRun(stepstesting::plateTables(), 2);
    StepRun circle = sevRun(shortedgetesting::circleHoleSheet(), 1.0);
    const struct {
        StepRun* run;
        bool found;
    } cases[] = {{&below, false}, {&unselected, false}, {&plate, true}, {&circle, false}};
    for (const auto& c : cases) {
        EXPECT_FALSE(c.run->run(RemoveDetailsIgnoreVtxShortEdg()));
        EXPECT_EQ(c.run->process->anyDetailFound, c.found);
        c.run->expectNoRecord();
    }
}

TEST_F(ShortEdgeVertexStep, ChainsJoinAtSmoothIgnorableVertices)
{
    // The open chain's sheet: edges 3 .. 5 are the 0.4 pieces, vertices 3 .. 6 their ends; the
    // corner edge 1 (vertices 1 and 2) forms a chain of its own.
    StepRun r = sevRun(sevTopSide({{6, 1}, {5.6, 1}, {5.2, 1}, {4.8, 1}, {0, 1}}), 1.0);
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    r.geom->getEdgePolygons(polygons);
    std::vector<bool> flags{true};
    std::vector<double> tangents{0.5};
    std::vector<vngeom::DomAdj::EdgeChain> chains{{{9, vngeom::DirAlong}}};
    vngeom::getShortEdgeChains({1, 3, 4, 5}, polygons, *r.geom->getDomAdj(), *r.geom->getDomAdjMeshGeom(),
                               r.geom->virtualTopoConstRef(), std::numbers::pi / 3, flags, tangents, chains);
    // Vertex 0, flagged before, is tested and loses its flag but keeps its value.
    EXPECT_EQ(flags, (std::vector<bool>{false, false, false, true, true, true, true, false}));
    ASSERT_EQ(tangents.size(), 8u);
    EXPECT_EQ(tangents[0], 0.5);
    EXPECT_NEAR(tangents[1], 0.0, 1e-12);
    EXPECT_NEAR(tangents[4], 1.0, 1e-12);
    EXPECT_EQ(tangents[7], vngeom::unmeasuredTangentValue);
    const vngeom::DomAdj::EdgeChain chainOfOne{{1, vngeom::DirAlong}};
    const vngeom::DomAdj::EdgeChain chainOfThree{{3, vngeom::DirAlong}, {4, vngeom::DirAlong}, {5, vngeom::DirAlong}};
    EXPECT_EQ(chains, (std::vector<vngeom::DomAdj::EdgeChain>{chainOfOne, chainOfThree}));

    // A closed edge has no two vertex entries.
    StepRun circle = sevRun(shortedgetesting::circleHoleSheet(), 1.0);
    circle.geom->getEdgePolygons(polygons);
    const vnbase::Exception e = thrownBy([&] {
        vngeom::getShortEdgeChains({4}, polygons, *circle.geom->getDomAdj(), *circle.geom->getDomAdjMeshGeom(),
                                   circle.geom->virtualTopoConstRef(), 1.0, flags, tangents, chains);
    });
    geom3virtualtesting::expectFailure(e, "TOLVEX_assertion_failure", "", "removedetailsoperation");
}

}  // namespace
