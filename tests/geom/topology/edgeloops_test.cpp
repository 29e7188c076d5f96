/*
 * Checks how DomAdj arranges edges into loops and open chains, and the small operations on signed
 * entries that go with this. Helpers build planar topologies from directed edges and the regions
 * on their two sides, and the tests compare the exact order and walking direction of each result.
 * The overloads of getEdgeLoops are tried for one face, for a group of faces and for a set of
 * edges that is used up along the way. Further tests cover chains with their vertex lists,
 * reversing and rotating them, and the errors for shapes that cannot be ordered.
 */
#include "topobuilder.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::DomAdj;
using Chain = DomAdj::EdgeChain;
using Loops = DomAdj::EdgeLoops;
using EdgeSides = std::vector<std::vector<std::pair<int, int>>>;

// A 2D adjacency from edges with their region sides.
std::shared_ptr<vngeom::Dom2Adj> planar(const std::vector<std::pair<int, int>>& edges, const EdgeSides& sides,
                                        int nVertices, int nDomains)
{
    // sides[i] lists the regions next to edges[i] as number and sign, where 0 is the exterior and
    // k is domain k - 1. Both vectors need the same length and order.
    TopoBuilder b;
    b.edges = edges;
    b.numEnt = {nVertices, static_cast<int>(edges.size()), nDomains};
    b.setRegions(sides);
    return b.build<vngeom::Dom2Adj>();
}

// Domain 0 on the left of every edge (sign), the exterior on the right; edges of sign 2 inside.
std::shared_ptr<vngeom::Dom2Adj> oneDomain(const std::vector<std::pair<int, int>>& edges, const std::vector<int>& signs,
                                           int nVertices)
{
    EdgeSides sides;
    for (int sign : signs) {
        // An edge inside the domain has the same region on both sides, written as one entry with
        // sign 2 and no exterior entry.
        if (sign == 2)
            sides.push_back({{1, 2}});
        else
            sides.push_back({{1, sign}, {0, -sign}});
    }
    return planar(edges, sides, nVertices, 1);
}

// Two triangles, edges 0-2 and edges 3-5, that meet only at vertex 0.
const std::vector<std::pair<int, int>> figureEight{{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 0}};

TEST(EdgeLoopsTest, BoundaryLoopsOfAFace)
{
    // In the table, signs has one value per edge, and allIsol says whether edges lying inside the
    // face are walked too. Such an edge shows up twice in the loop, once in each direction. The
    // figure-eight is a single loop that passes vertex 0 twice.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> edges;
        std::vector<int> signs;
        int nVertices;
        bool allIsol;
        Loops loops;
    } cases[] = {
        {"square", ring(0, 4), {1, 1, 1, 1}, 4, false, {{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong}}}},
        {"clockwise edges walked against",
         {{1, 0}, {2, 1}, {3, 2}, {0, 3}},
         {-1, -1, -1, -1},
         4,
         false,
         {{{0, DirAgainst}, {1, DirAgainst}, {2, DirAgainst}, {3, DirAgainst}}}},
        {"one closed edge", {{0, 0}}, {1}, 1, false, {{{0, DirAlong}}}},
        {"hanging isolated edge left out", joined(ring(0, 4), {{0, 4}}), {1, 1, 1, 1, 2}, 5, false,
         {{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong}}}},
        {"hanging isolated edge walked out and back", joined(ring(0, 4), {{0, 4}}), {1, 1, 1, 1, 2}, 5, true,
         {{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong}, {4, DirAlong}, {4, DirAgainst}}}},
        {"figure-eight lobe by lobe", figureEight, {1, 1, 1, 1, 1, 1}, 5, false,
         {{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong}, {4, DirAlong}, {5, DirAlong}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The face is given by its region number, so 1 means domain 0.
        EXPECT_EQ(oneDomain(c.edges, c.signs, c.nVertices)->getEdgeLoops(1, c.allIsol), c.loops);
    }
}

