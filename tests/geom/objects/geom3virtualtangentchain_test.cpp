/*
 * Runs both forms of getContinuousTangentEdgeCC, and getFacNormalInVtx, on small blocks. The first
 * form takes an ordered chain with its vertices and polygons and fills labels counted from 1, the
 * corner angles and a break index; the second takes a set of edge numbers and fills a map counted
 * from 0. As many vertices as elements means a closed loop, one vertex more an open chain. Angles
 * are measured inside the face, so a left turn of 90 degrees gives pi / 2 and a right turn 3 pi /
 * 2.
 */
#include "tqgeom/geom3virtual.h"

#include "geom3virtualtesting.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using geom3virtualtesting::DVec3;
using geom3virtualtesting::virtualOver;
using Chain = std::vector<std::pair<int, vngeom::Direction>>;

// Front face 2 of the cut block: edges 0, 14, 15 (14 and 15 continue each other), 4 and 8 run
// backwards; chain vertex j lies between elements j - 1 and j.
const Chain g3vtcFrontChain = {{0, vngeom::DirAlong}, {14, vngeom::DirAlong}, {15, vngeom::DirAlong},
                               {4, vngeom::DirAgainst}, {8, vngeom::DirAgainst}};
// Must be rotated by the same offset as the chain above. Vertex 10 at (1, 0, 0.5) is the one
// smooth joint; the other four are right-angled corners.
const std::vector<int> g3vtcFrontVertices = {0, 8, 10, 9, 4};

// One polygon per element, in chain order. The direction is dropped here, so an element run
// backwards gets the same polygon as one run forwards, and only the chain tells the callee about
// the reversal.
std::vector<std::shared_ptr<EdgePolygon>> g3vtcPolygonsOf(const Geom3Virtual& g, const Chain& chain)
{
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    for (const auto& [edge, dir] : chain)
        polygons.push_back(g.getEdgePolygon(edge, false));
    return polygons;
}

TEST(Geom3VirtualTangentChains, ChainsSplitAtCornersAndJoinOverASmoothClosingJoint)
{
    const auto g = virtualOver(geom3virtualtesting::cutFrontBlockTables());
    struct Case {
        std::string name;
        int first;  // rotation of the front chain
        bool closed;
        std::vector<int> labels;
        // Element where the run through the closing joint begins: 0 if that joint is a corner, -1
        // for an open chain.
        int breakIndex;
        std::size_t angles;
        int result;
    };
    // Rotation 2 gives the edges 15, 4, 8, 0, 14. Closed, the joint from 14 back to 15 is smooth,
    // so the last element takes label 1 again and the break is at 4. Open, that joint is not
    // compared, which leaves five labels and the four corners between neighbours.
    for (const Case& c : std::vector<Case>{{"closed at a corner", 0, true, {1, 2, 2, 3, 4}, 0, 4, 4},
                                           {"closed at the smooth vertex", 2, true, {1, 2, 3, 4, 1}, 4, 4, 4},
                                           {"open", 2, false, {1, 2, 3, 4, 5}, -1, 4, 5}}) {
        Chain chain;
        std::vector<int> vertices;
        for (std::size_t i = 0; i < g3vtcFrontChain.size(); ++i) {
            const std::size_t k = (static_cast<std::size_t>(c.first) + i) % g3vtcFrontChain.size();
            chain.push_back(g3vtcFrontChain[k]);
            vertices.push_back(g3vtcFrontVertices[k]);
        }
        // An open chain also lists its end vertex.
        if (!c.closed) vertices.push_back(vertices.front());
        std::vector<int> labels;
        std::vector<double> angles;
        // Starts at a value no case expects, so a call that leaves it unwritten fails the check
        // below.
        int breakIndex = 7;
        EXPECT_EQ(g->getContinuousTangentEdgeCC(2, chain, vertices, g3vtcPolygonsOf(*g, chain), labels, angles,
                                                breakIndex, 0.985),
                  c.result)
            << c.name;
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_EQ(breakIndex, c.breakIndex) << c.name;
        ASSERT_EQ(angles.size(), c.angles) << c.name;
        for (double a : angles)
            EXPECT_NEAR(a, std::numbers::pi / 2, 1e-12) << c.name;
    }
}

