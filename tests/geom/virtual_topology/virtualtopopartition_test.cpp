/*
 * Checks how the entity lists follow a change of the real geometry underneath them. Entries are
 * inserted by zone, found by real index, and rewritten through partition maps that give, for each
 * old real entity, the chain of directed pieces replacing it. A randomized test compares the
 * rewriting with a plain re-expression of the pairs. The last tests cut edges at relative
 * positions, where the lists, the counts and the holder of the real geometry have to change
 * together: a copy is made when a real edge is cut, and the part passed in stays as it was.
 */
#include "virtualentgeomtesting.h"
#include "virtualtopotesting.h"

#include "thrown.h"
#include "tqgeom/geomreal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::EntityType;
using vngeom::VirtualTopo;
using Chain = vngeom::DomAdj::EdgeChain;
using PartitionMap = std::vector<Chain>;
using Ints = std::vector<int>;

TEST(VirtualTopoPartition, InsertEntityByZone)
{
    // A full list has three zones in this order: physics, mesh control, ignored. Just the first
    // border is stored, as numPhysics; the others follow from the kind of the entries.
    const Texts zones = {"Real 0 ", "Real 1 ", "Real 2 ", "Mesh 1 Real 3 1 ", "Igno Real 4 ", "Igno Real 5 "};
    const Ent ignored = igno(real(9));
    struct Case {
        Texts before;
        int numPhysics;
        Ent ent;
        EntityType type;
        int index;
        int numPhysicsAfter;
        std::string text;
    };
    // A new entry goes to the end of its zone: place 3 for physics, which also raises the count to
    // 4, place 4 for mesh control, and 6 for ignored. With nothing but ignored entries present, a
    // mesh-control entry lands at 0, in front of them.
    const std::vector<Case> cases = {
        {zones, 3, real(7), EntityType::Physics, 3, 4, "Real 7 "},
        {zones, 3, real(7), EntityType::MeshControl, 4, 3, "Real 7 "},
        {zones, 3, real(9), EntityType::Ignored, 6, 3, "Igno Real 9 "},
        {zones, 3, ignored, EntityType::Ignored, 6, 3, "Igno Real 9 "},
        {{"Igno Real 4 ", "Igno Real 5 "}, 0, real(7), EntityType::MeshControl, 0, 0, "Real 7 "},
    };
    for (const Case& c : cases) {
        VirtualTopo topo(2);
        setEntityLists(topo, 1, c.before, c.numPhysics);
        topo.insertEntity(1, c.ent, c.type);
        const std::string label = c.text + std::to_string(static_cast<int>(c.type));
        ASSERT_EQ(topo.fullEnts[1].size(), c.before.size() + 1) << label;
        EXPECT_EQ(textOf(*topo.fullEnts[1][c.index]), c.text) << label;
        EXPECT_EQ(topo.numPhysics[1], c.numPhysicsAfter) << label;
        EXPECT_TRUE(topo.modified) << label;
        // Insertion changes the full list and raises modified, but leaves the current list as it
        // was until it is rebuilt.
        EXPECT_EQ(topo.ents[1].size(), static_cast<std::size_t>(c.numPhysics)) << label;
        // An entity that is ignored already is stored as the same object and not wrapped a second
        // time.
        if (c.ent->isIgnored()) {
            EXPECT_EQ(topo.fullEnts[1][c.index], c.ent);
        }
    }

    VirtualTopo topo(2);
    setEntityLists(topo, 1, zones, 3);
    // Casts a value beyond the three known kinds, to show that the refusal comes before the list
    // or the flag is touched.
    const vnbase::Exception e = thrownBy([&] { topo.insertEntity(1, real(7), static_cast<EntityType>(3)); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "virtualtopo");
    EXPECT_EQ(fullTexts(topo, 1), zones);
    EXPECT_FALSE(topo.modified);
}

TEST(VirtualTopoPartition, FindEntryOfRealEntity)
{
    VirtualTopo topo(2);
    setEntityLists(topo, 1, {"Real 2 ", "Comp 2 Real 0 1 Real 1 -1 ", "Igno Real 4 ", "Igno Coll 1 Real 5 1 "}, 2);
    struct Case {
        int r;
        bool searchIgnored;
        bool withCollapsed;
        int index;
    };
    // Real 1 is found inside the composite at place 1. Real 4 needs the search of ignored entries,
    // and Real 5, collapsed within an ignored entry, needs both switches; otherwise the answer is
    // -1.
    const std::vector<Case> cases = {
        {1, false, false, 1}, {2, false, false, 0}, {4, true, false, 2}, {4, false, false, -1},
        {5, true, false, -1}, {5, true, true, 3},   {5, false, true, -1}, {7, true, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(topo.findEntIx(1, c.r, c.searchIgnored, c.withCollapsed), c.index)
            << c.r << ' ' << c.searchIgnored << c.withCollapsed;
}

TEST(VirtualTopoPartition, EntriesRewrittenByPartitionMaps)
{
    struct Case {
        int d;
        Texts before;
        PartitionMap map;
        Texts after;
    };
    // One piece along its old direction just renumbers the entry, and one against it needs a
    // composite to carry the sign. No piece at all gives Real -1, and several give a composite.
    // Inside a composite the split child becomes a nested composite and keeps its outer sign, here
    // -1.
    const std::vector<Case> cases = {
        {1, {"Real 1 "}, {{{0, along}}, {{1, against}}}, {"Comp 1 Real 1 -1 "}},
        {1, {"Real 1 "}, {{{0, along}}, {{5, along}}}, {"Real 5 "}},
        {1, {"Real 1 "}, {{}, {}}, {"Real -1 "}},
        {2, {"Real 0 "}, {{{0, along}, {3, against}, {4, along}}}, {"Comp 3 Real 0 1 Real 3 -1 Real 4 1 "}},
        {1, {"Comp 2 Real 0 1 Real 1 -1 "}, {{{0, along}}, {{1, along}, {2, along}}},
         {"Comp 2 Real 0 1 Comp 2 Real 1 1 Real 2 1 -1 "}},
        {0, {"Real 0 ", "Real 1 ", "Igno Real 2 "}, {{{2, along}}, {{0, along}}, {{1, along}}},
         {"Real 2 ", "Real 0 ", "Igno Real 1 "}},
    };
    for (const Case& c : cases) {
        VirtualTopo topo(2);
        setEntityLists(topo, c.d, c.before, static_cast<int>(c.before.size()));
        topo.applyPartitionsForDim(c.d, c.map);
        EXPECT_EQ(fullTexts(topo, c.d), c.after) << c.before[0];
        EXPECT_FALSE(topo.modified);
    }
}

TEST(VirtualTopoPartition, PartitionMapsPerDimensionAndCollapsedSets)
{
    VirtualTopo topo(3);
    setEntityLists(topo, 0, {"Real 7 "}, 1);
    setEntityLists(topo, 2, {"Real 4 ", "Real 0 "}, 2);
    // The sets sit one place below their dimension: collapsed[1] holds faces and is therefore
    // rewritten with the map at place 2.
    topo.collapsed[1] = {4};
    PartitionMap faces(5, Chain{{0, along}});
    faces[4] = {{7, along}, {9, against}};
    // Empty maps leave their dimension alone, so Real 7 survives although no chain covers it.
    topo.applyPartitions({{}, {}, faces});
    EXPECT_EQ(fullTexts(topo, 0), (Texts{"Real 7 "}));
    EXPECT_EQ(fullTexts(topo, 2), (Texts{"Comp 2 Real 7 1 Real 9 -1 ", "Real 0 "}));
    // Face 4 is split, and both pieces enter the set; a set has no room for their directions.
    EXPECT_EQ(topo.collapsed[1], (std::set<int>{7, 9}));
    EXPECT_FALSE(topo.modified);
}

TEST(VirtualTopoPartition, CollapsedEdgeSplitRefusedUnchanged)
{
    VirtualTopo topo(2);
    const Texts edges = {"Real 0 ", "Comp 2 Real 2 1 Coll 1 Real 1 1 1 "};
    setEntityLists(topo, 1, edges, 2);
    topo.collapsed[0] = {1};
    const vnbase::Exception e =
        thrownBy([&] { topo.applyPartitions({{}, {{{3, against}}, {{1, along}, {4, along}}, {{2, along}}}}); });
    EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_virtual_geometry");
    EXPECT_EQ(e.getDetail(0), "Partitioning of collapsed edge.");
    EXPECT_EQ(e.getFile(0), "virtualtopo");
    EXPECT_EQ(fullTexts(topo, 1), edges);
    EXPECT_EQ(topo.collapsed[0], (std::set<int>{1}));

    // A collapsed entity the map does not cover is refused before anything changes too.
    EXPECT_EQ(thrownBy([&] { topo.applyPartitionsForDim(1, {{{0, along}}}); }).getMessage(0),
              "TOLVEX_assertion_failure");
    EXPECT_EQ(fullTexts(topo, 1), edges);
}

TEST(VirtualTopoPartition, SharedEntityRewrittenOnce)
{
    VirtualTopo topo(2);
    const Ent shared = real(0);
    const auto composite = comp({real(1)}, {along});
    // Places 0 and 2 hold one object, and so do places 3 and 4.
    topo.fullEnts[1] = {shared, real(1), shared, composite, composite};
    // Swapping exposes a double rewrite: an object visited twice would go from 0 to 1 and back to
    // 0, and look untouched.
    const PartitionMap swap = {{{1, along}}, {{0, along}}};
    topo.applyPartitionsForDim(1, swap);
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Real 1 ", "Real 0 ", "Real 1 ", "Comp 1 Real 0 1 ", "Comp 1 Real 0 1 "}));
    // Compares pointers, not texts: sharing has to survive the rewrite.
    EXPECT_EQ(topo.fullEnts[1][0], topo.fullEnts[1][2]);
    EXPECT_EQ(topo.fullEnts[1][3], topo.fullEnts[1][4]);
    topo.applyPartitionsForDim(1, swap);
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Real 0 ", "Real 1 ", "Real 0 ", "Comp 1 Real 1 1 ", "Comp 1 Real 1 1 "}));

    // A shared entry met again after its object was renumbered keeps that result, even where
    // its new index would be reversed or split; a shared composite splits its child once.
    const PartitionMap turned = {{{1, along}}, {{0, against}, {2, along}}};
    // At this point the shared entry is Real 0 and turns into Real 1. Reading place 2 afresh would
    // find 1 and split it into 0 and 2.
    topo.applyPartitionsForDim(1, turned);
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Real 1 ", "Comp 2 Real 0 -1 Real 2 1 ", "Real 1 ",
                                          "Comp 1 Comp 2 Real 0 -1 Real 2 1 1 ", "Comp 1 Comp 2 Real 0 -1 Real 2 1 1 "}));
    EXPECT_EQ(topo.fullEnts[1][3], topo.fullEnts[1][4]);
}

