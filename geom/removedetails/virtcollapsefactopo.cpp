/*
 * Describes how a collapsing face merges its vertices and which edges vanish with it. A face
 * shrinks either to a point, where its vertices merge into one, or to an edge, where two sides
 * fall together and the short end chains between them vanish. Each variant adds its vertex pairs,
 * weights and edges to shared containers through collectMerges, so several faces can be combined.
 * checkClosedEdges then looks at the edges collected over faces and finds those collapses that
 * would close a remaining edge.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsefailures.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/concomp.h"

#include <algorithm>

namespace vngeom {

namespace {

// The two vertex entries of an edge.
const DomAdj::AdjList& vcfTwoEnds(const DomAdj::AdjLists& edgeVertices, int edge)
{
    const DomAdj::AdjList& ends = edgeVertices[static_cast<std::size_t>(edge)];
    collapse_detail::require(ends.size() == 2, __LINE__);
    return ends;
}

// Stores the pair in both directions so that the merge relation is symmetric: 3 and 7 give 3 to 7
// and 7 to 3. Both vectors grow together and must stay equally long.
void vcfPushBoth(std::vector<int>& from, std::vector<int>& to, int a, int b)
{
    from.push_back(a);
    to.push_back(b);
    from.push_back(b);
    to.push_back(a);
}

// weights[v] = w, or the smaller of both when v has a weight.
void vcfLowerWeight(std::map<int, double>& weights, int v, double w)
{
    // emplace leaves an existing weight untouched, which is why the minimum is taken separately.
    const auto [it, added] = weights.emplace(v, w);
    if (!added) it->second = std::min(it->second, w);
}

[[noreturn]] void vcfTooManyEnds(int face, int line)
{
    // Faces are counted from 0 inside and from 1 in the message.
    throw vnbase::Exception(collapse_detail::source, line, "Internal_geometry_error", "Face", face + 1);
}

}  // namespace

VirtCollapseFacTopo::VirtCollapseFacTopo(int face) : face(face) {}

VirtCollapseFacTopo::~VirtCollapseFacTopo() = default;

// Labels the vertices that the vanishing edges pull together, then looks for surviving edges with
// both ends under one label. With force the first such edge throws; otherwise the faces
// responsible are added to failedFaces, which is not cleared here.
void VirtCollapseFacTopo::checkClosedEdges(const EdgeFaces4& edgeFaces, const DomAdj& adj, bool force,
                                           std::set<int>& failedFaces)
{
    const DomAdj::AdjLists& edgeVertices = adj.getAdjForDimPair(1, 0, MergeVoidRegions);
    std::vector<std::pair<int, int>> joins;
    for (const auto& entry : edgeFaces) {
        const DomAdj::AdjList& ends = edgeVertices[static_cast<std::size_t>(entry.first)];
        // An edge with a single vertex entry joins no two vertices.
        if (ends.size() == 1) continue;
        collapse_detail::require(ends.size() == 2, __LINE__);
        joins.emplace_back(ends[0].first, ends[1].first);
    }
    std::vector<int> label;
    conComp(label, adj.getNumEnt(0), joins, true);
    std::set<int> remembered;
    for (int e = 0; e < static_cast<int>(edgeVertices.size()); ++e) {
        const DomAdj::AdjList& ends = edgeVertices[static_cast<std::size_t>(e)];
        if (edgeFaces.count(e) != 0 || ends.size() == 1) continue;
        collapse_detail::require(ends.size() == 2, __LINE__);
        // If edges 1-2 and 2-3 vanish, vertices 1, 2 and 3 share a label, and a surviving edge 1-3
        // would begin and end at the same point.
        if (label[static_cast<std::size_t>(ends[0].first)] != label[static_cast<std::size_t>(ends[1].first)]) continue;
        if (force)
            throw vnbase::Exception(collapse_detail::source, __LINE__, "Failed_to_collapse_face", "Edge", e + 1,
                                    "Edge becomes closed.");
        // One end is enough, because both ends carry the same label and so belong to the same
        // merged group.
        remembered.insert(ends[0].first);
    }
    if (remembered.empty()) return;
    std::set<int> collapsed;
    for (const auto& entry : edgeFaces) collapsed.insert(entry.first);
    std::map<int, int> group;
    // The vanishing edges are grouped so that a failure hits the whole connected group, not just
    // the edges touching the remembered vertex.
    adj.getAdjConComp(1, collapsed, std::vector<int>{1}, group);
    std::set<int> marked;
    for (int e : collapsed)
        for (const auto& end : edgeVertices[static_cast<std::size_t>(e)])
            if (remembered.count(end.first) != 0 && group.count(e) != 0) marked.insert(group[e]);
    for (const auto& [e, faces] : edgeFaces) {
        const auto found = group.find(e);
        collapse_detail::require(found != group.end(), __LINE__);
        // Every face that contributed an edge to a marked group fails, since the group collapses
        // as a unit.
        if (marked.count(found->second) != 0) failedFaces.insert(faces.begin(), faces.end());
    }
}

// Measures what collapsing onto each vertex costs and keeps the result as that vertex's weight.
VirtCollapseFacTopoVtx::VirtCollapseFacTopoVtx(int face, const std::vector<int>& vertices,
                                               const std::set<int>& collapsedEdges, const Geom3Virtual& geom,
                                               const DomAdj& fullAdj, std::vector<double>* edgeAngles)
    : VirtCollapseFacTopo(face), vertices(vertices), collapsedEdges(collapsedEdges)
{
    vnvec::SmallSet<std::pair<double, int>, 4> measures;
    measureEdgeChainCollapse(geom, vertices, fullAdj, measures, edgeAngles);
    collapse_detail::require(measures.size() == static_cast<int>(vertices.size()), __LINE__);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Weights are stored by position, so the measures must come back in the order of the
        // vertex list; otherwise a weight would go to the wrong vertex.
        collapse_detail::require(measures[static_cast<int>(i)].second == vertices[i], __LINE__);
        vertexWeights.push_back(measures[static_cast<int>(i)].first);
    }
}

void VirtCollapseFacTopoVtx::collectMerges(std::vector<int>& mergeFrom, std::vector<int>& mergeTo,
                                           std::map<int, double>& weights, EdgeFaces2& edgeFaces) const
{
    for (std::size_t i = 0; i < vertices.size(); ++i) vcfLowerWeight(weights, vertices[i], vertexWeights[i]);
    // The first vertex is the hub of a star: 4, 6 and 9 give the pairs 4-6 and 4-9, each in both
    // directions. A single vertex gives no pair.
    for (std::size_t i = 1; i < vertices.size(); ++i) vcfPushBoth(mergeFrom, mergeTo, vertices[0], vertices[i]);
    for (int e : collapsedEdges) edgeFaces[e].push_back(face);
}

namespace {

// Whether the chain's vertex list begins or ends at v.
bool vcfEndsAt(const std::vector<int>& vertices, int v)
{
    return !vertices.empty() && (vertices.front() == v || vertices.back() == v);
}

void vcfReverseIfStartsAt(DomAdj::EdgeChain& chain, std::vector<int>& vertices, int v)
{
    // Turns the chain round so that it ends at v. Edges and vertices are reversed together to stay
    // matched; a chain that does not start at v is left as it is.
    if (!vertices.empty() && vertices.front() == v) DomAdj::reverseOrdering(chain, vertices);
}

}  // namespace

// Sorts the vanishing edges into at most two end chains and orients them from side B to side A.
// The first ends at the first vertex of side A, the second at its last vertex; collectMerges
// relies on this direction when it assigns the costs.
VirtCollapseFacTopoEdg::VirtCollapseFacTopoEdg(int face, const DomAdj::EdgeChain& sideAEdges,
                                               const std::vector<int>& sideAVertices,
                                               const DomAdj::EdgeChain& sideBEdges,
                                               const std::vector<int>& sideBVertices, double sideACost,
                                               double sideBCost, const std::set<int>& collapsedEdges,
                                               const DomAdj& adj)
    : VirtCollapseFacTopo(face), sideAEdges(sideAEdges), sideAVertices(sideAVertices), sideACost(sideACost),
      sideBEdges(sideBEdges), sideBVertices(sideBVertices), sideBCost(sideBCost)
{
    collapse_detail::require(!sideAVertices.empty() && !sideBVertices.empty(), __LINE__);
    const int first = sideAVertices.front(), last = sideAVertices.back();
    if (!collapsedEdges.empty()) {
        std::map<int, int> comp;
        const int n = adj.getMfdConComp(1, collapsedEdges, comp);
        if (n > 2) vcfTooManyEnds(face, __LINE__);
        if (n == 1) {
            adj.getConsecutiveEdges(collapsedEdges, end1Edges, end1Vertices);
            // A single chain may lie at either end of side A. If it touches the last vertex it
            // becomes the second end chain, and the swap leaves the first one empty.
            if (vcfEndsAt(end1Vertices, last)) {
                std::swap(end1Edges, end2Edges);
                std::swap(end1Vertices, end2Vertices);
                vcfReverseIfStartsAt(end2Edges, end2Vertices, last);
            } else {
                vcfReverseIfStartsAt(end1Edges, end1Vertices, first);
            }
        } else {
            std::set<int> parts[2];
            for (const auto& [e, c] : comp) {
                if (c != 1 && c != 2) vcfTooManyEnds(face, __LINE__);
                parts[c - 1].insert(e);
            }
            adj.getConsecutiveEdges(parts[0], end1Edges, end1Vertices);
            adj.getConsecutiveEdges(parts[1], end2Edges, end2Vertices);
            // Component numbers say nothing about position, so the two chains are exchanged when
            // the first one touches the last vertex of side A.
            if (vcfEndsAt(end1Vertices, last)) {
                std::swap(end1Edges, end2Edges);
                std::swap(end1Vertices, end2Vertices);
            }
            vcfReverseIfStartsAt(end1Edges, end1Vertices, first);
            vcfReverseIfStartsAt(end2Edges, end2Vertices, last);
        }
    }
    // Side B must start where side A starts, seen across the first end chain. With end vertices 2,
    // 1 and side B 6, 4, 2, side B is turned into 2, 4, 6. Without a first end chain the sides
    // meet at the first vertex of side A. A closed side B keeps its order.
    const int startB = end1Vertices.empty() ? first : end1Vertices.front();
    if (this->sideBVertices.front() != this->sideBVertices.back() && this->sideBVertices.front() != startB)
        DomAdj::reverseOrdering(this->sideBEdges, this->sideBVertices);
}

// Takes the end chains as given, without reordering; the caller must pass them running from side B
// to side A.
VirtCollapseFacTopoEdg::VirtCollapseFacTopoEdg(int face, const DomAdj::EdgeChain& sideAEdges,
                                               const std::vector<int>& sideAVertices,
                                               const DomAdj::EdgeChain& sideBEdges,
                                               const std::vector<int>& sideBVertices, double sideACost,
                                               double sideBCost, const DomAdj::EdgeChain& end1Edges,
                                               const std::vector<int>& end1Vertices,
                                               const DomAdj::EdgeChain& end2Edges, const std::vector<int>& end2Vertices)
    : VirtCollapseFacTopo(face), sideAEdges(sideAEdges), sideAVertices(sideAVertices), sideACost(sideACost),
      sideBEdges(sideBEdges), sideBVertices(sideBVertices), sideBCost(sideBCost), end1Edges(end1Edges),
      end1Vertices(end1Vertices), end2Edges(end2Edges), end2Vertices(end2Vertices)
{
}

void VirtCollapseFacTopoEdg::collectMerges(std::vector<int>& mergeFrom, std::vector<int>& mergeTo,
                                           std::map<int, double>& weights, EdgeFaces2& edgeFaces) const
{
    for (const std::vector<int>* end : {&end1Vertices, &end2Vertices}) {
        if (end->empty()) continue;
        // Neighbours along the end chain are linked: 2, 8, 1 gives 2-8 and 8-1, which merges all
        // three. Then vertex 2 gets at most the cost of side B and vertex 1 at most that of side
        // A, while 8 gets no weight here.
        for (std::size_t i = 1; i < end->size(); ++i) vcfPushBoth(mergeFrom, mergeTo, (*end)[i - 1], (*end)[i]);
        vcfLowerWeight(weights, end->front(), sideBCost);
        vcfLowerWeight(weights, end->back(), sideACost);
    }
    for (const DomAdj::EdgeChain* end : {&end1Edges, &end2Edges})
        for (const auto& entry : *end) edgeFaces[entry.first].push_back(face);
}

void getChainVertices(std::vector<int>& out, const DomAdj& adj, const DomAdj::EdgeChain& chain)
{
    const DomAdj::AdjLists& edgeVertices = adj.getAdjForDimPair(1, 0, MergeVoidRegions);
    out.clear();
    for (const auto& [edge, dir] : chain) {
        const DomAdj::AdjList& ends = vcfTwoEnds(edgeVertices, edge);
        // The vertex whose sign equals the edge's direction is where the chain enters the edge.
        // Only these start vertices are collected in the loop.
        out.push_back(ends[0].second == dir ? ends[0].first : ends[1].first);
    }
    if (chain.empty()) return;
    const auto& [edge, dir] = chain.back();
    const DomAdj::AdjList& ends = vcfTwoEnds(edgeVertices, edge);
    // The last edge also adds its far vertex, so n edges give n + 1 vertices, and a closed chain
    // repeats its first vertex at the end. An empty chain gives an empty list.
    out.push_back(ends[0].second == dir ? ends[1].first : ends[0].first);
}

void evalEdgeChainPoint(const EdgePolygon& polygon, vnvec::DVec3& point, double s)
{
    // The single parameter is passed as an array of length one, and the outputs not wanted are
    // null.
    polygon.edgeChainEval(1, &s, 0, &point, nullptr, nullptr, nullptr);
}

}  // namespace vngeom
