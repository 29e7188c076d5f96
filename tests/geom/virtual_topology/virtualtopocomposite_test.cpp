/*
 * Entities are joined across the entities one dimension below: edges across vertices, 2D domains
 * across edges and 3D domains across faces. Each helper calls one composite method of VirtualTopo
 * with the same adjacency for both geometry arguments and gathers the outputs in a result struct.
 * The tests then check three things against each other: the entry texts, the maps from old to new
 * indices and the physics counts. Selections are arrays of 0 and 1 per entity, not lists of
 * indices. With keepForMesh the separating entities stay behind the physics ones as Mesh entries
 * instead of being ignored.
 */
#include "virtualtopotesting.h"

#include "blocktables.h"
#include "tqgeom/edgepolygon.h"
#include "virtualentgeomtesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualTopo;
using Ints = std::vector<int>;
using Groups = VirtualTopo::Groups;

// The maps lead from an old index to the new one, with -1 for an entity that is gone. A chain
// gives the reverse, the old edges with their directions that make up each new edge.
struct EdgeResult {
    Ints vtxFlags, edgeMap, vtxMap;
    Groups chains;
};

// vtxFlags is both request and answer: the caller may raise vertices, the call raises those
// between selected edges and clears those that have to stay.
EdgeResult joinEdges(VirtualTopo& topo, const Geom& g, const Ints& edgeSel, Ints vtxFlags, bool keepForMesh)
{
    EdgeResult r;
    r.vtxFlags = std::move(vtxFlags);
    topo.compositeEdg(*g.getDomAdj(), *g.getDomAdj(), edgeSel, r.vtxFlags, r.edgeMap, r.vtxMap, r.chains, keepForMesh);
    return r;
}

