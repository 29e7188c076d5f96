/*
 * Builds small topologies from signed triples and checks the adjacency lists that DomAdj derives
 * from them for a pair of dimensions. Most tests share one fixture, a square with a hole and a
 * loose edge, whose lists differ between the three ways of handling void regions. Lists are
 * compared by value for their content and by address for caching. The remaining tests cover the
 * checksum, the lookup of stored graphs, the renumbering done by compactify, and the errors raised
 * for bad requests.
 */
#include "tqgeom/domadj.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using vngeom::DomAdj;
using Entries = std::vector<std::pair<int, int>>;
using Triples = std::vector<std::array<int, 3>>;

// The adjacency classes of the geometry objects add nothing that these tests need.
class TestAdj : public DomAdj {
public:
    TestAdj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
            const std::vector<GraphPtr>& graphs, int numVoids)
        : DomAdj(sdim, numEnt, dimPairs, graphs, numVoids)
    {
    }
};

// Each triple holds an entity of the first dimension, an entity of the second and a sign.
DomAdj::GraphPtr graph(Triples triples)
{
    auto g = std::make_shared<DomAdj::Graph>();
    g->entries = std::move(triples);
    return g;
}

// One stored graph from dimension d1 to dimension d2. The triples must name the d1 entity first.
struct Pair {
    int d1, d2;
    Triples triples;
};

std::unique_ptr<TestAdj> makeAdj(int sdim, std::vector<int> numEnt, const std::vector<Pair>& pairs, int numVoids)
{
    // Two parallel rows: column i of dimPairs holds the dimensions that graphs[i] connects, so the
    // three pushes in the loop must stay together.
    std::vector<std::vector<int>> dimPairs(2);
    std::vector<DomAdj::GraphPtr> graphs;
    for (const Pair& p : pairs) {
        dimPairs[0].push_back(p.d1);
        dimPairs[1].push_back(p.d2);
        graphs.push_back(graph(p.triples));
    }
    return std::make_unique<TestAdj>(sdim, numEnt, dimPairs, graphs, numVoids);
}

Entries entriesOf(const DomAdj::AdjList& list) { return {list.begin(), list.end()}; }

std::vector<Entries> listsOf(const DomAdj::AdjLists& lists)
{
    std::vector<Entries> out;
    for (const auto& l : lists) out.push_back(entriesOf(l));
    return out;
}

// For lists that hold one entity with both signs, where the tests do not rely on which sign comes
// first.
Entries sortedEntries(const DomAdj::AdjList& list)
{
    Entries e = entriesOf(list);
    std::sort(e.begin(), e.end());
    return e;
}

// A square domain 0 (edges 0-3 on vertices 0-3) with a square hole, the finite void 1 (edges
// 4-7 on vertices 4-7), and edge 8 (vertices 8, 9) lying in the exterior.
Triples edgeVertices()
{
    // Edge e has vertex e with sign 1 and the next vertex of its ring with sign -1. The modulo
    // closes each ring: edge 3 returns to vertex 0, and edge 7 gives 4 + 4 % 4 = 4.
    Triples t;
    for (int e = 0; e < 4; ++e) {
        t.push_back({e, e, 1});
        t.push_back({e, (e + 1) % 4, -1});
    }
    for (int e = 4; e < 8; ++e) {
        t.push_back({e, e, 1});
        t.push_back({e, 4 + (e - 3) % 4, -1});
    }
    t.push_back({8, 8, 1});
    t.push_back({8, 9, -1});
    return t;
}

// Regions are numbered 0 for the exterior, 1 for domain 0 and -1 for the finite void. Without the
// hole, edges 4-7 have domain 0 on both sides.
Triples edgeRegions(bool hole)
{
    Triples t;
    for (int e = 0; e < 4; ++e) {
        t.push_back({e, 1, 1});
        t.push_back({e, 0, -1});
    }
    for (int e = 4; e < 8; ++e) {
        t.push_back({e, 1, -1});
        t.push_back({e, hole ? -1 : 1, 1});
    }
    t.push_back({8, 0, 1});
    t.push_back({8, 0, -1});
    return t;
}

std::unique_ptr<TestAdj> squareWithHole()
{
    // The entity counts are 10 vertices, 9 edges and 1 domain. Vertex 8 is recorded in both void
    // regions with opposite signs, so merging the voids has to settle on one entry for it. The
    // count of finite voids passed at the end must agree with the -1 in the triples.
    return makeAdj(2, {10, 9, 1}, {{1, 0, edgeVertices()}, {1, 2, edgeRegions(true)}, {0, 2, {{8, 0, 1}, {8, -1, -1}}}},
                   1);
}

