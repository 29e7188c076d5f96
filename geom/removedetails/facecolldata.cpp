/*
 * Sorts faces by whether and how they can be collapsed and makes a record for each usable one.
 * classifyFaces first sets aside faces that touch mesh control entities or hold isolated vertices,
 * then fccRecord goes by the number of connected components of the face's edges. One component
 * gives a plain record, two give a ring and three a ring with a slit. A ring record holds its two
 * loops as sides and one vertex on each where the ring is cut open. Faces that fit none of these
 * are collected and, on request, reported by an exception.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsefailures.h"
#include "tqarray/array.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtualtopo.h"

#include <cmath>
#include <limits>

namespace vngeom {

namespace {

// The edges of the face's boundary list and whether one of them lies inside the face.
struct FccFaceEdges {
    std::set<int> edges;
    // Set when an entry has code 2, the code of an edge with the face on both sides.
    bool interior = false;
};

FccFaceEdges fccFaceEdges(const DomAdj& adj, int face)
{
    FccFaceEdges out;
    for (const auto& [edge, code] : adj.getAdjForDimPair(2, 1, MergeVoidRegions)[face]) {
        out.edges.insert(edge);
        out.interior = out.interior || code == 2;
    }
    return out;
}

// The number of entries of the vertex's edge list whose edge is in edges.
int fccEdgesAt(const DomAdj& adj, int vertex, const std::set<int>& edges)
{
    int count = 0;
    for (const auto& entry : adj.getAdjForDimPair(0, 1, MergeVoidRegions)[vertex])
        count += edges.count(entry.first) != 0 ? 1 : 0;
    return count;
}

// The edges of the first and the next component met in ascending edge order, leaving out the
// edges of skip.
std::pair<std::set<int>, std::set<int>> fccTwoComponents(const std::map<int, int>& comp, const std::set<int>& skip)
{
    std::pair<std::set<int>, std::set<int>> sides;
    // Zero stands for a component not met yet, so component numbers must not be zero. The map
    // 3->2, 5->1, 8->2 gives the sides {3,8} and {5}: the smallest edge decides which component is
    // first, not the component's number.
    int first = 0, second = 0;
    for (const auto& [edge, c] : comp) {
        if (skip.count(edge) != 0) continue;
        if (first == 0) first = c;
        if (c == first) {
            sides.first.insert(edge);
            continue;
        }
        if (second == 0) second = c;
        // Edges of a third component are dropped, so a caller that expects one must name its edges
        // in skip.
        if (c == second) sides.second.insert(edge);
    }
    return sides;
}

// The record of a ring with sides a and b cut at va and vb; with kept edges the sides must be
// the kept and the removed edges, else none.
std::shared_ptr<FaceCollData> fccAnnulus(int face, const std::set<int>& kept, const std::set<int>& removed,
                                         const std::set<int>& a, const std::set<int>& b, const std::set<int>& slit,
                                         int va, int vb)
{
    // Nothing was chosen by the caller, so the sides stay open and are later ordered by cost.
    if (kept.empty()) return std::make_shared<FaceCollDataAnnulus>(face, false, a, b, slit, va, vb);
    if (a == kept && b == removed) return std::make_shared<FaceCollDataAnnulus>(face, true, kept, removed, slit, va, vb);
    // The kept edges must be side1, so the cut vertices are swapped along with the loops;
    // otherwise each would name a vertex of the other loop.
    if (b == kept && a == removed) return std::make_shared<FaceCollDataAnnulus>(face, true, kept, removed, slit, vb, va);
    return nullptr;
}

// The vertices of the edges in ascending edge order, each once, in the edges' list order.
std::vector<int> fccLoopVertices(const DomAdj& adj, const std::set<int>& edges)
{
    std::vector<int> out;
    std::set<int> seen;
    const DomAdj::AdjLists& edgeVertices = adj.getAdjForDimPair(1, 0, MergeVoidRegions);
    for (int e : edges)
        for (const auto& entry : edgeVertices[e])
            if (seen.insert(entry.first).second) out.push_back(entry.first);
    return out;
}

vnvec::DVec3 fccCoord(const Geom3Virtual& geom, int vertex)
{
    Array<double, 1> x;
    geom.getVtxCoord(x, vertex);
    return {x(0), x(1), x(2)};
}

// The closest pair (a of la, b of lb), the first found at equal distance.
std::pair<int, int> fccClosestPair(const Geom3Virtual& geom, const std::vector<int>& la, const std::vector<int>& lb)
{
    // A loop with a single vertex is not accepted here.
    collapse_detail::require(la.size() >= 2 && lb.size() >= 2, __LINE__);
    std::vector<vnvec::DVec3> pb;
    for (int v : lb) pb.push_back(fccCoord(geom, v));
    double best = std::numeric_limits<double>::infinity();
    std::pair<int, int> pair{-1, -1};
    for (int a : la) {
        const vnvec::DVec3 pa = fccCoord(geom, a);
        for (std::size_t j = 0; j < lb.size(); ++j) {
            const vnvec::DVec3 d = pb[j] - pa;
            const double d2 = dot(d, d);
            // The strict comparison keeps the first pair at equal distance, which makes the result
            // depend only on the order of the lists.
            if (d2 < best) {
                best = d2;
                pair = {a, lb[j]};
            }
        }
    }
    // Fails when no distance compared as smaller, as with coordinates that are not numbers.
    collapse_detail::require(pair.first >= 0, __LINE__);
    return pair;
}

// The unit tangents, pointing away from the vertex, of the first two edges of edges there.
std::pair<vnvec::DVec3, vnvec::DVec3> fccTangentsAway(const Geom3Virtual& geom, const DomAdj& adj, int vertex,
                                                      const std::set<int>& edges)
{
    vnvec::DVec3 t[2];
    int found = 0;
    for (const auto& [edge, sign] : adj.getAdjForDimPair(0, 1, MergeVoidRegions)[vertex]) {
        // Edges outside the given loop are skipped, and so is everything after the second match.
        if (edges.count(edge) == 0 || found == 2) continue;
        collapse_detail::require(sign == 1 || sign == -1, __LINE__);
        const std::shared_ptr<EdgePolygon>& polygon = geom.getEdgePolygon(edge, false);
        collapse_detail::require(polygon != nullptr, __LINE__);
        // Sign 1 means the edge starts at the vertex, so it is evaluated at 0; otherwise the
        // vertex is at its far end, at the full arc length. There the derivative points into the
        // vertex and is turned round below.
        const double s = sign == 1 ? 0.0 : polygon->getArcLength();
        vnvec::DVec3 x, d1;
        polygon->edgeChainEval(1, &s, 1, &x, &d1, nullptr, nullptr);
        t[found++] = (sign == 1 ? 1.0 : -1.0) * (d1 / d1.norm());
    }
    collapse_detail::require(found == 2, __LINE__);
    return {t[0], t[1]};
}

vnvec::DVec3 fccUnit(const vnvec::DVec3& v) { return v / v.norm(); }

// Whether the cut from va (on the edges a) to vb (on the edges b) crosses both loops steeply
// enough.
bool fccCutAccepted(const Geom3Virtual& geom, const DomAdj& adj, int va, const std::set<int>& a, int vb,
                    const std::set<int>& b)
{
    const auto [t1, t2] = fccTangentsAway(geom, adj, va, a);
    const auto [s1, s2] = fccTangentsAway(geom, adj, vb, b);
    const vnvec::DVec3 u = fccUnit(fccCoord(geom, vb) - fccCoord(geom, va));
    // Both tangents point away from the vertex, so their difference gives the mean direction of
    // the loop there. du is the cosine between it and the cut: 0 for a perpendicular cut, 1 for
    // one running along the loop. Tangents (1,0,0) and (-1,0,0) with a cut along (0,1,0) give 0.
    const double du = std::abs(dot(fccUnit(t1 - t2), u));
    const double eu = std::abs(dot(fccUnit(s1 - s2), u));
    // Tangents that are nearly opposite, within about 8 degrees, mean that the loop passes the
    // vertex without a corner.
    const bool smoothA = -dot(t1, t2) > 0.99;
    const bool smoothB = -dot(s1, s2) > 0.99;
    // With two corners or two smooth vertices, the cut must make at least about 65 degrees with
    // both loops, as cos 65 is about 0.42.
    if (smoothA == smoothB) return du <= 0.42 && eu <= 0.42;
    // With a corner on one loop only, the smooth loop must be crossed at about 80 degrees or more.
    // At the corner it is enough that the cut is steep to one of the two edges, since the mean
    // direction says little there.
    if (smoothB) return eu <= 0.17 && (std::abs(dot(t1, u)) <= 0.42 || std::abs(dot(t2, u)) <= 0.42);
    return du <= 0.17 && (std::abs(dot(s1, u)) <= 0.42 || std::abs(dot(s2, u)) <= 0.42);
}

// A face of two boundary loops, touching at one vertex or cut between their closest vertices.
std::shared_ptr<FaceCollData> fccRing(int face, const std::set<int>& kept, const std::set<int>& removed,
                                      const std::map<int, int>& comp, const Geom3Virtual& geom, const DomAdj& adj)
{
    const FccFaceEdges faceEdges = fccFaceEdges(adj, face);
    // An edge inside the face would belong to a slit, which this form of ring cannot hold.
    if (faceEdges.interior) return nullptr;
    int touching = -1;
    for (const auto& entry : adj.getAdjForDimPair(2, 0, MergeVoidRegions)[face]) {
        const int count = fccEdgesAt(adj, entry.first, faceEdges.edges);
        // Each vertex on a simple loop has two of the face's edges. One vertex with four is where
        // the loops touch; a second such vertex or any other count makes the face unsupported.
        if (count == 2) continue;
        if (count != 4 || touching >= 0) return nullptr;
        touching = entry.first;
    }
    const auto [a, b] = fccTwoComponents(comp, {});
    // The loops already meet, so one vertex serves as both cut ends and neither the search for a
    // closest pair nor the angle test is needed.
    if (touching >= 0) return fccAnnulus(face, kept, removed, a, b, {}, touching, touching);
    const auto [va, vb] = fccClosestPair(geom, fccLoopVertices(adj, a), fccLoopVertices(adj, b));
    if (!fccCutAccepted(geom, adj, va, a, vb, b)) return nullptr;
    return fccAnnulus(face, kept, removed, a, b, {}, va, vb);
}

// A face of two boundary loops joined by a slit of interior edges of kind 0.
std::shared_ptr<FaceCollData> fccSlitRing(int face, const std::set<int>& kept, const std::set<int>& removed,
                                          const std::map<int, int>& comp, const DomAdj& adj)
{
    std::map<int, IsolEdgType> kinds;
    adj.determineIsolEdgTypeFac(face, kinds);
    if (kinds.empty()) return nullptr;
    std::set<int> slit;
    for (const auto& [edge, kind] : kinds) {
        if (kind != IsolEdgAttached) return nullptr;
        // Only edges that were counted in the components can be part of the slit.
        if (comp.count(edge) != 0) slit.insert(edge);
    }
    // The slit is itself one of the three components, so leaving it out gives just the two loops.
    const auto [a, b] = fccTwoComponents(comp, slit);
    int va = -1, vb = -1;
    for (const auto& entry : adj.getAdjForDimPair(2, 0, MergeVoidRegions)[face]) {
        const int v = entry.first;
        // An end of the slit has one slit edge, while a vertex along it has two. For a slit of
        // edges 7 and 8, their common vertex is passed over and the two outer ones are tested
        // against the loops.
        if (fccEdgesAt(adj, v, slit) != 1) continue;
        if (fccEdgesAt(adj, v, a) == 2) {
            collapse_detail::require(va < 0, __LINE__);
            va = v;
        } else if (fccEdgesAt(adj, v, b) == 2) {
            collapse_detail::require(vb < 0, __LINE__);
            vb = v;
        }
    }
    // The slit must run from one loop to the other, with one attachment on each.
    collapse_detail::require(va >= 0 && vb >= 0 && va != vb, __LINE__);
    return fccAnnulus(face, kept, removed, a, b, slit, va, vb);
}

// The record of face i of the list, or none when its topology is unsupported.
std::shared_ptr<FaceCollData> fccRecord(int face, const std::set<int>& kept, const std::set<int>& removed,
                                        const std::set<int>& edges, const Geom3Virtual& geom, const DomAdj& adj,
                                        bool oneLoopOnly)
{
    std::map<int, int> comp;
    // Fills comp with a component number for each edge and returns how many components there are.
    const int n = adj.getMfdConComp(1, edges, comp);
    if (n == 1) {
        // Without kept edges the record starts with empty sides, and sidesGiven is false.
        if (kept.empty()) return std::make_shared<FaceCollDataOneEdgeComp>(face);
        std::set<int> rest;
        // The face's edges that are neither kept nor removed run between the two sides, and these
        // are the ones that collapse.
        for (const auto& entry : adj.getAdjForDimPair(2, 1, MergeVoidRegions)[face])
            if (kept.count(entry.first) == 0 && removed.count(entry.first) == 0) rest.insert(entry.first);
        return std::make_shared<FaceCollDataOneEdgeComp>(face, kept, removed, rest);
    }
    if (oneLoopOnly) return nullptr;
    if (n == 2) return fccRing(face, kept, removed, comp, geom, adj);
    if (n == 3) return fccSlitRing(face, kept, removed, comp, adj);
    return nullptr;
}

void fccThrowIfAny(const std::set<int>& faces, const char* key, int line)
{
    if (!faces.empty()) throw vnbase::Exception(collapse_detail::source, line, key, "Face", faces);
}

}  // namespace

FaceCollData::FaceCollData(int face, bool sidesGiven) : face(face), sidesGiven(sidesGiven) {}

FaceCollData::FaceCollData(int face, bool sidesGiven, const std::set<int>& side1, const std::set<int>& side2,
                           const std::set<int>& collapsedEdges)
    : face(face), sidesGiven(sidesGiven), side1(side1), side2(side2), collapsedEdges(collapsedEdges)
{
}

FaceCollData::~FaceCollData() = default;

// Appends to out, whose earlier records stay. faceEdges runs parallel to faces, entry i holding
// the edges of faces[i]. When report is false, unusable faces are left out silently, so out may
// gain fewer records than there are faces.
void FaceCollData::classifyFaces(const std::vector<int>& faces, const std::set<int>& keptEdges,
                                 const std::set<int>& removedEdges, const std::vector<std::set<int>>& faceEdges,
                                 const Geom3Virtual& geom, const VirtualTopo& topo, const DomAdj& adj,
                                 const DomAdj& fullAdj, bool oneLoopOnly, bool report, Records& out)
{
    collapse_detail::require(faceEdges.size() >= faces.size(), __LINE__);
    const std::size_t before = out.size();
    out.reserve(before + faces.size());
    std::set<int> meshControl, isolated, unsupported;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const int f = faces[i];
        if (topo.touchesMeshControl(2, f, adj, fullAdj)) {
            // Messages count faces from 1, the indices here from 0.
            meshControl.insert(f + 1);
        } else if (adj.checkIsolVtxInEnt2(f)) {
            isolated.insert(f + 1);
        } else if (auto record = fccRecord(f, keptEdges, removedEdges, faceEdges[i], geom, adj, oneLoopOnly)) {
            out.push_back(std::move(record));
        } else {
            unsupported.insert(f + 1);
        }
    }
    if (!report) return;
    fccThrowIfAny(meshControl,
                  "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_"
                  "control_entities",
                  __LINE__);
    // With kept edges one usable face is enough, and the others may be left out without an error.
    // Mesh control faces are reported before this point and so fail in either case.
    if (!keptEdges.empty() && out.size() > before) return;
    fccThrowIfAny(unsupported, "Unsupported_face_topology", __LINE__);
    fccThrowIfAny(isolated, "Isolated_vertices_are_not_allowed", __LINE__);
}

FaceCollDataOneEdgeComp::FaceCollDataOneEdgeComp(int face) : FaceCollData(face, false) {}

FaceCollDataOneEdgeComp::FaceCollDataOneEdgeComp(int face, const std::set<int>& side1, const std::set<int>& side2,
                                                 const std::set<int>& collapsedEdges)
    : FaceCollData(face, true, side1, side2, collapsedEdges)
{
}

namespace {

std::pair<int, int> fccChainEnds(const DomAdj& adj, const std::set<int>& side)
{
    DomAdj::EdgeChain chain;
    std::vector<int> vertices;
    // A set holds the edges by index, not by position, so they must be chained before the first
    // and last vertex can be read off.
    adj.getConsecutiveEdges(side, chain, vertices);
    collapse_detail::require(!vertices.empty(), __LINE__);
    return {vertices.front(), vertices.back()};
}

}  // namespace

std::pair<int, int> FaceCollDataOneEdgeComp::getSide1EndVertices(const DomAdj& adj) const
{
    return fccChainEnds(adj, side1);
}

std::pair<int, int> FaceCollDataOneEdgeComp::getSide2EndVertices(const DomAdj& adj) const
{
    return fccChainEnds(adj, side2);
}

FaceCollDataAnnulus::FaceCollDataAnnulus(int face, bool sidesGiven, const std::set<int>& side1,
                                         const std::set<int>& side2, const std::set<int>& collapsedEdges,
                                         int loop1Vertex, int loop2Vertex)
    : FaceCollData(face, sidesGiven, side1, side2, collapsedEdges), loop1Vertex(loop1Vertex), loop2Vertex(loop2Vertex)
{
}

bool FaceCollDataAnnulus::determineSides(const Geom3Virtual&, const DomAdj&, const std::set<int>&, bool,
                                         std::vector<int>&, double)
{
    // The loops already are the sides from construction on, so there is nothing to determine and
    // the arguments are ignored.
    return true;
}

// A loop has no free ends, so its cut vertex stands for both.
std::pair<int, int> FaceCollDataAnnulus::getSide1EndVertices(const DomAdj&) const { return {loop1Vertex, loop1Vertex}; }

std::pair<int, int> FaceCollDataAnnulus::getSide2EndVertices(const DomAdj&) const { return {loop2Vertex, loop2Vertex}; }

}  // namespace vngeom
