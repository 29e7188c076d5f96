#include "tqgeom/virtualtopo.h"

#include "tqutil/exception.h"

#include <cstddef>

namespace vngeom {

namespace {

// List k of the (d1, d2) lists, void regions merged (domains from 1 at the top dimension);
// "Internal_geometry_error" when there is none.
const DomAdj::AdjList& mergedList(const DomAdj& adj, int d1, int d2, int k)
{
    const DomAdj::AdjLists& lists = adj.getAdjForDimPair(d1, d2, MergeVoidRegions);
    if (k < 0 || static_cast<std::size_t>(k) >= lists.size())
        throw vnbase::Exception("virtualtopo", __LINE__, "Internal_geometry_error");
    return lists[static_cast<std::size_t>(k)];
}

// Whether entity k (in list numbering) has more (d1, d2) neighbours in full than in phys.
bool gainsNeighbours(const DomAdj& phys, const DomAdj& full, int d1, int d2, int k)
{
    return mergedList(phys, d1, d2, k).size() < mergedList(full, d1, d2, k).size();
}

}  // namespace

bool VirtualTopo::touchesMeshControl(int d, int i, const DomAdj& phys, const DomAdj& full) const
{
    const auto splitInMesh = [this](int dim, int k) {
        const auto& map = geomToMeshGeom[static_cast<std::size_t>(dim)];
        const auto found = map.find(k);
        return found != map.end() && found->second.size() >= 2;
    };
    const int list = d == sdim ? i + 1 : i;
    // One adjacency for both: nothing gains neighbours, the entity's list is only checked.
    const bool oneAdjacency = &phys == &full;
    if (d == 0) {
        if (oneAdjacency) {
            mergedList(phys, 0, 1, list);
            return false;
        }
        for (int j = 1; j <= sdim; ++j)
            if (gainsNeighbours(phys, full, 0, j, list))
                return true;
        return false;
    }
    if (!geomToMeshGeom.empty() && splitInMesh(d, i))
        return true;
    if (d < sdim && !geomToMeshGeom.empty())
        for (const auto& above : mergedList(phys, d, d + 1, list))
            if (splitInMesh(d + 1, d + 1 == sdim ? above.first - 1 : above.first))
                return true;
    if (oneAdjacency) {
        mergedList(phys, d, d - 1, list);
        return false;
    }
    for (int c = d - 1; c >= 0; --c) {
        if (gainsNeighbours(phys, full, d, c, list))
            return true;
        for (const auto& below : mergedList(phys, d, c, list))
            for (int j = c + 1; j <= sdim; ++j)
                if (gainsNeighbours(phys, full, c, j, below.first))
                    return true;
    }
    return false;
}

}  // namespace vngeom
