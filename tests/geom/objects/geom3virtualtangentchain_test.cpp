#include "geom3virtual.h"

#include "edgepolygon.h"
#include "geom3virtualtesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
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
const std::vector<int> g3vtcFrontVertices = {0, 8, 10, 9, 4};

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
        int breakIndex;
        std::size_t angles;
        int result;
    };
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

TEST(Geom3VirtualTangentChains, FaceNormalAtAVertexFollowsTheVirtualFace)
{
    const auto g = geom3virtualtesting::compositeBlock();
    DVec3 n;
    g->getFacNormalInVtx(2, 0, n);
    EXPECT_NEAR((n - DVec3(0, -1, 0)).norm(), 0, 1e-12);
    g->getFacNormalInVtx(1, 5, n);
    EXPECT_NEAR((n - DVec3(0, 0, 1)).norm(), 0, 1e-12);
    EXPECT_EQ(thrownBy([&] { g->getFacNormalInVtx(2, 2, n); }).getMessage(0), "Internal_geometry_error");
}

}  // namespace