TEST(Geom3VirtualTangentChains, HairpinIsACuspAndAMissingPolygonIsRefused)
{
    const auto g = virtualOver(geom3virtualtesting::cutFrontBlockTables());
    const Chain hairpin = {{14, vngeom::DirAlong}, {14, vngeom::DirAgainst}};
    std::vector<int> labels;
    std::vector<double> angles;
    int breakIndex = 0;
    // The last argument lies below any cosine, yet the two elements must stay apart: running edge
    // 14 up and straight back is a cusp of angle 0. Three vertices for two elements make the chain
    // open, hence the break index -1.
    EXPECT_EQ(g->getContinuousTangentEdgeCC(2, hairpin, {8, 10, 8}, g3vtcPolygonsOf(*g, hairpin), labels, angles,
                                            breakIndex, -2.0),
              2);
    EXPECT_EQ(angles, (std::vector<double>{0.0}));
    EXPECT_EQ(breakIndex, -1);
    EXPECT_EQ(thrownBy([&] {
                  g->getContinuousTangentEdgeCC(2, hairpin, {8, 10, 8}, {nullptr, nullptr}, labels, angles, breakIndex, 0.9);
              }).getMessage(0),
              "TOLVEX_assertion_failure");
}

// A straight polygon of length 1 from the origin in direction d.
std::shared_ptr<EdgePolygon> g3vtcLine(const DVec3& d)
{
    // Every such line starts at the origin, so neighbours in a case need not meet in space; only
    // their directions shape the junctions. d must not be zero.
    return std::make_shared<EdgePolygon>(std::make_shared<TolvexLine3>(DVec3(0, 0, 0), d / d.norm()), 1e-8, 1e-10);
}

