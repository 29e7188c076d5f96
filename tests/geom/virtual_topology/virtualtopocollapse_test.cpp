/*
 * Collapses are tested in two stages. A plan from collapseEdg leaves the entity lists alone and
 * returns flags, vertex groups and edge chains; collapseEdges and collapseFaces then rewrite the
 * lists of a VirtualTopo from such data. Tests of the second stage and of the consistency check
 * compare entries in text form, together with numPhysics, the number of physics entries per
 * dimension, and collapsed, whose element d - 1 holds the real entities of dimension d that were
 * collapsed. Several tests skip the plan and write the entry lists directly as text, so that one
 * rule can be tried alone. Indices in the lists start at 0, those in refusal texts at 1.
 */
#include "virtualtopocollapsetesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace virtualtopocollapse_test {

using namespace virtualenttesting;
using vngeom::VirtualTopo;
using Members = std::vector<std::vector<int>>;

// The plan of one collapseEdg call on geometry g with phys = full = real = g's adjacency.
struct Plan {
    // ok is the return value of collapseEdg. entitiesCollapsed becomes true when a domain vanishes
    // together with its edges, as when the triangle collapses whole.
    bool ok = false, entitiesCollapsed = false;
    // Both are read back after the call: edgeFlags goes in as the request and comes out as what
    // will really collapse, topFlags starts at 0 and gets 1 for a domain that collapses.
    std::vector<int> edgeFlags, topFlags;
    // A group lists the old vertices that become one, the kept vertex first. A chain lists the old
    // edges that become one in the order they are run through, so its surviving edge need not be
    // first.
    VirtualTopo::Groups groups, chains;
};

// Collapses the edge between v1 and v2, keeping v1, or with -1 for both the edges flagged 1. The
// flags are taken by value because collapseEdg writes to them, which lets the callers pass
// literals and shared case data.
Plan planCollapse(Geom2Virtual& g, int v1, int v2, std::vector<int> flags)
{
    Plan p;
    p.edgeFlags = std::move(flags);
    p.topFlags.assign(static_cast<std::size_t>(g.getNumDom()), 0);
    const auto adj = g.getDomAdj();
    p.ok = g.virtualTopo()->collapseEdg(v1, v2, g, *adj, *adj, *adj, p.edgeFlags, p.topFlags, p.entitiesCollapsed,
                                        p.groups, p.chains);
    return p;
}

TEST(VirtualTopoCollapse, PlanMergingTwoGivenVertices)
{
    const auto g = virtualOver(rectangle());
    // Vertex 1 moves onto vertex 0 over edge 0. Edge 1 loses its start there and reaches back over
    // edge 0, which gives the chain {0, 1}.
    const Plan forward = planCollapse(*g, 0, 1, {0, 0, 0, 0});
    EXPECT_TRUE(forward.ok);
    EXPECT_EQ(forward.edgeFlags, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(membersOf(forward.groups), (Members{{0, 1}, {2}, {3}}));
    EXPECT_EQ(membersOf(forward.chains), (Members{{0, 1}, {2}, {3}}));
    // With the order swapped vertex 1 stays and vertex 0 moves, so now edge 3, which ran from 3 to
    // 0, is extended over edge 0: {3, 0}.
    const Plan backward = planCollapse(*g, 1, 0, {0, 0, 0, 0});
    EXPECT_EQ(membersOf(backward.groups), (Members{{1, 0}, {2}, {3}}));
    EXPECT_EQ(membersOf(backward.chains), (Members{{1}, {2}, {3, 0}}));
    EXPECT_FALSE(forward.entitiesCollapsed);
}

// These requests end in a false return without an exception, and the edge entries stay as they
// were. A request that would ruin a domain throws instead, as the triangle at the end shows.
TEST(VirtualTopoCollapse, PlanRefusedOrDropped)
{
    const auto rect = virtualOver(rectangle());
    const auto disk = virtualOver(Tolvex2Part::fromTables(tqtolvexgeom::diskTables({0, 0}, 1)));
    struct Case {
        // Not owning: rect and disk above must outlive the cases.
        Geom2Virtual* g;
        int v1, v2;
        std::vector<int> flags, flagsAfter;
    };
    const std::vector<Case> cases = {
        {rect.get(), 0, 2, {0, 0, 0, 0}, {0, 0, 0, 0}},  // no common edge
        {rect.get(), 0, 2, {0, 0, 2, 0}, {0, 0, 2, 0}},  // nothing flagged 1
        {disk.get(), 0, 1, {0, 0}, {0, 0}},              // two common arcs
        {disk.get(), -1, -1, {1, 0}, {0, 0}},            // the partner arc survives
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = fullTexts(*c.g->virtualTopo(), 1);
        const Plan p = planCollapse(*c.g, c.v1, c.v2, c.flags);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.edgeFlags, c.flagsAfter);
        EXPECT_TRUE(p.groups.empty());
        EXPECT_EQ(fullTexts(*c.g->virtualTopo(), 1), before);
    }
    // Collapsing edges 0 and 1 merges the three corners, so edge 2 would be left as the sole edge
    // round the domain.
    const auto tri = virtualOver(triangle());
    EXPECT_EQ(refusalOf([&] { planCollapse(*tri, -1, -1, {1, 1, 0}); }),
              "The_operation_resulted_in_an_invalid_geometry|Domain=1|The domain boundary was degenerated.");
}

