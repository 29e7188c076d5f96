/*
 * Checks how a virtual geometry with one mesh-control vertex shows itself in two numberings: the
 * physics one, where two joined edges count as one, and the full mesh one, where both stay. A mode
 * switch selects which of them the counts use, while adjacency, mesh geometry and selections for
 * the full mesh are obtained without changing the current mode. An object without mesh control
 * keeps its caches across the switch and hands out itself as mesh geometry.
 */
#include "geom2virtualtesting.h"

#include "thrown.h"
#include "tqarray/sparse.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/initializegeom.h"
#include "vnvec/tqboolvector.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Ints = std::vector<int>;
using MeshMap = std::map<int, std::vector<int>>;

class Geom2VirtualMeshGeometry : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

Ints countsOf(const Geom& g, void (Geom::*get)(std::vector<int>&) const)
{
    Ints out;
    (g.*get)(out);
    return out;
}

// The rectangle with its bottom in three edges, vertex 1 kept for the mesh only: physics edge 0
// joins full edges 0 and 5 (the real edges 0 and 1), the mesh-control vertex is vertex 5.
std::shared_ptr<Geom2Virtual> meshVertexRectangle()
{
    auto v = geom2VirtualOver(splitBottomRectangle());
    joinEdges(*v, {1, 1, 0, 0, 0, 0}, true);
    return v;
}

TEST_F(Geom2VirtualMeshGeometry, PhysicsAndFullMeshGeometry)
{
    const auto v = meshVertexRectangle();
    EXPECT_EQ(v->getNumEdg(), 5);
    EXPECT_EQ(v->getNumVtx(), 5);
    ASSERT_TRUE(v->isVirtual(1, 0));
    MeshMap geomToMesh, fullMesh;
    v->getGeomToMeshGeom(1, geomToMesh);
    v->virtualTopoConstRef().getMapToFullMesh(1, fullMesh);
    // Only edge 0 differs and is listed. Its first piece keeps number 0 and the second is put
    // after the physics edges 0 to 4, as 5, so the other edges have the same number in both.
    EXPECT_EQ(geomToMesh, (MeshMap{{0, {0, 5}}}));
    EXPECT_EQ(fullMesh, geomToMesh);
    EXPECT_EQ(countsOf(*v, &Geom::getNEntMesh), (Ints{6, 6, 1}));
    EXPECT_EQ(countsOf(*v, &Geom::getNEntPhysics), (Ints{5, 5, 1}));
    for (int e = 0; e < 6; ++e)
        EXPECT_EQ(v->useArcLengthParameters(e), e == 0 || e == 5) << e;
    EXPECT_NEAR(v->getEdgePolygon(0, false)->getArcLength(), 2.0, 1e-12);

    // The full-mesh adjacency comes from a copy.
    const auto full = v->getDomAdjMeshGeom();
    EXPECT_EQ(full->getNumEnt(), (Ints{6, 6, 1}));
    EXPECT_EQ(v->getNumEdg(), 5);
    EXPECT_EQ(v->getDomAdj()->getNumEnt(), (Ints{5, 5, 1}));

    std::shared_ptr<const Geom> holder;
    // The reference points to the geometry that holder owns, so holder must outlive it.
    const Geom& all = v->getMeshGeometry({}, holder);
    EXPECT_EQ(holder.get(), &all);
    EXPECT_EQ(all.getNumEdg(), 6);
    EXPECT_EQ(all.getNumVtx(), 6);
    std::shared_ptr<const Geom> selectedHolder;
    const Geom& selected = v->getMeshGeometry({{5}, {}}, selectedHolder);
    EXPECT_EQ(selected.getNumVtx(), 6);
    EXPECT_EQ(selected.getNumEdg(), 6);
    MeshMap after;
    v->getGeomToMeshGeom(1, after);
    EXPECT_EQ(after, geomToMesh);

    v->useFullMeshGeometry(true);
    EXPECT_EQ(v->getNumEdg(), 6);
    v->useFullMeshGeometry(false);
    EXPECT_EQ(v->getNumEdg(), 5);
    // Asked twice, so that a query which cleared the state would fail the second time.
    EXPECT_TRUE(v->virtualTopo()->isMeshGeometryOutdated());
    EXPECT_TRUE(v->virtualTopo()->isMeshGeometryOutdated());

    const vnbase::Exception e = thrownBy([&] { v->getGeomToMeshGeom(5, after); });
    ASSERT_FALSE(e.getMessages().empty());
    EXPECT_EQ(e.getMessage(0), "Unsupported_dimension");
}