TEST(EdgeLoopsTest, AFaceWithAHoleGivesTwoLoopsBySmallestEdge)
{
    // Hole edges 0-3 (the finite void on their left), outer edges 4-7.
    EdgeSides sides(4, {{-1, 1}, {1, -1}});
    // resize fills only the new places: edges 0-3 keep the hole's sides and edges 4-7 get the
    // outer ones.
    sides.resize(8, {{1, 1}, {0, -1}});
    TopoBuilder b;
    b.edges = joined(ring(0, 4), ring(4, 4));
    b.numEnt = {8, 8, 1};
    // Has to match the region number -1 used in the sides of the hole edges.
    b.numVoids = 1;
    b.setRegions(sides);
    // The domain lies to the right of the hole edges, so that loop runs against them: 0, 3, 2, 1.
    // It comes first because it holds the smallest edge, so a caller cannot take the first loop
    // for the outer one.
    const Loops loops = b.build<vngeom::Dom2Adj>()->getEdgeLoops(1, false);
    EXPECT_EQ(loops, (Loops{{{0, DirAgainst}, {3, DirAgainst}, {2, DirAgainst}, {1, DirAgainst}},
                            {{4, DirAlong}, {5, DirAlong}, {6, DirAlong}, {7, DirAlong}}}));
}

TEST(EdgeLoopsTest, ThreeLobesAtOneVertexAreUnsupported)
{
    // Three triangles meet at vertex 0. Two lobes at a vertex can still be walked as one loop, as
    // the figure-eight shows, but a third is refused.
    auto adj = oneDomain(joined(figureEight, {{0, 5}, {5, 6}, {6, 0}}), std::vector<int>(9, 1), 7);
    const auto e = thrownBy([&] { adj->getEdgeLoops(1, false); });
    EXPECT_EQ(e.getMessage(0), "Unsupported_topology_at_vertex");
    EXPECT_EQ(e.getFile(0), "domadj");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Vertex");
    // Messages count from 1, so vertex 0 is reported as 1.
    EXPECT_EQ(e.getParamSecond(0, 0), "1");
}

// Squares 0 (edges 0-3) and 1 (edges 1, 4, 5, 6) share edge 1.
std::shared_ptr<vngeom::Dom2Adj> twoSquares()
{
    return planar({{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 2}},
                  {{{1, 1}, {0, -1}}, {{1, 1}, {2, -1}}, {{1, 1}, {0, -1}}, {{1, 1}, {0, -1}}, {{2, 1}, {0, -1}},
                   {{2, 1}, {0, -1}}, {{2, 1}, {0, -1}}},
                  6, 2);
}

TEST(EdgeLoopsTest, LoopsOfAFaceGroupDropTheSharedEdge)
{
    auto adj = twoSquares();
    // Edge 1 has a face of the group on each side and drops out. The walk leaves square 0 at
    // vertex 1, goes round square 1 by edges 4, 5 and 6, and returns at vertex 2 to finish with
    // edges 2 and 3.
    EXPECT_EQ(adj->getEdgeLoops(std::vector<int>{1, 2}),
              (Loops{{{0, DirAlong}, {4, DirAlong}, {5, DirAlong}, {6, DirAlong}, {2, DirAlong}, {3, DirAlong}}}));
    const auto& faceEdges = adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    // Edge 1 has sign 1 in one face and -1 in the other. Opposite signs on a shared edge mean the
    // faces are oriented alike, so a face compared with itself gives DirAgainst.
    EXPECT_EQ(DomAdj::getRelativeDirection(faceEdges[1], faceEdges[2]), DirAlong);
    EXPECT_EQ(DomAdj::getRelativeDirection(faceEdges[1], faceEdges[1]), DirAgainst);
    EXPECT_EQ(DomAdj::getDirection(faceEdges[2], 1), DirAgainst);
    // The 9 must be gone afterwards: the result is replaced, not appended to.
    std::vector<int> common{9};
    EXPECT_TRUE(DomAdj::getCommonEntities(faceEdges[1], faceEdges[2], common));
    EXPECT_EQ(common, std::vector<int>{1});

    // Naming a face twice in a group is refused.
    const auto e = thrownBy([&] { adj->getEdgeLoops(std::vector<int>{1, 2, 2}); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
}

TEST(EdgeLoopsTest, LoopsPeeledOffEdgeSets)
{
    auto eight = oneDomain(figureEight, std::vector<int>(6, 1), 5);
    std::set<int> edges{0, 1, 2, 3, 4, 5};
    // This overload splits the figure-eight at vertex 0 into two loops, whereas the overload for a
    // face returns one. It also changes its argument, taking out the edges it has dealt with.
    EXPECT_EQ(eight->getEdgeLoops(edges, false),
              (Loops{{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}}, {{3, DirAlong}, {4, DirAlong}, {5, DirAlong}}}));
    EXPECT_TRUE(edges.empty());

    // A square with the chain 4, 5 hanging from vertex 0.
    auto hanging = oneDomain(joined(ring(0, 4), {{0, 4}, {4, 5}}), {1, 1, 1, 1, 2, 2}, 6);
    const Loops square{{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong}}};
    edges = {0, 1, 2, 3, 4, 5};
    // With false, the edges that belong to no loop are removed from the set as well, so 4 and 5
    // are lost to the caller.
    EXPECT_EQ(hanging->getEdgeLoops(edges, false), square);
    EXPECT_TRUE(edges.empty());
    edges = {0, 1, 2, 3, 4, 5};
    // With true, only the edges of the loops found are removed, and the hanging chain stays in the
    // set.
    EXPECT_EQ(hanging->getEdgeLoops(edges, true), square);
    EXPECT_EQ(edges, (std::set<int>{4, 5}));
    edges = {4, 5};
    // An open chain on its own gives no loop, but with false the set is still emptied.
    EXPECT_TRUE(hanging->getEdgeLoops(edges, false).empty());
    EXPECT_TRUE(edges.empty());
    std::set<int> none;
    EXPECT_TRUE(hanging->getEdgeLoops(none, false).empty());
}