TEST(VirtualTopoComposite, EdgesJoinedAcrossTheirVertices)
{
    const auto rect = rectangle();
    VirtualTopo topo = topoOf(*rect);
    // Vertices 1 and 2 lie between two selected edges and go. Vertices 0 and 3 also bound the
    // unselected edge 3 and stay, so old vertex 3 becomes 1.
    const EdgeResult r = joinEdges(topo, *rect, {1, 1, 1, 0}, Ints(4, 0), false);
    EXPECT_EQ(r.vtxFlags, (Ints{0, 1, 1, 0}));
    EXPECT_EQ(fullTexts(topo, 0), (Texts{"Real 0 ", "Real 3 ", "Igno Real 1 ", "Igno Real 2 "}));
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Comp 3 Real 0 1 Real 1 1 Real 2 1 ", "Real 3 "}));
    EXPECT_EQ(r.edgeMap, (Ints{0, 0, 0, 1}));
    // Ignored vertices map to -1 although their entries still exist at the end of the list.
    EXPECT_EQ(r.vtxMap, (Ints{0, -1, -1, 1}));
    EXPECT_EQ(r.chains, (Groups{{{0, along}, {1, along}, {2, along}}, {{3, along}}}));
    EXPECT_EQ(topo.numPhysics, (Ints{2, 2, 1}));
    EXPECT_TRUE(topo.modified);

    VirtualTopo kept = topoOf(*rect);
    const EdgeResult k = joinEdges(kept, *rect, {1, 1, 1, 0}, Ints(4, 0), true);
    EXPECT_EQ(fullTexts(kept, 0), (Texts{"Real 0 ", "Real 3 ", "Mesh 1 Real 1 1 ", "Mesh 1 Real 2 1 "}));
    // No composite is built: edges 1 and 2 stay as real entries behind the two physics edges. That
    // is why the maps now lead to 2 and 3 instead of -1 or the joined edge, while the physics
    // counts equal those of the joined case.
    EXPECT_EQ(fullTexts(kept, 1), (Texts{"Real 0 ", "Real 3 ", "Real 1 ", "Real 2 "}));
    EXPECT_EQ(k.vtxMap, (Ints{0, 2, 3, 1}));
    EXPECT_EQ(k.edgeMap, (Ints{0, 2, 3, 1}));
    EXPECT_EQ(k.chains, (Groups{{{0, along}}, {{3, along}}, {{1, along}}, {{2, along}}}));
    EXPECT_EQ(kept.numPhysics, (Ints{2, 2, 1}));

    // A vertex with a third edge stays, whether the selection or the caller raised it.
    const auto diagonal = Tolvex2Part::fromTables(rectangleWithDiagonal());
    VirtualTopo third = topoOf(*diagonal);
    const EdgeResult t = joinEdges(third, *diagonal, {1, 1, 0, 0, 0}, {0, 1, 0, 0}, false);
    // The raised flag of vertex 1 is cleared again, which leaves the maps and lists unchanged.
    EXPECT_EQ(t.vtxFlags, Ints(4, 0));
    EXPECT_EQ(fullTexts(third, 0), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 "}));
    EXPECT_EQ(t.edgeMap, (Ints{0, 1, 2, 3, 4}));
    EXPECT_EQ(third.numPhysics, (Ints{4, 5, 1}));
}

// joined is the return value: true when something was removed, even if no composite came of it.
// groups lists the old domains behind each new one.
struct FaceResult {
    bool joined = false;
    Ints vtxFlags, edgeFlags, edgeMap;
    Groups groups;
};

FaceResult joinDomains2D(VirtualTopo& topo, const Geom& g, const Ints& sel, Ints edgeFlags, bool keepForMesh)
{
    FaceResult r;
    r.vtxFlags.assign(static_cast<std::size_t>(g.getNumEnt(0)), 0);
    r.edgeFlags = std::move(edgeFlags);
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    // Taken from g itself, so that polygons, adjacency and flags count the same edges.
    g.getEdgePolygons(polygons);
    r.joined = topo.compositeEnt2D(sel, false, polygons, *g.getDomAdj(), *g.getDomAdj(), r.vtxFlags, r.edgeFlags,
                                   r.edgeMap, r.groups, keepForMesh);
    return r;
}

TEST(VirtualTopoComposite, DomainsJoinedAcrossTheirEdges)
{
    const auto squares = twoSquares();
    VirtualTopo topo = topoOf(*squares);
    // Edge 1 separates the two selected domains and is flagged by the call. The edges behind it
    // move up by one, so old edge 6 becomes 5.
    const FaceResult r = joinDomains2D(topo, *squares, {1, 1}, Ints(7, 0), false);
    EXPECT_TRUE(r.joined);
    EXPECT_EQ(r.edgeFlags, (Ints{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.edgeMap, (Ints{0, -1, 1, 2, 3, 4, 5}));
    EXPECT_EQ(fullTexts(topo, 1),
              (Texts{"Real 0 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 ", "Igno Real 1 "}));
    EXPECT_EQ(fullTexts(topo, 2), Texts{"Comp 2 Real 0 1 Real 1 1 "});
    EXPECT_EQ(r.groups, (Groups{{{0, along}, {1, along}}}));
    EXPECT_EQ(topo.numPhysics, (Ints{6, 6, 1}));

    VirtualTopo kept = topoOf(*squares);
    const FaceResult k = joinDomains2D(kept, *squares, {1, 1}, Ints(7, 0), true);
    EXPECT_TRUE(k.joined);
    // Edge 1 gets index 6, the first place behind the six physics edges, and the others are
    // numbered as before.
    EXPECT_EQ(k.edgeMap, (Ints{0, 6, 1, 2, 3, 4, 5}));
    EXPECT_EQ(fullTexts(kept, 1),
              (Texts{"Real 0 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 ", "Mesh 1 Real 1 1 "}));
    // Both domains keep entries of their own for the mesh, yet just one counts as physics.
    EXPECT_EQ(fullTexts(kept, 2), (Texts{"Real 0 ", "Real 1 "}));
    EXPECT_EQ(k.groups, (Groups{{{0, along}}, {{1, along}}}));
    EXPECT_EQ(kept.numPhysics, (Ints{6, 6, 1}));

    // An edge inside the one domain goes without a composite.
    const auto diagonal = Tolvex2Part::fromTables(rectangleWithDiagonal());
    VirtualTopo inside = topoOf(*diagonal);
    // No domain is selected; the request is the caller's flag on the diagonal, edge 4.
    const FaceResult i = joinDomains2D(inside, *diagonal, {0}, {0, 0, 0, 0, 1}, false);
    EXPECT_TRUE(i.joined);
    EXPECT_EQ(i.edgeMap, (Ints{0, 1, 2, 3, -1}));
    EXPECT_EQ(fullTexts(inside, 1), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "}));
    EXPECT_EQ(fullTexts(inside, 2), Texts{"Real 0 "});
    EXPECT_EQ(inside.numPhysics, (Ints{4, 4, 1}));

    // Nothing left flagged: the boundary edge is dropped and the lists stay.
    VirtualTopo none = topoOf(*squares);
    // Edge 0 lies on the outline with a domain on one side alone, so removing it would open the
    // boundary.
    const FaceResult n = joinDomains2D(none, *squares, {0, 0}, {1, 0, 0, 0, 0, 0, 0}, false);
    EXPECT_FALSE(n.joined);
    EXPECT_EQ(n.edgeFlags, Ints(7, 0));
    EXPECT_EQ(fullTexts(none, 1), fullTexts(topoOf(*squares), 1));
    EXPECT_EQ(fullTexts(none, 2), (Texts{"Real 0 ", "Real 1 "}));
}

struct DomainResult {
    bool joined = false;
    Ints vtxFlags, edgeFlags, faceFlags, faceMap;
    Groups groups;
};

// The three flag arrays start at 0, sized by the entities of g, so a flag raised afterwards comes
// from the call.
DomainResult joinDomains3D(VirtualTopo& topo, const Geom3& g, const Ints& domSel, bool ignoreAdjacent)
{
    DomainResult r;
    r.vtxFlags.assign(static_cast<std::size_t>(g.getNumEnt(0)), 0);
    r.edgeFlags.assign(static_cast<std::size_t>(g.getNumEnt(1)), 0);
    r.faceFlags.assign(static_cast<std::size_t>(g.getNumEnt(2)), 0);
    r.joined = topo.compositeDom3D(domSel, ignoreAdjacent, g, *g.getDomAdj(), *g.getDomAdj(), r.vtxFlags, r.edgeFlags,
                                   r.faceFlags, r.faceMap, r.groups, false);
    return r;
}

TEST(VirtualTopoComposite, StackedBlocksJoinedIntoOneDomain)
{
    const auto stacked = Tolvex3Part::fromTables(blocktesting::stackedBlocks());
    VirtualTopo topo = topoOf(*stacked);
    // Face 1 is the one between the blocks. It moves to the end as an ignored entry, and the later
    // faces move up, old face 2 to index 1.
    const DomainResult r = joinDomains3D(topo, *stacked, {1, 1}, false);
    EXPECT_TRUE(r.joined);
    EXPECT_EQ(r.faceMap, (Ints{0, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(fullTexts(topo, 2).back(), "Igno Real 1 ");
    EXPECT_EQ(fullTexts(topo, 2)[1], "Real 2 ");
    EXPECT_EQ(fullTexts(topo, 3), Texts{"Comp 2 Real 0 1 Real 1 1 "});
    EXPECT_EQ(topo.numPhysics[2], 10);
    EXPECT_EQ(topo.numPhysics[3], 1);
    // Without ignoreAdjacent the edges round the removed face are left unflagged.
    EXPECT_EQ(r.edgeFlags, Ints(20, 0));

    VirtualTopo adjacent = topoOf(*stacked);
    const DomainResult a = joinDomains3D(adjacent, *stacked, {1, 1}, true);
    // With ignoreAdjacent the four edges round the shared face are raised as well, but no vertex
    // is.
    Ints aroundShared(20, 0);
    for (int e : {4, 5, 6, 7})
        aroundShared[e] = 1;
    EXPECT_EQ(a.edgeFlags, aroundShared);
    EXPECT_EQ(a.vtxFlags, Ints(12, 0));

    const auto solid = block();
    VirtualTopo single = topoOf(*solid);
    // A single domain has no face with a selected domain on both sides, so the call returns false
    // and leaves the lists as they are.
    const DomainResult s = joinDomains3D(single, *solid, {1}, false);
    EXPECT_FALSE(s.joined);
    EXPECT_EQ(fullTexts(single, 2), fullTexts(topoOf(*solid), 2));
    EXPECT_EQ(fullTexts(single, 3), Texts{"Real 0 "});
}

}  // namespace