TEST(DomAdjTest, EdgeToRegionListsForEachVoidHandling)
{
    auto adj = squareWithHole();
    const auto& merged = adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    ASSERT_EQ(merged.size(), 9u);
    EXPECT_EQ(entriesOf(merged[0]), (Entries{{0, -1}, {1, 1}}));
    // The finite void -1 has become region 0, just like the exterior seen from edge 0.
    EXPECT_EQ(entriesOf(merged[4]), (Entries{{0, 1}, {1, -1}}));
    // Void on both sides, with a finite void present.
    EXPECT_EQ(entriesOf(merged[8]), (Entries{{0, 2}}));

    // Here the finite void keeps its own number -1, and edge 8 keeps one entry per side instead of
    // a single entry with sign 2.
    const auto& separate = adj->getAdjForDimPair(1, 2, vngeom::SeparateVoidRegions);
    EXPECT_EQ(entriesOf(separate[0]), (Entries{{0, -1}, {1, 1}}));
    EXPECT_EQ(entriesOf(separate[4]), (Entries{{-1, 1}, {1, -1}}));
    EXPECT_EQ(sortedEntries(separate[8]), (Entries{{0, -1}, {0, 1}}));

    // Void entries are dropped and the domains move down by one, so region 1 becomes 0. Edge 8
    // touches only void and is left with an empty list.
    const auto& ignored = adj->getAdjForDimPair(1, 2, vngeom::IgnoreVoidRegions);
    EXPECT_EQ(entriesOf(ignored[0]), (Entries{{0, 1}}));
    EXPECT_EQ(entriesOf(ignored[4]), (Entries{{0, -1}}));
    EXPECT_TRUE(ignored[8].empty());
}

TEST(DomAdjTest, RegionListsComeFromTheReversedGraph)
{
    auto adj = squareWithHole();
    // The outer edges have the domain on their positive side and the hole edges on their negative
    // side. This list is the same under each handling; only its position changes.
    const Entries domain{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, -1}, {5, -1}, {6, -1}, {7, -1}};

    // Merged: list 0 the void region, each edge once, ascending; edge 8 has void on both sides.
    const auto merged = listsOf(adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions));
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0], (Entries{{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 2}}));
    EXPECT_EQ(merged[1], domain);

    // Separate: finite void 1, the exterior, then domain 0.
    const auto& separate = adj->getAdjForDimPair(2, 1, vngeom::SeparateVoidRegions);
    // The lists start at the lowest region number, so with one finite void region r is found at
    // index r + 1.
    ASSERT_EQ(separate.size(), 3u);
    EXPECT_EQ(entriesOf(separate[0]), (Entries{{4, 1}, {5, 1}, {6, 1}, {7, 1}}));
    EXPECT_EQ(sortedEntries(separate[1]), (Entries{{0, -1}, {1, -1}, {2, -1}, {3, -1}, {8, -1}, {8, 1}}));
    EXPECT_EQ(entriesOf(separate[2]), domain);

    const auto ignored = listsOf(adj->getAdjForDimPair(2, 1, vngeom::IgnoreVoidRegions));
    // With the voids left out, domain 0 moves to index 0 and is the only list.
    EXPECT_EQ(ignored, (std::vector<Entries>{domain}));

    // A vertex entity of the merged void region keeps the last sign recorded.
    const auto& vertices = adj->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions);
    // Vertex 8 had sign 1 for the exterior and -1 for the finite void. The one entry that remains
    // carries the exterior's sign, not the sum or the value 2 used for edges.
    EXPECT_EQ(entriesOf(vertices[0]), (Entries{{8, 1}}));
}

TEST(DomAdjTest, TransposedListsBelowTheTopDimension)
{
    auto adj = squareWithHole();
    // Only the graph from edges to vertices was given, so these lists come from turning it round.
    // Vertex 0 starts edge 0 and ends edge 3, hence the signs 1 and -1.
    const auto& vertexEdges = adj->getAdjForDimPair(0, 1, vngeom::IgnoreVoidRegions);
    ASSERT_EQ(vertexEdges.size(), 10u);
    EXPECT_EQ(entriesOf(vertexEdges[0]), (Entries{{0, 1}, {3, -1}}));
    EXPECT_EQ(entriesOf(vertexEdges[5]), (Entries{{4, -1}, {5, 1}}));
    EXPECT_EQ(entriesOf(vertexEdges[9]), (Entries{{8, -1}}));

    const auto& edgeVertexLists = adj->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    // Entries are ordered by vertex, although the triples of edge 3 name vertex 3 before vertex 0.
    EXPECT_EQ(entriesOf(edgeVertexLists[3]), (Entries{{0, -1}, {3, 1}}));
    // One cached object, whatever handling is named.
    for (auto handling : {vngeom::IgnoreVoidRegions, vngeom::MergeVoidRegions, vngeom::SeparateVoidRegions}) {
        EXPECT_EQ(&adj->getAdjForDimPair(1, 0, handling), &edgeVertexLists);
        EXPECT_EQ(&adj->getAdjForDimPair(0, 1, handling), &vertexEdges);
    }
    // Where regions are involved the handling matters, so each one needs its own cached lists.
    EXPECT_NE(&adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions),
              &adj->getAdjForDimPair(1, 2, vngeom::SeparateVoidRegions));
}

