/*
 * Looks up the two vertices of an edge and orders them by the direction of travel.
 */
#include "narrowchain.h"

#include "narrowfailure.h"

#include <cstddef>

namespace vngeom::narrowregion {

std::pair<int, int> directedEdgeEnds(const DomAdj& adj, int edge, Direction d)
{
    const DomAdj::AdjLists& edgeVertices = adj.getAdjForDimPair(1, 0, MergeVoidRegions);
    require(edge >= 0 && static_cast<std::size_t>(edge) < edgeVertices.size(), __LINE__);
    const DomAdj::AdjList& ends = edgeVertices[static_cast<std::size_t>(edge)];
    require(ends.size() == 2, __LINE__);
    const int a = ends[0].first, b = ends[1].first;
    // With vertices 4 and 9, the first entry's own direction gives (4, 9), another one (9, 4).
    return d == ends[0].second ? std::pair(a, b) : std::pair(b, a);
}

}  // namespace vngeom::narrowregion
