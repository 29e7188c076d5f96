#include "geomvirtual.h"

#include "assochistory.h"
#include "domadj.h"
#include "exception.h"
#include "geom.h"
#include "geom3virtual.h"
#include "geom3virtualrendercache.h"
#include "geomassoc.h"
#include "geomvirtualsubop.h"
#include "tqarray/sparse.h"
#include "virtualtopo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using CompositeLists = vngeom::VirtualTopo::Groups;

// The rendering-mesh cache of a 3D virtual geometry, null for none.
vngeom::Geom3VirtualRenderCache* renderCacheOf(Geom& geom)
{
    auto* virt3 = geom.getSDim() == 3 ? dynamic_cast<Geom3Virtual*>(&geom) : nullptr;
    return virt3 ? virt3->getRenderCache().get() : nullptr;
}

// Appends the change, made from the mesh entity counts after it and fields, to the geometry's
// rendering-mesh cache when it has one; a change kept for meshing cannot be replayed there.
template <typename SubOp, typename... Fields>
void recordSubOp(Geom& geom, bool meshKeepFlag, const Fields&... fields)
{
    vngeom::Geom3VirtualRenderCache* cache = renderCacheOf(geom);
    if (!cache)
        return;
    if (meshKeepFlag)
        throw vnbase::Exception("geomvirtual", __LINE__, "TOLVEX_assertion_failure");
    std::vector<int> counts;
    geom.getNEntMesh(counts);
    cache->subOps.push_back(std::make_shared<SubOp>(counts, fields...));
}

void setIdentityBlock(vngeom::GeomAssoc& assoc, int d, int n)
{
    assoc.maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)].identity(static_cast<std::uint64_t>(n));
}

// Block (d, d): row k + off of each new entity k holds its old entities e at column e + off,
// valued by their orientation; (lists + off) x (nOld + off).
void setCompositeListsBlock(vngeom::GeomAssoc& assoc, int d, const CompositeLists& lists, int off, int nOld)
{
    std::vector<unsigned long> rows, cols;
    std::vector<double> values;
    for (std::size_t k = 0; k < lists.size(); ++k)
        for (const auto& [old, orientation] : lists[k]) {
            rows.push_back(k + static_cast<unsigned long>(off));
            cols.push_back(static_cast<unsigned long>(old + off));
            values.push_back(static_cast<double>(orientation));
        }
    assoc.maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)].vectorTripletToSparse(
        rows, cols, values, lists.size() + static_cast<unsigned long>(off), static_cast<unsigned long>(nOld + off));
}

// The history of the composite map, after the history the geometry had.
void storeCompositeHistory(Geom& geom, const std::shared_ptr<vngeom::GeomAssoc>& assoc)
{
    auto history = std::make_shared<AssocHistory>(assoc);
    if (const std::shared_ptr<AssocHistory> earlier = geom.getAssocHistory())
        history->preCompose(*earlier);
    geom.setAssocHistory(history);
}

}  // namespace

void GeomVirtual::compositeEdg(const std::vector<int>& edgSel, vngeom::DomAdj& adj, std::vector<int>& vtxSel,
                               std::vector<int>& out, bool meshKeepFlag)
{
    Geom& geom = geomVirtual();
    const std::shared_ptr<vngeom::DomAdj> adjFull = geom.getDomAdj();
    const int nEdgBefore = geom.getNumEnt(1);
    std::vector<int> vtxMap;
    CompositeLists edgLists;
    virtualTopo()->compositeEdg(*adjFull, adj, edgSel, vtxSel, out, vtxMap, edgLists, meshKeepFlag);
    useFullMeshGeometry(true);
    recordSubOp<vngeom::IgnoVtxCompEdg>(geom, meshKeepFlag, vtxMap, edgLists);

    const int sdim = geom.getSDim();
    auto assoc = std::make_shared<vngeom::GeomAssoc>(sdim);
    assoc->setAssocMap(0, vtxMap, geom.getNumEnt(0));
    setCompositeListsBlock(*assoc, 1, edgLists, 0, nEdgBefore);
    if (sdim == 3)
        setIdentityBlock(*assoc, 2, geom.getNumEnt(2));
    setIdentityBlock(*assoc, sdim, geom.getNumEnt(sdim) + 1);
    storeCompositeHistory(geom, assoc);
}

void GeomVirtual::compositeEnt2D(const std::vector<int>& sel, bool option, vngeom::DomAdj& adj,
                                 std::vector<int>& vtxSel, std::vector<int>& edgSel, std::vector<int>& edgMap,
                                 bool meshKeepFlag)
{
    Geom& geom = geomVirtual();
    const int sdim = geom.getSDim();
    const std::shared_ptr<vngeom::DomAdj> adjFull = geom.getDomAdj();
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    geom.getEdgePolygons(polygons);
    const int n2Before = geom.getNumEnt(2);
    CompositeLists lists2;
    if (!virtualTopo()->compositeEnt2D(sel, option, polygons, *adjFull, adj, vtxSel, edgSel, edgMap, lists2,
                                       meshKeepFlag))
        return;
    useFullMeshGeometry(true);
    recordSubOp<vngeom::IgnoEdgCompFac>(geom, meshKeepFlag, edgMap, lists2);

    auto assoc = std::make_shared<vngeom::GeomAssoc>(sdim);
    setIdentityBlock(*assoc, 0, geom.getNumEnt(0));
    assoc->setAssocMap(1, edgMap, geom.getNumEnt(1));
    // In 2D the void region's row and column stay empty.
    setCompositeListsBlock(*assoc, 2, lists2, sdim == 2 ? 1 : 0, n2Before);
    if (sdim == 3)
        setIdentityBlock(*assoc, 3, geom.getNumEnt(3) + 1);
    storeCompositeHistory(geom, assoc);
}
