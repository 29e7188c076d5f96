/*
 * Keeps two caches of render data for a geometry, ready-made carriers in cachedRenderings and
 * meshes in renderingMeshes, both addressed by the slot that renderCacheSlot derives from index
 * and flag. The mesh cache is filled as a whole from other geometries or slot by slot from a
 * carrier. A lookup prefers the stored carrier and otherwise builds one from the mesh, reporting
 * what the mesh lacks.
 */
#include "tqgeom/geom3real.h"

#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqutil/exception.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace {

// With the flag, index 1 gives slot 0 and is the lowest accepted; without it, index -2 gives slot
// 0 and index 0 gives slot 2. The long long constants keep the sum from overflowing at the ends of
// the int range.
std::size_t renderCacheSlot(int index, bool flag)
{
    const long long slot = flag ? index - 1LL : index + 2LL;
    if (slot < 0) throw vnbase::Exception("geom3real", __LINE__, "Internal_geometry_error", "Negative render slot");
    return static_cast<std::size_t>(slot);
}

// The slot's entry, the vector grown with empty entries to hold it.
template <typename T>
std::shared_ptr<T>& grownRenderSlot(std::vector<std::shared_ptr<T>>& slots, std::size_t slot)
{
    // The returned reference points into the vector, so it must not be kept across a later growth.
    if (slot >= slots.size()) slots.resize(slot + 1);
    return slots[slot];
}

// The slot's object; null beyond the vector or for an empty slot.
template <typename T>
T* renderSlotEntry(const std::vector<std::shared_ptr<T>>& slots, std::size_t slot)
{
    return slot < slots.size() ? slots[slot].get() : nullptr;
}

}  // namespace

void Geom3Real::assembleRenderingMeshCache(const std::vector<std::shared_ptr<const Geom>>& earlier,
                                           const GeomManager& manager, vnbase::Prop& options) const
{
    // A filled cache is never replaced here. One earlier geometry that is virtual or not
    // three-dimensional stops the assembly altogether and leaves the cache empty.
    if (!renderingMeshes.empty()) return;
    std::vector<std::shared_ptr<const Geom3Real>> parts(earlier.size());
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        // An empty pointer is refused by the cast before anything is read of it.
        if (earlier[i] && (earlier[i]->getSDim() != 3 || earlier[i]->isVirtualGeom())) return;
        parts[i] = geom3real_const_ptr_cast(earlier[i]);
    }
    // Assembled into a local first, so an exception leaves the member untouched.
    std::vector<std::shared_ptr<vngeom::RenderingMesh3D>> cache =
        vngeom::RenderingMesh3D::assemble(*this, parts, manager, options);
    renderingMeshes.swap(cache);
}

void Geom3Real::updateRenderingMeshCache(int index, bool flag, const vndatacarrier::RenderDrawGeom3D& carrier,
                                         const std::vector<std::vector<int>>& lists) const
{
    std::shared_ptr<vngeom::RenderingMesh3D>& mesh = grownRenderSlot(renderingMeshes, renderCacheSlot(index, flag));
    const int counts[3] = {getNumVtx(), getNumEdg(), getNumFac()};
    try {
        if (mesh)
            mesh->initFaces(carrier, counts, flag, lists);
        else
            mesh = std::make_shared<vngeom::RenderingMesh3D>(carrier, counts, flag);
    } catch (const vnbase::Exception&) {
        // A mesh whose update failed may be half changed, so its slot is emptied and later lookups
        // find nothing there.
        mesh.reset();
        throw;
    }
}

// The carrier is shared, not copied. Storing a null pointer empties the slot, and
// getCachedRendering then turns to the mesh.
void Geom3Real::setCachedRendering(int index, bool flag,
                                   const std::shared_ptr<vndatacarrier::RenderDrawGeom3D>& carrier) const
{
    grownRenderSlot(cachedRenderings, renderCacheSlot(index, flag)) = carrier;
}

// When neither cache has an entry, out is left as passed and lists is empty, so callers should
// pass in an empty pointer to recognise a miss.
void Geom3Real::getCachedRendering(std::shared_ptr<vndatacarrier::RenderDrawGeom3D>& out,
                                   std::vector<std::vector<int>>& lists, int index, bool flag) const
{
    const std::size_t slot = renderCacheSlot(index, flag);
    lists.clear();
    if (renderSlotEntry(cachedRenderings, slot)) {
        out = cachedRenderings[slot];
        return;
    }
    const vngeom::RenderingMesh3D* mesh = renderSlotEntry(renderingMeshes, slot);
    if (!mesh) return;
    try {
        out = std::make_shared<vndatacarrier::RenderGeom3D>();
        mesh->getRenderDrawGeom(*this, *out, lists);
    } catch (const vnbase::Exception&) {
        out.reset();
        lists.clear();
        throw;
    }
    // Too much of a CAD object is missing: its render data is better made afresh.
    if (!flag && hasCadRep() && lists.size() > 2 && static_cast<int>(lists[2].size()) > getNumFac() / 2) {
        // The division is an integer one: with 7 faces the limit is 3, so 3 missing faces are
        // accepted and 4 drop the mesh. The pointer mesh dangles after this reset and must not be
        // used below it.
        renderingMeshes[slot].reset();
        out.reset();
        lists.clear();
    }
}

void Geom3Real::getRenderDrawGeomFromRenderingMeshCache(vndatacarrier::RenderDrawGeom* carrier, int index,
                                                        bool flag) const
{
    auto* carrier3 = dynamic_cast<vndatacarrier::RenderDrawGeom3D*>(carrier);
    if (!carrier3 || carrier3->getSDim() != 3)
        throw vnbase::Exception("geom3real", __LINE__, "Internal_geometry_error", "RenderDrawGeom3D object expected");
    const vngeom::RenderingMesh3D* mesh = renderSlotEntry(renderingMeshes, renderCacheSlot(index, flag));
    if (!mesh) return;
    std::vector<std::vector<int>> missing;
    mesh->getRenderDrawGeom(*this, *carrier3, missing);
}

void Geom3Real::assembleRenderingMeshCache(const std::shared_ptr<const Geom3Real>& source,
                                           const std::vector<std::vector<std::pair<int, int>>>& maps) const
{
    vngeom::RenderingMesh3D::targetSources sources;
    vngeom::RenderingMesh3D::partTargets targets;
    for (std::size_t d = 0; d < targets.size(); ++d) {
        // One entry because there is a single source part; it is made even for a dimension without
        // a map, which then stays empty.
        targets[d].resize(1);
        if (d >= maps.size()) continue;
        for (const auto& [a, b] : maps[d]) {
            targets[d][0].try_emplace(a, b);
            const bool reversed = b < 0;
            // A negative b is the complement of an index, and the complement moves over to a: the
            // pair (4, -1) is stored under key 0 as -5. For a repeated target only the first
            // source is kept.
            const auto [entry, added] = sources[d].try_emplace(reversed ? ~b : b);
            if (added) entry->second.push_back({0, reversed ? ~a : a});
        }
    }
    renderingMeshes = vngeom::RenderingMesh3D::appendPart(*this, {source}, sources, targets, false);
}
