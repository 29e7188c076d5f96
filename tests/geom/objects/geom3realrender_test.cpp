/*
 * Exercises the two per-slot caches of a part: finished render carriers and the meshes from which
 * a carrier can be rebuilt. An index and a flag select the slot: (1, true) is slot 0 and (0,
 * false) is slot 2. Carriers come from tessellating a block, with chosen curves made invalid when
 * a mesh should lack entities. They are stored or turned into meshes, then read back together with
 * lists of what is missing. Further tests cover refused arguments, failed updates and taking over
 * the meshes of another part.
 */
#include "tqdatacarrier/renderdraw2d.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/tolvex3part.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Carrier = std::shared_ptr<vndatacarrier::RenderDrawGeom3D>;
using EntityLists = std::vector<std::vector<int>>;

tqtolvexgeom::PartTables unitBlockTables()
{
    return tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1));
}

std::shared_ptr<Tolvex3Part> renderBlock(bool cad = false)
{
    tqtolvexgeom::PartTables t = unitBlockTables();
    // The flag has to be in the tables before the part is built, as it decides whether an
    // incomplete mesh may be dropped.
    t.cad = cad;
    return Tolvex3Part::fromTables(std::move(t));
}

// The part's tessellation with the curves of the given edges made invalid, which leaves those
// edges and the faces they bound without render data in a mesh built from it. Block faces by
// edge: 0 {0, 2}, 1 {0, 3}, 6 {1, 4}.
Carrier renderCarrier(const Tolvex3Part& part, std::initializer_list<int> invalidEdges = {})
{
    std::shared_ptr<vndatacarrier::RenderGeom3D> rdg = tqtolvexgeom::tessellate(part);
    // Only the carrier is altered. The part is const here and stays complete, so a mesh made from
    // this carrier can be compared with it to find what is missing.
    for (int e : invalidEdges) rdg->curve(e).setValid(false);
    return rdg;
}

void expectRenderCacheRefusal(const vnbase::Exception& e, const std::string& detail, const std::string& what)
{
    EXPECT_TRUE(e.is("Internal_geometry_error")) << what << ": " << e.toString();
    // Entry 0 is read below, so an exception without entries has to stop the helper here.
    ASSERT_GT(e.getDepth(), 0) << what;
    EXPECT_EQ(e.getFile(0), "geom3real") << what;
    // An empty detail means that the caller does not check that text.
    if (!detail.empty()) {
        EXPECT_EQ(e.getDetail(0), detail) << what;
    }
}

TEST(Geom3RealRenderCache, AStoredCarrierGrowsTheSlotsAsNeeded)
{
    const auto block = renderBlock();
    const Carrier c = renderCarrier(*block);
    block->setCachedRendering(1, true, c);
    // Slot 0 needs a vector of one element, while slot 2 below needs three, with the two before it
    // left empty.
    ASSERT_EQ(block->cachedRenderings.size(), 1u);
    EXPECT_EQ(block->cachedRenderings[0], c);

    const auto other = renderBlock();
    other->setCachedRendering(0, false, c);
    ASSERT_EQ(other->cachedRenderings.size(), 3u);
    EXPECT_FALSE(other->cachedRenderings[0] || other->cachedRenderings[1]);
    EXPECT_EQ(other->cachedRenderings[2], c);
    other->setCachedRendering(1, true, c);
    // Storing null empties slot 2 but does not shorten the vector, and the carrier in slot 0
    // stays.
    other->setCachedRendering(0, false, nullptr);
    ASSERT_EQ(other->cachedRenderings.size(), 3u);
    EXPECT_FALSE(other->cachedRenderings[2]);
    EXPECT_EQ(other->cachedRenderings[0], c);
    // Storing a carrier creates no mesh, since the two caches are separate vectors and grow
    // independently.
    EXPECT_TRUE(block->renderingMeshes.empty() && other->renderingMeshes.empty());
}

