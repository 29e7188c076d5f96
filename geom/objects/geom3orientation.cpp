/*
 * Gives faces and edges a consistent orientation, or reverses them wholesale. Orientation works in
 * two passes, first for faces and then for edges: those whose surroundings decide the direction
 * are settled directly, and the rest are aligned with their neighbours by a flood. Codes of 1 and
 * -1 tell how an entity runs relative to its neighbour, and 2 marks one used from both sides.
 * Reversals are recorded in flags and reported to the association history after the swaps are
 * completed.
 */
#include "tqgeom/geom3.h"

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"

#include <utility>
#include <vector>

namespace {

using Geom3FloodStack = std::vector<std::pair<int, int>>;

// Floods from every pending entity not yet visited: a popped (entity, sign) is visited, reversed
// when sign is negative, and pushes next(entity, sign, stack).
template <typename Reverse, typename Next>
void geom3Flood(const std::vector<int>& pending, std::vector<bool>& visited, const Reverse& reverse, const Next& next)
{
    Geom3FloodStack stack;
    for (int first : pending) {
        if (visited[first])
            continue;
        // The seed has sign 1, so it keeps its orientation and the others reached from it adapt.
        stack.assign(1, {first, 1});
        while (!stack.empty()) {
            const auto [ent, sign] = stack.back();
            stack.pop_back();
            // An entity can be pushed several times before it is visited; the first entry popped
            // decides its sign and the others are dropped.
            if (visited[ent])
                continue;
            visited[ent] = true;
            if (sign < 0)
                reverse(ent);
            next(ent, sign, stack);
        }
    }
}

// The entry of a two-entry list that does not name ent.
const std::pair<int, int>& geom3OtherEntry(const vngeom::DomAdj::AdjList& list, int ent)
{
    // If both entries name ent, the second is returned; the flood then meets an entity already
    // visited and stops there.
    return list[0].first == ent ? list[1] : list[0];
}

}  // namespace

void Geom3::orientBndAux(vnbase::Prop&)
{
    preSwapOrient();
    const int numFac = getNumFac();
    std::vector<int> faceFlags(static_cast<std::size_t>(std::max(numFac, 0)), 0);
    std::vector<int> pendingFaces;
    Array<int, 2> upDown;
    getUpDownExt(upDown);
    for (int f = 0; f < numFac; ++f) {
        // Values of 1 and above are domains. A face with a domain only on its up side is reversed,
        // one with a domain only on its down side stays, and equal sides leave the choice to the
        // flood.
        const bool upInside = upDown(0, f) >= 1, downInside = upDown(1, f) >= 1;
        if (upInside && !downInside) {
            swapFacOrient(f);
            faceFlags[f] = 1;
        } else if (upInside == downInside) {
            pendingFaces.push_back(f);
        }
    }
    // Lists the four pairs of dimensions read below: 0-1, 1-0, 1-2 and 2-1.
    const auto adjacency = getDomAdjPartial({{0, 1, 1, 2}, {1, 0, 2, 1}});
    const auto& edgeFaces = adjacency->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    if (!pendingFaces.empty()) {
        const auto& faceEdges = adjacency->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
        std::vector<bool> visited(faceFlags.size(), false);
        geom3Flood(
            pendingFaces, visited,
            [&](int f) {
                swapFacOrient(f);
                faceFlags[f] = 1;
            },
            [&](int f, int sign, Geom3FloodStack& stack) {
                for (const auto& [e, code] : faceEdges[f]) {
                    const auto& faces = edgeFaces[e];
                    // Direction carries over only where exactly two faces meet and neither has the
                    // edge on both sides.
                    if (faces.size() != 2 || faces[0].second == 2 || faces[1].second == 2)
                        continue;
                    const auto& [o, u] = geom3OtherEntry(faces, f);
                    // Two aligned faces run along their shared edge in opposite directions. If
                    // both have code 1 and f is kept, the neighbour gets sign -1 and is reversed;
                    // if its code is -1, it gets 1 and stays.
                    stack.emplace_back(o, -(code * sign) * u);
                }
            });
    }
    const int numEdg = getNumEdg();
    std::vector<int> edgeFlags(static_cast<std::size_t>(std::max(numEdg, 0)), 0);
    std::vector<int> pendingEdges;
    for (int e = 0; e < numEdg; ++e) {
        const auto& faces = edgeFaces[e];
        int single = 0;
        for (const auto& entry : faces)
            single += entry.second != 2 ? 1 : 0;
        if (!faces.empty() && single == 1) {
            // An edge with a single one-sided face follows that face, so a leading code of -1
            // reverses it. All other cases wait for the flood.
            if (faces[0].second == -1) {
                swapEdgOrient(e);
                edgeFlags[e] = 1;
            }
        } else {
            pendingEdges.push_back(e);
        }
    }
    if (!pendingEdges.empty()) {
        const auto& vertexEdges = adjacency->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
        const auto& edgeVertices = adjacency->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
        std::vector<bool> visited(edgeFlags.size(), false);
        geom3Flood(
            pendingEdges, visited,
            [&](int e) {
                swapEdgOrient(e);
                // Toggled rather than set, because the flood can pass through a vertex to an edge
                // already reversed above; a second reversal cancels the first.
                edgeFlags[e] ^= 1;
            },
            [&](int e, int sign, Geom3FloodStack& stack) {
                for (const auto& [v, code] : edgeVertices[e]) {
                    const auto& edges = vertexEdges[v];
                    if (edges.size() != 2)
                        continue;
                    const auto& [o, w] = geom3OtherEntry(edges, e);
                    // Edges are chained end to start through vertices that join exactly two, with
                    // the same sign rule as for faces.
                    stack.emplace_back(o, -(code * sign) * w);
                }
            });
    }
    postSwapOrient(true);
    if (const auto history = getAssocHistory()) {
        history->swapOutEntities(1, edgeFlags);
        history->swapOutEntities(2, faceFlags);
    }
}

void Geom3::swapBndOrient()
{
    // With a CAD representation the faces stay as they are, and the history is told of reversed
    // edges only.
    const bool cad = hasCadRep();
    if (!cad)
        for (int f = 0; f < getNumFac(); ++f)
            swapFacOrient(f);
    for (int e = 0; e < getNumEdg(); ++e)
        swapEdgOrient(e);
    postSwapOrient(false);
    if (const auto history = getAssocHistory()) {
        if (!cad)
            history->swapOutEntities(2, std::vector<int>(static_cast<std::size_t>(getNumFac()), 1));
        history->swapOutEntities(1, std::vector<int>(static_cast<std::size_t>(getNumEdg()), 1));
    }
    // Cached adjacency holds codes for the old directions, so it is dropped after the swap.
    resetAdjCache();
}
