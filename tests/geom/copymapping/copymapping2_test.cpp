/*
 * Exercises the two-dimensional copy mapping through a test subclass that exposes its state: the
 * guidance given by edge and vertex pairs, the checks on an edge copy request, the cached
 * adjacency, and the transformation worked out from point pairs. Most tests build small parts with
 * known numbering, create a mapping, compute its adjacency, call one step and compare the stored
 * fields. Failing calls are followed by a look at the same fields, because a refused request must
 * leave earlier guidance as it was. Lists such as the vertex map are indexed by destination entity
 * and hold source entities, whereas guidance pairs are written source first.
 */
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

using Pairs = std::vector<std::pair<int, int>>;
using Rows = std::vector<std::vector<double>>;

// Domain 0: the rectangle 3 -> 7 -> 5 -> 1 from (0, 0) to (4, 2), edges 0 .. 3; domain 1: the
// unit square 0 -> 2 -> 4 -> 6 at (10, 10), edges 4 .. 7.
std::shared_ptr<Tolvex2Part> sourceDomains()
{
    // The points of the two domains are interleaved, odd indices for the rectangle and even ones
    // for the square, so an index into the vertex table cannot be confused with a position along a
    // boundary. Vertex 3 is (0, 0), 7 is (4, 0), 5 is (4, 2) and 1 is (0, 2).
    return polygons({{10, 10}, {0, 2}, {11, 10}, {0, 0}, {11, 11}, {4, 2}, {10, 11}, {4, 0}},
                    {{3, 7, 5, 1}, {0, 2, 4, 6}});
}

// Domain 0: the rectangle 10 -> 12 -> 11 -> 9 from (5, 0) to (9, 2), edges 0 .. 3; domain 1: the
// unit square 0 -> 1 -> 2 -> 3 at (20, 0), edges 4 .. 7; vertices 4 .. 8 isolated.
std::shared_ptr<Tolvex2Part> destinationDomains()
{
    // Vertex 10 is (5, 0), 12 is (9, 0), 11 is (9, 2) and 9 is (5, 2), so the first rectangle is
    // the source rectangle shifted by 5 in x, under different vertex numbers.
    return polygons({{20, 0}, {21, 0}, {21, 1}, {20, 1}, {30, 0}, {31, 0}, {32, 0}, {33, 0}, {34, 0}, {5, 2}, {5, 0},
                     {9, 2}, {9, 0}},
                    {{10, 12, 11, 9}, {0, 1, 2, 3}});
}

// Each instance builds its own pair of parts, so no state passes from one test to another.
struct Domains {
    std::shared_ptr<Tolvex2Part> src = sourceDomains();
    std::shared_ptr<Tolvex2Part> dst = destinationDomains();

    // Returns a mapping with its adjacency already computed and an empty edge map, ready for
    // guidance calls. The domain lists are passed on unchecked, which lets tests hand in invalid
    // ones.
    std::unique_ptr<TestMapping2> mapping(const std::vector<int>& srcDoms = {0}, const std::vector<int>& dstDoms = {0})
    {
        auto m = std::make_unique<TestMapping2>(*src, *dst, false, srcDoms, dstDoms, std::vector<std::vector<int>>{});
        m->adjacencyOfGeometries();
        return m;
    }
};

TEST(CopyMapping2Guidance, ConstructionSetsNoGuidance)
{
    Domains g;
    // Built directly rather than through the helper, which would compute the adjacency and so set
    // one of the flags expected to be false here.
    TestMapping2 m(*g.src, *g.dst, false, {0}, {0}, {});
    EXPECT_TRUE(m.vertexPairs.empty() && m.edgePairs.empty() && m.srcSamples.empty() && m.dstSamples.empty());
    EXPECT_FALSE(m.samplesReady || m.autoDirection || m.edgeMidpointsSet || m.adjSet);
    // The midpoints have room for two coordinates from the start, so the flag, not the size, tells
    // whether they were set.
    EXPECT_EQ(m.srcEdgeMidpoint.numel(), 2u);
    EXPECT_EQ(m.dstEdgeMidpoint.numel(), 2u);
}

