/*
 * Tests VirtualTopo, the record linking real entities to virtual ones for each dimension. Most
 * tests start from a block or square where each real entity has its own virtual one, then edit the
 * public lists by hand to set up merged, collapsed or removed entities. Edits of realToVirt are
 * followed by indexRealToVirt before the next lookup. The rest covers changes made in place,
 * orientation swaps among them, and how ordinary copies, which clone entities, differ from saved
 * copies, which share them at first.
 */
#include "virtualentgeomtesting.h"

#include "thrown.h"
#include "tqgeom/virtualtopo.h"
#include "virtualtopotesting.h"
#include "vnvec/tqboolvector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualTopo;

VirtualTopo blockTopo()
{
    VirtualTopo topo;
    topo.initFromReal(*block());
    return topo;
}

TEST(VirtualTopoRecord, ConstructionAndInitialisation)
{
    const VirtualTopo empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.sdim, -1);
    EXPECT_EQ(empty.version, 1);
    EXPECT_FALSE(empty.modified);
    EXPECT_EQ(empty.getClassID(), "VirtualTopo");

    const VirtualTopo sized(3);
    // One set fewer than the other lists, which run from dimension 0 to 3: vertices have no set of
    // their own, and the one for dimension d sits at d - 1.
    EXPECT_EQ(sized.collapsed, std::vector<std::set<int>>(3));
    EXPECT_EQ(sized.realToVirt.size(), 4u);
    EXPECT_EQ(sized.ents, std::vector<EntList>(4));
    EXPECT_EQ(sized.fullEnts, std::vector<EntList>(4));
    EXPECT_EQ(sized.geomToMeshGeom.size(), 4u);
    EXPECT_EQ(sized.numReal, std::vector<int>(4, 0));
    EXPECT_EQ(sized.numPhysics, std::vector<int>(4, 0));
    EXPECT_TRUE(sized.fullMeshMap.empty());
    EXPECT_EQ(sized.version, 1);

    const VirtualTopo topo = blockTopo();
    EXPECT_FALSE(topo.isEmpty());
    EXPECT_EQ(topo.sdim, 3);
    EXPECT_EQ(topo.numReal, (std::vector<int>{8, 12, 6, 1}));
    EXPECT_EQ(topo.numPhysics, topo.numReal);
    EXPECT_EQ(topo.collapsed.size(), 3u);
    for (int d = 0; d <= 3; ++d) {
        EXPECT_EQ(topo.getNumEnt(d), topo.numReal[d]);
        EXPECT_EQ(topo.getNumMeshEnt(d), topo.getNumEnt(d));
        EXPECT_EQ(topo.getNumPhysicsEnt(d), topo.numReal[d]);
        for (int r = 0; r < topo.numReal[d]; ++r) {
            EXPECT_EQ(topo.getVirtualEntIx(d, r), r);
            EXPECT_FALSE(topo.isVirtualEnt(d, r));
            // After initialisation both lists hold the same object, so a change made in place
            // through one shows in the other.
            EXPECT_EQ(topo.ents[d][r], topo.fullEnts[d][r]);
            EXPECT_EQ(topo.ents[d][r]->getRealIx(), r);
        }
        std::vector<int> removed;
        topo.getRemovedRealEnts(d, removed);
        EXPECT_TRUE(removed.empty());
    }
}