// The pairs an entity had, each replaced by its pieces (reversed and turned for a reversed pair).
List reExpressed(const List& old, const PartitionMap& map)
{
    List out;
    for (const auto& [r, d] : old) {
        // For a reversed pair with pieces (a, along), (b, against), the result is (b, along), (a,
        // against): the order is turned and each sign flipped.
        const Chain& pieces = map[r];
        if (d == along)
            out.insert(out.end(), pieces.begin(), pieces.end());
        else
            for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
                out.emplace_back(it->first, static_cast<vngeom::Direction>(-it->second));
    }
    return out;
}

TEST(VirtualTopoPartition, RewriteMatchesBruteForceReExpression)
{
    // The seed is fixed so that a failure can be repeated.
    std::mt19937 rng(20261219);
    const int numReal = 6000;
    // Old real edge r becomes one piece along or against, or two or three pieces.
    PartitionMap map(numReal);
    // Three new indices per old edge is the most the loop below can use, so it cannot run out.
    // Handing each out at most once keeps pieces of different edges apart.
    std::vector<int> newIndex(numReal * 3);
    for (int i = 0; i < static_cast<int>(newIndex.size()); ++i)
        newIndex[i] = i;
    std::shuffle(newIndex.begin(), newIndex.end(), rng);
    int next = 0;
    for (Chain& pieces : map) {
        const int count = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < count; ++k)
            pieces.emplace_back(newIndex[next++], rng() % 2 ? along : against);
    }
    // Entries over a shuffled use of every real edge: plain, composite, ignored and some shared.
    std::vector<int> order(numReal);
    for (int i = 0; i < numReal; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    VirtualTopo topo(2);
    std::set<int> collapsedEdges;
    // There is no step in the loop head, since pos advances by the number of real edges an entry
    // uses up. Each real edge thus appears in one entry, apart from shared ones.
    for (int pos = 0; pos < numReal;) {
        const int kind = static_cast<int>(rng() % 4);
        // Repeats the last entry as the same object and uses no real edge. An empty list has
        // nothing to repeat, so this draw then falls through to a fresh entry.
        if (kind == 0 && !topo.fullEnts[1].empty()) {
            topo.fullEnts[1].push_back(topo.fullEnts[1].back());
            continue;
        }
        if (kind == 1) {
            const int r = order[pos++];
            topo.fullEnts[1].push_back(igno(real(r)));
            continue;
        }
        // Cut down to what is left, so that the last entry does not read past the end of the
        // order.
        const int n = std::min(1 + static_cast<int>(rng() % 4), numReal - pos);
        EntList children;
        std::vector<vngeom::Direction> dirs;
        for (int k = 0; k < n; ++k) {
            const int r = order[pos++];
            children.push_back(real(r));
            dirs.push_back(rng() % 2 ? along : against);
        }
        // A single edge along its direction stays plain, but a reversed one needs a composite to
        // hold the sign.
        topo.fullEnts[1].push_back(n == 1 && dirs[0] == along ? children[0] : comp(children, dirs));
    }
    // Takes edges with a single piece only, because splitting a collapsed edge is refused and
    // would end the test early.
    for (int r = 0; r < numReal; r += 97)
        if (map[r].size() == 1)
            collapsedEdges.insert(r);
    topo.collapsed[0] = collapsedEdges;

    // Has to be worked out before the call, which may rewrite the entities in place.
    std::vector<List> expected;
    for (const Ent& e : topo.fullEnts[1])
        expected.push_back(reExpressed(realEnt(*e, true), map));
    // Copies the pointers, so that the check below can still tell which neighbours were one object
    // before.
    const EntList before = topo.fullEnts[1];
    topo.applyPartitions({{}, map});

    ASSERT_EQ(topo.fullEnts[1].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(realEnt(*topo.fullEnts[1][i], true), expected[i]) << i << ' ' << textOf(*topo.fullEnts[1][i]);
        if (i > 0 && before[i] == before[i - 1]) {
            EXPECT_EQ(topo.fullEnts[1][i], topo.fullEnts[1][i - 1]) << i;
        }
    }
    std::set<int> images;
    for (int c : collapsedEdges)
        images.insert(map[c][0].first);
    EXPECT_EQ(topo.collapsed[0], images);
}

