/*
 * Cuts the boundary edges of a collapse at given parameters and pairs up the resulting vertices
 * and edges of its sides. partitionBoundary walks the sides in order, and rebuild turns each into
 * a vertex list and an edge chain, asking piecesOf for the pieces of its edges. The partitions map
 * is shared by the sides, so an edge met again reuses its recorded pieces instead of being cut
 * twice. Position r of the first side is then matched with position r of each other side, which
 * needs equal counts.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsefailures.h"
#include "tqgeom/geom3virtual.h"

#include <algorithm>

namespace vngeom {

namespace {

// Keeps the smallest cost per key, so an edge on two sides with costs 3 and 2 ends with 2,
// whatever the order of the sides.
void fcpLower(std::map<int, double>& costs, int key, double w)
{
    const auto [it, added] = costs.emplace(key, w);
    if (!added) it->second = std::min(it->second, w);
}

// The state of one partitionBoundary call: the next new vertex and edge numbers.
struct FcpSplit {
    const VirtCollapseFacTopoCC& cc;
    const EdgePartParams& points;
    Geom3Virtual& geom;
    GeomRealCopyWrapper& holder;
    EdgePartitions& partitions;
    std::vector<int>& edgeOrigins;
    int nextVertex;
    int nextEdge;
    bool split = false;

    // The recorded pieces of e, split now when it has points and no record; null without points.
    const EdgePartitionInfo* piecesOf(int e)
    {
        if (const auto found = partitions.find(e); found != partitions.end()) {
            const EdgePartitionInfo& info = *found->second;
            collapse_detail::require(info.vertices.size() + 1 == info.edges.size(), __LINE__);
            return &info;
        }
        const auto at = points.find(e);
        if (at == points.end() || at->second.empty()) return nullptr;
        std::vector<double> params;
        for (const EdgePartParam& p : at->second) params.push_back(p.param);
        std::vector<int> vertexScratch, edgeScratch;
        // The numbers given out below are counted here and not read back from the scratch lists,
        // so they rely on the geometry appending new vertices and edges in the order of params.
        geom.partitionEdgeFromParam(e, params, false, holder, vertexScratch, edgeScratch, cc.absWidth * 0.5);
        auto info = std::make_shared<EdgePartitionInfo>();
        // The first piece keeps the number of e and the others take new ones: with nextVertex 10
        // and nextEdge 20, two points on edge 7 give edges 7, 20, 21 and vertices 10, 11.
        info->edges.emplace_back(e, DirAlong);
        for (std::size_t k = 0; k < params.size(); ++k) {
            info->edges.emplace_back(nextEdge++, DirAlong);
            info->vertices.push_back(nextVertex++);
            edgeOrigins.push_back(e);
        }
        split = true;
        return partitions.emplace(e, std::move(info)).first->second.get();
    }

    // The side rebuilt with a vertex at every point.
    void rebuild(std::size_t c, std::vector<int>& vertices, DomAdj::EdgeChain& edges, std::map<int, double>& edgeCosts)
    {
        const double w = cc.sideCosts[c];
        const std::vector<int>& side = cc.vertexChains[c];
        vertices.assign(1, side.front());
        for (std::size_t j = 0; j < cc.edgeChains[c].size(); ++j) {
            const auto& [e, d] = cc.edgeChains[c][j];
            const EdgePartitionInfo* info = piecesOf(e);
            if (info == nullptr) {
                vertices.push_back(side[j + 1]);
                edges.emplace_back(e, d);
                fcpLower(edgeCosts, e, w);
                continue;
            }
            for (const auto& piece : info->edges) fcpLower(edgeCosts, piece.first, w);
            if (d == DirAlong) {
                vertices.insert(vertices.end(), info->vertices.begin(), info->vertices.end());
                edges.insert(edges.end(), info->edges.begin(), info->edges.end());
            } else {
                // A side that runs against e takes the pieces back to front with each direction
                // negated: 7, 20, 21 becomes 21, 20, 7.
                vertices.insert(vertices.end(), info->vertices.rbegin(), info->vertices.rend());
                for (auto it = info->edges.rbegin(); it != info->edges.rend(); ++it)
                    edges.emplace_back(it->first, static_cast<Direction>(-it->second));
            }
            vertices.push_back(side[j + 1]);
        }
    }
};

}  // namespace

bool VirtCollapseFacTopoCC::partitionBoundary(const EdgePartParams& points, Geom3Virtual& geom,
                                              GeomRealCopyWrapper& holder, EdgePartitions& partitions,
                                              std::vector<std::pair<int, int>>& vertexPairs,
                                              std::vector<std::pair<int, int>>& edgePairs,
                                              std::map<int, double>& vertexCosts, std::map<int, double>& edgeCosts,
                                              std::vector<int>& edgeOrigins) const
{
    std::vector<int> counts;
    // Must be read before the first split, since the new numbers continue from these counts.
    geom.getNEntPhysics(counts);
    collapse_detail::require(counts.size() >= 2, __LINE__);
    FcpSplit run{*this, points, geom, holder, partitions, edgeOrigins, counts[0], counts[1]};
    std::vector<std::vector<int>> vertices(edgeChains.size());
    std::vector<DomAdj::EdgeChain> edges(edgeChains.size());
    for (std::size_t c = 0; c < edgeChains.size(); ++c) {
        run.rebuild(c, vertices[c], edges[c], edgeCosts);
        // An open side gives no cost to its two end vertices; a closed one starts at position 0
        // and leaves out just the last.
        for (std::size_t r = closed ? 0 : 1; r + 1 < vertices[c].size(); ++r)
            fcpLower(vertexCosts, vertices[c][r], sideCosts[c]);
    }
    const std::size_t n = vertices.front().size();
    for (std::size_t c = 1; c < edgeChains.size(); ++c) {
        collapse_detail::require(vertices[c].size() == n, __LINE__);
        collapse_detail::require(edges[c].size() + 1 == n, __LINE__);
        for (std::size_t r = 1; r + 1 < n; ++r) vertexPairs.emplace_back(vertices.front()[r], vertices[c][r]);
        // Closed sides also pair their start vertices, unless both start at the same vertex.
        if (closed && vertices[c].front() != vertices.front().front())
            vertexPairs.emplace_back(vertices.front().front(), vertices[c].front());
        for (std::size_t r = 0; r + 1 < n; ++r) edgePairs.emplace_back(edges.front()[r].first, edges[c][r].first);
    }
    return run.split;
}

}  // namespace vngeom
