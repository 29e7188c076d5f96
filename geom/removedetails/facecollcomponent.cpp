/*
 * Carries descriptions of collapsing faces over to new vertex and edge numbers, and joins several
 * of them into one component. The component takes the two sides of each description, keeps a side
 * shared by two faces once, turns open chains to a common start and then measures lengths and
 * width. Both parts rely on one convention: a closed chain repeats its first vertex at the end of
 * its vertex list.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsechains.h"
#include "collapsefailures.h"
#include "tqgeom/geom3virtual.h"

#include <algorithm>
#include <limits>

namespace vngeom {

namespace {

// A list of a single vertex also counts as closed, an empty one does not.
bool fccoClosed(const std::vector<int>& vertices) { return !vertices.empty() && vertices.front() == vertices.back(); }

// Each vertex mapped, first occurrences only; a closed chain stays closed.
void fccoRenumberVertices(std::vector<int>& vertices, const std::vector<int>& vertexMap)
{
    // Must be read before the loop, since dropping repeated vertices also drops the closing one.
    // With 3->0, 4->1 and 5->1 the closed chain 3,4,5,3 first becomes 0,1 and is then closed again
    // to 0,1,0.
    const bool closed = fccoClosed(vertices);
    std::vector<int> out;
    out.reserve(vertices.size());
    for (int v : vertices) {
        const int mapped = vertexMap[static_cast<std::size_t>(v)];
        if (std::find(out.begin(), out.end(), mapped) == out.end()) out.push_back(mapped);
    }
    if (closed && !out.empty()) out.push_back(out.front());
    vertices = std::move(out);
}

void fccoRenumberEdges(DomAdj::EdgeChain& chain, const std::vector<int>& edgeMap)
{
    DomAdj::EdgeChain out;
    out.reserve(chain.size());
    // A negative entry in the map marks an edge that is gone, and it falls out of the chain. The
    // direction is copied unchanged.
    for (const auto& [e, dir] : chain)
        if (const int mapped = edgeMap[static_cast<std::size_t>(e)]; mapped >= 0) out.emplace_back(mapped, dir);
    chain = std::move(out);
}

void fccoRenumberEnd(std::vector<int>& vertices, const std::vector<int>& vertexMap)
{
    // Only the last vertex of an end survives, as its mapped number; an empty end stays empty.
    if (!vertices.empty()) vertices = {vertexMap[static_cast<std::size_t>(vertices.back())]};
}

}  // namespace

void VirtCollapseFacTopoEdg::renumber(const std::vector<int>& vertexMap, const std::vector<int>& edgeMap)
{
    const bool closedA = fccoClosed(sideAVertices), closedB = fccoClosed(sideBVertices);
    fccoRenumberVertices(sideAVertices, vertexMap);
    fccoRenumberEdges(sideAEdges, edgeMap);
    fccoRenumberVertices(sideBVertices, vertexMap);
    fccoRenumberEdges(sideBEdges, edgeMap);
    collapse_detail::require(closedA == closedB, __LINE__);
    // Each end shrinks to at most one vertex, so no edges can remain along it.
    end1Edges.clear();
    end2Edges.clear();
    fccoRenumberEnd(end1Vertices, vertexMap);
    fccoRenumberEnd(end2Vertices, vertexMap);
}

namespace {

[[noreturn]] void fccoInternal(int line) { throw vnbase::Exception(collapse_detail::source, line, "Internal_geometry_error"); }

}  // namespace

VirtCollapseFacTopoCC::VirtCollapseFacTopoCC(Geom3Virtual& geom,
                                             const std::vector<std::shared_ptr<VirtCollapseFacTopo>>& descriptions,
                                             const std::vector<int>& indices)
    : closed(false), relWidth(0), absWidth(0)
{
    std::set<int> adopted;
    const auto adopt = [&](const DomAdj::EdgeChain& edges, const std::vector<int>& vertices, double cost,
                           bool checkClosed) {
        if (edges.empty()) fccoInternal(__LINE__);
        // The set holds the edges of whole chains, so testing one edge finds a shared side
        // whichever way the second face runs along it. Sides (1,2),(3) and then (3),(4,5) give
        // three chains for two faces. The shared side keeps the cost from the face met first.
        if (adopted.count(edges.front().first) != 0) return;
        DomAdj::EdgeChain chain = edges;
        std::vector<int> chainVertices = vertices;
        const bool isClosed = fccoClosed(chainVertices);
        if (edgeChains.empty()) {
            closed = isClosed;
        } else {
            if (checkClosed) collapse_detail::require(isClosed == closed, __LINE__);
            // Compares with the start of the first chain, so open chains can be matched position
            // by position. A closed chain is left as it came.
            if (!isClosed && chainVertices.front() != vertexChains.front().front())
                DomAdj::reverseOrdering(chain, chainVertices);
        }
        for (const auto& entry : chain)
            if (!adopted.insert(entry.first).second) fccoInternal(__LINE__);
        edgeChains.push_back(std::move(chain));
        sideCosts.push_back(cost);
        vertexChains.push_back(std::move(chainVertices));
    };
    for (int index : indices) {
        const auto* d = dynamic_cast<const VirtCollapseFacTopoEdg*>(descriptions.at(static_cast<std::size_t>(index)).get());
        collapse_detail::require(d != nullptr, __LINE__);
        faces.push_back(d->face);
        adopt(d->sideAEdges, d->sideAVertices, d->sideACost, true);
        adopt(d->sideBEdges, d->sideBVertices, d->sideBCost, false);
    }
    collapse_detail::require(!vertexChains.empty(), __LINE__);
    // Side B was adopted without the closedness test, so the chains are compared once more here.
    closed = fccoClosed(vertexChains.front());
    for (const auto& chain : vertexChains) collapse_detail::require(fccoClosed(chain) == closed, __LINE__);
    double shortest = std::numeric_limits<double>::infinity(), longest = 0;
    for (const DomAdj::EdgeChain& chain : edgeChains) {
        const std::vector<double> lengths = collapse_detail::chainEdgeLengths(geom, chain);
        double total = 0;
        arcPositions.push_back(collapse_detail::normalisedPositions(lengths, total));
        sideLengths.push_back(total);
        for (double l : lengths) shortest = std::min(shortest, l);
        longest = std::max(longest, total);
    }
    // The gap is taken between the first and the last chain adopted, so the order of the indices
    // matters.
    const double gap = collapse_detail::chainGap(geom, edgeChains.front(), arcPositions.front(), edgeChains.back(),
                                                 arcPositions.back());
    relWidth = collapse_detail::relativeWidth(gap, shortest, longest);
    // The relative width scaled by the longest side: 0.05 with a longest side of 2 gives 0.1.
    absWidth = longest * relWidth;
}

std::pair<int, int> VirtCollapseFacTopoCC::getEndVertices() const
{
    collapse_detail::require(!vertexChains.empty() && !vertexChains.front().empty(), __LINE__);
    return {vertexChains.front().front(), vertexChains.front().back()};
}

}  // namespace vngeom