TEST(VirtualTopoPartition, SourceInputsOfResultEntities)
{
    // The nesting is input, then dimension, then old entity, then its pieces. Edge 1 of the first
    // input became results 1 and 2, edge 0 of the second became result 2, and its edge 1 left
    // nothing.
    const GeomReal::MultiMapping inputMaps = {
        {{}, {{{0, along}}, {{1, along}, {2, against}}}},
        {{}, {{{2, along}}, {}}},
    };
    std::vector<std::set<int>> out = {{7}, {}};
    vngeom::collectSourceInputs(1, 4, inputMaps, out);
    // Result 2 has both inputs as sources. The list grows to four, results without a source get an
    // empty set, and the 7 shows that earlier content is added to, not cleared.
    EXPECT_EQ(out, (std::vector<std::set<int>>{{0, 7}, {0}, {0, 1}, {}}));

    // Neither input has vertex maps, so the list is merely cut to two sets. Two results are too
    // few for edges, as the maps name result 2, and that is refused.
    vngeom::collectSourceInputs(0, 2, inputMaps, out);
    EXPECT_EQ(out, (std::vector<std::set<int>>{{0, 7}, {0}}));
    EXPECT_EQ(thrownBy([&] { vngeom::collectSourceInputs(1, 2, inputMaps, out); }).getMessage(0),
              "TOLVEX_assertion_failure");
}