TEST(CopyMapping2Guidance, EdgePairAnchorsByDirection)
{
    struct Case {
        int srcEdge, dstEdge;
        std::string direction;
        Pairs pairs;
    };
    // Source edge 0 runs 3 -> 7, destination edge 0 runs 10 -> 12; the lists of source edge 1
    // (7 -> 5) and destination edge 1 (12 -> 11) hold their start second.
    const std::vector<Case> cases = {
        {0, 0, "same", {{3, 10}, {7, 12}}},
        {0, 0, "Same", {{3, 10}, {7, 12}}},
        {0, 0, "opposite", {{3, 12}, {7, 10}}},
        {0, 0, "auto", {{3, 10}, {7, 12}, {7, 10}, {3, 12}}},
        {1, 1, "same", {{7, 12}, {5, 11}}},
    };
    Domains g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // A new mapping for each case keeps the anchors and the automatic flag of one direction
        // from reaching the next.
        const auto m = g.mapping();
        m->setEdgePair(c.srcEdge, c.dstEdge, c.direction);
        EXPECT_EQ(m->vertexPairs, c.pairs);
        const bool isAuto = c.direction == "auto";
        EXPECT_EQ(m->autoDirection, isAuto);
        // Only the automatic direction keeps the edge pair itself, along with the anchors of both
        // directions. A stated direction is fully described by its two vertex pairs.
        EXPECT_EQ(m->edgePairs, (isAuto ? Pairs{{0, 0}} : Pairs{}));
        EXPECT_TRUE(m->edgeMidpointsSet);
    }

    const auto m = g.mapping();
    m->setEdgePair(0, 0, "same");
    // Source edge 0 runs from (0, 0) to (4, 0), giving (2, 0); destination edge 0 runs from (5, 0)
    // to (9, 0), giving (7, 0).
    EXPECT_DOUBLE_EQ(m->srcEdgeMidpoint[0], 2.0);
    EXPECT_DOUBLE_EQ(m->srcEdgeMidpoint[1], 0.0);
    EXPECT_DOUBLE_EQ(m->dstEdgeMidpoint[0], 7.0);
    EXPECT_DOUBLE_EQ(m->dstEdgeMidpoint[1], 0.0);
}

TEST(CopyMapping2Guidance, EdgePairRefusalsChangeNothing)
{
    Domains g;
    const auto m = g.mapping();
    // A valid call first leaves two anchors to compare with. It uses a fixed direction while the
    // refused calls ask for the automatic one, so a flag set before the checks would show.
    m->setEdgePair(0, 0, "same");
    const Pairs anchors = m->vertexPairs;
    // Destination edge 4 bounds only the second destination domain, source edge 4 only the
    // second source domain.
    expectFailure2([&] { m->setEdgePair(0, 4, "auto"); }, "Failed_to_copy_mesh",
                   "Destination edge does not belong to destination domain (edge map prop)");
    expectFailure2([&] { m->setEdgePair(4, 0, "auto"); }, "Failed_to_copy_mesh",
                   "Source edge does not belong to source domain (edg map prop)");
    EXPECT_EQ(m->vertexPairs, anchors);
    EXPECT_FALSE(m->autoDirection);
    // With both source domains the source edge is accepted.
    g.mapping({0, 1})->setEdgePair(4, 0, "same");

    // Both parts have domains 0 and 1, so 2 and -1 are out of range on either side of the limits,
    // and the last case has no destination domain at all.
    for (const auto& [srcDoms, dstDoms] : std::vector<std::pair<std::vector<int>, std::vector<int>>>{
             {{0}, {2}}, {{0, 2}, {0}}, {{-1}, {0}}, {{0}, {}}}) {
        const auto bad = g.mapping(srcDoms, dstDoms);
        expectFailure2([&] { bad->setEdgePair(0, 0, "same"); }, "Internal_geometry_error");
        // Even empty vertex lists fail here, so the domain lists are checked whether or not there
        // is anything to map.
        expectFailure2([&] { bad->setVertexPairs({}, {}); }, "Internal_geometry_error");
        EXPECT_TRUE(bad->vertexPairs.empty());
    }
}

