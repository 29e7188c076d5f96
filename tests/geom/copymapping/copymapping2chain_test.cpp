#include "tqgeom/copymapping2.h"

#include "copymapping2testing.h"
#include "copymappingtesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using Chains = std::vector<std::vector<int>>;
using Rows = std::vector<std::vector<double>>;

// Vertices 0 .. 3 at x = 0 .. 3 on y = 0; the chain 7: 0 -> 1, 3: 1 -> 2, 9: 2 -> 3; the other
// edges join points 4 .. 11 on y = 10. Edges 10: 0 -> 12 and 11: 12 -> 0 close a loop hanging at
// vertex 0.
std::shared_ptr<Tolvex2Part> chainSource()
{
    std::vector<Point2> points = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    for (int k = 4; k < 12; ++k)
        points.emplace_back(k, 10);
    points.emplace_back(-1, 1);
    return segments(points, {{4, 5}, {5, 6}, {6, 7}, {1, 2}, {7, 8}, {8, 9}, {9, 10}, {0, 1}, {10, 11}, {2, 3}, {0, 12},
                             {12, 0}});
}

// Destination edge 1 runs from vertex 1 at (0, 5) to vertex 2 at (3, 5); edge 0 is apart.
std::shared_ptr<Tolvex2Part> chainDestination() { return segments({{9, 9}, {0, 5}, {3, 5}}, {{0, 1}, {1, 2}}); }

TEST(CopyMapping2Chain, TheChainLiesFromTheDestinationStart)
{
    struct Case {
        std::vector<int> srcEdges;
        std::vector<int> entry;
        int orientation;
        std::vector<int> chain;
        int startSource, endSource;
    };
    const std::vector<Case> cases = {
        {{7, 3, 9}, {7, 0, 3, 1, 9, 0}, 0, {7, 1, 3, 1, 9, 1}, 0, 3},
        {{9, 7, 3}, {7, 0, 3, 0, 9, 0}, 1, {7, 1, 3, 1, 9, 1}, 0, 3},
        {{7, 3, 9}, {7, 0, 3, -1, 9, 0}, 0, {9, -1, 3, -1, 7, -1}, 3, 0},
        {{7, 3, 9}, {9, 0, 3, 0, 7, 0}, -1, {9, -1, 3, -1, 7, -1}, 3, 0},
        {{3}, {3, -1}, 0, {3, -1}, 2, 1},
        {{3}, {3, 0}, 1, {3, 1}, 1, 2},
    };
    const auto src = chainSource();
    const auto dst = chainDestination();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        TestMapping2 m(*src, *dst, false, c.srcEdges, {1}, {{}, c.entry});
        m.adjacencyOfGeometries();
        m.vtxMap[0] = 42;
        m.mapEdgeChain(c.orientation);
        EXPECT_EQ(m.edgMap, (Chains{{}, c.chain}));
        EXPECT_EQ(m.vtxMap, (std::vector<int>{42, c.startSource, c.endSource}));
    }

    // A chain whose middle edge runs the other way; the map is rewritten at the destination's edge count.
    const auto mixed = segments({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 1}, {2, 1}, {2, 3}});
    TestMapping2 m(*mixed, *dst, false, {2, 1, 0}, {1}, {{}, {0, 1, 1, 0, 2, 0}, {}, {}});
    m.adjacencyOfGeometries();
    m.mapEdgeChain(0);
    EXPECT_EQ(m.edgMap, (Chains{{}, {0, 1, 1, -1, 2, 1}}));
    EXPECT_EQ(m.vtxMap, (std::vector<int>{-1, 0, 3}));
}

TEST(CopyMapping2Chain, ClosedChainsAreRefusedBeforeAnyChange)
{
    const auto triangle = segments({{0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 2}, {2, 0}});
    const auto src = chainSource();
    const auto dst = chainDestination();
    // A triangle, a loop of two edges, and a loop hanging at the end of a chain.
    const std::vector<std::pair<const Tolvex2Part*, std::vector<int>>> loops = {
        {triangle.get(), {0, 1, 2}}, {src.get(), {10, 11}}, {src.get(), {3, 7, 10, 11}}};
    for (const auto& [part, edges] : loops) {
        const Chains initial = {{}, {edges[0], 1}};
        TestMapping2 m(*part, *dst, false, edges, {1}, initial);
        m.adjacencyOfGeometries();
        for (int orientation : {1, -1}) {
            expectFailure2([&] { m.mapEdgeChain(orientation); }, "Failed_to_deduce_transformation",
                           "Periodic source edges are not supported.");
            EXPECT_EQ(m.edgMap, initial);
            EXPECT_EQ(m.vtxMap, std::vector<int>(3, -1));
        }
    }
}

// Upper unit half circles: the source of two quarter edges 0: (1, 0) -> (0, 1) and
// 1: (0, 1) -> (-1, 0), the destination one edge from (11, 0) to (9, 0).
struct HalfCircles {
    std::shared_ptr<Tolvex2Part> src, dst;