TEST(Geom3RealRenderCache, ASlotWithoutMeshHandsOutItsCarrierOrNothing)
{
    const auto block = renderBlock();
    const Carrier c = renderCarrier(*block);
    // A recognisable carrier is put into the output first, so that an untouched output can be told
    // from one set to null.
    const Carrier held = std::make_shared<vndatacarrier::RenderDraw3D>();
    block->setCachedRendering(1, true, c);

    Carrier out = held;
    EntityLists lists{{1}, {2, 3}};
    // This slot lies beyond the end of the vector. The read leaves the output as it was, but still
    // clears the lists so that no old entries pass for missing entities.
    block->getCachedRendering(out, lists, 5, false);
    EXPECT_EQ(out, held);
    EXPECT_TRUE(lists.empty());

    lists = {{4}};
    block->getCachedRendering(out, lists, 1, true);
    EXPECT_EQ(out, c);
    EXPECT_TRUE(lists.empty());
}

TEST(Geom3RealRenderCache, OnlyA3DCarrierIsFilledFromTheCache)
{
    const auto block = renderBlock();
    vndatacarrier::RenderDraw2D flat;
    // The refusal has to be the same with and without a mesh in the slot, so the carrier type is
    // checked even when there would be nothing to fill in.
    for (bool withMesh : {false, true}) {
        if (withMesh) block->updateRenderingMeshCache(1, true, *renderCarrier(*block), {});
        const std::string what = withMesh ? "slot with a mesh" : "empty slot";
        expectRenderCacheRefusal(thrownBy([&] { block->getRenderDrawGeomFromRenderingMeshCache(nullptr, 1, true); }),
                                 "RenderDrawGeom3D object expected", what + ", null");
        expectRenderCacheRefusal(thrownBy([&] { block->getRenderDrawGeomFromRenderingMeshCache(&flat, 1, true); }),
                                 "RenderDrawGeom3D object expected", what + ", 2D");
    }
    vndatacarrier::RenderGeom3D carrier;
    // Slot 2 holds nothing, because only slot 0 was given a mesh. A suitable carrier is then
    // accepted and simply stays empty.
    block->getRenderDrawGeomFromRenderingMeshCache(&carrier, 0, false);
    EXPECT_EQ(carrier.getNumPoints() + carrier.getNumCurves() + carrier.getNumSheets(), 0);
}

TEST(Geom3RealRenderCache, EverySlotOperationRefusesANegativeSlot)
{
    const auto block = renderBlock();
    const Carrier c = renderCarrier(*block);
    block->setCachedRendering(1, true, c);
    block->updateRenderingMeshCache(1, true, *c, {});
    // Both caches are filled and the mesh pointer is kept, so that a refused operation which
    // resized or replaced something would show up below.
    const auto mesh = block->renderingMeshes[0];
    vndatacarrier::RenderGeom3D target;
    const std::vector<std::pair<std::string, std::function<void(int, bool)>>> operations{
        {"update", [&](int i, bool f) { block->updateRenderingMeshCache(i, f, *c, {}); }},
        {"set", [&](int i, bool f) { block->setCachedRendering(i, f, c); }},
        {"get", [&](int i, bool f) {
             Carrier out;
             EntityLists lists;
             block->getCachedRendering(out, lists, i, f);
         }},
        {"fill", [&](int i, bool f) { block->getRenderDrawGeomFromRenderingMeshCache(&target, i, f); }},
    };
    for (const auto& operation : operations) {
        // Both pairs lead to a negative slot. Index 0 is valid with the flag false, as slot 2, but
        // not with the flag true, so the check must be made on the computed slot rather than on
        // the index.
        for (const auto& slot : {std::pair(-3, false), std::pair(0, true)}) {
            const std::string what = operation.first + " " + std::to_string(slot.first);
            expectRenderCacheRefusal(thrownBy([&] { operation.second(slot.first, slot.second); }), "", what);
            ASSERT_EQ(block->cachedRenderings.size(), 1u) << what;
            ASSERT_EQ(block->renderingMeshes.size(), 1u) << what;
            EXPECT_EQ(block->cachedRenderings[0], c) << what;
            EXPECT_EQ(block->renderingMeshes[0], mesh) << what;
        }
    }
}

