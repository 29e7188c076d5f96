#include "../virtual_topology/virtualentgeomtesting.h"
#include "../base/fakegeom.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "tqgeom/geomvirtualsubop.h"
#include "thrown.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/initializegeom.h"
#include "../base/standinkernel.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using EditInts = std::vector<int>;

// A fake virtual object over a stand-in part whose counts follow the topology's mesh lists when
// it shows its full mesh geometry, as the virtual classes' counts do.
template <typename Base>
class MeshCounting : public Base {
public:
    explicit MeshCounting(const std::shared_ptr<GeomReal>& real)
    {
        // initVirtual has to come before the count, which reads the topology.
        this->initVirtual(real);
        this->domAdj = real->geomReal().getDomAdj();
        countMeshEntities();
    }
    void useFullMeshGeometry(bool full) override
    {
        Base::useFullMeshGeometry(full);
        countMeshEntities();
    }

private:
    void countMeshEntities()
    {
        // The bound is inclusive: with sdim 2 the loop fills the counts of dimensions 0, 1 and 2.
        // at() throws if numEnt is too short for that.
        for (int d = 0; d <= this->topo->sdim; ++d)
            this->numEnt.at(static_cast<std::size_t>(d)) = this->topo->getNumMeshEnt(d);
        // One polygon slot per edge, so the resize has to follow the loop that sets numEnt[1].
        this->polygons.resize(static_cast<std::size_t>(this->numEnt[1]));
    }
};

using Counting2 = MeshCounting<FakeVirtual2>;
using Counting3 = MeshCounting<FakeVirtual3>;

// An earlier history of identity maps from parent 3.
std::shared_ptr<AssocHistory> earlierHistory(const Geom& geom)
{
    // The identity takes its size from the current counts, so that the map of a following
    // operation can be composed with it.
    std::vector<int> counts;
    geom.getNEnt(counts);
    return std::make_shared<AssocHistory>(
        std::vector<AssocHistory::Entry>{{3, vngeom::GeomAssoc::createIdentity(counts, false)}});
}

// Expects a history with a single parent and returns that parent's map. The result is a reference
// into the history, so it is usable only while the geometry keeps that history.
const vngeom::GeomAssoc& storedMap(const Geom& geom)
{
    const std::shared_ptr<AssocHistory> history = geom.getAssocHistory();
    EXPECT_NE(history, nullptr);
    EXPECT_EQ(history->getNParents(), 1);
    return *history->getParentMap(0);
}

// Rows are the new entities and columns the old ones: merging two of four edges gives {3, 4}. The
// pairs of entries() run the other way, old number first.
std::array<std::uint64_t, 2> sizeOf(const vngeom::GeomAssoc& map, int d)
{
    return {map.maps[d][d].getM(), map.maps[d][d].getN()};
}

class GeomVirtualEdit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

TEST_F(GeomVirtualEdit, CompositeEdgesRecordTheirMapsAfterTheEarlierHistory)
{
    // A rectangle with four vertices and four edges, of which edges 0 and 1 are flagged. They
    // become edge 0, old edges 2 and 3 move up to 1 and 2, and vertex 1 gets no image.
    Counting2 v(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1)));
    v.setAssocHistory(earlierHistory(v));
    EditInts vtxSel(4, 0), out;
    v.compositeEdg({1, 1, 0, 0}, *v.domAdj, vtxSel, out, false);

    EXPECT_EQ(out, (EditInts{0, 0, 1, 2}));
    EXPECT_EQ(v.calls, std::vector<std::string>{"useFullMeshGeometry(1)"});
    EXPECT_EQ(v.numEnt, (EditInts{3, 3, 1}));
    // Composing with an identity leaves the pairs of the operation as they are, so the kept parent
    // index 3 is what shows that the earlier history was used.
    EXPECT_EQ(v.getAssocHistory()->getParentIndex(0), 3) << "composed after the earlier history";
    const vngeom::GeomAssoc& map = storedMap(v);
    EXPECT_EQ(entries(map, 0), (Pairs{{0, 0}, {2, 1}, {3, 2}})) << "through the vertex map";
    EXPECT_EQ(sizeOf(map, 0), (std::array<std::uint64_t, 2>{3, 4}));
    EXPECT_EQ(entries(map, 1), (Pairs{{0, 0}, {1, 0}, {2, 1}, {3, 2}})) << "the composite edge's row holds both";
    EXPECT_EQ(sizeOf(map, 1), (std::array<std::uint64_t, 2>{3, 4}));
    EXPECT_EQ(entries(map, 2), (Pairs{{0, 0}, {1, 1}})) << "the domains and the void region";
}