TEST_F(Geom2VirtualMeshGeometry, SelectionsMapToTheFullMesh)
{
    const auto v = meshVertexRectangle();
    Ints out;
    // Edge 0 is replaced in place by its two pieces, 0 and 5; edge 2 is passed on as it is.
    const auto adj = v->mapSelectionToFullMesh(1, Ints{0, 2}, out);
    EXPECT_EQ(out, (Ints{0, 5, 2}));
    EXPECT_EQ(adj->getNumEnt(1), 6);
    out.clear();
    // Domain 1 comes back as 0, so domains are shifted by one here and edges are not.
    v->mapSelectionToFullMesh(2, Ints{1}, out);
    EXPECT_EQ(out, (Ints{0}));

    vnvec::TqBoolVector bits(6);
    bits.set(0);
    auto fullAdj = adj;
    v->mapSelectionToFullMesh(1, bits, fullAdj);
    for (int e = 0; e < 6; ++e)
        EXPECT_EQ(bits.test(e), e == 0 || e == 5) << e;
    // Five is the physics edge count; the bits must be sized for the six full edges.
    vnvec::TqBoolVector wrongSize(5);
    const vnbase::Exception e = thrownBy([&] { v->mapSelectionToFullMesh(1, wrongSize, fullAdj); });
    ASSERT_FALSE(e.getMessages().empty());
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
}

TEST_F(Geom2VirtualMeshGeometry, WithoutMeshControlNothingIsRebuilt)
{
    const auto v = geom2VirtualOver(splitBottomRectangle());
    const auto adj = v->getDomAdj();
    const auto polygon = v->getEdgePolygon(0, false);
    v->useFullMeshGeometry(true);
    v->useFullMeshGeometry(false);
    // Pointer equality shows that switching the mode there and back kept the cached objects.
    EXPECT_EQ(v->getDomAdj(), adj);
    EXPECT_EQ(v->getEdgePolygon(0, false), polygon);
    std::shared_ptr<const Geom> holder;
    EXPECT_EQ(&v->getMeshGeometry({}, holder), v.get());
    EXPECT_EQ(holder, nullptr);
    // Starts filled, to show that the call empties the map when there is nothing to list.
    MeshMap never{{1, {1}}};
    v->getGeomToMeshGeom(1, never);
    EXPECT_TRUE(never.empty());
    for (int e = 0; e < 6; ++e)
        EXPECT_FALSE(v->useArcLengthParameters(e));
}

TEST_F(Geom2VirtualMeshGeometry, RealToVirtualAssociation)
{
    const auto v = meshVertexRectangle();
    const vngeom::VirtualTopo& topo = v->virtualTopoConstRef();
    Sparse edges, domains;
    topo.getRealToVirtAssoc(1, edges);
    // Six real edges stand against six full ones, because the mesh-control vertex keeps both
    // pieces of the composite apart.
    EXPECT_EQ(edges.getM(), 6u);
    EXPECT_EQ(edges.getN(), 6u);
    std::vector<std::pair<int, int>> entries;
    edges.getEntries(entries);
    EXPECT_EQ(entries.size(), 6u);
    topo.getRealToVirtAssoc(2, domains);
    // The exterior counts as region 0, which makes two of each for one domain.
    EXPECT_EQ(domains.getM(), 2u);
    EXPECT_EQ(domains.getN(), 2u);
    domains.getEntries(entries);
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
}

}  // namespace