// Copying and assigning bring over the entities and index maps but not the state of the record:
// version becomes -1, modified is cleared and fullMeshMap is emptied.
TEST(VirtualTopoRecord, CopiesCloneEveryEntity)
{
    VirtualTopo source = blockTopo();
    source.version = 5;
    source.modified = true;
    source.fullMeshMap.resize(4);
    source.fullMeshMap[1][0] = {0, 1};
    // One object now fills two vertex slots in both lists. The copies must hold a separate clone
    // in each slot, so the sharing is not carried over.
    source.ents[0][1] = source.ents[0][0];
    source.fullEnts[0][1] = source.ents[0][0];

    VirtualTopo assigned(2);
    assigned = source;
    const VirtualTopo constructed(source);
    // The cast gives both pointers the same type, without which the braced list has no type to
    // deduce.
    for (const VirtualTopo* copy : {&constructed, static_cast<const VirtualTopo*>(&assigned)}) {
        EXPECT_EQ(copy->version, -1);
        EXPECT_FALSE(copy->modified);
        EXPECT_TRUE(copy->fullMeshMap.empty());
        EXPECT_EQ(copy->sdim, 3);
        EXPECT_EQ(copy->realToVirt, source.realToVirt);
        EXPECT_EQ(copy->numReal, source.numReal);
        std::set<const vngeom::VirtualEnt*> sourceObjects;
        for (const auto* lists : {&source.ents, &source.fullEnts})
            for (const auto& list : *lists)
                for (const auto& e : list)
                    sourceObjects.insert(e.get());
        for (const auto* lists : {&copy->ents, &copy->fullEnts})
            for (std::size_t d = 0; d < lists->size(); ++d)
                for (std::size_t i = 0; i < (*lists)[d].size(); ++i) {
                    EXPECT_FALSE(sourceObjects.count((*lists)[d][i].get()));
                    EXPECT_EQ(textOf(*(*lists)[d][i]), textOf(*source.ents[d][i]));
                }
        EXPECT_NE(copy->ents[0][0], copy->ents[0][1]);
        EXPECT_NE(copy->ents[0][0], copy->fullEnts[0][0]);
    }
}

