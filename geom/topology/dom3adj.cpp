/*
 * Answers two questions about a three-dimensional domain: which faces hold a vertex that none of
 * their edges meets, and how the remaining edges of two faces stand once the edge between them is
 * ignored. Both read adjacency lists that DomAdj builds and caches on demand. The vertex table is
 * computed on first use and shared between threads through an atomic flag.
 */
#include "tqgeom/dom3adj.h"

#include "tqutil/exception.h"
#include "vnvec/tqboolvector.h"

#include <set>
#include <string>
#include <utility>

namespace vngeom {

namespace {

const char* const DOM3ADJ_SOURCE = "dom3adj";

[[noreturn]] void notDom3Adj(int line)
{
    throw vnbase::Exception(DOM3ADJ_SOURCE, line, "Internal_geometry_error", "Dom3Adj object expected");
}

[[noreturn]] void dom3adjAssertionFailure(int line, const std::string& detail)
{
    throw vnbase::Exception(DOM3ADJ_SOURCE, line, "TOLVEX_assertion_failure", detail);
}

}  // namespace

Dom3Adj::Dom3Adj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
                 const std::vector<GraphPtr>& graphs, int numVoids)
    : DomAdj(sdim, numEnt, dimPairs, graphs, numVoids)
{
}

Dom3Adj::Dom3Adj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
                 GraphMaker makeGraph, int numVoids)
    : DomAdj(sdim, numEnt, dimPairs, std::move(makeGraph), numVoids)
{
}

Dom3Adj::~Dom3Adj() = default;

// Marks the edges at each vertex, then reports the faces there that have no marked edge. With
// edges 4 and 7 at a vertex, a face with edges 1 and 4 is passed over and one with edges 8 and 9
// is appended. Existing rows of out are added to, not cleared.
void Dom3Adj::getIsolVtxFac(std::vector<std::vector<int>>& out) const
{
    const AdjLists& vertexFaces = getAdjForDimPair(0, 2, MergeVoidRegions);
    const AdjLists& vertexEdges = getAdjForDimPair(0, 1, MergeVoidRegions);
    const AdjLists& faceEdges = getAdjForDimPair(2, 1, MergeVoidRegions);
    out.resize(getNumEnt(0));
    vnvec::TqBoolVector atVertex(getNumEnt(1));
    for (int v = 0; v < getNumEnt(0); ++v) {
        const AdjList& faces = listAt(vertexFaces, v);
        if (faces.empty()) continue;
        const AdjList& edges = listAt(vertexEdges, v);
        for (const auto& entry : edges) {
            checkEntity(1, entry.first);
            atVertex.set(entry.first);
        }
        for (const auto& face : faces) {
            bool touches = false;
            for (const auto& entry : listAt(faceEdges, face.first)) {
                checkEntity(1, entry.first);
                touches = touches || atVertex.test(entry.first);
            }
            if (!touches) out[v].push_back(face.first);
        }
        // Resetting only the bits set for this vertex lets one vector serve all vertices without a
        // full clear.
        for (const auto& entry : edges) atVertex.clear(entry.first);
    }
}

const std::vector<std::vector<int>>& Dom3Adj::getIsolVtxFac() const
{
    // The acquire load pairs with the release store below, so a thread that sees the flag also
    // sees the finished table. Several threads may build a table at once, because that work lies
    // outside the critical section.
    if (isolVtxFacPublished_.load(std::memory_order_acquire)) return isolVtxFacCache_;
    std::vector<std::vector<int>> table;
    getIsolVtxFac(table);
    // The first table published wins; an empty one is never published.
#pragma omp critical(tqgeom_dom3adj_isolvtxfac)
    if (!table.empty() && !isolVtxFacPublished_.load(std::memory_order_relaxed)) {
        isolVtxFacCache_ = std::move(table);
        isolVtxFacPublished_.store(true, std::memory_order_release);
    }
    return isolVtxFacCache_;
}

bool Dom3Adj::checkIsolEdgAfterIgnoEdg(int edge) const
{
    const AdjList& sides = listAt(getAdjForDimPair(1, 2, MergeVoidRegions), edge);
    // The edge must separate two faces, each listed once; a sign of 2 marks a face that meets the
    // edge twice.
    if (sides.size() != 2 || sides[0].second == 2 || sides[1].second == 2)
        dom3adjAssertionFailure(__LINE__, "Edge without two bounding faces");
    const AdjLists& faceEdges = getAdjForDimPair(2, 1, MergeVoidRegions);

    // With edges 1, 2, 3 on the first face and 3, 4 on the second, none of sign 2, boundary ends
    // as 1, 2, 4, while 3 goes to shared and isolated.
    std::set<int> isolated, boundary, shared;
    for (const auto& [x, s] : listAt(faceEdges, sides[0].first)) {
        if (x == edge) continue;
        (s == 2 ? isolated : boundary).insert(x);
    }
    for (const auto& [x, s] : listAt(faceEdges, sides[1].first)) {
        if (x == edge) continue;
        if (s == 2) {
            isolated.insert(x);
        } else if (boundary.erase(x) == 0) {
            boundary.insert(x);
        } else {
            // An edge of both faces lies inside the merged face.
            shared.insert(x);
            isolated.insert(x);
        }
    }
    // An edge isolated in one face but bounding the other lands in both sets, which settles the
    // answer before any classification.
    for (int x : isolated)
        if (boundary.count(x) != 0) return true;

    std::map<int, IsolEdgType> types;
    determineIsolEdgTypeFacAux(isolated, boundary, types);
    for (int x : shared) {
        const auto it = types.find(x);
        if (it == types.end()) dom3adjAssertionFailure(__LINE__, "Shared edge missing from the classification");
        if (it->second == IsolEdgAttached) return true;
    }
    return false;
}

std::shared_ptr<Dom3Adj> dom3adj_cast(const std::shared_ptr<DomAdj>& adj)
{
    if (!adj || adj->getSDim() != 3) notDom3Adj(__LINE__);
    return std::static_pointer_cast<Dom3Adj>(adj);
}

const Dom3Adj& dom3adj_cast(const DomAdj& adj)
{
    if (adj.getSDim() != 3) notDom3Adj(__LINE__);
    return static_cast<const Dom3Adj&>(adj);
}

}  // namespace vngeom
