/*
 * Turns a narrow region into the description of a face collapse, in which two opposite edge chains
 * are labelled A and B by cost. Both collapse methods find the face, refuse mesh-control contact
 * by exception, and give up with ok set to false when the face holds unsuitable isolated entities.
 * They then cost both chains from their end vertices and edge sets, choose A, and line up the
 * vertex lists before building the result. The strip passes its two end chains on, while the ring
 * passes the edges of its single boundary.
 */
#include "tqgeom/narrowfaceregion.h"

#include "narrowchain.h"
#include "narrowfailure.h"
#include "tqgeom/edgeloop.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtcollapsefactopo.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <map>

namespace vngeom {

namespace {

// Refuses the collapse of a face tied to mesh-control entities.
void collapseRefuseMeshControl(const Geom3Virtual& geometry, int face, const DomAdj& domAdj, const DomAdj& refDomAdj)
{
    // Throws instead of clearing ok, so the user gets a message with a remedy and not just a null
    // result.
    if (geometry.virtualTopoConstRef().touchesMeshControl(2, face, domAdj, refDomAdj))
        throw vnbase::Exception("narrowfaceregion", __LINE__, "Failed_to_determine_narrow_face_region",
                                "Adjacent to mesh control entities. Move the operation above the operations "
                                "defining mesh control entities.");
}

// A vertex isolated inside the face, or an isolated edge of another type than attached.
bool collapseFaceHasIsolatedEntities(const DomAdj& domAdj, int face)
{
    if (domAdj.checkIsolVtxInEnt2(face)) return true;
    std::map<int, IsolEdgType> types;
    domAdj.determineIsolEdgTypeFac(face, types);
    for (const auto& entry : types)
        if (entry.second != IsolEdgAttached) return true;
    return false;
}

// Drops directions and repeats: an edge run through both ways appears once.
std::set<int> collapseEdgeSet(const DomAdj::EdgeChain& chain)
{
    std::set<int> edges;
    for (const auto& entry : chain) edges.insert(entry.first);
    return edges;
}

// The face of faceSet beside the first edge of the chain, on the side the chain runs along;
// -1 when none is.
int collapseStripFace(const DomAdj& domAdj, const DomAdj::EdgeChain& chain, const std::set<int>& faceSet)
{
    narrowregion::require(!chain.empty(), __LINE__);
    const auto [edge, dir] = chain.front();
    narrowregion::require(dir != 2, __LINE__);
    const DomAdj::AdjLists& edgeFaces = domAdj.getAdjForDimPair(1, 2, MergeVoidRegions);
    narrowregion::require(edge >= 0 && static_cast<std::size_t>(edge) < edgeFaces.size(), __LINE__);
    int face = -1;
    for (const auto& [g, o] : edgeFaces[static_cast<std::size_t>(edge)]) {
        if (faceSet.count(g) == 0) continue;
        // A second entry from the set throws, even for the same face, so the answer can't depend
        // on adjacency order.
        narrowregion::require(face == -1, __LINE__);
        // A face of the set lying on the other side is an assertion failure, not a reason to keep
        // searching.
        narrowregion::require(o == dir, __LINE__);
        face = g;
    }
    return face;
}

// The two costs, both starting at positive infinity.
std::pair<double, double> collapseCosts(const Geom3Virtual& geometry, const DomAdj& refDomAdj,
                                        const std::pair<int, int>& ends1, const std::set<int>& side1,
                                        const std::pair<int, int>& ends2, const std::set<int>& side2)
{
    // If the call leaves both costs untouched they tie at infinity, and the tie goes to the second
    // chain.
    double cost1 = std::numeric_limits<double>::infinity(), cost2 = cost1;
    computeFaceCollapseCosts(geometry, refDomAdj, ends1, side1, ends2, side2, cost1, cost2);
    return {cost1, cost2};
}

// Whether the second chain becomes chain A: it costs no more, or a cost is not a number.
bool collapseSecondIsA(double cost1, double cost2)
{
    // Costs 5 and 3 pick the second chain, 3 and 5 the first, 4 and 4 the second. The NaN tests
    // are needed because a comparison with NaN is false, which would pick the first.
    return cost2 <= cost1 || std::isnan(cost1) || std::isnan(cost2);
}

// The vertex list of an end: the chain's vertices, or the single given vertex for a cut.
std::vector<int> collapseEndVertices(const DomAdj& domAdj, const DomAdj::EdgeChain& end, int vertex)
{
    if (end.empty()) return {vertex};
    std::vector<int> vertices;
    getChainVertices(vertices, domAdj, end);
    return vertices;
}

// The vertex list of a closed loop, one vertex per edge.
std::vector<int> collapseOpenedLoopVertices(const DomAdj& domAdj, const DomAdj::EdgeChain& loop)
{
    std::vector<int> vertices;
    getChainVertices(vertices, domAdj, loop);
    // Equal first and last vertices prove the chain is closed. The repeat is then dropped so that
    // rotation sees one vertex per edge: 4, 7, 9, 4 becomes 4, 7, 9.
    narrowregion::require(!vertices.empty() && vertices.front() == vertices.back(), __LINE__);
    vertices.pop_back();
    return vertices;
}

}  // namespace

// Null with ok unchanged means an interval has shrunk to a point; null with ok false means
// isolated entities block the collapse. Other failures throw.
std::shared_ptr<VirtCollapseFacTopo> NarrowFaceRegionRegular::collapse(Geom3Virtual& geometry, const DomAdj& domAdj,
                                                                       const DomAdj& refDomAdj,
                                                                       const std::set<int>& faceSet, bool& ok)
{
    if (interval1->isSinglePoint() || interval2->isSinglePoint()) return nullptr;
    const Edges c1 = interval1->getEdges(), c2 = interval2->getEdges();
    Edges e1 = bnd1->getEdges(), e2 = bnd2->getEdges();
    // The face is found from the first chain alone, whose first edge must run along it in the
    // direction stored for that face.
    const int face = collapseStripFace(domAdj, c1, faceSet);
    if (face == -1) narrowregion::undetermined(__LINE__);
    collapseRefuseMeshControl(geometry, face, domAdj, refDomAdj);
    if (collapseFaceHasIsolatedEntities(domAdj, face)) {
        ok = false;
        return nullptr;
    }
    narrowregion::require(!c2.empty(), __LINE__);
    // A chain's ends are the start of its first edge and the end of its last, each taken in the
    // direction of travel.
    const std::pair<int, int> ends1(narrowregion::directedEdgeEnds(domAdj, c1.front().first, c1.front().second).first,
                                    narrowregion::directedEdgeEnds(domAdj, c1.back().first, c1.back().second).second);
    const std::pair<int, int> ends2(narrowregion::directedEdgeEnds(domAdj, c2.front().first, c2.front().second).first,
                                    narrowregion::directedEdgeEnds(domAdj, c2.back().first, c2.back().second).second);
    const auto [cost1, cost2] = collapseCosts(geometry, refDomAdj, ends1, collapseEdgeSet(c1), ends2,
                                              collapseEdgeSet(c2));
    const bool secondIsA = collapseSecondIsA(cost1, cost2);
    // The end chains run from the first interval to the second, that is from B to A when the
    // second is A. Reversing them otherwise keeps that sense, so the result sees one orientation
    // in both cases.
    if (!secondIsA) {
        std::vector<int> noVertices;
        DomAdj::reverseOrdering(e1, noVertices);
        DomAdj::reverseOrdering(e2, noVertices);
    }
    const Edges& a = secondIsA ? c2 : c1;
    const Edges& b = secondIsA ? c1 : c2;
    std::vector<int> va, vb;
    getChainVertices(va, domAdj, a);
    getChainVertices(vb, domAdj, b);
    // An end without edges is a cut and is represented by A's vertex at that end: the front for
    // e1, the back for e2.
    const std::vector<int> w1 = collapseEndVertices(domAdj, e1, va.front());
    const std::vector<int> w2 = collapseEndVertices(domAdj, e2, va.back());
    return std::make_shared<VirtCollapseFacTopoEdg>(face, a, va, b, vb, secondIsA ? cost2 : cost1,
                                                    secondIsA ? cost1 : cost2, e1, w1, e2, w2);
}

// Collapses a ring. Each closed chain is opened at the start vertex of its first edge, and that
// vertex serves as both of its ends in the cost computation.
std::shared_ptr<VirtCollapseFacTopo> NarrowFaceRegionAnnulus::collapse(Geom3Virtual& geometry, const DomAdj& domAdj,
                                                                       const DomAdj& refDomAdj,
                                                                       const std::set<int>& faceSet, bool& ok)
{
    narrowregion::require(!faceSet.empty(), __LINE__);
    const int face = *faceSet.begin();
    collapseRefuseMeshControl(geometry, face, domAdj, refDomAdj);
    if (collapseFaceHasIsolatedEntities(domAdj, face)) {
        ok = false;
        return nullptr;
    }
    Edges c1 = interval1->getEdges(), c2 = interval2->getEdges();
    narrowregion::require(!c1.empty() && !c2.empty(), __LINE__);
    const int p1 = narrowregion::directedEdgeEnds(domAdj, c1.front().first, c1.front().second).first;
    const int p2 = narrowregion::directedEdgeEnds(domAdj, c2.front().first, c2.front().second).first;
    const auto [cost1, cost2] = collapseCosts(geometry, refDomAdj, {p1, p1}, collapseEdgeSet(c1), {p2, p2},
                                              collapseEdgeSet(c2));
    const bool secondIsA = collapseSecondIsA(cost1, cost2);
    // These are references because the rotation below changes the edge lists in place.
    Edges& a = secondIsA ? c2 : c1;
    Edges& b = secondIsA ? c1 : c2;
    std::vector<int> va = collapseOpenedLoopVertices(domAdj, a), vb = collapseOpenedLoopVertices(domAdj, b);
    // The opening vertex must follow its own chain through the A and B choice: p2 goes with c2, p1
    // with c1.
    DomAdj::rotateEdgeLoop(secondIsA ? p2 : p1, a, va);
    DomAdj::rotateEdgeLoop(secondIsA ? p1 : p2, b, vb);
    // Repeating the first vertex closes the list again, so n edges come with n + 1 vertices.
    va.push_back(va.front());
    vb.push_back(vb.front());
    narrowregion::require(faceSet.size() == 1, __LINE__);
    return std::make_shared<VirtCollapseFacTopoEdg>(face, a, va, b, vb, secondIsA ? cost2 : cost1,
                                                    secondIsA ? cost1 : cost2, collapseEdgeSet(bnd->getEdges()),
                                                    domAdj);
}

}  // namespace vngeom