TEST_F(GeomVirtualEdit, CompositeDomainsOf2DMapTheExteriorOntoItself)
{
    Counting2 v(virtualenttesting::twoSquares());
    EditInts vtxSel(6, 0), edgSel(7, 0), edgMap;
    // Flagging both squares removes the edge between them: old edge 1 maps to -1 and the later
    // edges move down by one, 2 to 1 up to 6 to 5.
    v.compositeEnt2D({1, 1}, false, *v.domAdj, vtxSel, edgSel, edgMap, false);

    EXPECT_EQ(edgMap, (EditInts{0, -1, 1, 2, 3, 4, 5}));
    EXPECT_EQ(v.calls, std::vector<std::string>{"useFullMeshGeometry(1)"});
    const vngeom::GeomAssoc& map = storedMap(v);
    EXPECT_EQ(v.getAssocHistory()->getParentIndex(0), 0) << "no earlier history";
    EXPECT_EQ(entries(map, 0).size(), 6u);
    EXPECT_EQ(sizeOf(map, 0), (std::array<std::uint64_t, 2>{6, 6}));
    EXPECT_EQ(entries(map, 1), (Pairs{{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}}));
    EXPECT_EQ(sizeOf(map, 1), (std::array<std::uint64_t, 2>{6, 7}));
    // Number 0 in this block is the exterior, and the domains count from 1. Old domains 1 and 2
    // both go to 1, which makes the block 2 by 3 although one domain is left of two.
    EXPECT_EQ(entries(map, 2), (Pairs{{0, 0}, {1, 1}, {2, 1}})) << "the exterior as in every other map";
    EXPECT_EQ(sizeOf(map, 2), (std::array<std::uint64_t, 2>{2, 3}));
}

TEST_F(GeomVirtualEdit, CompositeFacesOf3DMapTheDomainsAsIdentity)
{
    Counting3 v(Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1})));
    EditInts vtxSel(8, 0), edgSel(12, 0), edgMap;
    v.compositeEnt2D({1, 0, 1, 0, 0, 0}, false, *v.domAdj, vtxSel, edgSel, edgMap, false);

    ASSERT_EQ(v.calls, std::vector<std::string>{"useFullMeshGeometry(1)"});
    const vngeom::GeomAssoc& map = storedMap(v);
    // Faces of a solid have no entry for the exterior, so the pair {0, 0} is face 0 itself. Faces
    // 0 and 2 share the new number 0, and faces 3, 4 and 5 move down by one.
    EXPECT_EQ(entries(map, 2), (Pairs{{0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 3}, {5, 4}}));
    EXPECT_EQ(entries(map, 3), (Pairs{{0, 0}, {1, 1}}));
    EXPECT_EQ(sizeOf(map, 1), (std::array<std::uint64_t, 2>{11, 12}));
}

TEST_F(GeomVirtualEdit, CompositeFacesAreRecordedInTheRenderCache)
{
    for (bool meshKeep : {false, true}) {
        // Each pass builds its own block, geometry and cache, so the refused pass starts from an
        // empty cache too.
        const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
        auto v = std::make_shared<Geom3Virtual>();
        v->initVirtual(block);
        const auto cache = std::make_shared<vngeom::Geom3VirtualRenderCache>(*block);
        v->setRenderCache(cache);
        const std::shared_ptr<vngeom::DomAdj> adj = v->getDomAdj();
        EditInts vtxSel(8, 0), edgSel(12, 0), edgMap;
        const auto composite = [&] { v->compositeEnt2D({1, 0, 1, 0, 0, 0}, false, *adj, vtxSel, edgSel, edgMap, meshKeep); };
        if (meshKeep) {
            const vnbase::Exception e = thrownBy(composite);
            EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
            EXPECT_EQ(e.getFile(0), "geomvirtual");
            EXPECT_TRUE(cache->subOps.empty());
            continue;
        }
        composite();
        ASSERT_EQ(cache->subOps.size(), 1u);
        const auto* op = dynamic_cast<const vngeom::IgnoEdgCompFac*>(cache->subOps[0].get());
        ASSERT_NE(op, nullptr);
        // The block's 8, 12, 6 and 1 entities after the edit: one edge less, the one between the
        // two faces, and one face less.
        EXPECT_EQ(op->nEntMesh, (EditInts{8, 11, 5, 1}));
        EXPECT_EQ(op->edgMap, edgMap);
        ASSERT_EQ(op->facLists.size(), 5u);
        EXPECT_EQ(op->facLists[0].size(), 2u) << "the composite face";
    }
}

TEST_F(GeomVirtualEdit, CompositeWithoutFlaggedEdgeChangesNothing)
{
    Counting2 v(virtualenttesting::twoSquares());
    v.setAssocHistory(earlierHistory(v));
    std::vector<int> before, after;
    v.getAssocHistory()->getSerialization(AssocHistory::VERSION, before);
    // Neither domain is flagged. The selection of edge 0 alone must not start an edit: no switch
    // of the mesh geometry, the same counts and the same serialized history.
    EditInts vtxSel(6, 0), edgSel{1, 0, 0, 0, 0, 0, 0}, edgMap;
    v.compositeEnt2D({0, 0}, false, *v.domAdj, vtxSel, edgSel, edgMap, false);
    EXPECT_TRUE(v.calls.empty());
    v.getAssocHistory()->getSerialization(AssocHistory::VERSION, after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(v.numEnt, (EditInts{6, 7, 2}));
}

}  // namespace