TEST(CopyMapping2Guidance, VertexPairsReplaceTheAnchors)
{
    Domains g;
    const auto m = g.mapping();
    m->setVertexPairs({}, {});
    EXPECT_TRUE(m->vertexPairs.empty());

    // Leaves four anchors behind, so the two pairs expected next show replacement rather than
    // appending.
    m->setEdgePair(0, 0, "auto");
    m->setVertexPairs({5, 3}, {11, 10});
    EXPECT_EQ(m->vertexPairs, (Pairs{{5, 11}, {3, 10}}));
    // Vertex pairs replace only the anchors; the edge pair, the automatic flag and the midpoints
    // from the earlier call remain.
    EXPECT_TRUE(m->autoDirection && m->edgeMidpointsSet);
    EXPECT_EQ(m->edgePairs, (Pairs{{0, 0}}));
    EXPECT_DOUBLE_EQ(m->srcEdgeMidpoint[0], 2.0);

    struct Case {
        std::vector<int> src, dst;
        std::string detail;
    };
    // Destination vertex 0 is on the second destination domain, 4 isolated; source vertex 0
    // on the second source domain. Destinations are checked first, lengths last.
    const std::vector<Case> cases = {
        {{3, 7}, {10, 12, 11}, "Source and destination vertex mapping failed."},
        {{3, 7}, {10, 0}, "Destination vertex does not belong to destination domain (edg map prop)"},
        {{0, 7}, {10, 4}, "Destination vertex does not belong to destination domain (edg map prop)"},
        {{3, 0}, {10, 12}, "Source vertex does not belong to source domain (edg map prop)"},
        {{3, 0}, {10, 12, 9}, "Source vertex does not belong to source domain (edg map prop)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        // The cases share one mapping, so the pairs must survive every refusal in turn. In the
        // last case source vertex 0 is wrong and the lengths differ too, and the source vertex is
        // what gets reported.
        expectFailure2([&] { m->setVertexPairs(c.src, c.dst); }, "Failed_to_copy_mesh", c.detail);
        EXPECT_EQ(m->vertexPairs, (Pairs{{5, 11}, {3, 10}}));
    }
    // Source vertex 0 is accepted once its domain is listed; the call passes by not throwing.
    g.mapping({0, 1})->setVertexPairs({3, 0}, {10, 12});
}

// Edges 0: 0-1, 1: 1-2, 2: 2-3 along y = 0, 3: 1-4 up, 4: 5-6 apart; 5: a closed circle at 7.
std::shared_ptr<Tolvex2Part> edgeNetwork()
{
    tqtolvexgeom::PartTables t;
    for (const auto& [x, y] : std::vector<XY>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {5, 5}, {6, 5}, {10, 0}})
        t.vertices.push_back({{x, y, 0.0}});
    // Each line is parametrized by length, from 0 at its start vertex to the distance between its
    // ends.
    for (const auto& [a, b] : Pairs{{0, 1}, {1, 2}, {2, 3}, {1, 4}, {5, 6}}) {
        const vnvec::DVec2 pa(t.vertices[a].coord[0], t.vertices[a].coord[1]);
        const vnvec::DVec2 pb(t.vertices[b].coord[0], t.vertices[b].coord[1]);
        const auto line = std::make_shared<TolvexLine2>(pa, pb);
        t.edges.push_back(tqtolvexgeom::edge2(a, b, line, 0.0, (pb - pa).norm(), 0, 0));
    }
    // With centre (9, 0) and radius 1, angle 0 lies at (10, 0), which is vertex 7, so the full
    // turn starts and ends there.
    const auto circle = std::make_shared<TolvexArc2>(vnvec::DVec2(9, 0), 1.0, 0.0, 2 * std::numbers::pi);
    t.edges.push_back(tqtolvexgeom::edge2(7, 7, circle, 0.0, 2 * std::numbers::pi, 0, 0));
    return Tolvex2Part::fromTables(std::move(t));
}

