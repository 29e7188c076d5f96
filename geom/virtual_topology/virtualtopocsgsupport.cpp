/*
 * Turns failed checks into exceptions under one source name and answers small queries on
 * adjacency, real indices and index zones by thin calls into DomAdj and VirtualEnt.
 */
#include "virtualtopocsgsupport.h"

#include "tqutil/exception.h"

namespace vngeom {

namespace virtualtopocsg {

void assertionFailure(int line) { throw vnbase::Exception("virtualtopo_csg", line, "TOLVEX_assertion_failure"); }

void refuse(int line, const char* detail)
{
    throw vnbase::Exception("virtualtopo_csg", line, "Unsupported_operation_on_virtual_geometry", detail);
}

const DomAdj::AdjLists& adjacency(const DomAdj& adj, int from, int to)
{
    return adj.getAdjForDimPair(from, to, MergeVoidRegions);
}

// Negative indices are dropped, so the result can be shorter than the entry's own list, or empty.
std::vector<int> realIndices(const VirtualEnt& entry, bool kept, bool withCollapsed)
{
    VirtualEnt::RealEntList pairs;
    if (kept)
        entry.getKeptRealEnt(withCollapsed, pairs);
    else
        entry.getRealEnt(withCollapsed, pairs);
    std::vector<int> out;
    for (const auto& pair : pairs)
        if (pair.first >= 0)
            out.push_back(pair.first);
    return out;
}

// Expects numPhysics <= numMesh: with 3 and 5, index 2 is physics, 4 mesh control and 5 ignored.
EntityType zoneOf(int index, int numPhysics, int numMesh)
{
    if (index < numPhysics)
        return EntityType::Physics;
    return index < numMesh ? EntityType::MeshControl : EntityType::Ignored;
}

}  // namespace virtualtopocsg

}  // namespace vngeom
