/*
 * Checks which vertices, edges and faces VirtualTopo lets be ignored, and how faces or domains are
 * then grouped across the ignored ones. The tests build small parts from tables or helpers, take
 * the adjacency from getDomAdj and compare the resulting flags, groups or exceptions with literal
 * values. Flag vectors hold one int per entity, indexed by entity number: the filter calls clear
 * entries of the vector passed in, while the grouping calls read such flags and write to an output
 * argument. The expected values therefore depend on the entity numbering of the part tables.
 */
#include "virtualtopotesting.h"

#include "blocktables.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"
#include "virtualentgeomtesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualTopo;
using Ints = std::vector<int>;
using Groups = VirtualTopo::Groups;

// The block with its edge 0 split at the new vertex 8 into edges 0 (0 - 8) and 12 (8 - 1).
std::shared_ptr<Tolvex3Part> blockWithSplitEdge()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    // The midpoint has to be in the table before the two half edges are made, because the lambda
    // below reads its coordinates by index. It follows the block's vertices 0 to 7 and so becomes
    // vertex 8.
    t.vertices.push_back({{0.5, 0, 0}});
    // The parameter range runs from 0 to the distance between the two ends, which is 0.5 for each
    // half of the unit edge.
    const auto line = [&t](int a, int b) {
        const vnvec::DVec3 &pa = t.vertices[a].coord, &pb = t.vertices[b].coord;
        return tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm());
    };
    // Edge 0 is shortened in place, so its number stays valid in the faces; the second half is
    // appended behind edges 0 to 11 and becomes edge 12.
    t.edges[0] = line(0, 8);
    t.edges.push_back(line(8, 1));
    // Faces 0 and 2 are the two that use edge 0. Each also gets edge 12 with the same sign, since
    // both halves run the way the whole edge did. The inner loop goes over a copy of the edge
    // list, because emplace_back on the list being iterated could reallocate it and invalidate the
    // iterators.
    for (int f : {0, 2})
        for (const auto& [e, code] : std::vector<std::pair<int, int>>(t.faces[f].edges))
            if (e == 0)
                t.faces[f].edges.emplace_back(12, code);
    return Tolvex3Part::fromTables(t);
}

