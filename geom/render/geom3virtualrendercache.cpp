/*
 * Keeps rendering meshes by slot, together with one adjacency record, and derives a mesh it lacks
 * from an ancestor cache. A request that finds its slot empty follows the parent links to the
 * nearest ancestor holding that slot, copies that ancestor's mesh and adjacency, and replays the
 * sub-operations of the caches in between, ending with this one. Meshes can also be shared from a
 * real geometry or made from drawing data, and the adjacency is then recorded anew.
 */
#include "tqgeom/geom3virtualrendercache.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomvirtualsubop.h"
#include "tqgeom/mutableadjdata.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqutil/exception.h"

#include <cstddef>
#include <limits>

namespace vngeom {

namespace geom3virtualrendercache {

inline constexpr const char* source = "geom3virtualrendercache";

[[noreturn]] void assertionFailure(int line) { throw vnbase::Exception(source, line, "TOLVEX_assertion_failure"); }

// A negative slot turns into a huge unsigned value and fails the size test, so it counts as not
// held.
bool holds(const Geom3VirtualRenderCache& cache, int slot)
{
    return static_cast<std::size_t>(slot) < cache.meshes.size() && cache.meshes[static_cast<std::size_t>(slot)];
}

}  // namespace geom3virtualrendercache

// Complete meshes are shared with the real geometry under the same indices, and the others stay
// null. If none is taken, the list is emptied and no adjacency is recorded.
Geom3VirtualRenderCache::Geom3VirtualRenderCache(const Geom3Real& real) : meshes(real.renderingMeshes.size())
{
    bool taken = false;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const std::shared_ptr<RenderingMesh3D>& mesh = real.renderingMeshes[i];
        if (!mesh || !mesh->isComplete(real)) continue;
        meshes[i] = mesh;
        taken = true;
    }
    if (taken)
        initAdjData(*real.getDomAdj());
    else
        meshes.clear();
}

int Geom3VirtualRenderCache::slot(int index, bool edgesOnly)
{
    // Computed in long long so that an index near the int limits cannot overflow before the range
    // test. Edges-only index 1 gives slot 0, full index 0 gives slot 2, and edges-only index 0
    // gives -1 and throws.
    const long long s = edgesOnly ? index - 1LL : index + 2LL;
    if (s < 0 || s > std::numeric_limits<int>::max())
        throw vnbase::Exception(geom3virtualrendercache::source, __LINE__, "Internal_geometry_error",
                                "Negative render slot");
    return static_cast<int>(s);
}

// The result runs from start to the nearest ancestor holding the slot, both included. Start itself
// is not tested, and an empty result means that no ancestor has the mesh.
std::vector<Geom3VirtualRenderCache*> Geom3VirtualRenderCache::findMeshSource(Geom3VirtualRenderCache* start,
                                                                              int slot)
{
    std::vector<Geom3VirtualRenderCache*> chain{start};
    for (Geom3VirtualRenderCache* p = start ? start->parent.get() : nullptr; p; p = p->parent.get()) {
        chain.push_back(p);
        if (geom3virtualrendercache::holds(*p, slot)) return chain;
    }
    return {};
}

void Geom3VirtualRenderCache::initAdjData(const DomAdj& adj)
{
    auto record = std::make_shared<MutableAdjData>();
    for (int d = 0; d < 3; ++d) record->numEnt[static_cast<std::size_t>(d)] = adj.getNumEnt(d);
    record->vertexEdges = adj.getAdjForDimPair(0, 1, MergeVoidRegions);
    record->vertexFaces = adj.getAdjForDimPair(0, 2, MergeVoidRegions);
    record->edgeVertices = adj.getAdjForDimPair(1, 0, MergeVoidRegions);
    record->edgeFaces = adj.getAdjForDimPair(1, 2, MergeVoidRegions);
    // Assigned only once filled, so a throw above leaves the former record in place.
    adjData = std::move(record);
}

void Geom3VirtualRenderCache::setRenderingMesh(const Geom& geom, int index, bool edgesOnly,
                                               const vndatacarrier::RenderDrawGeom3D& rdg)
{
    const auto s = static_cast<std::size_t>(slot(index, edgesOnly));
    const std::shared_ptr<DomAdj> adj = geom.getDomAdjMeshGeom();
    const int counts[3] = {adj->getNumEnt(0), adj->getNumEnt(1), adj->getNumEnt(2)};
    auto mesh = std::make_shared<RenderingMesh3D>(rdg, counts, edgesOnly);
    if (meshes.size() <= s) meshes.resize(s + 1);
    meshes[s] = std::move(mesh);
    initAdjData(*adj);
}

RenderingMesh3D* Geom3VirtualRenderCache::getRenderingMesh(int index, bool edgesOnly, bool build)
{
    const int s = slot(index, edgesOnly);
    if (geom3virtualrendercache::holds(*this, s)) return meshes[static_cast<std::size_t>(s)].get();
    return build ? buildFromAncestor(s) : nullptr;
}

// Goes to the ancestors even when this cache holds the slot; if none of them does, the present
// mesh stays.
void Geom3VirtualRenderCache::rebuildRenderingMesh(int index, bool edgesOnly)
{
    buildFromAncestor(slot(index, edgesOnly));
}

RenderingMesh3D* Geom3VirtualRenderCache::buildFromAncestor(int slot)
{
    const std::vector<Geom3VirtualRenderCache*> chain = findMeshSource(this, slot);
    if (!chain.empty()) buildRenderingMesh(slot, chain);
    return geom3virtualrendercache::holds(*this, slot) ? meshes[static_cast<std::size_t>(slot)].get() : nullptr;
}

void Geom3VirtualRenderCache::buildRenderingMesh(int slot, const std::vector<Geom3VirtualRenderCache*>& chain)
{
    using geom3virtualrendercache::assertionFailure;
    if (chain.empty() || chain.front() != this || slot < 0) assertionFailure(__LINE__);
    for (std::size_t j = 0; j + 1 < chain.size(); ++j)
        if (!chain[j + 1] || chain[j + 1] != chain[j]->parent.get()) assertionFailure(__LINE__);
    const Geom3VirtualRenderCache& source = *chain.back();
    if (!source.adjData || &source == this) assertionFailure(__LINE__);
    if (!geom3virtualrendercache::holds(source, slot)) assertionFailure(__LINE__);

    // The record is copied by value because the sub-operations below get it together with the new
    // mesh, while the ancestor's record must go on matching its own mesh.
    if (!adjData) adjData = std::make_shared<MutableAdjData>();
    *adjData = *source.adjData;
    const auto s = static_cast<std::size_t>(slot);
    if (meshes.size() <= s) meshes.resize(s + 1);
    const RenderingMesh3D& from = *source.meshes[s];
    auto mesh = std::make_shared<RenderingMesh3D>(from.edgesOnly);
    mesh->edges = from.edges;
    mesh->faces = from.faces;
    meshes[s] = mesh;
    // For a chain of this, parent and grandparent, j takes 1 and then 0, so the parent's
    // operations run before this cache's. The grandparent's own are left out, as its stored mesh
    // is the starting point.
    for (std::size_t j = chain.size() - 1; j-- > 0;)
        for (const auto& op : chain[j]->subOps) op->updateRenderingMesh(*mesh, *adjData);
    mesh->resetOwnCopyFlags();
}

}  // namespace vngeom
