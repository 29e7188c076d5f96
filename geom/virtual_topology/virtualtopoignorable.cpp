/*
 * Decides which vertices, edges and faces may be dropped from the geometry without changing its
 * shape noticeably. The vertex tests look at the edges meeting there: their number, whether two of
 * them can be joined into one, and how sharply they bend. The edge and face filters work in place
 * on flag vectors, turning a candidate's 1 into 0 when it bounds something that has to stay.
 * Adjacency is passed in both as a full and as a physics version, and geomToMeshGeom links mesh
 * edges back to physics ones.
 */
#include "tqgeom/virtualtopo.h"

#include "tqgeom/edgepolygon.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <vector>

namespace vngeom {

namespace {

constexpr double MAX_KINK_ANGLE = 0.39269908169872414;  // pi / 8

[[noreturn]] void ignorableAssertion(int line)
{
    throw vnbase::Exception("virtualtopo", line, "TOLVEX_assertion_failure");
}

// An index beyond the vector reads as not flagged, which lets an empty vector stand for no flags.
bool flaggedAt(const std::vector<int>& flags, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)] != 0;
}

bool isMeshKeepEntry(const VirtualEnt::EntList& list, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < list.size() && list[static_cast<std::size_t>(i)]->isMeshKeep();
}

const DomAdj::AdjList& listAtIndex(const DomAdj::AdjLists& lists, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lists.size())
        ignorableAssertion(__LINE__);
    return lists[static_cast<std::size_t>(i)];
}

bool listHas(const DomAdj::AdjList& list, int x)
{
    return std::any_of(list.begin(), list.end(), [x](const auto& p) { return p.first == x; });
}

std::set<int> membersOf(const DomAdj::AdjList& list)
{
    std::set<int> out;
    for (const auto& p : list)
        out.insert(p.first);
    return out;
}

// The polygon of edge e, its failure rethrown.
const EdgePolygon& polygonOf(const std::vector<std::shared_ptr<EdgePolygon>>& polygons, int e)
{
    // A missing polygon is an assertion failure, whereas an error stored in the polygon surfaces
    // through checkError.
    if (e < 0 || static_cast<std::size_t>(e) >= polygons.size() || !polygons[static_cast<std::size_t>(e)])
        ignorableAssertion(__LINE__);
    const EdgePolygon& polygon = *polygons[static_cast<std::size_t>(e)];
    polygon.checkError();
    return polygon;
}

// The tangent of the edge at the vertex, pointing into it: at the polygon's end when the vertex
// ends the edge, else at its start reversed.
vnvec::DVec3 tangentInto(const EdgePolygon& polygon, int direction)
{
    // The direction is that of the vertex in the edge's list: 1 or more means the vertex starts
    // the edge. The raw tangent there leads away from the vertex, hence the sign change below.
    const bool atEnd = direction < 1;
    const double s = atEnd ? polygon.getArcLength() : 0.0;
    vnvec::DVec3 x, t;
    polygon.edgeChainEval(1, &s, 1, &x, &t, nullptr, nullptr);
    return atEnd ? t : -t;
}

// Fewer than three sides, a single one lying on both sides, of two the first not.
bool liesBetweenAtMostTwo(const std::vector<std::pair<int, int>>& sides)
{
    if (sides.size() == 1)
        return sides[0].second == 2;
    if (sides.size() == 2)
        return sides[0].second != 2;
    return sides.empty();
}

}  // namespace