TEST(VirtualTopoCollapse, PlanRefusedNextToMeshControl)
{
    // The outline's topology read against the mesh geometry with the kept separator.
    const auto phys = joinedOutline();
    // Edge 0 runs from vertex 0 to vertex 1, where the kept edge 6 of the mesh geometry ends as
    // well. The physics adjacency has no edge 6, so the refusal depends on the mesh adjacency
    // being passed as the second of the three.
    const auto full = keptSeparatorMesh();
    const auto g = virtualOver(phys);
    // Flags are counted by the six physics edges, not by the seven edges of the mesh geometry.
    std::vector<int> flags(6, 0), top(1, 0);
    flags[0] = 1;
    bool collapsed = false;
    VirtualTopo::Groups groups, chains;
    EXPECT_EQ(refusalOf([&] {
                  g->virtualTopo()->collapseEdg(-1, -1, *g, *phys->getDomAdj(), *full->getDomAdj(), *phys->getDomAdj(),
                                                flags, top, collapsed, groups, chains);
              }),
              std::string(meshControlKey) + "|Edge=1|");
}

TEST(VirtualTopoCollapse, PlanCollapsingOntoTheBranchVertex)
{
    const auto g = virtualOver(danglingEdgePolygon());
    const std::vector<std::string> before = fullTexts(*g->virtualTopo(), 0);
    // Edges 0 and 1 join vertices 0, 1 and 2. The branch vertex 2 is kept although it comes last
    // on the path, so edge 4, which ended at vertex 0, must now reach vertex 2 over edges 0 and 1.
    const Plan p = planCollapse(*g, -1, -1, {1, 1, 0, 0, 0, 0});
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(membersOf(p.groups), (Members{{2, 0, 1}, {3}, {4}, {5}}));
    EXPECT_EQ(membersOf(p.chains), (Members{{2}, {3}, {4, 0, 1}, {5}}));
    EXPECT_EQ(p.topFlags, (std::vector<int>{0}));
    // Planning alone must not touch the vertex entries; the merge happens in collapseEdges.
    EXPECT_EQ(fullTexts(*g->virtualTopo(), 0), before);

    const auto tri = virtualOver(triangle());
    // With the third edge flagged too, no edge is left to degenerate the boundary, so the domain
    // is flagged for collapse where {1, 1, 0} is refused.
    const Plan whole = planCollapse(*tri, -1, -1, {1, 1, 1});
    EXPECT_TRUE(whole.ok && whole.entitiesCollapsed);
    EXPECT_EQ(whole.topFlags, (std::vector<int>{1}));
    // The corners at 45 degrees are sharper than the right angle; the first of them is kept.
    EXPECT_EQ(membersOf(whole.groups), (Members{{1, 0, 2}}));
}

