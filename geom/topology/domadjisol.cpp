/*
 * Finds which vertices and edges lie isolated in a face or region, and sorts isolated edges into
 * free, attached and mixed ones. The queries read adjacency lists fetched with MergeVoidRegions,
 * where an edge listed with sign 2 counts as isolated in its face. The classification runs in
 * layers: splitIsolated divides one face's edges by sign, determineIsolEdgTypeFacAux types the
 * isolated ones within that face, and determineIsolEdgType merges the verdicts of the faces into
 * one map.
 */
#include "tqgeom/domadj.h"

#include "domadjfailures.h"

#include "tqutil/exception.h"

#include <string>

namespace vngeom {

using namespace domadj_detail;

// Appends to out without clearing it, so results of several calls add up in one list.
void DomAdj::getIsolBndSub(int region, std::vector<int>& out)
{
    for (const auto& [x, sign] : listAt(getAdjForDimPair(sdim_, sdim_ - 1, MergeVoidRegions), region))
        if (sign == 2) out.push_back(x);
}

// In 3D a vertex also counts as isolated when edges do meet there but none of them belongs to this
// face. Otherwise only a vertex without edges counts.
bool DomAdj::checkIsolVtxInEnt2(int ent) const
{
    const AdjList& vertices = listAt(getAdjForDimPair(2, 0, MergeVoidRegions), ent);
    if (vertices.empty()) return false;
    const AdjLists& vertexEdges = getAdjForDimPair(0, 1, MergeVoidRegions);
    std::set<int> edges;
    if (sdim_ == 3)
        for (const auto& entry : listAt(getAdjForDimPair(2, 1, MergeVoidRegions), ent)) edges.insert(entry.first);
    for (const auto& vertex : vertices) {
        const AdjList& atVertex = listAt(vertexEdges, vertex.first);
        if (atVertex.empty()) return true;
        if (sdim_ != 3) continue;
        bool touchesEdge = false;
        for (const auto& entry : atVertex) touchesEdge = touchesEdge || contains(edges, entry.first);
        if (!touchesEdge) return true;
    }
    return false;
}

bool DomAdj::checkIsolEdgInEnt2(int ent) const
{
    for (const auto& entry : listAt(getAdjForDimPair(2, 1, MergeVoidRegions), ent))
        if (entry.second == 2) return true;
    return false;
}

// A single edge or face at the vertex, even one that belongs to another region, is enough to make
// it not isolated.
bool DomAdj::checkIsolVtxInDom3(int region) const
{
    const AdjLists& vertexEdges = getAdjForDimPair(0, 1, MergeVoidRegions);
    const AdjLists& vertexFaces = getAdjForDimPair(0, 2, MergeVoidRegions);
    for (const auto& vertex : listAt(getAdjForDimPair(3, 0, MergeVoidRegions), region))
        if (listAt(vertexEdges, vertex.first).empty() && listAt(vertexFaces, vertex.first).empty()) return true;
    return false;
}

bool DomAdj::checkIsolEdgInDom3(int region) const
{
    const AdjLists& edgeFaces = getAdjForDimPair(1, 2, MergeVoidRegions);
    for (const auto& edge : listAt(getAdjForDimPair(3, 1, MergeVoidRegions), region))
        if (listAt(edgeFaces, edge.first).empty()) return true;
    return false;
}

// The map types doubles as the visited mark of the peeling, and emplace keeps a value that is
// already there, so entries left from another face would change the result.
void DomAdj::determineIsolEdgTypeFacAux(const std::set<int>& isol, const std::set<int>& bnd,
                                        std::map<int, IsolEdgType>& types) const
{
    const AdjLists& edgeVertices = getAdjForDimPair(1, 0, MergeVoidRegions);
    const AdjLists& vertexEdges = getAdjForDimPair(0, 1, MergeVoidRegions);
    const AdjLists& edgeEdges = getAdjForDimPair(1, 1, MergeVoidRegions);
    auto endsOf = [&](int edge) -> const AdjList& {
        const AdjList& ends = listAt(edgeVertices, edge);
        if (ends.size() != 2) assertionFailure(__LINE__, "Isolated edge without two vertices");
        return ends;
    };

    // Free ends: an end with this edge alone and no boundary edge.
    std::vector<int> work;
    for (int g : isol) {
        const AdjList& ends = endsOf(g);
        int isolCount[2] = {0, 0};
        int bndCount[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const AdjList& atVertex = listAt(vertexEdges, ends[k].first);
            if (atVertex.empty()) assertionFailure(__LINE__, "Vertex of an isolated edge without edges");
            for (const auto& entry : atVertex) {
                isolCount[k] += contains(isol, entry.first) ? 1 : 0;
                bndCount[k] += contains(bnd, entry.first) ? 1 : 0;
            }
        }
        // Boundary edges get no type here, so a vertex touching one never lets an edge pass below.
        // With both ends on the boundary the edge can only end up attached.
        if (bndCount[0] >= 1 && bndCount[1] >= 1) continue;
        if (isolCount[0] < 1 || isolCount[1] < 1) assertionFailure(__LINE__, "Vertex names none of the isolated edges");
        if ((isolCount[0] == 1 && bndCount[0] == 0) || (isolCount[1] == 1 && bndCount[1] == 0)) {
            work.push_back(g);
            types.emplace(g, IsolEdgFree);
        }
    }

    // Peel the free trees: a neighbour hangs free once every other edge at one of its ends is.
    for (std::size_t w = 0; w < work.size(); ++w) {
        for (const auto& neighbour : listAt(edgeEdges, work[w])) {
            const int m = neighbour.first;
            if (!contains(isol, m) || types.count(m) != 0) continue;
            const AdjList& ends = endsOf(m);
            for (int k = 0; k < 2; ++k) {
                // Take isolated edges 4 and 5 in a row from a boundary vertex to a loose tip. Edge
                // 5 is free from the start; at the vertex it shares with 4 each other edge is then
                // typed, so 4 becomes free too, although its far end is on the boundary.
                bool passes = true;
                for (const auto& entry : listAt(vertexEdges, ends[k].first)) {
                    const int h = entry.first;
                    if (h != m && (contains(isol, h) || contains(bnd, h)) && types.count(h) == 0) passes = false;
                }
                if (passes) {
                    work.push_back(m);
                    types.emplace(m, IsolEdgFree);
                    break;
                }
            }
        }
    }
    // The peeled edges keep IsolEdgFree because emplace does not overwrite. What is left over,
    // such as a closed ring or a bridge between two boundary vertices, becomes attached.
    for (int g : isol) types.emplace(g, IsolEdgAttached);
}

void DomAdj::splitIsolated(const AdjList& faceEdges, std::set<int>& isol, std::set<int>& bnd)
{
    for (const auto& [edge, sign] : faceEdges) (sign == 2 ? isol : bnd).insert(edge);
}

// Adds to types without clearing it, unlike determineIsolEdgType.
void DomAdj::determineIsolEdgTypeFac(int face, std::map<int, IsolEdgType>& types) const
{
    std::set<int> isol, bnd;
    splitIsolated(listAt(getAdjForDimPair(2, 1, MergeVoidRegions), face), isol, bnd);
    determineIsolEdgTypeFacAux(isol, bnd, types);
}

void DomAdj::determineIsolEdgType(std::map<int, IsolEdgType>& types) const
{
    types.clear();
    const AdjLists& faceEdges = getAdjForDimPair(2, 1, MergeVoidRegions);
    std::set<int> allBnd;
    for (int f = 0; f < numEnt_[2]; ++f) {
        std::set<int> isol, bnd;
        splitIsolated(listAt(faceEdges, f), isol, bnd);
        allBnd.insert(bnd.begin(), bnd.end());
        std::map<int, IsolEdgType> faceTypes;
        determineIsolEdgTypeFacAux(isol, bnd, faceTypes);
        for (const auto& [edge, type] : faceTypes) {
            const auto [it, added] = types.emplace(edge, type);
            // Free in one face and attached in another gives mixed. No single face yields
            // IsolEdgMixed, so a later face cannot turn the value back.
            if (!added && it->second != type) it->second = IsolEdgMixed;
        }
    }
    // An edge isolated in one face may bound another, whose number can be lower or higher. This is
    // therefore settled after the loop, once the boundary edges of all faces are known.
    for (int edge : allBnd)
        if (const auto it = types.find(edge); it != types.end()) it->second = IsolEdgMixed;
}

}  // namespace vngeom