TEST(CopyMapping2Guidance, EdgeCopyRequestChecks)
{
    struct Case {
        std::vector<int> src, dst;
        std::vector<std::vector<int>> edgMap;
        std::string detail;
    };
    // The edge map is indexed by destination edge, each entry listing source edges with an
    // orientation after each. Cases with several faults fix the order of the checks: the first
    // lacks source edges and has two filled map entries, yet the destination count is reported.
    // Edges 0, 1 and 3 all meet at vertex 1, which no simple chain allows.
    const std::vector<Case> cases = {
        {{}, {5, 6}, {{0, 1}, {1, 1}}, "Only one destination edge can be specified "},
        {{0}, {}, {}, "Only one destination edge can be specified "},
        {{}, {4}, {{0, 1}, {1, 1}}, "The source edge must be specified "},
        {{0, 1}, {4}, {{}, {0, 1}, {}, {}, {1, 0}}, "Several specified edge pairs is not supported"},
        {{0, 1, 3}, {4}, {}, "Incorrect topology of source domain"},
        {{5, 1, 0}, {4}, {}, "The source domains must be connected."},
        {{0, 4}, {4}, {}, "The source domains must be connected."},
        {{0, 1, 2}, {4}, {{}, {}, {}, {}, {0, 1, 1, 0, 2, 0}}, ""},
        {{5}, {4}, {}, ""},
    };
    const auto part = edgeNetwork();
    const auto adj = TestMapping2::adjacencyOf(*part);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        TestMapping2 m(*part, *part, true, c.src, c.dst, c.edgMap);
        m.adjacencyOfGeometries();
        // An empty detail marks a request that must be accepted; an exception would then fail the
        // test.
        if (c.detail.empty())
            m.checkSourceTopology(adj);
        else
            expectFailure2([&] { m.checkSourceTopology(adj); }, "Failed_to_copy_mesh", c.detail);
    }

    // The closed edge ends twice at vertex 7: one more edge there is one too many.
    tqtolvexgeom::PartTables t;
    // Vertex 0 at (0, 0) lies on the circle around (-1, 0), so it carries both ends of the circle
    // and the start of the line, three edge ends in all.
    t.vertices = {{{0, 0, 0}}, {{1, 0, 0}}};
    const auto circle = std::make_shared<TolvexArc2>(vnvec::DVec2(-1, 0), 1.0, 0.0, 2 * std::numbers::pi);
    t.edges = {tqtolvexgeom::edge2(0, 0, circle, 0.0, 2 * std::numbers::pi, 0, 0),
               tqtolvexgeom::edge2(0, 1, std::make_shared<TolvexLine2>(vnvec::DVec2(0, 0), vnvec::DVec2(1, 0)), 0.0,
                                   1.0, 0, 0)};
    const auto lollipop = Tolvex2Part::fromTables(std::move(t));
    TestMapping2 m(*lollipop, *lollipop, true, {0, 1}, {1}, {});
    m.adjacencyOfGeometries();
    expectFailure2([&] { m.checkSourceTopology(TestMapping2::adjacencyOf(*lollipop)); }, "Failed_to_copy_mesh",
                   "Incorrect topology of source domain");
}