// Real vertex 2 is ignored inside the composite of real edges 1 and 2. It joins a merged group
// only when that composite collapses; a collapse next to the composite leaves it inside.
TEST(VirtualTopoCollapse, IgnoredVertexJoinsOnlyTheGroupThatContractsIt)
{
    const auto real = linePart({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}},
                               {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 5, 0, 1}, {5, 0, 0, 1}}, 1);
    // Physics indices skip the ignored vertex: physics vertex 2 is real vertex 3, and physics edge
    // 1 covers real edges 1 and 2.
    const auto phys = linePart({{0, 0}, {1, 0}, {3, 0}, {3, 1}, {0, 1}},
                               {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 0, 0, 1}}, 1);
    VirtualTopo topo = topoOf(*real);
    // The last argument says how many leading entries are physics. The ignored vertex follows them
    // at index 5, and that index is what a group receives.
    setEntityLists(topo, 0, {"Real 0 ", "Real 1 ", "Real 3 ", "Real 4 ", "Real 5 ", "Igno Real 2 "}, 5);
    setEntityLists(topo, 1, {"Real 0 ", "Comp 2 Real 1 1 Real 2 1 ", "Real 3 ", "Real 4 ", "Real 5 "}, 5);
    struct Case {
        std::vector<int> flags;
        Members groups, after;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0, 0, 0}, {{0, 1}, {2}, {3}, {4}}, {{0, 1}, {2}, {3}, {4}}},
        {{0, 1, 0, 0, 0}, {{0}, {1, 2}, {3}, {4}}, {{0}, {1, 2, 5}, {3}, {4}}},
    };
    for (const Case& c : cases) {
        VirtualTopo::Groups groups;
        for (const auto& members : c.groups) {
            groups.emplace_back();
            for (int m : members)
                groups.back().push_back({m, along});
        }
        // With edge 1 flagged, group {1, 2} spans both ends of the composite and gets entry 5, the
        // vertex between its two real edges. With edge 0 flagged, group {0, 1} touches the
        // composite at real vertex 1 but does not contract it, so nothing is added.
        topo.addIgnoredVerticesToGroups(*phys->getDomAdj(), *real->getDomAdj(), c.flags, groups);
        EXPECT_EQ(membersOf(groups), c.after);
    }
}

