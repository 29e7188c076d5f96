#pragma once

#include "tqarray/sparse.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomvirtualsubop.h"
#include "tqutil/exception.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// What the virtual operations record of one change: its sub-operation for a rendering-mesh
// cache, blocks of its association map and the history composed from it.
namespace virtualoprecord {

using EntityLists = std::vector<std::vector<std::pair<int, vngeom::Direction>>>;

// The rendering-mesh cache of a 3D virtual geometry, null for none.
inline vngeom::Geom3VirtualRenderCache* renderCacheOf(Geom& geom)
{
    auto* virt3 = geom.getSDim() == 3 ? dynamic_cast<Geom3Virtual*>(&geom) : nullptr;
    return virt3 ? virt3->getRenderCache().get() : nullptr;
}

// Appends the change, made from the mesh entity counts after it and fields, to the geometry's
// rendering-mesh cache when it has one; a change kept for meshing cannot be replayed there and
// is refused with "TOLVEX_assertion_failure" from source.
template <typename SubOp, typename... Fields>
void recordSubOp(Geom& geom, bool meshKeepFlag, const char* source, const Fields&... fields)
{
    vngeom::Geom3VirtualRenderCache* cache = renderCacheOf(geom);
    if (!cache)
        return;
    if (meshKeepFlag)
        throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
    std::vector<int> counts;
    geom.getNEntMesh(counts);
    cache->subOps.push_back(std::make_shared<SubOp>(counts, fields...));
}

inline void setIdentityBlock(vngeom::GeomAssoc& assoc, int d, int n)
{
    assoc.maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)].identity(static_cast<std::uint64_t>(n));
}

// Block (d, d): row k + off of each new entity k holds its old entities e at column e + off,
// valued by their orientation; (lists + off) x (nOld + off). With off 1 (the domains) the
// exterior maps to itself at (0, 0).
inline void setCompositeListsBlock(vngeom::GeomAssoc& assoc, int d, const EntityLists& lists, int off, int nOld)
{
    std::vector<unsigned long> rows, cols;
    std::vector<double> values;
    if (off == 1) {
        rows.push_back(0);
        cols.push_back(0);
        values.push_back(1.0);
    }
    for (std::size_t k = 0; k < lists.size(); ++k)
        for (const auto& [old, orientation] : lists[k]) {
            rows.push_back(k + static_cast<unsigned long>(off));
            cols.push_back(static_cast<unsigned long>(old + off));
            values.push_back(static_cast<double>(orientation));
        }
    assoc.maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)].vectorTripletToSparse(
        rows, cols, values, lists.size() + static_cast<unsigned long>(off), static_cast<unsigned long>(nOld + off));
}

// The history of the change's map, after the history the geometry had.
inline void storeComposedHistory(Geom& geom, const std::shared_ptr<vngeom::GeomAssoc>& assoc)
{
    auto history = std::make_shared<AssocHistory>(assoc);
    if (const std::shared_ptr<AssocHistory> earlier = geom.getAssocHistory())
        history->preCompose(*earlier);
    geom.setAssocHistory(history);
}

}  // namespace virtualoprecord