// Edges 3 (2 -> 1), 5 (0 -> 1) and 8 (2 -> 3) form a path; 0, 1, 2 a triangle with edge 1
// reversed; 4, 6, 7 a star at vertex 4.
std::shared_ptr<vngeom::Dom2Adj> chains()
{
    std::vector<std::pair<int, int>> edges{{5, 6}, {7, 6}, {7, 5}, {2, 1}, {4, 8}, {0, 1}, {4, 9}, {4, 10}, {2, 3}};
    return oneDomain(edges, std::vector<int>(edges.size(), 2), 11);
}

TEST(EdgeLoopsTest, ConsecutiveEdgesOfAPathAndATriangle)
{
    auto adj = chains();
    Chain chain;
    std::vector<int> vertices;
    // The return value tells whether the chain is closed. This open path runs over vertices 3, 2,
    // 1, 0, one more than it has edges. Edge 3, the smallest, is walked along its own direction,
    // and edges 8 and 5 point the other way.
    EXPECT_FALSE(adj->getConsecutiveEdges({3, 5, 8}, chain, vertices));
    EXPECT_EQ(chain, (Chain{{8, DirAgainst}, {3, DirAlong}, {5, DirAgainst}}));
    EXPECT_EQ(vertices, (std::vector<int>{3, 2, 1, 0}));

    // In a closed chain each vertex is the one where the edge at the same position starts, and the
    // last edge leads back to the first vertex. The two vectors then have equal length.
    EXPECT_TRUE(adj->getConsecutiveEdges({0, 1, 2}, chain, vertices));
    EXPECT_EQ(chain, (Chain{{0, DirAlong}, {1, DirAgainst}, {2, DirAlong}}));
    EXPECT_EQ(vertices, (std::vector<int>{5, 6, 7}));
    // The three rows are the edges, their directions as 1 or -1, and the start vertices.
    EXPECT_EQ(adj->getEdgeLoopWithVertex(chain), (std::vector<std::vector<int>>{{0, 1, 2}, {1, -1, 1}, {5, 6, 7}}));

    const auto circle = oneDomain({{0, 0}}, {1}, 1);
    EXPECT_TRUE(circle->getConsecutiveEdges({0}, chain, vertices));
    EXPECT_EQ(chain, (Chain{{0, DirAlong}}));
    EXPECT_EQ(vertices, (std::vector<int>{0}));

    // Empty input returns false and leaves the chain as it was, so a caller must not take its old
    // content for a result.
    Chain untouched{{1, DirAlong}};
    EXPECT_FALSE(adj->getConsecutiveEdges({}, untouched, vertices));
    EXPECT_EQ(untouched.size(), 1u);

    // Three edges meet at vertex 4, so no order exists. The message lists the edges counted from
    // 1: 4, 6 and 7 become 5, 7 and 8.
    const auto star = thrownBy([&] { adj->getConsecutiveEdges({4, 6, 7}, chain, vertices); });
    EXPECT_EQ(star.getMessage(0), "Edges_do_not_form_one_chain_or_loop");
    ASSERT_EQ(star.nParams(0), 1);
    EXPECT_EQ(star.getParamFirst(0, 0), "Edge");
    EXPECT_EQ(star.getParamSecond(0, 0), "5,7,8");
    // Two edges without a common vertex are reported with a different error than a branching set.
    EXPECT_EQ(thrownBy([&] { adj->getConsecutiveEdges({3, 4}, chain, vertices); }).getMessage(0),
              "Internal_geometry_error");
}