TEST(DomAdjTest, MergedRequestWithoutFiniteVoidsGetsTheSeparateLists)
{
    auto adj = makeAdj(2, {10, 9, 1}, {{1, 2, edgeRegions(false)}}, 0);
    const auto& merged = adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    // Without finite voids both requests return the very same object. A caller asking for merged
    // lists therefore sees edge 8 as two entries with opposite signs here, but as one entry with
    // sign 2 when a finite void exists, and has to cope with both forms.
    EXPECT_EQ(&merged, &adj->getAdjForDimPair(1, 2, vngeom::SeparateVoidRegions));
    EXPECT_EQ(sortedEntries(merged[8]), (Entries{{0, -1}, {0, 1}}));
    const auto& regions = adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    ASSERT_EQ(regions.size(), 2u);
    // Edges 4-7 now lie inside the domain, so they are missing from the exterior's list.
    EXPECT_EQ(sortedEntries(regions[0]), (Entries{{0, -1}, {1, -1}, {2, -1}, {3, -1}, {8, -1}, {8, 1}}));
}

TEST(DomAdjTest, ListsArePublishedOnceForConcurrentReaders)
{
    auto adj = squareWithHole();
    // Sized before the loop so that each thread writes only its own slot.
    std::vector<const DomAdj::AdjLists*> seen(8, nullptr);
#pragma omp parallel for num_threads(4)
    for (int i = 0; i < 8; ++i) seen[i] = &adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    for (const auto* lists : seen) EXPECT_EQ(lists, seen[0]);
    EXPECT_EQ(seen[0]->size(), 2u);
}

TEST(DomAdjTest, ChecksumOfTheWorkedExampleAndOfASecondTopology)
{
    auto segment = makeAdj(1, {2, 1}, {{0, 1, {{0, 1, 1}, {1, 1, -1}}}}, 0);
    EXPECT_EQ(segment->calcAdjChecksum(), 3609307865u);
    // Continuing from the given running value over the single pair (0, 1) reaches the same total,
    // which shows that the pair is folded into a running checksum.
    EXPECT_EQ(segment->addChecksumForDimPair(1060167600, 0, 1), 3609307865u);

    // The literal values pin the algorithm, so a change in what enters the checksum or in its
    // order is meant to show up here.
    EXPECT_EQ(squareWithHole()->calcAdjChecksum(), 1226935006u);
    // Signs take no part: reversed edges give the same checksum.
    Triples reversedEdges = edgeVertices();
    for (auto& t : reversedEdges) t[2] = -t[2];
    // This topology also lacks the graph from vertices to regions and still gives the same value,
    // so that graph takes no part either.
    auto flipped = makeAdj(2, {10, 9, 1}, {{1, 0, reversedEdges}, {1, 2, edgeRegions(true)}}, 1);
    EXPECT_EQ(flipped->calcAdjChecksum(), 1226935006u);
    auto noHole = makeAdj(2, {10, 9, 1}, {{1, 0, edgeVertices()}, {1, 2, edgeRegions(false)}}, 0);
    EXPECT_NE(noHole->calcAdjChecksum(), 1226935006u);
}