TEST(VirtualTopoPartition, EdgeCutAtRelativePositions)
{
    struct Case {
        std::vector<double> params;
        Texts vertices;
        Texts edges;
        Ints edgeMap;
    };
    // Each cut adds one vertex and one edge, placed in front of the ignored entry. In edgeMap the
    // cut edge and its new pieces hold 0, the index of the edge they come from, and untouched
    // edges hold -1.
    const std::vector<Case> cases = {
        {{0.5}, {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Igno - "},
         {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Igno - "}, {0, -1, -1, -1, 0}},
        {{0.25, 0.5}, {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Igno - "},
         {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Igno - "}, {0, -1, -1, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto part = rectangle();
        VirtualTopo topo = topoOf(*part);
        topo.fullEnts[0].push_back(std::make_shared<vngeom::IgnoEnt>());
        topo.fullEnts[1].push_back(std::make_shared<vngeom::IgnoEnt>());
        GeomRealCopyWrapper holder(*part);
        Ints vertexMap, edgeMap;
        topo.partitionEdgeFromParam(0, c.params, false, holder, vertexMap, 1e-6, edgeMap);
        const int n = 4 + static_cast<int>(c.params.size());
        EXPECT_EQ(fullTexts(topo, 0), c.vertices);
        EXPECT_EQ(fullTexts(topo, 1), c.edges);
        EXPECT_EQ(topo.numPhysics, (Ints{n, n, 1}));
        EXPECT_EQ(topo.numReal, (Ints{n, n, 1}));
        EXPECT_EQ(vertexMap, Ints(n, -1));
        EXPECT_EQ(edgeMap, c.edgeMap);
        EXPECT_TRUE(topo.modified);
        // The cut works on a copy, so the part itself still has four edges.
        ASSERT_NE(holder.getCopy(), nullptr);
        EXPECT_EQ(holder.getCopy()->geomReal().getNumEdg(), n);
        EXPECT_EQ(part->getNumEdg(), 4);
    }
}

TEST(VirtualTopoPartition, CompositeCutAtItsIgnoredJointVertex)
{
    const auto part = square();
    VirtualTopo topo = topoOf(*part);
    // Edges 0 and 1 of the square are joined into one physics edge, with the vertex between them
    // ignored.
    setEntityLists(topo, 0, {"Real 0 ", "Real 2 ", "Real 3 ", "Igno Real 1 "}, 3);
    setEntityLists(topo, 1, {"Comp 2 Real 0 1 Real 1 1 ", "Real 2 ", "Real 3 "}, 3);
    GeomRealCopyWrapper holder(*part);
    Ints vertexMap, edgeMap;
    // Both edges are equally long, so 0.5 falls on the ignored vertex. It returns as a physics
    // vertex and the composite comes apart, the second edge going to the end. No real edge is cut,
    // hence no copy, unchanged real counts and maps full of -1.
    topo.partitionEdgeFromParam(0, {0.5}, false, holder, vertexMap, 1e-6, edgeMap);
    EXPECT_EQ(fullTexts(topo, 0), (Texts{"Real 0 ", "Real 2 ", "Real 3 ", "Real 1 "}));
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Real 0 ", "Real 2 ", "Real 3 ", "Real 1 "}));
    EXPECT_EQ(topo.numPhysics, (Ints{4, 4, 1}));
    EXPECT_EQ(topo.numReal, (Ints{4, 4, 1}));
    EXPECT_EQ(holder.getCopy(), nullptr);
    EXPECT_EQ(vertexMap, Ints(4, -1));
    EXPECT_EQ(edgeMap, Ints(4, -1));

    // The cut left four edges, so 4 is one past the last valid index.
    EXPECT_EQ(thrownBy([&] { topo.partitionEdgeFromParam(4, {0.5}, false, holder, vertexMap, 1e-6, edgeMap); })
                  .getMessage(0),
              "TOLVEX_assertion_failure");
}

TEST(VirtualTopoPartition, EdgeEntryReplacedByItsPiecesPerRealEdge)
{
    const auto part = rectangle();
    VirtualTopo topo = topoOf(*part);
    GeomRealCopyWrapper holder(*part);
    Ints vertexMap, edgeMap;
    // The cut positions are keyed by real edge. In contrast to the cuts above, the two pieces stay
    // together as a composite in the old entry and the new vertex is ignored, so the real counts
    // rise to five while the physics counts stay at four.
    topo.partitionVertexEdge(0, {{0, {0.5}}}, true, holder, vertexMap, edgeMap);
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Comp 2 Real 0 1 Real 4 1 ", "Real 1 ", "Real 2 ", "Real 3 "}));
    EXPECT_EQ(fullTexts(topo, 0), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "}));
    EXPECT_EQ(topo.numPhysics, (Ints{4, 4, 1}));
    EXPECT_EQ(topo.numReal, (Ints{5, 5, 1}));
    EXPECT_EQ(vertexMap, Ints(5, -1));
    EXPECT_EQ(edgeMap, (Ints{0, -1, -1, -1, 0}));
    EXPECT_TRUE(topo.modified);
    EXPECT_EQ(part->getNumEdg(), 4);

    const auto untouched = rectangle();
    VirtualTopo plain = topoOf(*untouched);
    GeomRealCopyWrapper same(*untouched);
    Ints vertices, edges;
    // The first argument is now 1 while the positions still belong to real edge 0. Nothing is cut,
    // so the lists and counts stay as they are and no copy is made.
    plain.partitionVertexEdge(1, {{0, {0.5}}}, false, same, vertices, edges);
    EXPECT_EQ(fullTexts(plain, 1), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 "}));
    EXPECT_EQ(plain.fullEnts[0].size(), 4u);
    EXPECT_EQ(plain.numReal, (Ints{4, 4, 1}));
    EXPECT_EQ(same.getCopy(), nullptr);
}

}  // namespace
