/*
 * Groups short edges into chains that may later be merged as one. The ends of the short edges
 * become candidate vertices, candidates that are not ignorable or not smooth are dropped, and the
 * remaining ones join their edges into connected components.
 */
#include "tqgeom/removedetailsoperation.h"

#include "removedetailsstepsupport.h"
#include "tqgeom/geom3.h"
#include "tqgeom/virtualtopo.h"

#include <cmath>
#include <map>

// The chains of short edges joined at smooth ignorable vertices, and the segments they merge in.

namespace vngeom {

void EdgeChainSegment::mergePrevious(const EdgeChainSegment& previous)
{
    first = previous.first;
    length += previous.length;
}

void EdgeChainSegment::mergeNext(const EdgeChainSegment& next)
{
    last = next.last;
    length += next.length;
}

void getShortEdgeChains(const std::set<int>& shortEdges, const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                        const DomAdj& adj, const DomAdj& meshAdj, const VirtualTopo& topo, double angle,
                        std::vector<bool>& vertexFlags, std::vector<double>& tangentValues,
                        std::vector<DomAdj::EdgeChain>& chains)
{
    const DomAdj::AdjLists& vertexEdges = adj.getAdjForDimPair(0, 1, MergeVoidRegions);
    const DomAdj::AdjLists& edgeVertices = adj.getAdjForDimPair(1, 0, MergeVoidRegions);
    vertexFlags.resize(vertexEdges.size(), false);
    // Only new slots receive the unmeasured mark, so values from an earlier call survive.
    tangentValues.resize(vertexEdges.size(), unmeasuredTangentValue);
    for (int e : shortEdges) {
        const DomAdj::AdjList& ends = edgeVertices.at(static_cast<std::size_t>(e));
        removedetails_steps::require(ends.size() == 2, __LINE__);
        for (const auto& [v, sign] : ends) vertexFlags[static_cast<std::size_t>(v)] = true;
    }
    const double minCosine = std::cos(angle);
    for (std::size_t v = 0; v < vertexFlags.size(); ++v) {
        if (!vertexFlags[v]) continue;
        // Flags already set on entry pass through the same tests as the ends marked above.
        if (!topo.isIgnorableVtx(static_cast<int>(v), false, meshAdj, adj)) {
            vertexFlags[v] = false;
            continue;
        }
        const double t = Geom3::getEdgTangentDeviationAtVtx(vertexEdges[v], polygons);
        if (tangentValues[v] == unmeasuredTangentValue) tangentValues[v] = t;
        // Cosines fall as angles grow: with an angle of 60 degrees the limit is 0.5, and a vertex
        // with t = 0.4 bends too much to join. The fresh t decides, even where an older value
        // stays stored.
        if (t < minCosine) vertexFlags[v] = false;
    }
    const std::vector<std::vector<int>> joining{std::vector<int>(vertexFlags.begin(), vertexFlags.end())};
    std::map<int, int> chainOf;
    const int count = adj.getAdjConComp(1, shortEdges, joining, chainOf);
    chains.assign(static_cast<std::size_t>(count), {});
    // Component numbers start at 1. The map is walked by edge index, so a chain lists its edges
    // ascending, not in path order, and each gets DirAlong.
    for (const auto& [e, chain] : chainOf) chains[static_cast<std::size_t>(chain - 1)].emplace_back(e, DirAlong);
}

}  // namespace vngeom