    HalfCircles()
    {
        constexpr double pi = std::numbers::pi;
        tqtolvexgeom::PartTables s;
        s.vertices = {{{1, 0, 0}}, {{0, 1, 0}}, {{-1, 0, 0}}};
        const auto arc = std::make_shared<TolvexArc2>(vnvec::DVec2(0, 0), 1.0, 0.0, 2 * pi);
        s.edges = {tqtolvexgeom::edge2(0, 1, arc, 0.0, pi / 2, 0, 0), tqtolvexgeom::edge2(1, 2, arc, pi / 2, pi, 0, 0)};
        src = Tolvex2Part::fromTables(std::move(s));
        tqtolvexgeom::PartTables d;
        d.vertices = {{{11, 0, 0}}, {{9, 0, 0}}};
        const auto far = std::make_shared<TolvexArc2>(vnvec::DVec2(10, 0), 1.0, 0.0, 2 * pi);
        d.edges = {tqtolvexgeom::edge2(0, 1, far, 0.0, pi, 0, 0)};
        dst = Tolvex2Part::fromTables(std::move(d));
    }
};

TEST(CopyMapping2Chain, BothOrientationsAndTheCheckThatPicksOne)
{
    const HalfCircles g;
    const Chains initial = {{1, 0, 0, 0}};
    TestMapping2 m(*g.src, *g.dst, false, {1, 0}, {0}, initial);
    m.adjacencyOfGeometries();
    m.checkSourceTopology(TestMapping2::adjacencyOf(*g.src));

    // Along: a shift by 10.
    m.mapEdgeChain(1);
    EXPECT_EQ(m.edgMap, (Chains{{0, 1, 1, 1}}));
    EXPECT_EQ(m.vtxMap, (std::vector<int>{0, 2}));
    EXPECT_EQ(m.deduceTransformation(), 1);
    const Rows A1 = m.transfMatr;
    const std::vector<double> t1 = m.translVect;
    EXPECT_EQ(A1, (Rows{{1, 0}, {0, 1}}));
    EXPECT_EQ(t1, (std::vector<double>{10, 0}));

    // Against: the half turn that puts the arc below the chord.
    m.reset();
    m.setEdgMap(initial);
    m.mapEdgeChain(-1);
    EXPECT_EQ(m.edgMap, (Chains{{1, -1, 0, -1}}));
    EXPECT_EQ(m.vtxMap, (std::vector<int>{2, 0}));
    EXPECT_EQ(m.deduceTransformation(), 1);
    EXPECT_EQ(m.transfMatr, (Rows{{-1, 0}, {0, -1}}));

    EXPECT_TRUE(m.checkTransformation(A1, t1));
    EXPECT_FALSE(m.checkTransformation(m.transfMatr, m.translVect));
}

TEST(CopyMapping2Chain, TheMiddleSourceEdgeDecides)
{
    // Source edges 0 .. 3 from x = 0 to x = 4 on y = 0 .. 3; the destination edge on y = 5.
    const auto src = segments({{0, 0}, {4, 0}, {0, 1}, {4, 1}, {0, 2}, {4, 2}, {0, 3}, {4, 3}},
                              {{0, 1}, {2, 3}, {4, 5}, {6, 7}});
    const auto dst = segments({{0, 5}, {4, 5}, {9, 9}}, {{0, 1}, {1, 2}});
    const double g = dst->getResTol() * dst->getGScale(GeomMesh::FirstBox);
    const Rows identityA = {{1, 0}, {0, 1}};
    struct Case {
        Chains edgMap;
        double dy;
        bool accepted;
    };
    // Four pairs sample the third listed edge (2 on y = 2), one pair its only edge.
    const std::vector<Case> cases = {
        {{{3, 1}, {}, {0, 1, 1, 1, 2, 1, 3, 1}}, 3, true},
        {{{3, 1}, {}, {0, 1, 1, 1, 2, 1, 3, 1}}, 3 + 9.5 * g, true},
        {{{3, 1}, {}, {0, 1, 1, 1, 2, 1, 3, 1}}, 3 - 10.5 * g, false},
        {{{3, 1}, {}, {0, 1, 1, 1, 2, 1, 3, 1}}, 2, false},
        {{{3, 1}, {}, {0, 1, 1, 1, 2, 1}}, 4, true},
        {{{2, 1}, {1, 1}, {}}, 4, true},
        {{{2, 1}, {}, {}}, 3, true},
        {{{}, {}, {}}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        TestMapping2 m(*src, *dst, false, {0, 1, 2, 3}, {0}, c.edgMap);
        EXPECT_EQ(m.checkTransformation(identityA, {0, c.dy}), c.accepted);
    }
    // Three pairs sample the second listed edge, 2: a half turn puts it on the destination, a
    // quarter turn does not.
    TestMapping2 m(*src, *dst, false, {0, 1, 2, 3}, {0}, {{0, 1, 2, 1, 1, 1}});
    EXPECT_TRUE(m.checkTransformation({{-1, 0}, {0, -1}}, {4, 7}));
    EXPECT_FALSE(m.checkTransformation({{0, -1}, {1, 0}}, {4, 5}));
}

}  // namespace