TEST(EdgeLoopsTest, ReversingAndRotatingChains)
{
    Chain loop{{0, DirAlong}, {1, DirAgainst}, {2, DirAlong}};
    std::vector<int> vertices{5, 6, 7};
    // Reversing a loop keeps its first vertex. The walk 5, 6, 7 becomes 5, 7, 6, now beginning
    // with edge 2 walked backwards, and each direction flips. A second reversal restores the
    // original.
    DomAdj::reverseOrdering(loop, vertices);
    EXPECT_EQ(loop, (Chain{{2, DirAgainst}, {1, DirAlong}, {0, DirAgainst}}));
    EXPECT_EQ(vertices, (std::vector<int>{5, 7, 6}));
    DomAdj::reverseOrdering(loop, vertices);
    EXPECT_EQ(loop, (Chain{{0, DirAlong}, {1, DirAgainst}, {2, DirAlong}}));
    EXPECT_EQ(vertices, (std::vector<int>{5, 6, 7}));

    Chain open{{8, DirAgainst}, {3, DirAlong}};
    std::vector<int> openVertices{3, 2, 1};
    // An open chain has no vertex to hold fixed, so its whole vertex list is turned round.
    DomAdj::reverseOrdering(open, openVertices);
    EXPECT_EQ(open, (Chain{{3, DirAgainst}, {8, DirAlong}}));
    EXPECT_EQ(openVertices, (std::vector<int>{1, 2, 3}));

    // Vertex 5 is already first, so nothing moves.
    DomAdj::rotateEdgeLoop(5, loop, vertices);
    EXPECT_EQ(vertices, (std::vector<int>{5, 6, 7}));
    // Edges and vertices rotate together, so that the edge starting at vertex 7 comes first.
    // Directions are unchanged.
    DomAdj::rotateEdgeLoop(7, loop, vertices);
    EXPECT_EQ(loop, (Chain{{2, DirAlong}, {0, DirAlong}, {1, DirAgainst}}));
    EXPECT_EQ(vertices, (std::vector<int>{7, 5, 6}));
    EXPECT_EQ(thrownBy([&] { DomAdj::rotateEdgeLoop(9, loop, vertices); }).getMessage(0), "TOLVEX_assertion_failure");
    // Vertex 3 is part of this chain, but an open chain cannot be rotated.
    EXPECT_EQ(thrownBy([&] { DomAdj::rotateEdgeLoop(3, open, openVertices); }).getMessage(0),
              "TOLVEX_assertion_failure");
}

TEST(EdgeLoopsTest, SignedEntryOperations)
{
    int pos = 0, neg = 0;
    // The outputs are chosen by sign and not by argument order, and two equal signs are an error.
    DomAdj::getAdjPosNeg({4, 1}, {7, -1}, pos, neg);
    EXPECT_EQ(std::make_pair(pos, neg), std::make_pair(4, 7));
    DomAdj::getAdjPosNeg({4, -1}, {7, 1}, pos, neg);
    EXPECT_EQ(std::make_pair(pos, neg), std::make_pair(7, 4));
    EXPECT_EQ(thrownBy([&] { DomAdj::getAdjPosNeg({4, 1}, {7, 1}, pos, neg); }).getMessage(0), "Internal_geometry_error");

    DomAdj::AdjList a, b, empty;
    for (auto e : {std::pair{1, 1}, {2, 2}, {3, -1}}) a.push_back(e);
    for (auto e : {std::pair{3, 1}, {5, 1}}) b.push_back(e);
    EXPECT_EQ(DomAdj::getDirection(a, 2), 2);
    EXPECT_EQ(thrownBy([&] { DomAdj::getDirection(a, 5); }).getMessage(0), "Internal_geometry_error");
    // The lists share only entity 3, with signs -1 and 1, which gives DirAlong.
    EXPECT_EQ(DomAdj::getRelativeDirection(a, b), DirAlong);
    std::vector<int> common;
    EXPECT_FALSE(DomAdj::getCommonEntities(empty, b, common));
    // Without a common entity there is nothing to compare, which counts as inconsistent too, even
    // when one list is empty.
    for (const auto* other : {&empty, &a}) {
        DomAdj::AdjList disjoint;
        disjoint.push_back({9, 1});
        EXPECT_EQ(thrownBy([&] { DomAdj::getRelativeDirection(*other, disjoint); }).getMessage(0),
                  "Normal_directions_are_inconsistent");
    }
    // Entity 1 now has equal signs in both lists while entity 3 has opposite ones. The two shared
    // entities call for different answers, so the comparison fails.
    b.push_back({1, 1});
    EXPECT_EQ(thrownBy([&] { DomAdj::getRelativeDirection(a, b); }).getMessage(0), "Normal_directions_are_inconsistent");
}

}  // namespace
