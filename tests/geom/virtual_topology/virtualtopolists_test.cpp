/*
 * Checks the list operations of VirtualTopo: numbering, renumbering, grouping, mesh-keep marking,
 * the real-to-virtual map and the search for edge chains. The tests fill fullEnts, ents,
 * numPhysics and geomToMeshGeom directly, call one operation and compare the list through its text
 * form, so no part geometry is needed. A bool argument often selects between the full list, where
 * ignored entries trail at the end, and the current list, whose changes also update realToVirt.
 * Maps run from old index to new index, with -1 for an entity that gets no number.
 */
#include "virtualenttesting.h"

#include "thrown.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualTopo;
using Groups = VirtualTopo::Groups;
using Ints = std::vector<int>;
// A real-to-virtual map of one dimension.
using Keys = std::map<int, int>;

std::vector<std::string> listTexts(const VirtualEnt::EntList& list)
{
    std::vector<std::string> out;
    for (const Ent& e : list)
        out.push_back(textOf(*e));
    return out;
}

VirtualEnt::EntList reals(std::vector<int> indices)
{
    VirtualEnt::EntList out;
    for (int i : indices)
        out.push_back(real(i));
    return out;
}

// Three numbering modes for flagged entities. With flags 1 0 1 0, mode 0 gives them -1 and packs
// the others to 0 and 1; mode 1 numbers the others first and the flagged ones after them, 2 and 3;
// mode 2 leaves the others at their own index. If every entity is flagged, mode 1 starts at 0
// again and yields the identity.
TEST(VirtualTopoLists, EntityMaps)
{
    VirtualTopo topo(2);
    topo.fullEnts[1] = reals({0, 1, 2, 3});
    // This trailing ignored entry gets no place in the map, which has four elements even when five
    // flags are passed.
    topo.fullEnts[1].push_back(igno(real(9)));
    struct Case {
        Ints flags;
        int mode;
        Ints map;
    };
    const std::vector<Case> cases = {
        {{1, 0, 1, 0}, 0, {-1, 0, -1, 1}}, {{1, 0, 1, 0}, 1, {2, 0, 3, 1}}, {{1, 0, 1, 0, 1}, 2, {-1, 1, -1, 3}},
        {{0, 0, 0, 0}, 1, {0, 1, 2, 3}},   {{1, 1, 1, 1}, 1, {0, 1, 2, 3}}, {{0, 0, 0, 0}, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Ints map;
        topo.makeEntityMap(1, c.flags, map, c.mode);
        EXPECT_EQ(map, c.map) << c.mode;
    }
    Ints map;
    // Two flags for four entities are too few and raise an assertion.
    EXPECT_EQ(thrownBy([&] { topo.makeEntityMap(1, {0, 0}, map, 0); }).getMessage(0), "TOLVEX_assertion_failure");
}

TEST(VirtualTopoLists, RenumberEntities)
{
    VirtualTopo topo(2);
    topo.fullEnts[1] = reals({0, 1, 2});
    topo.fullEnts[1].push_back(igno(real(9)));
    topo.numPhysics[1] = 3;
    // The copy is taken before the first renumbering, so the second scenario starts from the
    // untouched list.
    VirtualTopo compact = topo;
    const Ent first = topo.fullEnts[1][0];
    // The map covers the three physics entries. Each is wrapped as ignored, still holding the same
    // object as hidden, and goes in front of the entry that was ignored before.
    topo.renumberEntities(1, {-1, -1, -1}, false, false);
    EXPECT_EQ(listTexts(topo.fullEnts[1]),
              (std::vector<std::string>{"Igno Real 0 ", "Igno Real 1 ", "Igno Real 2 ", "Igno Real 9 "}));
    EXPECT_EQ(std::dynamic_pointer_cast<vngeom::IgnoEnt>(topo.fullEnts[1][0])->hidden, first);
    EXPECT_EQ(topo.numPhysics[1], 0);
    EXPECT_TRUE(topo.modified);

    compact.numPhysics[1] = 3;
    // Old entry 0 moves to position 1 and old entry 2 to position 0; entry 1 has no target, so it
    // is ignored and leaves numPhysics at 2.
    compact.renumberEntities(1, {1, -1, 0}, false, false);
    EXPECT_EQ(listTexts(compact.fullEnts[1]),
              (std::vector<std::string>{"Real 2 ", "Real 0 ", "Igno Real 1 ", "Igno Real 9 "}));
    EXPECT_EQ(compact.numPhysics[1], 2);

    // The current list: holes become placeholders, after the largest index only without
    // truncation; the real-to-virtual map follows.
    for (bool truncate : {true, false}) {
        VirtualTopo current(2);
        current.ents[1] = reals({0, 1, 2, 3});
        const Ent kept = current.ents[1][2];
        current.renumberEntities(1, {0, -1, 2, -1}, true, truncate);
        std::vector<std::string> expected{"Real 0 ", "Igno - ", "Real 2 "};
        if (!truncate)
            expected.push_back("Igno - ");
        EXPECT_EQ(listTexts(current.ents[1]), expected);
        EXPECT_EQ(current.ents[1][2], kept);
        EXPECT_EQ(current.realToVirt[1], (Keys{{0, 0}, {2, 2}}));
    }
}

TEST(VirtualTopoLists, GroupEntities)
{
    VirtualTopo topo(2);
    topo.fullEnts[0] = reals({0, 1, 2});
    topo.fullEnts[0].push_back(igno(real(7)));
    const Ent single = topo.fullEnts[0][2];
    // One group for each case: a composite, a single member, an empty group, an index beyond the
    // list, and a composite with a missing member. A single member is passed through as the same
    // object with its direction dropped. The empty group and the lone index 9 become placeholders,
    // whereas -1 inside a larger group becomes a placeholder member.
    const Groups groups = {{{0, along}, {1, against}}, {{2, against}}, {}, {{9, along}}, {{-1, along}, {0, along}}};
    topo.groupEntities(0, groups, false);
    EXPECT_EQ(listTexts(topo.fullEnts[0]),
              (std::vector<std::string>{"Comp 2 Real 0 1 Real 1 -1 ", "Real 2 ", "Igno - ", "Igno - ",
                                        "Comp 2 Igno - 1 Real 0 1 ", "Igno Real 7 "}));
    EXPECT_EQ(topo.fullEnts[0][1], single);

    topo.ents[1] = reals({4, 5, 6});
    // Group members are positions in the list, not real indices: position 2 holds real edge 6,
    // which moves to the front. The map is then rebuilt by real index.
    topo.groupEntities(1, {{{2, along}}, {{1, along}, {0, along}}}, true);
    EXPECT_EQ(listTexts(topo.ents[1]), (std::vector<std::string>{"Real 6 ", "Comp 2 Real 5 1 Real 4 1 "}));
    EXPECT_EQ(topo.realToVirt[1], (Keys{{4, 1}, {5, 1}, {6, 0}}));
}

TEST(VirtualTopoLists, MeshKeepAndRealToVirtual)
{
    VirtualTopo topo(2);
    topo.fullEnts[1] = reals({0, 1, 2, 3});
    topo.numPhysics[1] = 4;
    // Edge 1 stands for mesh entries 1 and 3, so flagging edge 1 alone wraps both of them.
    topo.geomToMeshGeom[1][1] = {1, 3};
    topo.markMeshKeep(1, {0, 1, 0, 0});
    EXPECT_EQ(listTexts(topo.fullEnts[1]),
              (std::vector<std::string>{"Real 0 ", "Mesh 1 Real 1 1 ", "Real 2 ", "Mesh 1 Real 3 1 "}));
    EXPECT_EQ(topo.numPhysics[1], 3);

    // Real edge 1 occurs in the composite and again alone; the map keeps the first place, 0. The
    // negative index is skipped, and collapsed edge 5 is entered only when the last argument is
    // true.
    topo.ents[1] = {comp({real(3), real(1)}, {along, against}), real(1), coll(real(5)), real(-1)};
    EXPECT_EQ(topo.rebuildRealToVirt(1, false, false), 4);
    EXPECT_EQ(topo.realToVirt[1], (Keys{{1, 0}, {3, 0}}));
    EXPECT_EQ(topo.getVirtualEntIx(1, 0), -1);
    EXPECT_EQ(topo.getVirtualEntIx(1, 3), 0);
    topo.rebuildRealToVirt(1, false, true);
    EXPECT_EQ(topo.realToVirt[1], (Keys{{1, 0}, {3, 0}, {5, 2}}));
    EXPECT_EQ(topo.getVirtualEntIx(1, 5), 2);
    // With the second argument true the map is built from fullEnts instead, looking through the
    // mesh-keep wrappers. Old keys do not survive, so edge 5 is unknown again.
    EXPECT_EQ(topo.rebuildRealToVirt(1, true, false), 4);
    EXPECT_EQ(topo.realToVirt[1], (Keys{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(topo.getVirtualEntIx(1, 5), -1);
}

TEST(VirtualTopoLists, RegroupByPhysics)
{
    VirtualTopo topo(2);
    topo.fullEnts[1] = reals({0, 1, 2, 3, 4, 5});
    topo.numPhysics[1] = 4;
    Groups full = {{{3, along}}};
    // The incoming groups are replaced. The first member of each physics group comes first, here 0
    // and 2, then the other members 1 and 3 with their directions, then edges 4 and 5, which no
    // physics group names.
    topo.regroupByPhysics(1, {{{0, along}, {1, against}}, {{2, along}, {3, along}}}, full, true);
    EXPECT_EQ(full, (Groups{{{0, along}}, {{2, along}}, {{1, against}}, {{3, along}}, {{4, along}}, {{5, along}}}));

    // Without mesh geometry the full groups stay; with it they follow the physics groups.
    const Groups unordered = {{{4, along}}, {{0, along}}, {{3, against}}, {{7, along}}, {{1, along}}};
    full = unordered;
    topo.numPhysics[1] = 2;
    topo.regroupByPhysics(1, {{{0, along}}, {{1, along}}}, full, false);
    EXPECT_EQ(full, unordered);
    // Physics edge 1 now stands for entries 3 and 4, so the groups holding 4 and 3 move up right
    // behind the group of edge 0, and those of 1 and 7 follow.
    topo.geomToMeshGeom[1][1] = {3, 4};
    topo.regroupByPhysics(1, {{{0, along}}, {{1, along}}}, full, false);
    EXPECT_EQ(full, (Groups{{{0, along}}, {{4, along}}, {{3, against}}, {{1, along}}, {{7, along}}}));
}

// Adjacency lists from (entity, sign) entries.
vngeom::DomAdj::AdjLists adjLists(const std::vector<std::vector<std::pair<int, int>>>& lists)
{
    vngeom::DomAdj::AdjLists out(lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (const auto& entry : lists[i])
            out[i].push_back(entry);
    return out;
}

TEST(VirtualTopoLists, EdgeChains)
{
    // A path: edge 0 from vertex 0 to 1, edge 1 from 2 back to 1, edge 2 from 2 to 3.
    const auto pathEdges = adjLists({{{0, 1}, {1, -1}}, {{2, 1}, {1, -1}}, {{2, 1}, {3, -1}}});
    const auto pathVertices = adjLists({{{0, 1}}, {{0, -1}, {1, -1}}, {{1, 1}, {2, 1}}, {{2, -1}}});
    Groups chains;
    Ints removed{0, 0, 0, 0};
    VirtualTopo::getEdgeChains(removed, {}, {}, pathVertices, pathEdges, chains, true);
    EXPECT_EQ(chains, (Groups{{{0, along}}, {{1, along}}, {{2, along}}}));

    // With the inner vertices 1 and 2 removed, the walk from edge 0 passes edge 1 from its end to
    // its start, hence against. The last argument keeps one group per edge, leaving two empty
    // ones. A flag for edge 1 in the second argument takes it out of the joining, so three single
    // chains remain.
    removed = {0, 1, 1, 0};
    VirtualTopo::getEdgeChains(removed, {}, {}, pathVertices, pathEdges, chains, true);
    EXPECT_EQ(chains, (Groups{{{0, along}, {1, against}, {2, along}}, {}, {}}));
    VirtualTopo::getEdgeChains(removed, {}, {}, pathVertices, pathEdges, chains, false);
    EXPECT_EQ(chains, (Groups{{{0, along}, {1, against}, {2, along}}}));
    VirtualTopo::getEdgeChains(removed, {0, 1, 0}, {}, pathVertices, pathEdges, chains, false);
    EXPECT_EQ(chains, (Groups{{{0, along}}, {{1, along}}, {{2, along}}}));

    // A closed loop of four edges with every vertex removed is split at vertices 0 and 2.
    const auto loopEdges = adjLists({{{0, 1}, {1, -1}}, {{1, 1}, {2, -1}}, {{2, 1}, {3, -1}}, {{3, 1}, {0, -1}}});
    const auto loopVertices = adjLists({{{0, 1}, {3, -1}}, {{0, -1}, {1, 1}}, {{1, -1}, {2, 1}}, {{2, -1}, {3, 1}}});
    removed = {1, 1, 1, 1};
    // The vertex flags are also output: a closed chain needs ends, so the flags of vertices 0 and
    // 2 are cleared in the caller's vector.
    VirtualTopo::getEdgeChains(removed, {}, {}, loopVertices, loopEdges, chains, false);
    EXPECT_EQ(chains, (Groups{{{0, along}, {1, along}}, {{2, along}, {3, along}}}));
    EXPECT_EQ(removed, (Ints{0, 1, 0, 1}));

    // With collapse flags a chain starts at a staying edge and runs only across collapsed ones.
    removed = {0, 1, 1, 0};
    // Edge 1 is collapsed and lies between the staying edges 0 and 2, so it appears in the chains
    // of both.
    VirtualTopo::getEdgeChains(removed, {}, {0, 1, 0}, pathVertices, pathEdges, chains, false);
    EXPECT_EQ(chains, (Groups{{{0, along}, {1, against}}, {{1, against}, {2, along}}}));
}

}  // namespace