TEST(Geom3RealRenderCache, AMeshBuiltFromACarrierGivesItBackWithoutMissingEntities)
{
    const auto block = renderBlock();
    const Carrier c = renderCarrier(*block);
    block->updateRenderingMeshCache(0, false, *renderCarrier(*block, {0}), {});
    ASSERT_EQ(block->renderingMeshes.size(), 3u);
    const auto mesh = block->renderingMeshes[2];
    ASSERT_TRUE(mesh);
    // Invalid edge 0 also takes away faces 0 and 2, which it bounds. The refresh below therefore
    // lists no vertices, edge 0, and faces 0 and 2.
    EXPECT_FALSE(mesh->isComplete(*block));
    // A refresh rebuilds the listed entities in the same mesh object.
    block->updateRenderingMeshCache(0, false, *c, {{}, {0}, {0, 2}});
    EXPECT_EQ(block->renderingMeshes[2], mesh);
    EXPECT_TRUE(mesh->isComplete(*block));

    Carrier out;
    EntityLists lists{{7}};
    block->getCachedRendering(out, lists, 0, false);
    ASSERT_TRUE(std::dynamic_pointer_cast<vndatacarrier::RenderGeom3D>(out));
    // The slot has a mesh but no stored carrier, so a new one is assembled from the mesh. It is
    // complete: 8 points, 12 curves and 6 sheets, and the stale 7 is gone from the lists.
    EXPECT_NE(out, c);
    EXPECT_EQ(out->getNumPoints(), 8);
    EXPECT_EQ(out->getNumCurves(), 12);
    EXPECT_EQ(out->getNumSheets(), 6);
    for (const auto& list : lists) EXPECT_TRUE(list.empty());

    // Filling also works for a RenderDraw3D, not just for the RenderGeom3D that the cache builds
    // itself, and it yields the same vertices.
    vndatacarrier::RenderDraw3D filled;
    block->getRenderDrawGeomFromRenderingMeshCache(&filled, 0, false);
    EXPECT_EQ(filled.getAllVertices(), out->getAllVertices());
    EXPECT_EQ(filled.getNumSheets(), 6);

    // Once a carrier is stored in the slot, it takes precedence over the mesh that is still there.
    block->setCachedRendering(0, false, c);
    block->getCachedRendering(out, lists, 0, false);
    EXPECT_EQ(out, c);
}

TEST(Geom3RealRenderCache, ACadObjectMissingMoreThanHalfItsFacesDropsItsMesh)
{
    // For a dropped mesh, missingFaces is not read. The limit is strict: edges 0 and 6 remove
    // faces 0, 2, 1 and 4, which is more than half of six, while edges 0 and 1 remove 0, 2 and 3,
    // exactly half, and the mesh stays.
    struct Case {
        const char* what;
        bool cad;
        bool flag;
        std::initializer_list<int> invalidEdges;
        bool dropped;
        std::size_t missingFaces;
    };
    const Case cases[] = {
        {"cad, 4 of 6", true, false, {0, 6}, true, 0},
        {"cad, 3 of 6", true, false, {0, 1}, false, 3},
        {"cad, 4 of 6, flag true", true, true, {0, 6}, false, 0},
        {"no cad, 4 of 6", false, false, {0, 6}, false, 4},
    };
    for (const Case& c : cases) {
        const auto block = renderBlock(c.cad);
        const int index = c.flag ? 1 : 0;
        const std::size_t slot = c.flag ? 0 : 2;
        block->updateRenderingMeshCache(index, c.flag, *renderCarrier(*block, c.invalidEdges), {});
        // The output starts non-null, so a null afterwards proves that the call reset it when it
        // dropped the mesh.
        Carrier out = std::make_shared<vndatacarrier::RenderDraw3D>();
        EntityLists lists;
        block->getCachedRendering(out, lists, index, c.flag);
        EXPECT_EQ(block->renderingMeshes[slot] == nullptr, c.dropped) << c.what;
        EXPECT_EQ(out == nullptr, c.dropped) << c.what;
        if (c.dropped) {
            EXPECT_TRUE(lists.empty()) << c.what;
        } else {
            ASSERT_EQ(lists.size(), 4u) << c.what;
            // The lists are indexed by dimension. Both invalid edges are reported in each kept
            // case, but with the flag true the face list stays empty although four faces have no
            // data.
            EXPECT_EQ(lists[1].size(), 2u) << c.what;
            EXPECT_EQ(lists[2].size(), c.missingFaces) << c.what;
        }
    }
}

