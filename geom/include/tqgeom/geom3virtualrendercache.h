#pragma once

#include "tqdatacarrier/fwd.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <vector>

class Geom;
class Geom3Real;

namespace vngeom {

class DomAdj;
class GeomVirtualSubOp;
class RenderingMesh3D;
struct MutableAdjData;

// The rendering meshes of one 3D virtual geometry by render slot. A missing mesh is made from
// the nearest ancestor cache holding the slot: its mesh is copied, sharing every polyline and
// face mesh, and the pending sub-operations of each cache on the way down, the ancestor's own
// excepted, are replayed on the copy with the adjacency record. Not for concurrent use; broken
// invariants raise "TOLVEX_assertion_failure".
class TQGEOM_API Geom3VirtualRenderCache {
public:
    // A root sharing the real geometry's cached meshes that are complete for it; without any,
    // no slots and no adjacency record.
    explicit Geom3VirtualRenderCache(const Geom3Real& real);

    // index - 1 for edges-only meshes, else index + 2; a slot below 0 is refused with
    // "Internal_geometry_error".
    static int slot(int index, bool edgesOnly);
    // The chain from start up to the first ancestor holding the slot (start's own slot is not
    // looked at); empty when none does.
    static std::vector<Geom3VirtualRenderCache*> findMeshSource(Geom3VirtualRenderCache* start, int slot);

    // A new adjacency record copied from adj (void regions merged).
    void initAdjData(const DomAdj& adj);
    // The slot becomes a new mesh from the carrier with the counts of geom's mesh geometry,
    // whose adjacency becomes the record.
    void setRenderingMesh(const Geom& geom, int index, bool edgesOnly, const vndatacarrier::RenderDrawGeom3D& rdg);
    // The slot's mesh, owned by the cache; a missing one is built from an ancestor when build
    // is set; null when there is none.
    RenderingMesh3D* getRenderingMesh(int index, bool edgesOnly, bool build);
    // The slot rebuilt from the nearest ancestor holding it, also when this cache holds it;
    // nothing happens without such an ancestor.
    void rebuildRenderingMesh(int index, bool edgesOnly);
    // This cache's mesh of the slot from the last cache of chain (this cache first, each next
    // one the parent of the one before), then the replay; on a broken chain nothing changes.
    void buildRenderingMesh(int slot, const std::vector<Geom3VirtualRenderCache*>& chain);

    std::shared_ptr<Geom3VirtualRenderCache> parent;
    // Leading from parent's topology to this one's, in the order recorded.
    std::vector<std::shared_ptr<GeomVirtualSubOp>> subOps;
    // Per render slot, null for none.
    std::vector<std::shared_ptr<RenderingMesh3D>> meshes;
    // The adjacency of the topology the meshes belong to; empty until set.
    std::shared_ptr<MutableAdjData> adjData;

private:
    // The slot's mesh from the nearest ancestor holding it, when there is one.
    RenderingMesh3D* buildFromAncestor(int slot);
};

}  // namespace vngeom