// A vertex passes with no counted edge or with two that may be joined; one edge, or three and
// more, make it necessary. Mesh-keep edges can be left out of that count, but the face test
// further down still uses all edges.
bool VirtualTopo::isIgnorableVtx(int v, bool skipMeshKeepEdges, const DomAdj& full, const DomAdj& phys) const
{
    const DomAdj::AdjList& vEdges = listAtIndex(full.getAdjForDimPair(0, 1, MergeVoidRegions), v);
    std::vector<int> counted;
    for (const auto& [e, sign] : vEdges)
        if (!skipMeshKeepEdges || !isMeshKeepEntry(fullEnts[1], e))
            counted.push_back(e);
    if (counted.size() != 0 && counted.size() != 2)
        return false;
    if (counted.size() == 2 && !edgesMayJoinAt(v, counted[0], counted[1], phys))
        return false;
    if (sdim != 3)
        return true;
    const std::set<int> edges = membersOf(vEdges);
    const DomAdj::AdjLists& faceEdges = full.getAdjForDimPair(2, 1, MergeVoidRegions);
    const DomAdj::AdjList& vFaces = listAtIndex(full.getAdjForDimPair(0, 2, MergeVoidRegions), v);
    for (const auto& [f, sign] : vFaces) {
        const DomAdj::AdjList& fEdges = listAtIndex(faceEdges, f);
        // This face contains the vertex without having one of the vertex's edges, so the vertex
        // lies isolated in it. The first such face settles the answer: the vertex may go if this
        // is its sole face and it does not have exactly two edges.
        if (std::none_of(fEdges.begin(), fEdges.end(), [&](const auto& p) { return edges.count(p.first) != 0; }))
            return vFaces.size() <= 1 && edges.size() != 2;
    }
    return true;
}

// Tells whether two edges meeting at v could be replaced by one. The test runs on physics edges,
// so mesh edges are first translated back.
bool VirtualTopo::edgesMayJoinAt(int v, int e0, int e1, const DomAdj& phys) const
{
    const DomAdj::AdjLists& physEdgVtx = phys.getAdjForDimPair(1, 0, MergeVoidRegions);
    const int numPhysEdges = static_cast<int>(physEdgVtx.size());
    // Inverts the geometry-to-mesh lists. emplace keeps the first geometry edge found for a mesh
    // edge.
    std::map<int, int> meshToPhysics;
    if (!geomToMeshGeom.empty())
        for (const auto& [k, list] : geomToMeshGeom[1])
            for (int x : list)
                meshToPhysics.emplace(x, k);
    int mapped[2] = {e0, e1};
    for (int& e : mapped) {
        // Indices below numPhysEdges are physics edges already. A higher one without a geometry
        // edge cannot be judged, so the join is refused.
        if (e < numPhysEdges)
            continue;
        const auto found = meshToPhysics.find(e);
        if (found == meshToPhysics.end())
            return false;
        e = found->second;
    }
    for (int e : mapped) {
        const DomAdj::AdjList& ends = listAtIndex(physEdgVtx, e);
        // Both edges need two distinct ends, one of them v; a closed edge throws here.
        if (ends.size() != 2 || !listHas(ends, v))
            ignorableAssertion(__LINE__);
    }
    const DomAdj::AdjList& first = listAtIndex(physEdgVtx, mapped[0]);
    // w is the far end of the first edge. If the second edge has it too, joining would leave a
    // closed loop without an end vertex. Two mesh edges of the same physics edge are refused by
    // this test as well.
    const int w = first[0].first == v ? first[1].first : first[0].first;
    if (listHas(listAtIndex(physEdgVtx, mapped[1]), w))
        return false;
    if (sdim != 3)
        return true;
    const DomAdj::AdjLists& physEdgFac = phys.getAdjForDimPair(1, 2, MergeVoidRegions);
    // In 3D the joined edge must border the same faces along its whole length, so both face sets
    // have to be equal; order and signs play no part.
    return membersOf(listAtIndex(physEdgFac, mapped[0])) == membersOf(listAtIndex(physEdgFac, mapped[1]));
}