// Topologies over the split bottom rectangle (real vertex 2 between real edges 1 and 2), each
// with the first rule it breaks.
TEST(VirtualTopoCollapse, ConsistencyOfATopology)
{
    const auto real = linePart({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}},
                               {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 5, 0, 1}, {5, 0, 0, 1}}, 1);
    using Texts = std::vector<std::string>;
    // A case is one set of vertex entries, one of edge entries and the real edges recorded as
    // collapsed; an empty detail means the topology is consistent.
    const Texts plainVertices = {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 "};
    const Texts merged = {"MerV 2 Real 1 1 Real 0 1 ", "Real 3 ", "Real 4 ", "Real 5 ", "Igno Real 2 "};
    const Texts collapsedEdges = {"Comp 2 Real 1 1 Real 2 1 ", "Real 3 ", "Real 4 ", "Comp 2 Real 5 1 Coll 1 Real 0 1 1 "};
    struct Case {
        Texts vertices;
        int physicsVertices;
        Texts edges;
        std::set<int> collapsedReal;
        std::string detail;
    };
    // In the first case real edge 0 is collapsed, which justifies merging real vertices 0 and 1.
    // The second also merges real vertex 2, but real edge 1 leading to it is not collapsed. Real
    // edge 0 as an entry of its own becomes closed because both its ends lie in the merged vertex,
    // and real edge 1 alone ends at the ignored vertex 2.
    const std::vector<Case> cases = {
        {merged, 4, collapsedEdges, {0}, ""},
        {{"MerV 3 Real 1 1 Real 0 1 Real 2 1 ", "Real 3 ", "Real 4 ", "Real 5 "}, 4, collapsedEdges, {0},
         "Vertex 1 merges real vertices that no collapse joins."},
        {plainVertices, 6, {"Real 0 ", "Comp 2 Real 1 1 Real 2 1 ", "Real 3 ", "Real 4 ", "Real 5 "}, {},
         "Edge 2 runs through vertex 3."},
        {merged, 4, {"Coll 1 Real 0 1 ", "Real 3 "}, {0}, "Edge 1 keeps no real edge."},
        {merged, 4, {"Real 0 ", "Real 3 "}, {0}, "Edge 1 became closed."},
        {merged, 4, {"Real 1 ", "Real 3 "}, {0}, "Edge 1 ends at no vertex."},
        {merged, 4, {"Comp 2 Real 1 1 Real 2 1 ", "Real 3 ", "Real 4 "}, {0}, "Real edge 6 is held by no entry."},
        {{"MerV 2 Real 1 1 Real 0 1 ", "Real 3 ", "Real 4 ", "Real 5 "}, 4, collapsedEdges, {0},
         "Real vertex 3 is held by no entry."},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*real);
        setEntityLists(topo, 0, c.vertices, c.physicsVertices);
        setEntityLists(topo, 1, c.edges, static_cast<int>(c.edges.size()));
        // Writing the entries as text does not record collapsed edges, so the set has to be filled
        // by hand for the check to accept the merged vertex.
        topo.collapsed[0] = c.collapsedReal;
        const std::string refusal = refusalOf([&] { topo.checkConsistency(*real->getDomAdj()); });
        EXPECT_EQ(refusal, c.detail.empty() ? "" : "TOLVEX_assertion_failure||" + c.detail);
    }
}

TEST(VirtualTopoCollapse, MeasuresOfKeptVertex)
{
    const auto g = virtualOver(danglingEdgePolygon());
    const auto adj = g->getDomAdj();
    const auto measures = [&](const std::vector<int>& vertices) {
        vnvec::SmallSet<std::pair<double, int>, 4> list;
        // A leftover entry that measureEdgeChainCollapse has to clear; if it stayed, the size
        // comparison in expectNear would fail.
        list.push_back({9.0, 9});
        vngeom::measureEdgeChainCollapse(*g, vertices, *adj, list);
        std::vector<double> out;
        for (const auto& [m, v] : list)
            out.push_back(m);
        return out;
    };
    const auto expectNear = [](const std::vector<double>& got, const std::vector<double>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], want[k], 1e-12) << k;
    };
    // The smallest measure wins: 0.011 at the branch vertex 2 is below about 0.038 at the corner 0
    // and 0.043 at the straight vertex 1, hence vertex 2 below. Without vertex 2 the corner is
    // ahead of the straight vertex, 0.015 to 0.02.
    expectNear(measures({0, 1, 2}), {0.1 / 3 + 0.005, 0.1 / 3 + 0.01, 0.011});
    expectNear(measures({0, 1}), {0.015, 0.02});
    expectNear(measures({5}), {0.02});
    EXPECT_EQ(vngeom::selectKeptVertex(*g, {0, 1, 2}, *adj), 2);

    // A path turning by 135 degrees at vertex 1.
    const auto path = virtualOver(linePart({{0, 0}, {1, 0}, {0, 1}}, {{0, 1, 0, 0}, {1, 2, 0, 0}}, 0));
    vnvec::SmallSet<std::pair<double, int>, 4> list;
    vngeom::measureEdgeChainCollapse(*path, {1}, *path->getDomAdj(), list);
    // The angle between the two edges is 45 degrees, and its share is 0.01 * (1 - cos 45) / 2,
    // about 0.0015. The same term gives 0.005 for a right angle and 0.01 for a straight vertex, so
    // sharper corners are preferred.
    EXPECT_NEAR(list[0].first, 0.01 + 0.01 * (1 - std::sqrt(0.5)) / 2, 1e-12);

    const auto rect = virtualOver(rectangle());
    // Three right-angled corners of the same kind: vertex 1 is chosen although 3 is listed first,
    // so the order of the list does not decide.
    EXPECT_EQ(vngeom::selectKeptVertex(*rect, {3, 1, 2}, *rect->getDomAdj()), 1);
}

