/*
 * Decides which side of a face is side A and builds the description of the face's collapse. Unless
 * the sides were given, each side gets a cost from its cheapest edge and from the weights at its
 * end vertices, and the cheaper one becomes A. chooseSides then turns the edge sets into ordered
 * chains, which the two createCollapseTopo methods hand to an edge description. A face without
 * sides gets a vertex description instead.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsefailures.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vngeom {

namespace {

// The number of faces at the edge in the adjacency.
int fccostFaceCount(const DomAdj::AdjLists& edgeFaces, int edge)
{
    return edgeFaces[static_cast<std::size_t>(edge)].size();
}

// The cheapest edge of the side: fewer faces than the most of both sides and flatter angles
// between two faces cost more. minEdge gets the side's smallest edge index (numEdges for none).
double fccostSideEdges(const Geom3Virtual& geom, const DomAdj::AdjLists& edgeFaces,
                       const DomAdj::AdjLists& realEdgeFaces, const std::set<int>& side, int maxFaces, int numEdges,
                       int& minEdge)
{
    double cost = std::numeric_limits<double>::infinity();
    minEdge = numEdges;
    for (int e : side) {
        // Taken over the whole side, not just from its cheapest edge, because it serves to tell
        // two sides apart.
        minEdge = std::min(minEdge, e);
        const int nf = fccostFaceCount(edgeFaces, e);
        // With maxFaces 3, an edge of three faces gets the floor 0.1, one of two faces 0.333, and
        // one of a single face 0.667 plus the 0.1 below.
        double c = std::max(0.1, static_cast<double>(maxFaces - nf) / maxFaces);
        if (nf < 2) c += 0.1;
        if (nf == 2) {
            const DomAdj::AdjList& faces = edgeFaces[static_cast<std::size_t>(e)];
            const double angle = geom.edgeMaxFacAngleCalc(e, faces[0].first, faces[1].first, true, realEdgeFaces);
            // An angle of 0 adds 0.1, pi/2 adds 0.05, and near pi the floor of 0.01 applies.
            c += std::max(0.01, (std::numbers::pi - angle) * 0.1 / std::numbers::pi);
        }
        cost = std::min(cost, c);
    }
    return cost;
}

// Half the weights of the entries naming an end of the side.
double fccostEndWeights(const vnvec::SmallSet<std::pair<double, int>, 4>& measures, const std::pair<int, int>& ends)
{
    double m = 0;
    for (const auto& [weight, v] : measures)
        if (v == ends.first || v == ends.second) m += 0.5 * weight;
    return m;
}

// The cost in units of 1e-4 rounded up, the side's smallest edge index breaking ties.
double fccostRounded(double cost, int minEdge, int numEdges)
{
    // The edge index divided by numEdges stays below 1, so it cannot outweigh one rounded unit.
    // Cost 0.33333 with edge 7 of 100 gives (3334 + 0.07) * 0.0001 = 0.333407.
    return (std::ceil(cost * 10000) + static_cast<double>(minEdge) / numEdges) * 0.0001;
}

}  // namespace

void computeFaceCollapseCosts(const Geom3Virtual& geom, const DomAdj& fullAdj, const std::pair<int, int>& ends1,
                              const std::set<int>& side1, const std::pair<int, int>& ends2, const std::set<int>& side2,
                              double& cost1, double& cost2)
{
    const DomAdj::AdjLists& edgeFaces = fullAdj.getAdjForDimPair(1, 2, MergeVoidRegions);
    // Held in a local pointer so that the adjacency outlives the reference taken from it on the
    // next line.
    const std::shared_ptr<DomAdj> realAdj = geom.geomRealConstRef().geomReal().getDomAdj();
    const DomAdj::AdjLists& realEdgeFaces = realAdj->getAdjForDimPair(1, 2, MergeVoidRegions);
    int maxFaces = 0;
    // The maximum runs over both sides, so that their edge costs are on one scale and can be
    // compared.
    for (const std::set<int>* side : {&side1, &side2})
        for (int e : *side) maxFaces = std::max(maxFaces, fccostFaceCount(edgeFaces, e));
    const int numEdges = geom.getNumEdg();
    int minEdge1 = numEdges, minEdge2 = numEdges;
    cost1 = fccostSideEdges(geom, edgeFaces, realEdgeFaces, side1, maxFaces, numEdges, minEdge1);
    cost2 = fccostSideEdges(geom, edgeFaces, realEdgeFaces, side2, maxFaces, numEdges, minEdge2);
    // The end vertices alternate between the sides, and a corner where both sides meet is listed
    // once. Ends (1,5) and (1,6) give 1,5,6; two loops cut at 3 and 8 give 3,8,3,8.
    std::vector<int> vertices = {ends1.first};
    if (ends2.first != ends1.first) vertices.push_back(ends2.first);
    vertices.push_back(ends1.second);
    if (ends2.second != ends1.second) vertices.push_back(ends2.second);
    vnvec::SmallSet<std::pair<double, int>, 4> measures;
    measureEdgeChainCollapse(geom, vertices, fullAdj, measures);
    // The end weights count for a hundredth, so they mainly separate sides whose edges cost about
    // the same.
    cost1 += std::max(0.001, 0.01 * fccostEndWeights(measures, ends1));
    cost2 += std::max(0.001, 0.01 * fccostEndWeights(measures, ends2));
    cost1 = fccostRounded(cost1, minEdge1, numEdges);
    cost2 = fccostRounded(cost2, minEdge2, numEdges);
    // The choice of side A needs a strict order. Sides without a common edge have different
    // smallest indices, so the tie-breaking fraction keeps equal rounded costs apart.
    collapse_detail::require(cost1 != cost2, __LINE__);
}

bool FaceCollData::chooseSides(const Geom3Virtual& geom, const DomAdj& adj, const DomAdj& fullAdj,
                               DomAdj::EdgeChain& chainA, std::vector<int>& verticesA, double& costA,
                               DomAdj::EdgeChain& chainB, std::vector<int>& verticesB, double& costB) const
{
    // These values stand when the sides were given: side1 costs 0 and side2 costs 1, so side1
    // becomes A without any measuring.
    double cost1 = 0, cost2 = 1.0;
    if (!sidesGiven)
        computeFaceCollapseCosts(geom, fullAdj, getSide1EndVertices(adj), side1, getSide2EndVertices(adj), side2, cost1,
                                 cost2);
    const bool firstIsA = cost1 < cost2;
    costA = firstIsA ? cost1 : cost2;
    costB = firstIsA ? cost2 : cost1;
    adj.getConsecutiveEdges(firstIsA ? side1 : side2, chainA, verticesA);
    adj.getConsecutiveEdges(firstIsA ? side2 : side1, chainB, verticesB);
    // Tells the caller whether A is side1, which the ring needs to pair each chain with its own
    // cut vertex.
    return firstIsA;
}

std::shared_ptr<VirtCollapseFacTopo> FaceCollDataOneEdgeComp::createCollapseTopo(const Geom3Virtual& geom,
                                                                                  const DomAdj& adj,
                                                                                  const DomAdj& fullAdj)
{
    // Without sides the whole face shrinks to a point, and the vertices of the collapsed edges are
    // gathered below, each once and in ascending order.
    if (!side1.empty()) {
        DomAdj::EdgeChain chainA, chainB;
        std::vector<int> verticesA, verticesB;
        double costA = 0, costB = 0;
        chooseSides(geom, adj, fullAdj, chainA, verticesA, costA, chainB, verticesB, costB);
        return std::make_shared<VirtCollapseFacTopoEdg>(face, chainA, verticesA, chainB, verticesB, costA, costB,
                                                        collapsedEdges, adj);
    }
    collapse_detail::require(side2.empty(), __LINE__);
    const DomAdj::AdjLists& edgeVertices = adj.getAdjForDimPair(1, 0, MergeVoidRegions);
    std::set<int> vertices;
    for (int e : collapsedEdges) {
        const DomAdj::AdjList& ends = edgeVertices[static_cast<std::size_t>(e)];
        // A closed edge has its one vertex once.
        collapse_detail::require(ends.size() == 2 || ends.size() == 1, __LINE__);
        for (const auto& end : ends) vertices.insert(end.first);
    }
    return std::make_shared<VirtCollapseFacTopoVtx>(face, std::vector<int>(vertices.begin(), vertices.end()),
                                                    collapsedEdges, geom, fullAdj, edgeAngles);
}

namespace {

// The face's orientation of the edge: +1 where its boundary runs along it, -1 against.
int fccostOrientation(const DomAdj& adj, int face, int edge)
{
    // Code 2 marks an edge inside the face, which has no single direction along the boundary, so
    // it is passed over. An edge that is not found ends in the assertion.
    for (const auto& [e, code] : adj.getAdjForDimPair(2, 1, MergeVoidRegions)[static_cast<std::size_t>(face)])
        if (code != 2 && e == edge) return code == 1 ? 1 : -1;
    collapse_detail::assertionFailure(__LINE__);
}

}  // namespace

std::shared_ptr<VirtCollapseFacTopo> FaceCollDataAnnulus::createCollapseTopo(const Geom3Virtual& geom,
                                                                              const DomAdj& adj, const DomAdj& fullAdj)
{
    DomAdj::EdgeChain chainA, chainB;
    std::vector<int> verticesA, verticesB;
    double costA = 0, costB = 0;
    const bool firstIsA = chooseSides(geom, adj, fullAdj, chainA, verticesA, costA, chainB, verticesB, costB);
    // Both loops must start at their cut vertices, so that the chains begin opposite each other.
    DomAdj::rotateEdgeLoop(firstIsA ? loop1Vertex : loop2Vertex, chainA, verticesA);
    DomAdj::rotateEdgeLoop(firstIsA ? loop2Vertex : loop1Vertex, chainB, verticesB);
    // The chain's direction on its first edge times the face's direction on it: +1 when the chain
    // follows the face's boundary, -1 when it runs against it.
    const int turnA = chainA.front().second * fccostOrientation(adj, face, chainA.front().first);
    const int turnB = chainB.front().second * fccostOrientation(adj, face, chainB.front().first);
    // The boundary of a ring runs in opposite senses on its two loops. Equal turns therefore mean
    // that the chains run against each other, and B is reversed. For example, direction 1 with
    // orientation 1 and direction -1 with orientation -1 both give 1.
    if (turnA == turnB) DomAdj::reverseOrdering(chainB, verticesB);
    // The start is repeated only after rotating and reversing, which work on the lists without a
    // closing vertex; the repeat marks the chains as closed.
    verticesA.push_back(verticesA.front());
    verticesB.push_back(verticesB.front());
    return std::make_shared<VirtCollapseFacTopoEdg>(face, chainA, verticesA, chainB, verticesB, costA, costB,
                                                    collapsedEdges, adj);
}

}  // namespace vngeom