TEST(DomAdjTest, AdjGraphsAreSharedAndLookedUpInTheAskedOrder)
{
    std::vector<std::vector<int>> dimPairs{{1, 1}, {0, 2}};
    std::vector<DomAdj::GraphPtr> graphs{graph(edgeVertices()), graph(edgeRegions(true))};
    TestAdj adj(2, {10, 9, 1}, dimPairs, graphs, 1);

    std::vector<DomAdj::GraphPtr> out(5);
    // Columns are read downwards: (1, 2) and then (1, 0), the reverse of the stored order. The
    // result is resized from 5 to 2 and holds the same shared graphs, not copies.
    adj.getAdjGraphs({{1, 1}, {2, 0}}, out);
    EXPECT_EQ(out, (std::vector<DomAdj::GraphPtr>{graphs[1], graphs[0]}));

    // Only (1, 0) is stored. Unlike getAdjForDimPair, this lookup does not turn a graph round to
    // answer (0, 1), and the failed call leaves the size of the result alone.
    const auto e = thrownBy([&] { adj.getAdjGraphs({{0}, {1}}, out); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "domadj");
    EXPECT_EQ(out.size(), 2u);

    adj.getAdjGraphs({{}, {}}, out);
    EXPECT_TRUE(out.empty());
}

TEST(DomAdjTest, MissingPairsAndDimensionsAreInternalGeometryErrors)
{
    auto adj = makeAdj(2, {10, 9, 1}, {{1, 0, edgeVertices()}}, 0);
    auto point = makeAdj(0, {1}, {}, 0);
    // Vertex 2 does not exist among two vertices. Construction accepts this; the error comes when
    // the lists are first built.
    auto outOfRange = makeAdj(1, {2, 1}, {{0, 1, {{0, 1, 1}, {2, 1, -1}}}}, 0);
    // In order: a pair with no graph in either direction, a dimension below 0, one above the top,
    // a checksum lacking a graph it needs, a checksum of a topology with no pair at all, and an
    // entity number out of range.
    const std::vector<std::function<void()>> failing{
        [&] { adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions); },
        [&] { adj->getAdjForDimPair(-1, 0, vngeom::MergeVoidRegions); },
        [&] { adj->getAdjForDimPair(0, 3, vngeom::MergeVoidRegions); },
        [&] { adj->calcAdjChecksum(); },
        [&] { point->calcAdjChecksum(); },
        [&] { outOfRange->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions); },
    };
    for (const auto& f : failing) {
        const auto e = thrownBy(f);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getFile(0), "domadj");
    }
}

DomAdj::AdjList listOf(const Entries& entries)
{
    DomAdj::AdjList l;
    for (const auto& e : entries) l.push_back(e);
    return l;
}

TEST(DomAdjTest, CompactifyRenumbersListsAndEntries)
{
    // The maps used below send list 0 to 1, list 2 to 0 and list 3 to 2, and drop list 1. Entity 0
    // becomes 5, entity 2 becomes 7, and entity 1 is dropped.
    const DomAdj::AdjLists lists{listOf({{0, 1}, {2, -1}}), listOf({{1, 1}}), listOf({{2, 1}}),
                                 listOf({{0, 1}, {0, -1}, {2, 1}, {2, -1}, {0, 2}, {2, 2}})};
    DomAdj::AdjLists out(3);
    // Holds an entry beforehand to show that compactify appends to its target lists instead of
    // replacing them.
    out[2] = listOf({{9, 9}});
    DomAdj::compactify(lists, {1, -1, 0, 2}, {5, -1, 7}, out);
    EXPECT_EQ(entriesOf(out[0]), (Entries{{7, 1}}));
    EXPECT_EQ(entriesOf(out[1]), (Entries{{5, 1}, {7, -1}}));
    EXPECT_EQ(out[1].capacity(), 4);
    EXPECT_EQ(entriesOf(out[2]), (Entries{{9, 9}, {5, 1}, {5, -1}, {7, 1}, {7, -1}, {5, 2}, {7, 2}}));
    // Raised to twice the old capacity before appending the six entries.
    EXPECT_EQ(out[2].capacity(), 8);

    const DomAdj::AdjLists before = out;
    // A map of only -1, whether for lists or for entities, copies nothing and is not an error.
    DomAdj::compactify(lists, {-1, -1, -1, -1}, {5, -1, 7}, out);
    DomAdj::compactify(lists, {0, 0, 0, 0}, {-1, -1, -1}, out);
    EXPECT_EQ(out, before);

    // Maps that name missing lists or miss entities fail before anything changes.
    for (const auto& [listMap, entityMap] : {std::pair<std::vector<int>, std::vector<int>>{{0, 0, 0, 3}, {1, 1, 1}},
                                             {{0, 0, 0, 0}, {1, 1}}, {{0, 0, 0}, {1, 1, 1}}}) {
        // The three cases are a target list 3 where only 0 to 2 exist, an entity map too short for
        // entity 2, and a list map too short for four lists. In the first, the earlier lists have
        // valid targets, so everything must be checked before the first append. The bindings are
        // captured by name because C++17 lambdas cannot capture structured bindings directly.
        EXPECT_EQ(thrownBy([&, &listMap = listMap, &entityMap = entityMap] {
                      DomAdj::compactify(lists, listMap, entityMap, out);
                  }).getMessage(0),
                  "Internal_geometry_error");
        EXPECT_EQ(out, before);
    }
}

}  // namespace