TEST(VirtualTopoCollapse, ApplyingAnEdgeCollapse)
{
    const auto g = virtualOver(danglingEdgePolygon());
    const Plan p = planCollapse(*g, -1, -1, {1, 1, 0, 0, 0, 0});
    VirtualTopo& topo = *g->virtualTopo();
    // Cleared first, so that the check further down shows that collapseEdges itself sets it.
    topo.modified = false;
    // The face flags stay empty in 2D, where the domains are covered by topFlags.
    topo.collapseEdges(p.groups, p.chains, p.edgeFlags, {}, p.topFlags);
    EXPECT_EQ(fullTexts(topo, 0), (Texts{"MerV 3 Real 2 1 Real 0 1 Real 1 1 ", "Real 3 ", "Real 4 ", "Real 5 "}));
    // Chain {4, 0, 1} becomes one composite in which real edge 4 carries the geometry and the
    // collapsed edges 0 and 1 remain as Coll parts, so no real edge is lost from the entries.
    EXPECT_EQ(fullTexts(topo, 1),
              (Texts{"Real 2 ", "Real 3 ", "Comp 3 Real 4 1 Coll 1 Real 0 1 1 Coll 1 Real 1 1 1 ", "Real 5 "}));
    EXPECT_EQ(topo.numPhysics, (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(topo.collapsed[0], (std::set<int>{0, 1}));
    EXPECT_TRUE(topo.modified);
    // fullEnts shrinks to four vertex entries, while ents keeps one place for each of the six real
    // vertices.
    EXPECT_EQ(topo.ents[0].size(), 6u);

    const auto tri = virtualOver(triangle());
    const Plan whole = planCollapse(*tri, -1, -1, {1, 1, 1});
    VirtualTopo& triTopo = *tri->virtualTopo();
    // Here the domain goes too: its entry turns into an ignored one, and one merged vertex is the
    // whole physics that remains.
    triTopo.collapseEdges(whole.groups, whole.chains, whole.edgeFlags, {}, whole.topFlags);
    EXPECT_EQ(fullTexts(triTopo, 2), (Texts{"Igno Real 0 "}));
    EXPECT_EQ(triTopo.numPhysics, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(triTopo.collapsed[1], (std::set<int>{0}));
}

TEST(VirtualTopoCollapse, MergingAndCollapsingEntries)
{
    VirtualTopo topo = topoOf(*squaresInRow(4));
    setEntityLists(topo, 0,
                   {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 ", "Real 7 ", "Real 8 ",
                    "Igno Real 9 "},
                   9);
    // Kept to show that a group of one member passes on the same entry instead of building a new
    // one.
    const Ent single = topo.fullEnts[0][3];
    VirtualTopo::Groups groups;
    for (int v = 0; v < 9; ++v)
        groups.push_back({{v, along}});
    // Entry 9 is ignored, so taking it into group 5 shortens the list from ten to nine entries
    // while the number of physics vertices stays nine.
    groups[5].push_back({9, along});
    topo.mergeVertices(groups);
    EXPECT_EQ(topo.fullEnts[0].size(), 9u);
    EXPECT_EQ(textOf(*topo.fullEnts[0][5]), "MerV 2 Real 5 1 Igno Real 9 1 ");
    EXPECT_EQ(topo.fullEnts[0][3], single);
    EXPECT_EQ(topo.numPhysics[0], 9);

    setEntityLists(topo, 1, {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "}, 4);
    // The direction of a member becomes its sign in the text. Entry 4 is in no group and stays
    // behind the merged ones, and the physics edges go from four to three.
    topo.mergeEdges({{{0, along}, {2, against}}, {{1, along}}, {{3, along}}});
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"MerE 2 Real 0 1 Real 2 -1 ", "Real 1 ", "Real 3 ", "Igno Real 4 "}));
    EXPECT_EQ(topo.numPhysics[1], 3);

    setEntityLists(topo, 1, {"Comp 2 Real 4 1 Coll 1 Real 0 1 1 ", "Real 1 ", "Real 2 "}, 3);
    // A flag of 1 collapses an entry, while 2 leaves it as it is. The collapsed entry keeps its
    // place at index 0 though it no longer counts as physics. Real edge 4 is added to the
    // collapsed set; real edge 0, already collapsed inside the composite, is not added again.
    topo.collapseEntities(1, {1, 2, 0});
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Coll 1 Comp 2 Real 4 1 Coll 1 Real 0 1 1 1 ", "Real 1 ", "Real 2 "}));
    EXPECT_EQ(topo.numPhysics[1], 2);
    EXPECT_EQ(topo.collapsed[0], (std::set<int>{4}));
}

// On the block: edge 2 merged into edge 0, the bottom face collapsed, the domain removed; then
// the front face removed through the face flags of an edge collapse that collapses no edge.
TEST(VirtualTopoCollapse, FaceCollapseOnTheBlock)
{
    VirtualTopo topo = topoOf(*block());
    // Twelve edges give eleven groups; edge 2 runs opposite to edge 0, hence its -1 below.
    VirtualTopo::Groups edgeGroups = {{{0, along}, {2, against}}, {{1, along}}};
    for (int e = 3; e < 12; ++e)
        edgeGroups.push_back({{e, along}});
    VirtualTopo::Groups faceGroups;
    for (int f = 0; f < 6; ++f)
        faceGroups.push_back({{f, along}});
    // The flagged face stays at index 0 as a Coll entry, while the flagged domain becomes ignored.
    // Both are recorded as collapsed, and the physics faces drop from six to five.
    topo.collapseFaces(edgeGroups, faceGroups, {1, 0, 0, 0, 0, 0}, {1});
    EXPECT_EQ(textOf(*topo.fullEnts[1][0]), "MerE 2 Real 0 1 Real 2 -1 ");
    EXPECT_EQ(topo.numPhysics, (std::vector<int>{8, 11, 5, 0}));
    EXPECT_EQ(textOf(*topo.fullEnts[2][0]), "Coll 1 Real 0 1 ");
    EXPECT_EQ(fullTexts(topo, 3), (Texts{"Igno Real 0 "}));
    EXPECT_EQ(topo.collapsed[1], (std::set<int>{0}));
    EXPECT_EQ(topo.collapsed[2], (std::set<int>{0}));

    VirtualTopo other = topoOf(*block());
    VirtualTopo::Groups vertexGroups, chains;
    for (int v = 0; v < 8; ++v)
        vertexGroups.push_back({{v, along}});
    for (int e = 0; e < 12; ++e)
        chains.push_back({{e, along}});
    // Groups and chains of one member each leave the vertices and edges alone. Unlike in
    // collapseFaces, the flagged face becomes an ignored entry and moves behind the five physics
    // faces.
    other.collapseEdges(vertexGroups, chains, std::vector<int>(12, 0), {0, 0, 1, 0, 0, 0}, {0});
    EXPECT_EQ(fullTexts(other, 2),
              (Texts{"Real 0 ", "Real 1 ", "Real 3 ", "Real 4 ", "Real 5 ", "Igno Real 2 "}));
    EXPECT_EQ(other.numPhysics[2], 5);
    EXPECT_EQ(other.collapsed[1], (std::set<int>{2}));
}

}  // namespace virtualtopocollapse_test