TEST(Geom3VirtualTangentChains, LoopsByTheirJunctions)
{
    // Face 1, the top of the unit block (normal +z), holds vertex 4 for every junction's normal.
    const auto g = virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    const Chain top = {{4, vngeom::DirAlong}, {5, vngeom::DirAlong}, {6, vngeom::DirAlong}, {7, vngeom::DirAlong}};
    const DVec3 x(1, 0, 0), y(0, 1, 0);
    const double nearlyBack = -0.998;
    // Unit vector about 3.6 degrees short of a full reversal of x. The true angle between the two
    // lines is about 0.063, but the inner junction is expected to report 0.0, as a cusp.
    const DVec3 back(nearlyBack, std::sqrt(1 - nearlyBack * nearlyBack), 0);
    const double pi = std::numbers::pi;
    const auto circle = std::make_shared<EdgePolygon>(std::make_shared<TolvexArc3>(DVec3(0, 0, 0), x, y, 1.0, 0.0, 2 * pi),
                                                      1e-8, 1e-10);
    struct Case {
        std::string name;
        std::vector<std::shared_ptr<EdgePolygon>> polygons;
        std::vector<int> labels;
        std::vector<double> angles;  // NaN: computed, not 0
        int breakIndex;
    };
    const double computed = std::nan("");
    // The circle runs smoothly into itself, so it has one label, no angles and no corner to break
    // at, hence -1. In the five-line case the last line continues into the first and shares its
    // label.
    const std::vector<Case> cases{
        {"square turning left", g3vtcPolygonsOf(*g, top), {1, 2, 3, 4}, {pi / 2, pi / 2, pi / 2, pi / 2}, 0},
        {"circle", {circle}, {1}, {}, -1},
        {"smooth closing junction",
         {g3vtcLine(x), g3vtcLine(x), g3vtcLine(y), g3vtcLine(y), g3vtcLine(x)},
         {1, 1, 2, 2, 1},
         {pi / 2, 3 * pi / 2},
         4},
        {"cusp band: inner cusp, closing angle", {g3vtcLine(x), g3vtcLine(back)}, {1, 2}, {0.0, computed}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t n = c.polygons.size();
        // The edge numbers are not read: the polygons stand for the elements.
        Chain chain;
        // The five-line case outnumbers the four top edges, so the edge numbers wrap round.
        for (std::size_t k = 0; k < n; ++k)
            chain.push_back(top[k % top.size()]);
        std::vector<int> labels;
        // The stale entry must be gone afterwards, as the circle expects an empty list.
        std::vector<double> angles{9.0};
        int breakIndex = 7;
        const int result = g->getContinuousTangentEdgeCC(1, chain, std::vector<int>(n, 4), c.polygons, labels, angles,
                                                         breakIndex, 0.985);
        EXPECT_EQ(result, *std::max_element(c.labels.begin(), c.labels.end()));
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(breakIndex, c.breakIndex);
        ASSERT_EQ(angles.size(), c.angles.size());
        for (std::size_t k = 0; k < angles.size(); ++k) {
            // Taken by the closing angle of the cusp band: its value is left open, but it must not
            // be set to 0 like the inner one.
            if (std::isnan(c.angles[k])) {
                EXPECT_GT(angles[k], 0.01) << k;
            } else {
                EXPECT_NEAR(angles[k], c.angles[k], 1e-9) << k;
            }
        }
    }
}

TEST(Geom3VirtualTangentChains, EdgeSetsAreOrderedInTheFaceSense)
{
    const auto g = virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    // Places in this list equal edge numbers; the set form is handed all edges of the block, not
    // just those in the set.
    for (int e = 0; e < g->getNumEdg(); ++e)
        polygons.push_back(g->getEdgePolygon(e, false));
    // The top face runs along its edges, the bottom face against them.
    std::map<int, int> top{{5, 42}};
    EXPECT_EQ(g->getContinuousTangentEdgeCC(1, std::set<int>{4, 5, 6, 7}, polygons, top, 0.985), 4);
    // Edge 5 keeps the 42 it came with but still uses up number 1, so edge 6 gets 2 and the count
    // stays 4.
    EXPECT_EQ(top, (std::map<int, int>{{4, 0}, {5, 42}, {6, 2}, {7, 3}}));
    std::map<int, int> bottom;
    EXPECT_EQ(g->getContinuousTangentEdgeCC(0, std::set<int>{0, 1, 2, 3}, polygons, bottom, 0.985), 4);
    // The walk goes 3, 2, 1, 0, so the ascending order of the set does not decide the numbers.
    EXPECT_EQ(bottom, (std::map<int, int>{{3, 0}, {2, 1}, {1, 2}, {0, 3}}));
    std::map<int, int> none;
    EXPECT_EQ(g->getContinuousTangentEdgeCC(1, std::set<int>{}, polygons, none, 0.985), 0);
    EXPECT_TRUE(none.empty());
}

TEST(Geom3VirtualTangentChains, FaceNormalAtAVertexFollowsTheVirtualFace)
{
    const auto g = geom3virtualtesting::compositeBlock();
    DVec3 n;
    g->getFacNormalInVtx(2, 0, n);
    EXPECT_NEAR((n - DVec3(0, -1, 0)).norm(), 0, 1e-12);
    g->getFacNormalInVtx(1, 5, n);
    EXPECT_NEAR((n - DVec3(0, 0, 1)).norm(), 0, 1e-12);
    // Vertex 2 is not on the front face, whose corners are 0, 1, 5 and 4, so the call must throw.
    EXPECT_EQ(thrownBy([&] { g->getFacNormalInVtx(2, 2, n); }).getMessage(0), "Internal_geometry_error");
}

}  // namespace