// Tells whether a vertex can go once the flagged edges at it are gone. What counts is how many
// edges remain and, for exactly two, whether they are very short or nearly straight.
bool VirtualTopo::isIgnorableAdjacentVtx(const std::vector<std::shared_ptr<EdgePolygon>>& polygons, int,
                                         const std::vector<int>& edgeFlags, const DomAdj::AdjList& vEdges,
                                         int vPhysEdgeCount, int numPhysEdges, bool keepForMesh) const
{
    if (!keepForMesh && vEdges.size() != vPhysEdgeCount)
        return false;
    if (vEdges.size() <= 1)
        return true;
    double maxLen = 0;
    std::vector<std::pair<int, int>> remaining;
    // The longest edge is taken over all edges at the vertex, flagged ones included, so a short
    // remaining edge is measured against its former surroundings.
    for (const auto& [e, direction] : vEdges) {
        maxLen = std::max(maxLen, polygonOf(polygons, e).getArcLength());
        if (!flaggedAt(edgeFlags, e) && (!keepForMesh || e < numPhysEdges))
            remaining.emplace_back(e, direction);
    }
    if (remaining.size() != 2)
        return remaining.size() < 2;
    const double factor = keepForMesh ? 0.0 : sdim == 3 ? 0.05 : 0.01;
    // An edge this short makes the angle irrelevant. In 3D with a longest edge of 10 the limit is
    // 0.05 * 10 = 0.5, so a remaining edge of 0.4 passes. With keepForMesh the limit is 0 and only
    // zero length passes.
    const double limit = factor * maxLen;
    const EdgePolygon& a = polygonOf(polygons, remaining[0].first);
    const EdgePolygon& b = polygonOf(polygons, remaining[1].first);
    if (a.getArcLength() <= limit || b.getArcLength() <= limit)
        return true;
    const vnvec::DVec3 t1 = tangentInto(a, remaining[0].second), t2 = tangentInto(b, remaining[1].second);
    // Both tangents point into the vertex, so a straight passage has them opposed and gives cosine
    // 1, angle 0. A bend of 20 degrees (0.35) passes, one of 30 degrees (0.52) does not. The clamp
    // keeps rounding from pushing the value outside the domain of acos.
    const double cosine = std::clamp(-dot(t1, t2) / (t1.norm() * t2.norm()), -1.0, 1.0);
    return std::acos(cosine) <= MAX_KINK_ANGLE;
}

// Edges whose flag is not 1 are left as they are, so this can clear candidates but not add any.
void VirtualTopo::filterIgnorableEdges(const DomAdj& full, const DomAdj& phys, const std::vector<int>& meshKeepFlags,
                                       std::vector<int>& edgeFlags, bool keepForMesh, bool checkMeshGeometry) const
{
    const DomAdj::AdjLists& edgUp = full.getAdjForDimPair(1, 2, IgnoreVoidRegions);
    const DomAdj::AdjLists& physEdgTop = phys.getAdjForDimPair(1, sdim, IgnoreVoidRegions);
    for (std::size_t e = 0; e < edgeFlags.size(); ++e) {
        if (edgeFlags[e] != 1)
            continue;
        const int edge = static_cast<int>(e);
        std::vector<std::pair<int, int>> kept;
        // Faces flagged as mesh-keep do not count as sides. With keepForMesh and no such flags the
        // list stays empty, and noTop below decides.
        if (!meshKeepFlags.empty() || !keepForMesh)
            for (const auto& pair : listAtIndex(edgUp, edge))
                if (!flaggedAt(meshKeepFlags, pair.first))
                    kept.push_back(pair);
        const bool noTop = e >= physEdgTop.size() || physEdgTop[e].empty();
        // For example, sides {(3,1),(7,-1)} keep the flag and {(3,2)} does too, being one face on
        // both sides, while {(3,1)} is a face boundary and clears it.
        const bool stays = !(keepForMesh && kept.empty() && noTop) && liesBetweenAtMostTwo(kept) &&
                           !(checkMeshGeometry && hasMeshGeomEntry(1, edge));
        edgeFlags[e] = stays ? 1 : 0;
    }
}

void VirtualTopo::filterIgnorableFaces(const DomAdj& full, std::vector<int>& faceFlags, bool keepForMesh,
                                       bool checkMeshGeometry) const
{
    const DomAdj::AdjLists& facDom = full.getAdjForDimPair(2, 3, IgnoreVoidRegions);
    for (std::size_t f = 0; f < faceFlags.size(); ++f) {
        if (faceFlags[f] != 1)
            continue;
        const DomAdj::AdjList& domains = listAtIndex(facDom, static_cast<int>(f));
        // A face with a domain on one side only is an outer boundary and must stay. The value 2
        // marks the same domain on both sides, and such a face can go. A face without domains
        // loses its flag just with keepForMesh.
        const bool boundary = domains.size() == 1 && domains[0].second != 2;
        const bool unflag = boundary || (keepForMesh && domains.empty()) ||
                            (checkMeshGeometry && hasMeshGeomEntry(2, static_cast<int>(f)));
        if (unflag)
            faceFlags[f] = 0;
    }
}

}  // namespace vngeom