TEST(VirtualTopoRecord, Queries)
{
    VirtualTopo topo = blockTopo();
    EXPECT_EQ(topo.getRealVtxIx(-1), -1);
    EXPECT_EQ(topo.getRealVtxIx(topo.getNumEnt(0)), -1);
    EXPECT_EQ(topo.getRealVtxIx(3), 3);
    EXPECT_EQ(topo.getRealEdgIx(11), 11);
    EXPECT_EQ(topo.getRealFacIx(6), -1);
    EXPECT_EQ(topo.getRealDomIx(0), 0);

    // Edge 4 collapsed, edge 5, vertex 2 and the domain removed otherwise.
    topo.realToVirt[1].erase(4);
    // Edges use set 0. Being listed there is what makes edge 4 collapsed and not ignored; edge 5,
    // missing from realToVirt alone, counts as ignored.
    topo.collapsed[0].insert(4);
    topo.realToVirt[1].erase(5);
    topo.realToVirt[0].erase(2);
    topo.realToVirt[3].erase(0);
    topo.indexRealToVirt();
    EXPECT_TRUE(topo.isRemoved(1, 4));
    EXPECT_FALSE(topo.isIgnored(1, 4));
    EXPECT_TRUE(topo.isIgnored(1, 5));
    EXPECT_TRUE(topo.isIgnored(0, 2));
    EXPECT_TRUE(topo.isIgnored(3, 0));
    EXPECT_FALSE(topo.isIgnored(1, 3));
    EXPECT_EQ(topo.getVirtualEntIx(1, 5), -1);

    std::vector<int> removed{99};
    topo.getRemovedRealEnts(1, removed);
    // Collapsed and ignored edges are both reported, and they are added behind what the list
    // already held.
    EXPECT_EQ(removed, (std::vector<int>{99, 4, 5}));

    vnvec::TqBoolVector bits(12);
    bits.set(5);
    topo.markRealEntWithVirtual(1, bits);
    // Marking only adds bits. Ten of the twelve edges still have a virtual edge, and bit 5, set
    // beforehand, stays, which makes 11.
    EXPECT_EQ(bits.count(), 11);
    EXPECT_TRUE(bits.test(5));
    EXPECT_FALSE(bits.test(4));
    EXPECT_FALSE(topo.hasMeshControl(0, 100));
    // Index 12 equals numPhysics[1], and for edges that alone counts as mesh control. A lower
    // index needs an entry in geomToMeshGeom. For vertices even 100, far past the eight of the
    // block, answers false.
    EXPECT_TRUE(topo.hasMeshControl(1, topo.numPhysics[1]));
    EXPECT_FALSE(topo.hasMeshControl(1, 2));
    topo.geomToMeshGeom.resize(4);
    topo.geomToMeshGeom[1][2] = {2, 3};
    EXPECT_TRUE(topo.hasMeshControl(1, 2));
    EXPECT_FALSE(topo.hasMeshControl(2, 2));
    topo.geomToMeshGeom.clear();
    EXPECT_FALSE(topo.hasMeshControl(1, 2));

    // Edge 0 holds real edges 0 along and 1 against.
    topo.ents[1][0] = comp({real(0), coll(real(1))}, {along, against});
    topo.realToVirt[1][1] = 0;
    topo.indexRealToVirt();
    // A real edge's direction comes from the composite holding it, and is found even though the
    // child is collapsed.
    EXPECT_EQ(topo.getRealEdgDirection(1), against);
    EXPECT_EQ(topo.getRealEdgDirection(0), along);
    EXPECT_EQ(topo.getRealFacDirection(3), along);
    // Removed edge 5, and face 2 named only by an index past the current faces, have no direction.
    topo.realToVirt[2][2] = static_cast<int>(topo.ents[2].size());
    topo.indexRealToVirt();
    const auto expectAssertion = [](const vnbase::Exception& failure) {
        EXPECT_EQ(failure.getMessage(0), "TOLVEX_assertion_failure");
        EXPECT_EQ(failure.getFile(0), "virtualtopo");
    };
    expectAssertion(thrownBy([&] { topo.getRealEdgDirection(5); }));
    expectAssertion(thrownBy([&] { topo.getRealFacDirection(2); }));
    EXPECT_TRUE(topo.isVirtualEnt(1, 0));
    EXPECT_EQ(topo.getNumRealEnt(1, 0, false), 1);
    EXPECT_EQ(topo.getNumKeptRealEnt(1, 0, true), 2);
    List out{{9, along}};
    topo.getRealEnt(1, 0, out, true);
    topo.getKeptRealEnt(1, 0, out, false);
    // Each call appends. The first includes the collapsed edge 1 and the second leaves it out, so
    // real 0 appears twice behind the 9.
    EXPECT_EQ(out, (List{{9, along}, {0, along}, {1, against}, {0, along}}));

    topo.fullEnts[2] = {igno(real(0)), std::make_shared<vngeom::IgnoEnt>()};
    EXPECT_EQ(topo.getNumMeshEnt(2), 0);
    topo.fullEnts[2].insert(topo.fullEnts[2].begin(), real(1));
    EXPECT_EQ(topo.getNumMeshEnt(2), 1);
}

// The kept vertex is the first child of a merged vertex: 0 for the pair 0 and 5, 6 for the pair 6
// and 3. Unmerged vertices get -1, and the old content of the output list is replaced. The flag
// decides whether the ignored trailing entry takes part; without it, 3 and 6 read -1 like the
// rest.
TEST(VirtualTopoRecord, KeptVerticesOfMergedVertices)
{
    VirtualTopo topo = blockTopo();
    // Vertices 0 and 5 merged into virtual vertex 0, vertices 3 and 6 into a trailing ignored
    // entry.
    topo.ents[0][0] = topo.fullEnts[0][0] = merV({real(0), real(5)});
    topo.realToVirt[0][5] = 0;
    topo.realToVirt[0].erase(3);
    topo.realToVirt[0].erase(6);
    topo.indexRealToVirt();
    topo.fullEnts[0].push_back(igno(merV({real(6), real(3)})));

    std::vector<int> kept{42};
    topo.getMergedVtxKeptVtx(false, kept);
    EXPECT_EQ(kept, (std::vector<int>{0, -1, -1, -1, -1, 0, -1, -1}));
    topo.getMergedVtxKeptVtx(true, kept);
    EXPECT_EQ(kept, (std::vector<int>{0, -1, -1, 6, -1, 0, 6, -1}));
    EXPECT_EQ(topo.getRealVtxToVirtual(), kept);
    // Here the values are positions in the entity list, not real indices. The trailing entry was
    // pushed behind eight vertices, so 3 and 6 map to 8.
    EXPECT_EQ(topo.getRealToVirtualIndices(0, true), (std::vector<int>{0, 1, 2, 8, 4, 0, 8, 7}));
    EXPECT_EQ(topo.getRealToVirtualIndices(0, false), (std::vector<int>{0, 1, 2, -1, 4, 0, -1, 7}));
}

