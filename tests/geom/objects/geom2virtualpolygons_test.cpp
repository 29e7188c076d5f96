/*
 * Follows the edge polygons of a virtual geometry: when one is shared with the real geometry, when
 * it is owned and cached, and when it may be computed inside a parallel region. It also checks two
 * values derived from the real edges under a composite, its linearity and its number of resolution
 * points. A topology change made by hand must drop the polygons before they are asked for again.
 */
#include "geom2virtualtesting.h"

#include "thrown.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/virtualentity.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class Geom2VirtualPolygons : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

// Real edge e of the geometry alone, turned round; the caches dropped as a topology change does.
void reverseEdge(Geom2Virtual& geom, int e)
{
    vngeom::VirtualTopo& topo = *geom.virtualTopo();
    topo.fullEnts[1][static_cast<std::size_t>(e)] = std::make_shared<vngeom::CompositeEnt>(
        vngeom::VirtualEnt::EntList{std::make_shared<vngeom::RealEnt>(e)},
        std::vector<vngeom::Direction>{vngeom::DirAgainst});
    topo.resetMeshGeometry();
    geom.clearEdgePolygons();
    geom.setupArcLengthParameters();
}

TEST_F(Geom2VirtualPolygons, PlainEdgesShareTheRealPolygonOthersOwnOne)
{
    const auto v = geom2VirtualOver(splitBottomRectangle());
    const Geom& real = v->geomRealConstRef().geomReal();
    EXPECT_EQ(v->getEdgePolygon(4, false), real.getEdgePolygon(4, false));

    reverseEdge(*v, 4);
    const std::shared_ptr<EdgePolygon> reversed = v->getEdgePolygon(4, false);
    ASSERT_NE(reversed, real.getEdgePolygon(4, false));
    ASSERT_EQ(reversed->getDirections().size(), 1u);
    EXPECT_EQ(reversed->getDirections()[0], vngeom::DirAgainst);
    // The curve is the same object as in the real polygon; the reversal lies in the direction
    // alone.
    EXPECT_EQ(reversed->getCurves2()[0], real.getEdgePolygon(4, false)->getCurves2()[0]);
    EXPECT_EQ(v->getEdgePolygon(4, false), reversed);

    v->clearEdgePolygons();
    const std::shared_ptr<EdgePolygon> again = v->getEdgePolygon(4, false);
    // The old polygon is still held by reversed, so its address cannot be reused and the
    // inequality proves a new object.
    EXPECT_NE(again, reversed);
    EXPECT_EQ(again->getDirections()[0], vngeom::DirAgainst);
}

TEST_F(Geom2VirtualPolygons, MissingPolygonInsideAParallelRegion)
{
    const auto v = geom2VirtualOver(splitBottomRectangle());
    joinEdges(*v, {1, 1, 1, 0, 0, 0}, false);
    std::string refused;
    std::shared_ptr<EdgePolygon> computed;
#pragma omp parallel num_threads(2)
    {
#pragma omp single
        {
            // Caught here because an exception must not leave the block of an OpenMP construct.
            try {
                v->getEdgePolygon(0, false);
            } catch (const vnbase::Exception& e) {
                refused = e.getMessage(0);
            }
            computed = v->getEdgePolygon(0, true);
        }
    }
    // With a single thread the region is not really parallel, so a refusal is not demanded.
    if (omp_get_max_threads() > 1) {
        EXPECT_EQ(refused, "TOLVEX_assertion_failure");
    }
    ASSERT_NE(computed, nullptr);
    EXPECT_NEAR(computed->getArcLength(), 3.0, 1e-12);

    // Once all are computed, every polygon is read inside a region without computing.
    v->clearEdgePolygons();
    v->computeEdgePolygons();
    int missing = 0;
#pragma omp parallel for num_threads(2) reduction(+ : missing)
    // Six real edges with three joined leave 4; an exception is counted and does not escape the
    // loop.
    for (int e = 0; e < 4; ++e) {
        try {
            missing += v->getEdgePolygon(e, false) ? 0 : 1;
        } catch (const vnbase::Exception&) {
            ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
}

TEST_F(Geom2VirtualPolygons, LinearityOfCompositeEdges)
{
    struct Case {
        std::string name;
        std::vector<int> joined;
        bool linear;
    };
    // The edges join into edge 0 (bottom) or, round the corner at vertex 3, into edge 2.
    const std::vector<Case> cases{
        {"collinear", {1, 1, 1, 0, 0, 0}, true},
        {"round a corner", {0, 0, 1, 1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = geom2VirtualOver(splitBottomRectangle());
        joinEdges(*v, c.joined, false);
        // The composite takes the lowest number among its edges.
        const int edge = c.joined[0] ? 0 : 2;
        ASSERT_TRUE(v->isVirtual(1, edge));
        EXPECT_EQ(v->isEntityLinear(1, edge), c.linear);
        EXPECT_TRUE(v->isEntityLinear(0, 0));
        EXPECT_TRUE(v->isEntityLinear(2, 0));
    }
}

TEST_F(Geom2VirtualPolygons, ResolutionPointsFollowTheDensestRealEdge)
{
    for (double first : {1.0, 0.001}) {
        SCOPED_TRACE(first);
        const double total = first + 3;
        const auto v = geom2VirtualOver(lineTables({{0, 0}, {first, 0}, {total, 0}, {total, 1}, {0, 1}},
                                                   {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 0, 0, 1}},
                                                   1));
        const Geom2& real = geom2_cast(v->geomRealConstRef().geomReal());
        const int p0 = real.getEdgNumMeshResPoints(0), p1 = real.getEdgNumMeshResPoints(1);
        joinEdges(*v, {1, 1, 0, 0, 0}, false);
        // The density of a real edge is its points over its length, but the length counts as at
        // least 0.005 of the total. With first = 0.001 the total is 3.001, so p0 is divided by
        // 0.015005 and not by 0.001, which would have given 3001 times p0 for the whole edge.
        const double density = std::max(p0 / std::max(first, 0.005 * total), p1 / 3.0);
        EXPECT_EQ(v->getEdgNumMeshResPoints(0), static_cast<int>(std::floor(density * total + 0.5)));
        // After the join, edge 1 is real edge 2 and keeps that edge's own number of points.
        EXPECT_EQ(v->getEdgNumMeshResPoints(1), real.getEdgNumMeshResPoints(2));
    }
}

}  // namespace