TEST(VirtualTopoIgnorable, IgnorableVertices)
{
    const auto rect = rectangle();
    const auto diagonal = Tolvex2Part::fromTables(rectangleWithDiagonal());
    auto isolated = tqtolvexgeom::rectangleTables(0, 0, 4, 2);
    // Appended after the four corners, so this is vertex 4, and no edge refers to it.
    isolated.vertices.push_back({{1, 1, 0}, 1});
    const auto withVertex = Tolvex2Part::fromTables(isolated);
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables({0, 0}, 1));
    const auto split = blockWithSplitEdge();
    const auto solid = block();
    // The table holds raw pointers, so the shared pointers above must stay alive until the loop is
    // done. In each row both adjacencies come from the same part; the checks after the loop pass
    // two different ones.
    const struct {
        const char* name;
        const Geom* full;
        const Geom* phys;
        int v;
        bool expected;
    } cases[] = {
        {"2D corner", rect.get(), rect.get(), 0, true},
        {"three edges", diagonal.get(), diagonal.get(), 1, false},
        {"loop between two vertices", disk.get(), disk.get(), 0, false},
        {"no edge", withVertex.get(), withVertex.get(), 4, true},
        {"splitting a block edge", split.get(), split.get(), 8, true},
        {"block corner", solid.get(), solid.get(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VirtualTopo topo = topoOf(*c.full);
        EXPECT_EQ(topo.isIgnorableVtx(c.v, false, *c.full->getDomAdj(), *c.phys->getDomAdj()), c.expected);
    }

    // The diagonal as a mesh-keep entry is passed over.
    VirtualTopo kept = topoOf(*diagonal);
    // Edge 4 is the diagonal, the third edge at vertex 1. Wrapped as a mesh-keep entry it is left
    // out of the count when the second argument is true, which leaves two edges and makes the
    // vertex ignorable. With false it still counts and the vertex has to stay.
    kept.fullEnts[1][4] = std::make_shared<vngeom::MeshKeepEnt>(real(4));
    EXPECT_TRUE(kept.isIgnorableVtx(1, true, *diagonal->getDomAdj(), *rect->getDomAdj()));
    EXPECT_FALSE(kept.isIgnorableVtx(1, false, *diagonal->getDomAdj(), *rect->getDomAdj()));

    // Edge 1 of the other part misses vertex 2.
    const auto other = twoSquares();
    const vnbase::Exception e = thrownBy(
        [&] { topoOf(*rect).isIgnorableVtx(2, false, *rect->getDomAdj(), *other->getDomAdj()); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFiles()[0], "virtualtopo");
}

// Edges from the origin (vertex 0) to the given points, the first two ending at the origin.
std::shared_ptr<Tolvex2Part> star(const std::vector<vnvec::DVec2>& ends)
{
    tqtolvexgeom::PartTables t;
    t.vertices.push_back({{0, 0, 0}});
    for (std::size_t k = 0; k < ends.size(); ++k) {
        t.vertices.push_back({{ends[k].x(), ends[k].y(), 0}});
        const int outer = static_cast<int>(k + 1);
        const double length = std::hypot(ends[k].x(), ends[k].y());
        const vnvec::DVec2 origin(0, 0);
        t.edges.push_back(k < 2 ? tqtolvexgeom::edge2(outer, 0, std::make_shared<TolvexLine2>(ends[k], origin), 0,
                                                      length, 0, 0)
                                : tqtolvexgeom::edge2(0, outer, std::make_shared<TolvexLine2>(origin, ends[k]), 0,
                                                      length, 0, 0));
    }
    return Tolvex2Part::fromTables(t);
}

// Calls isIgnorableAdjacentVtx for the centre of a star after some of its edges have been flagged.
// The rows show the vertex going when at most one edge remains, or when two remain and either one
// is short or they meet almost straight.
TEST(VirtualTopoIgnorable, AdjacentVertexOfAnIgnoredEdge)
{
    const vnvec::DVec2 up(0, 1), left(-1, 0);
    const auto at = [](double angle) { return vnvec::DVec2(std::cos(angle), std::sin(angle)); };
    const struct {
        const char* name;
        std::vector<vnvec::DVec2> ends;
        // One entry per edge of the star; 1 marks the edge as already ignored, so the edges with 0
        // are the ones that remain at the centre.
        Ints flags;
        int physEdges;  // at the vertex; -1 for all
        bool keepForMesh;
        // Goes to the VirtualTopo constructor and affects what counts as short: an edge of length
        // 0.04 next to one of length 1 is short for 3 but not for 2, while 0.01 is short for 2.
        int sdim;
        bool expected;
    } cases[] = {
        {"short edge 2D", {up, left, {0, -0.01}}, {1, 0, 0}, -1, false, 2, true},
        {"short edge with keepForMesh", {up, left, {0, -0.01}}, {1, 0, 0}, -1, true, 2, false},
        {"short edge 3D", {up, left, {0, -0.04}}, {1, 0, 0}, -1, false, 3, true},
        {"same edge not short in 2D", {up, left, {0, -0.04}}, {1, 0, 0}, -1, false, 2, false},
        {"collinear", {up, left, {1, 0}}, {1, 0, 0}, -1, false, 2, true},
        {"kink under pi / 8", {up, left, at(0.39)}, {1, 0, 0}, -1, false, 2, true},
        {"kink over pi / 8", {up, left, at(0.40)}, {1, 0, 0}, -1, false, 3, false},
        {"kink under pi / 8 reversed", {at(3.1416 + 0.39), up, {1, 0}}, {0, 1, 0}, -1, false, 2, true},
        {"three remaining edges", {up, left, {1, 0}}, {0, 0, 0}, -1, false, 2, false},
        {"one remaining edge", {up, left, {0, -1}}, {1, 1, 0}, -1, false, 2, true},
        {"one edge", {left}, {0}, -1, false, 2, true},
        {"more full than physics edges", {up, left, {1, 0}}, {1, 0, 0}, 2, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto part = star(c.ends);
        std::vector<std::shared_ptr<EdgePolygon>> polygons;
        for (int e = 0; e < part->getNumEdg(); ++e)
            polygons.push_back(part->getEdgePolygon(e, false));
        const auto& vEdges = part->getDomAdj()->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions)[0];
        const VirtualTopo topo(c.sdim);
        // A count below the number of full edges blocks the vertex: the last row repeats the
        // collinear one with 2 physics edges against 3 full ones and turns from true to false.
        const int physEdges = c.physEdges < 0 ? vEdges.size() : c.physEdges;
        const int numEdges = part->getNumEdg();
        EXPECT_EQ(topo.isIgnorableAdjacentVtx(polygons, 0, c.flags, vEdges, physEdges, numEdges, c.keepForMesh),
                  c.expected);
    }

    const auto part = star({up, left, {1, 0}});
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    for (int e = 0; e < 3; ++e)
        polygons.push_back(part->getEdgePolygon(e, false));
    // A polygon can carry an exception in place of points. Edge 2 is one of the two remaining
    // edges, so the check needs its polygon and the stored error comes out as the last message.
    polygons[2] = std::make_shared<EdgePolygon>(vnbase::Exception("test", 1, "Broken_curve"));
    const auto& vEdges = part->getDomAdj()->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions)[0];
    const vnbase::Exception e =
        thrownBy([&] { VirtualTopo(2).isIgnorableAdjacentVtx(polygons, 0, {1, 0, 0}, vEdges, 3, 3, false); });
    EXPECT_EQ(e.getMessages().back(), "Broken_curve");
}

TEST(VirtualTopoIgnorable, Filters)
{
    const auto diagonal = Tolvex2Part::fromTables(rectangleWithDiagonal());
    const auto squares = twoSquares();
    const auto stacked = Tolvex3Part::fromTables(blocktesting::stackedBlocks());
    VirtualTopo inside = topoOf(*diagonal);
    // Parentheses matter here: this is five entries of 1, and Ints(1, 0) below is a single entry
    // of 0, for the one domain. With braces both would become two-element lists.
    Ints flags(5, 1);
    // The four boundary edges lose their flag, and the diagonal, which has the same domain on both
    // sides, keeps it.
    inside.filterIgnorableEdges(*diagonal->getDomAdj(), *diagonal->getDomAdj(), Ints(1, 0), flags, false, true);
    EXPECT_EQ(flags, (Ints{0, 0, 0, 0, 1}));

    VirtualTopo between = topoOf(*squares);
    const auto& adj = *squares->getDomAdj();
    // The part has two domains and seven edges, with edge 1 between the domains. It is the one
    // edge whose flag can survive when neither domain is kept for the mesh.
    const struct {
        const char* name;
        bool split;
        bool check;
        bool keepForMesh;
        Ints meshKeep;
        Ints expected;
    } edgeCases[] = {
        {"between two domains", false, true, false, {0, 0}, {0, 1, 0, 0, 0, 0, 0}},
        {"split with the check", true, true, false, {0, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {"split without the check", true, false, false, {0, 0}, {0, 1, 0, 0, 0, 0, 0}},
        // Edge 1 keeps one side; the edges of the mesh-keep domain alone keep none but go on.
        {"next to a mesh-keep domain", false, false, true, {0, 1}, {0, 0, 0, 0, 1, 1, 1}},
    };
    for (const auto& c : edgeCases) {
        SCOPED_TRACE(c.name);
        // The topology object is shared by the rows, so the split from an earlier row has to be
        // wiped first. Three maps cover dimensions 0 to 2.
        between.geomToMeshGeom.assign(3, {});
        if (c.split)
            between.geomToMeshGeom[1][1] = {1, 7};
        Ints edgeFlags(7, 1);
        between.filterIgnorableEdges(adj, adj, c.meshKeep, edgeFlags, c.keepForMesh, c.check);
        EXPECT_EQ(edgeFlags, c.expected);
    }

    VirtualTopo solids = topoOf(*stacked);
    Ints faces(11, 1);
    solids.filterIgnorableFaces(*stacked->getDomAdj(), faces, false, true);
    // Face 1 lies between the two blocks and stays flagged; the ten outer faces are cleared.
    // Splitting it into entries 1 and 11 below clears it too as long as the check is on.
    EXPECT_EQ(faces, (Ints{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    solids.geomToMeshGeom.assign(4, {});
    solids.geomToMeshGeom[2][1] = {1, 11};
    faces.assign(11, 1);
    solids.filterIgnorableFaces(*stacked->getDomAdj(), faces, false, true);
    EXPECT_EQ(faces, Ints(11, 0));
    faces.assign(11, 1);
    solids.filterIgnorableFaces(*stacked->getDomAdj(), faces, true, false);
    EXPECT_EQ(faces[1], 1);
}

// Edge 0 joins faces 0 and 2 of the block. Per component, the groups are packed together; per
// entity, the joined face 2 leaves an empty group so that group numbers match face numbers. A
// mesh-keep face leaves an empty group as well, even without perEntity. The return value is true
// in that row although no faces were joined, and false once no edge is flagged.
TEST(VirtualTopoGrouping, FacesJoinedAcrossFlaggedEdges)
{
    const auto solid = block();
    const VirtualTopo topo = topoOf(*solid);
    const auto& adj = *solid->getDomAdj();
    Ints edges(12, 0);
    edges[0] = 1;
    const struct {
        const char* name;
        Ints meshKeep;
        bool perEntity;
        Groups groups;
    } cases[] = {
        {"per component", {}, false,
         {{{0, along}, {2, along}}, {{1, along}}, {{3, along}}, {{4, along}}, {{5, along}}}},
        {"per entity", {}, true,
         {{{0, along}, {2, along}}, {{1, along}}, {}, {{3, along}}, {{4, along}}, {{5, along}}}},
        {"mesh-keep face excluded", {0, 0, 1, 0, 0, 0}, false,
         {{{0, along}}, {{1, along}}, {}, {{3, along}}, {{4, along}}, {{5, along}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Groups out;
        EXPECT_TRUE(topo.getCompositeEnt2DGroups(adj, c.meshKeep, edges, out, c.perEntity));
        EXPECT_EQ(out, c.groups);
    }
    Groups out;
    EXPECT_FALSE(topo.getCompositeEnt2DGroups(adj, {}, Ints(12, 0), out, false));

    // An edge inside the one domain joins nothing.
    const auto diagonal = Tolvex2Part::fromTables(rectangleWithDiagonal());
    EXPECT_TRUE(topoOf(*diagonal).getCompositeEnt2DGroups(*diagonal->getDomAdj(), {}, {0, 0, 0, 0, 1}, out, false));
    EXPECT_EQ(out, (Groups{{{0, along}}}));
}

// Flagged edges 0, 1 and 9 close a ring of faces. The changed sign gives edge 0 the same sign in
// faces 0 and 2, which makes them opposed across it, so an orientation carried round the ring
// contradicts itself and the grouping must throw.
TEST(VirtualTopoGrouping, NonOrientableRingOfFaces)
{
    // The front face runs through edge 0 like the bottom face.
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    t.faces[2].edges[0].second = -1;
    const auto twisted = Tolvex3Part::fromTables(t);
    Ints edges(12, 0);
    edges[0] = edges[1] = edges[9] = 1;
    Groups out;
    const vnbase::Exception e =
        thrownBy([&] { topoOf(*twisted).getCompositeEnt2DGroups(*twisted->getDomAdj(), {}, edges, out, false); });
    EXPECT_EQ(e.getMessage(0), "Failed_to_create_composite_face");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Fac");
    EXPECT_EQ(e.getParamSecond(0, 0), "4");
    EXPECT_EQ(e.getDetails()[0], "Non-orientable composite");
}

TEST(VirtualTopoGrouping, DomainsAndOrientation)
{
    const auto stacked = Tolvex3Part::fromTables(blocktesting::stackedBlocks());
    const VirtualTopo topo = topoOf(*stacked);
    Ints faces(11, 0);
    faces[1] = 1;
    Groups out;
    EXPECT_TRUE(topo.getCompositeDom3DGroups(*stacked->getDomAdj(), faces, out, false));
    EXPECT_EQ(out, (Groups{{{0, along}, {1, along}}}));
    // The output of the previous call is replaced, and the absorbed domain 1 now leaves an empty
    // group.
    EXPECT_TRUE(topo.getCompositeDom3DGroups(*stacked->getDomAdj(), faces, out, true));
    EXPECT_EQ(out, (Groups{{{0, along}, {1, along}}, {}}));
    EXPECT_FALSE(topo.getCompositeDom3DGroups(*stacked->getDomAdj(), Ints(11, 0), out, false));

    // Entries are pairs of entity and sign. Opposite signs on the shared boundary mean the two
    // neighbours are oriented alike, equal signs mean they are opposed, and the order of the two
    // entity arguments may differ from the list.
    vngeom::DomAdj::AdjList opposite, same;
    opposite.push_back({3, 1});
    opposite.push_back({5, -1});
    same.push_back({3, -1});
    same.push_back({5, -1});
    EXPECT_EQ(VirtualTopo::getRelativeOrientation(3, 5, opposite), along);
    EXPECT_EQ(VirtualTopo::getRelativeOrientation(5, 3, same), against);
}

}  // namespace