TEST(VirtualTopoRecord, OrientationSwaps)
{
    const auto part = square();
    VirtualTopo topo;
    topo.initFromReal(*part);
    topo.fullEnts[1][0] = comp({real(0), real(1)}, {along, along});
    // The entry in fullEnts is a composite, so the swap reverses its children and flips their
    // directions, while real edge 0 still starts at vertex 0. Edge 2 is a plain real edge, so
    // there the part itself is turned and starts at vertex 3.
    topo.swapEdgOrient(0, *part);
    EXPECT_EQ(textOf(*topo.fullEnts[1][0]), "Comp 2 Real 1 -1 Real 0 -1 ");
    EXPECT_EQ(edgVtxOf(*part)(0, 0), 0);
    topo.swapEdgOrient(2, *part);
    EXPECT_EQ(edgVtxOf(*part)(0, 2), 3);

    const auto solid = block();
    VirtualTopo solidTopo;
    solidTopo.initFromReal(*solid);
    Array<int, 2> before, after;
    solid->getUpDownExt(before);
    solidTopo.swapFacOrient(1, *solid);
    solid->getUpDownExt(after);
    // Swapping a face exchanges its two sides, so its first entry is now what the second was.
    EXPECT_EQ(after(0, 1), before(1, 1));
}

// Saved copies share the entities until the topology changes one in place; then each takes
// clones of what it was saved with, an entry of both lists still one object.
TEST(VirtualTopoRecord, SavedCopiesKeepTheirEntitiesThroughChangesInPlace)
{
    const auto part = square();
    // Entry i lists the old edges that make up new edge i, so edges 0 and 1 trade places and the
    // rest stay.
    const std::vector<vngeom::DomAdj::EdgeChain> swappedEdges{{{1, along}}, {{0, along}}, {{2, along}}, {{3, along}}};
    const std::vector<std::pair<std::string, std::function<void(VirtualTopo&)>>> changes{
        {"orientation swap", [&](VirtualTopo& t) { t.swapEdgOrient(0, *part); }},
        {"renumbering", [](VirtualTopo& t) { t.renumberRealEntities({{}, {{0, 1}, {1, 0}}, {}}); }},
        {"partition", [&](VirtualTopo& t) { t.applyPartitions({{}, swappedEdges}); }},
    };
    for (const auto& [name, change] : changes) {
        VirtualTopo topo = topoOf(*part);
        // Both lists are given the same object, so the test can tell whether the clones taken
        // later keep that sharing.
        topo.fullEnts[1][0] = topo.ents[1][0] = comp({real(0), real(1)}, {along, along});
        const std::vector<std::string> edges = fullTexts(topo, 1);
        // Two saved copies are taken before the change, since a single one would not show that
        // each of them is given its clones.
        const auto first = topo.savedCopy();
        const auto second = topo.savedCopy();
        // Until the topology changes, a saved copy holds the very same objects, so saving clones
        // nothing yet.
        EXPECT_EQ(first->fullEnts[1][0], topo.fullEnts[1][0]) << name;
        change(topo);
        EXPECT_NE(fullTexts(topo, 1), edges) << name;
        for (const auto& saved : {first, second}) {
            EXPECT_EQ(fullTexts(*saved, 1), edges) << name;
            EXPECT_EQ(saved->ents[1][0], saved->fullEnts[1][0]) << name;
            EXPECT_NE(saved->fullEnts[1][0], topo.fullEnts[1][0]) << name;
        }
    }
}

}  // namespace
