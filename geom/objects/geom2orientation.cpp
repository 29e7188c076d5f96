#include "tqgeom/geom2.h"

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqutil/prop.h"

#include <utility>
#include <vector>

namespace {

// The other entry of a vertex's list of exactly two edges.
const std::pair<int, int>& otherEdge(const vngeom::DomAdj::AdjList& edges, int edge)
{
    return edges[0].first == edge ? edges[1] : edges[0];
}

}  // namespace

void Geom2::orientBndAux(vnbase::Prop& out)
{
    const int n = getNumEdg();
    std::vector<int> swapped(static_cast<std::size_t>(std::max(n, 0)), 0);
    std::vector<int> pending;
    Array<int, 2> upDown;
    getUpDownExt(upDown);
    for (int e = 0; e < n; ++e) {
        const bool upInside = upDown(0, e) >= 1, downInside = upDown(1, e) >= 1;
        if (upInside && !downInside) {
            swapEdgOrient(e);
            swapped[e] = 1;
        } else if (upInside == downInside) {
            pending.push_back(e);
        }
    }
    if (!pending.empty()) {
        const auto adjacency = getDomAdjPartial({{0, 1}, {1, 0}});
        const auto& vertexEdges = adjacency->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
        const auto& edgeVertices = adjacency->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
        std::vector<bool> visited(swapped.size(), false);
        std::vector<std::pair<int, int>> stack;
        for (int first : pending) {
            if (visited[first])
                continue;
            stack.assign(1, {first, 1});
            while (!stack.empty()) {
                const auto [e, sign] = stack.back();
                stack.pop_back();
                if (visited[e])
                    continue;
                visited[e] = true;
                if (sign < 0) {
                    swapEdgOrient(e);
                    swapped[e] = 1;
                }
                for (const auto& [v, o] : edgeVertices[e]) {
                    const auto& edges = vertexEdges[v];
                    if (edges.size() != 2)
                        continue;
                    const auto& [w, c] = otherEdge(edges, e);
                    stack.emplace_back(w, o * sign * c > 0 ? -1 : 1);
                }
            }
        }
    }
    regenerateMfds();
    out.set("edgswap", swapped);
    if (const auto history = getAssocHistory())
        history->swapOutEntities(1, swapped);
}

void Geom2::swapBndOrient()
{
    for (int e = 0; e < getNumEdg(); ++e)
        swapEdgOrient(e);
    regenerateMfds();
    if (const auto history = getAssocHistory())
        history->swapOutEntities(1, std::vector<int>(static_cast<std::size_t>(getNumEdg()), 1));
    resetAdjCache();
}
