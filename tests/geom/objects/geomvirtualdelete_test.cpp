#include "geom2virtualtesting.h"
#include "../virtual_topology/virtualentgeomtesting.h"
#include "../virtual_topology/virtualtopotesting.h"
#include "../base/standinkernel.h"

#include "thrown.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/virtualtopo.h"
#include "vnvec/tqboolvector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace geomvirtualdelete_test {

using namespace virtualenttesting;
using Ints = std::vector<int>;
using Bits = std::vector<vnvec::TqBoolVector>;

Ints countsOf(const Geom& geom)
{
    Ints counts;
    geom.getNEnt(counts);
    return counts;
}

// Bit vectors over the mesh entities of dimensions 0 .. top, the listed ones set.
Bits marks(const Geom& geom, int top, const std::vector<Ints>& set)
{
    Ints mesh;
    geom.getNEntMesh(mesh);
    Bits bits;
    for (int d = 0; d <= top; ++d) {
        bits.emplace_back(mesh[static_cast<std::size_t>(d)]);
        if (static_cast<std::size_t>(d) < set.size())
            for (int k : set[static_cast<std::size_t>(d)])
                bits.back().set(k);
    }
    return bits;
}

// (old, new) of the entries of the history's map of dimension d, sorted; ~new for a reversal.
Pairs sortedEntries(const Geom& geom, int d)
{
    Pairs out = entries(onlyParent(geom), d);
    std::sort(out.begin(), out.end());
    return out;
}

class GeomVirtualDelete : public StandInKernelTest {};

TEST_F(GeomVirtualDelete, NothingMarkedStoresAnIdentity)
{
    const auto geom = geom2VirtualOver(splitBottomRectangle());
    Bits del = marks(*geom, 2, {}), remove = marks(*geom, 1, {});
    geom->deleteEntitiesVirtual(del, remove);
    EXPECT_EQ(countsOf(*geom), (Ints{6, 6, 1}));
    EXPECT_EQ(sortedEntries(*geom, 1), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    EXPECT_EQ(sortedEntries(*geom, 2), (Pairs{{0, 0}, {1, 1}}));
}

TEST_F(GeomVirtualDelete, RemovedVertexJoinsItsEdgesAfterTheIdentity)
{
    // Vertex 1 between the bottom's edges 0 and 1: the history maps through the identity and the
    // composite, both old edges onto the composite edge 0.
    const auto geom = geom2VirtualOver(splitBottomRectangle());
    Bits del = marks(*geom, 2, {}), remove = marks(*geom, 1, {{1}});
    geom->deleteEntitiesVirtual(del, remove);
    EXPECT_EQ(countsOf(*geom), (Ints{5, 5, 1}));
    EXPECT_EQ(sortedEntries(*geom, 0), (Pairs{{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}));
    EXPECT_EQ(sortedEntries(*geom, 1), (Pairs{{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}));
}

TEST_F(GeomVirtualDelete, RemoveMarkKeptUnderAnUnchangedIndex)
{
    // The outline of [0, 2] x [0, 1] with vertex 1 inside its bottom, and a free segment (edge 5,
    // vertices 5 and 6) deleted at the same time: vertex 1 keeps its index and is removed.
    const auto geom = std::make_shared<Geom2Virtual>();
    geom->initVirtual(linePart({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}, {5, 0}, {6, 0}},
                               {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 0, 0, 1}, {5, 6, 0, 0}}, 1));
    Bits del = marks(*geom, 2, {{5, 6}, {5}}), remove = marks(*geom, 1, {{1}});
    geom->deleteEntitiesVirtual(del, remove);
    EXPECT_EQ(countsOf(*geom), (Ints{4, 4, 1}));
    EXPECT_EQ(countsOf(geom->geomRealConstRef().geomReal()), (Ints{5, 5, 1})) << "the segment's real entities dropped";
    EXPECT_EQ(fullTexts(geom->virtualTopoConstRef(), 1)[0], "Comp 2 Real 0 1 Real 1 1 ");
}

TEST_F(GeomVirtualDelete, EntityNextToMeshControlRefusedBeforeAnyDeletion)
{
    // The bottom's edges 0 and 1 joined with vertex 1 kept for the mesh: deleting the composite
    // refused, and refused again, the physics geometry shown after the refusal (mended).
    const auto geom = geom2VirtualOver(splitBottomRectangle());
    joinEdges(*geom, {1, 1, 0, 0, 0, 0}, true);
    const Texts edges = fullTexts(geom->virtualTopoConstRef(), 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Bits del = marks(*geom, 2, {{}, {0}}), remove = marks(*geom, 1, {});
        const vnbase::Exception e = thrownBy([&] { geom->deleteEntitiesVirtual(del, remove); });
        ASSERT_FALSE(e.empty()) << attempt;
        EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_virtual_geometry");
        EXPECT_EQ(e.getDetail(0), "Entity to delete is adjacent to a mesh control entity.");
        EXPECT_EQ(e.getFile(0), "geomvirtual");
        EXPECT_EQ(fullTexts(geom->virtualTopoConstRef(), 1), edges) << attempt;
        EXPECT_EQ(countsOf(*geom), (Ints{5, 5, 1})) << attempt;
    }
}

}  // namespace geomvirtualdelete_test