TEST(CopyMapping2Guidance, AdjacencyIsSetOnce)
{
    Domains g;
    TestMapping2 m(*g.src, *g.dst, false, {0}, {0}, {});
    m.adjacencyOfGeometries();
    EXPECT_TRUE(m.adjSet);
    // The tables link entities of different dimensions, so those on the diagonal stay empty.
    for (const auto* cache : {&m.srcAdj, &m.dstAdj})
        for (int d1 = 0; d1 <= 2; ++d1)
            for (int d2 = 0; d2 <= 2; ++d2)
                EXPECT_EQ((*cache)[d1][d2].empty(), d1 == d2) << d1 << d2;
    EXPECT_EQ(m.srcAdj[2][1].size(), 3u);
    EXPECT_EQ(m.dstAdj[1][0].size(), 8u);

    // This network has six edges, so the unchanged count of eight below shows that a later set is
    // ignored once adjacency is present.
    const auto other = TestMapping2::adjacencyOf(*edgeNetwork());
    m.setAdjacency(other, other);
    EXPECT_EQ(m.srcAdj[2][1].size(), 3u);
    EXPECT_EQ(m.dstAdj[1][0].size(), 8u);
    // Source edge 0 starts at vertex 3, while edge 0 of the network starts at vertex 0, so the
    // entry can only come from the first computation.
    EXPECT_EQ(m.srcAdj[1][0][0][0], (std::pair<int, int>(3, 1)));
}

TEST(CopyMapping2Transformation, TwoPointPairs)
{
    struct Case {
        std::vector<double> src, dst;
        Rows A;
        std::vector<double> t;
    };
    // Points are x, y, z triples whose z is ignored, as the 9s show. In the first case (1, 0) goes
    // to (0, 2) under the matrix and to (5, 7) after adding (5, 5): a quarter turn with scale 2.
    const std::vector<Case> cases = {
        {{0, 0, 9, 1, 0, 9}, {5, 5, 0, 5, 7, 0}, {{0, -2}, {2, 0}}, {5, 5}},
        {{1, 1, 0, 2, 1, 0}, {1, 1, 0, 2, 1, 0}, {{1, 0}, {0, 1}}, {0, 0}},
    };
    Domains g;
    const auto m = g.mapping();
    for (const Case& c : cases)
        for (bool mirror : {false, true}) {
            // A marker value shows that the call leaves the key alone. Both settings of the flag
            // must give the same matrix.
            m->transfKey.proper = 7;
            EXPECT_TRUE(m->computeTransformation(c.src.data(), c.dst.data(), mirror));
            EXPECT_EQ(m->transfMatr, c.A);
            EXPECT_EQ(m->translVect, c.t);
            EXPECT_EQ(m->transfKey.proper, 7);
        }
    // Coinciding source points leave the transformation as it was.
    const std::vector<double> same = {3, 3, 0, 3, 3, 0};
    // With no distance between the source points neither scale nor rotation is defined, so the
    // call reports false. The last successful case is still stored.
    EXPECT_FALSE(m->computeTransformation(same.data(), cases[0].dst.data(), false));
    EXPECT_EQ(m->transfMatr, cases[1].A);
    EXPECT_EQ(m->translVect, cases[1].t);
}

TEST(CopyMapping2Transformation, FromTheTwoLowestMappedDestinationVertices)
{
    const auto src = segments({{0, 0}, {7, 7}, {7, 7}, {8, 8}, {1, 0}}, {});
    const auto dst = segments({{0, 9}, {5, 5}, {9, 0}, {5, 7}, {100, 3}}, {});
    TestMapping2 m(*src, *dst, false, {}, {}, {});
    // Destination vertices 1, 3 and 4 are mapped, and only 1 and 3 are used. The third pair would
    // not fit: source vertex 2 at (7, 7) goes to (19, -7), not to (100, 3).
    m.vtxMap = {-1, 4, -1, 0, 2};
    EXPECT_EQ(m.deduceTransformation(), 1);
    // Source (1, 0) onto (5, 5) and (0, 0) onto (5, 7).
    EXPECT_EQ(m.transfMatr, (Rows{{0, 2}, {-2, 0}}));
    EXPECT_EQ(m.translVect, (std::vector<double>{5, 7}));

    // One mapped vertex, or none, cannot fix a transformation; zero is returned and the earlier
    // matrix stays.
    for (const std::vector<int>& map : {std::vector<int>{-1, -1, -1, 0, -1}, std::vector<int>(5, -1)}) {
        m.vtxMap = map;
        EXPECT_EQ(m.deduceTransformation(), 0);
        EXPECT_EQ(m.transfMatr, (Rows{{0, 2}, {-2, 0}}));
    }
}

}  // namespace