TEST(Geom3RealRenderCache, AFailedUpdateEmptiesTheSlot)
{
    tqtolvexgeom::PartTables openTables = unitBlockTables();
    // One face fewer gives a carrier with five sheets, which cannot serve a block with six faces.
    openTables.faces.pop_back();
    const Carrier open = renderCarrier(*Tolvex3Part::fromTables(std::move(openTables)));
    const auto block = renderBlock();
    // The first pass fails while building a new mesh and the second while refreshing an existing
    // one. In both the slot must end up empty, so no half-updated mesh can be read later.
    for (bool heldMesh : {false, true}) {
        if (heldMesh) block->updateRenderingMeshCache(0, false, *renderCarrier(*block), {});
        const vnbase::Exception e =
            thrownBy([&] { block->updateRenderingMeshCache(0, false, *open, {{}, {0}, {0}}); });
        EXPECT_TRUE(e.is("TOLVEX_assertion_failure")) << e.toString();
        ASSERT_GT(e.getDepth(), 0);
        EXPECT_EQ(e.getFile(0), "renderingmesh3d");
        // The vector has already grown to reach slot 2 when the update fails, and it keeps that
        // size.
        ASSERT_EQ(block->renderingMeshes.size(), 3u);
        EXPECT_FALSE(block->renderingMeshes[2]) << heldMesh;
    }
}

// Entity n to entity n for n below count.
std::vector<std::pair<int, int>> identityPairs(int count)
{
    std::vector<std::pair<int, int>> pairs;
    for (int n = 0; n < count; ++n) pairs.emplace_back(n, n);
    return pairs;
}

TEST(Geom3RealRenderCache, TakenOverMeshesReplaceAllMeshesThroughTheEntityMaps)
{
    const auto source = renderBlock();
    source->updateRenderingMeshCache(0, false, *renderCarrier(*source), {});
    const auto target = renderBlock();
    const Carrier c = renderCarrier(*target);
    target->setCachedRendering(1, true, c);
    target->updateRenderingMeshCache(1, true, *c, {});
    // A weak pointer observes the old mesh without owning it, so expired() shows whether the
    // target really let go of it.
    std::weak_ptr<vngeom::RenderingMesh3D> old = target->renderingMeshes[0];

    // Face 5 from source face 3, face 2 from source face 4 reversed; the last pair repeats a
    // source and a target and counts for neither.
    const std::vector<std::pair<int, int>> faces{{0, 0}, {1, 1}, {3, 5}, {4, -3}, {2, 3}, {5, 4}, {3, 0}};
    // The maps are ordered vertices, edges, faces, and each pair is source then target. A negative
    // target means reversed and is shifted by one, because 0 has no sign: -3 stands for face 2.
    target->assembleRenderingMeshCache(source, {identityPairs(8), identityPairs(12), faces});
    EXPECT_TRUE(old.expired());
    ASSERT_EQ(target->cachedRenderings.size(), 1u);
    // Taking over meshes leaves the stored carriers alone. The mesh vector instead follows the
    // source, with three slots of which only slot 2 is filled, so the target's own mesh in slot 0
    // is gone.
    EXPECT_EQ(target->cachedRenderings[0], c);
    ASSERT_EQ(target->renderingMeshes.size(), 3u);
    EXPECT_FALSE(target->renderingMeshes[0] || target->renderingMeshes[1]);
    const auto& taken = *target->renderingMeshes[2];
    const auto& own = *source->renderingMeshes[2];
    for (const auto& [face, from, orientation] : {std::tuple(0, 0, 1), std::tuple(5, 3, 1), std::tuple(2, 4, -1)}) {
        ASSERT_TRUE(taken.faces[face]) << face;
        // The face keeps the source's mesh and a reversal is recorded in the orientation alone, so
        // the mesh data needs no rebuilding.
        EXPECT_EQ(taken.faces[face]->mesh, own.faces[from]->mesh) << face;
        EXPECT_EQ(taken.faces[face]->orientation, orientation) << face;
    }
    EXPECT_EQ(taken.edges[7], own.edges[7]);

    Carrier out;
    EntityLists lists;
    target->getCachedRendering(out, lists, 0, false);
    ASSERT_TRUE(out);
    // The first six face pairs cover every target face once, so the carrier built from the
    // taken-over mesh is complete and nothing is listed as missing.
    EXPECT_EQ(out->getNumSheets(), 6);
    for (const auto& list : lists) EXPECT_TRUE(list.empty());
}

}  // namespace
