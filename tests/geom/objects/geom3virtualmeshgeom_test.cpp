/*
 * Checks that one virtual geometry can present two topologies over the same real block: the
 * physics one, where two edges count as one, and the full mesh one, where the vertex between them
 * still exists. The fixtures cut an edge and merge its halves again with the vertex kept for
 * meshing; useFullMeshGeometry then switches what counts, adjacency and edge polygons answer for.
 * Shared pointers are compared to tell a kept cache from a rebuilt one.
 */
#include "tqgeom/geom3virtual.h"

#include "geom3virtualtesting.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using geom3virtualtesting::DVec3;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::virtualOver;
using G3vCounts = std::vector<int>;

// The block [0, 2] x [0, 1] x [0, 1] with its bottom front edge cut at vertex 8 = (1, 0, 0): edge
// 0 from vertex 0 to 8, edge 12 from 8 to 1.
PartTables splitEdgeBlockTables()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(2, 1, 1));
    // Vertex 8 must be in the table before the lambda runs, because it looks up both end points by
    // index.
    t.vertices.push_back({{1, 0, 0}});
    const auto line = [&t](int a, int b) {
        const DVec3 &pa = t.vertices[a].coord, &pb = t.vertices[b].coord;
        // The parameter range equals the length, so each half runs from 0 to 1 where the uncut
        // edge was 2 long.
        return tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm());
    };
    t.edges[0] = line(0, 8);
    t.edges.push_back(line(8, 1));
    // Both faces along the cut edge must list edge 12 too, once against and once along its
    // direction.
    t.faces[0].edges.insert(t.faces[0].edges.begin() + 1, {12, -1});
    t.faces[2].edges.insert(t.faces[2].edges.begin() + 1, {12, 1});
    return t;
}

// Vertex 8 kept for the mesh only: edges 0 and 12 one physics edge through it.
std::shared_ptr<Geom3Virtual> meshVertexBlock()
{
    const auto v = virtualOver(splitEdgeBlockTables());
    const auto adj = v->geomRealConstRef().geomReal().getDomAdj();
    // Sized for the cut block: 13 edges and 9 vertices.
    std::vector<int> edgeSel(13, 0), vtxFlags(9, 0), edgeMap, vtxMap;
    edgeSel[0] = edgeSel[12] = 1;
    vngeom::VirtualTopo::Groups chains;
    v->virtualTopo()->compositeEdg(*adj, *adj, edgeSel, vtxFlags, edgeMap, vtxMap, chains, true);
    return v;
}

G3vCounts g3vCountsOf(const vngeom::DomAdj& adj)
{
    G3vCounts counts;
    for (int d = 0; d <= 3; ++d)
        counts.push_back(adj.getNumEnt(d));
    return counts;
}

TEST(Geom3VirtualMeshGeometry, PresentsPhysicsOrFullMeshGeometry)
{
    const auto v = meshVertexBlock();
    v->useFullMeshGeometry(false);
    EXPECT_EQ(v->getNumVtx(), 8);
    EXPECT_EQ(v->getNumEdg(), 12);
    EXPECT_TRUE(v->isVirtual(1, 0));
    G3vCounts mesh, physics;
    v->getNEntMesh(mesh);
    v->getNEntPhysics(physics);
    EXPECT_EQ(mesh, (G3vCounts{9, 13, 6, 1}));
    EXPECT_EQ(physics, (G3vCounts{8, 12, 6, 1}));
    // Edge 0 now spans both halves, 1 + 1 = 2.
    EXPECT_NEAR(v->getEdgePolygon(0, false)->getArcLength(), 2.0, 1e-12);

    // Holding this pointer keeps the old adjacency alive, so a rebuilt one cannot reuse its
    // address. Asking for the mesh adjacency must neither replace it nor switch the presented
    // topology.
    const auto physicsAdj = v->getDomAdj();
    EXPECT_EQ(g3vCountsOf(*v->getDomAdjMeshGeom()), (G3vCounts{9, 13, 6, 1}));
    EXPECT_EQ(v->getNumEdg(), 12);
    EXPECT_EQ(v->getDomAdj(), physicsAdj);

    // The merged edge falls apart again: edge 0 is only the half from vertex 0 to 8, with length
    // 1.
    v->useFullMeshGeometry(true);
    EXPECT_EQ(v->getNumVtx(), 9);
    EXPECT_EQ(v->getNumEdg(), 13);
    EXPECT_NE(v->getDomAdj(), physicsAdj);
    EXPECT_EQ(g3vCountsOf(*v->getDomAdj()), (G3vCounts{9, 13, 6, 1}));
    EXPECT_NEAR(v->getEdgePolygon(0, false)->getArcLength(), 1.0, 1e-12);
}

TEST(Geom3VirtualMeshGeometry, UnchangedTopologyKeepsTheCaches)
{
    // Nothing is merged here, so both settings present the same topology and switching there and
    // back must not drop the caches.
    const auto v = virtualOver(splitEdgeBlockTables());
    const auto adj = v->getDomAdj();
    const std::shared_ptr<EdgePolygon> polygon = v->getEdgePolygon(3, false);
    for (const bool full : {true, false})
        v->useFullMeshGeometry(full);
    EXPECT_EQ(v->getDomAdj(), adj);
    EXPECT_EQ(v->getEdgePolygon(3, false), polygon);
    EXPECT_EQ(g3vCountsOf(*v->getDomAdjMeshGeom()), g3vCountsOf(*adj));
}

TEST(Geom3VirtualMeshGeometry, MeshGeometryObjectShowsTheMeshControlEntities)
{
    const auto v = meshVertexBlock();
    v->useFullMeshGeometry(false);
    const struct {
        std::vector<std::vector<int>> sel;
        int vertices, edges;
    } cases[] = {{{}, 9, 13}, {{{8}, {}}, 9, 13}};
    for (const auto& c : cases) {
        std::shared_ptr<const Geom> holder;
        const Geom& mesh = v->getMeshGeometry(c.sel, holder);
        // The holder owns the returned object, so the reference is valid only as long as the
        // holder lives.
        EXPECT_EQ(&mesh, holder.get());
        EXPECT_EQ(mesh.getNumVtx(), c.vertices);
        EXPECT_EQ(mesh.getNumEdg(), c.edges);
        EXPECT_EQ(geom3virtual_cast(mesh).geomRealConstPtr(), v->geomRealConstPtr());
    }
    EXPECT_EQ(v->getNumVtx(), 8);
    EXPECT_EQ(v->getNumEdg(), 12);

    // Without mesh control entities the object returns itself and leaves the holder empty.
    const auto plain = virtualOver(splitEdgeBlockTables());
    std::shared_ptr<const Geom> none;
    EXPECT_EQ(&plain->getMeshGeometry({}, none), plain.get());
    EXPECT_FALSE(none);
}

}  // namespace
