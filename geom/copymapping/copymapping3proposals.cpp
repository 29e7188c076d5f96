/*
 * Proposes which source vertices and edges the destination boundary maps to, by separate
 * strategies: shared edges, coinciding positions, direct connecting edges, and a walk across the
 * side faces. Each strategy returns 1 for success and 0 otherwise. Results go into vtxMap, indexed
 * by destination vertex with -1 for unmapped, and edgMap, which holds for a destination edge a
 * flat list of source edges, each followed by its orientation. mapCoincidentVertices sizes vtxMap
 * itself, while the other strategies index maps that must already have their size.
 * deriveRequiredEdgePair reads a filled vtxMap and picks one edge pair from it.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "tqgeom/geommesh.h"

#include <cstddef>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

// How a walk from one destination edge ended.
enum class SideWalkEnd {
    Found,    // the source chain opposite was collected
    Failed,   // the maps are to be cleared
    Aborted,  // the maps stay as they are
};

// The walk of proposeVertexMap from one destination boundary edge across the four-sided faces
// of one geometry (destination lists) to the source boundary edges opposite.
class SideFaceWalk {
public:
    // The lists of dst by dimension pair: (1, 2), (2, 1), (0, 1), (1, 0).
    SideFaceWalk(const std::vector<const DomAdj::AdjLists*>& dst, const DomAdj::AdjLists& srcEdgVtx,
                 const std::vector<int>& srcBndEdges, int faceCount)
        : edgFac(*dst[0]), facEdg(*dst[1]), vtxEdg(*dst[2]), edgVtx(*dst[3]), srcEdgVtx(srcEdgVtx),
          srcBndEdges(srcBndEdges), faceCount(faceCount)
    {
    }

    // From edge e of face (its ends s, t, start to end): chain gets the source edges with their
    // orientations, s and t their images.
    SideWalkEnd run(int e, int face, int& s, int& t, std::vector<int>& chain) const
    {
        // cur is the edge to be crossed next, while e stays fixed so that walkFace can tell when
        // the walk has come back to its start.
        int cur = e;
        // Each crossing enters another face; more crossings than faces go round in circles.
        for (int crossing = 0; crossing <= faceCount; ++crossing) {
            const DomAdj::AdjList& faces = copymapping3_detail::listAt3(edgFac, cur);
            // Only an edge with exactly two faces has one definite face on its other side.
            if (faces.size() != 2)
                return SideWalkEnd::Failed;
            face = faces[0].first != face ? faces[0].first : faces[1].first;
            std::vector<int> E;
            for (const auto& [edge, direction] : copymapping3_detail::listAt3(facEdg, face))
                E.push_back(edge);
            // A crossing needs the current edge, two sides and an opposite edge, hence at least
            // four.
            if (E.size() < 4)
                return SideWalkEnd::Aborted;
            // A current edge of one vertex cannot lead to the source boundary.
            if (s == t)
                return SideWalkEnd::Failed;
            bool found = false;
            const SideWalkEnd step = walkFace(e, E, cur, s, t, chain, found);
            if (step != SideWalkEnd::Found || found)
                return step;
        }
        return SideWalkEnd::Failed;
    }

private:
    const DomAdj::AdjLists& edgFac;
    const DomAdj::AdjLists& facEdg;
    const DomAdj::AdjLists& vtxEdg;
    const DomAdj::AdjLists& edgVtx;
    const DomAdj::AdjLists& srcEdgVtx;
    const std::vector<int>& srcBndEdges;
    int faceCount;

    // +1 when source edge w, reached last at o, runs towards o, else -1.
    int orientationAt(int w, int o) const
    {
        // The first listed vertex decides alone: if it is 5 with the sign 1, the edge starts at 5,
        // so o = 5 gives -1 and the other end gives 1.
        const DomAdj::AdjList& ends = copymapping3_detail::listAt3(srcEdgVtx, w);
        copymapping3_detail::require3(!ends.empty(), __LINE__, "Edge without vertices");
        const bool startsAtFirst = ends[0].second == 1;
        if (o == ends[0].first)
            return startsAtFirst ? -1 : 1;
        return startsAtFirst ? 1 : -1;
    }

    // Two entries per edge, which is why walkFace halves the chain's size to count edges.
    void append(std::vector<int>& chain, int w, int o) const
    {
        chain.push_back(w);
        chain.push_back(orientationAt(w, o));
    }

    // Once around face (edges E) from s away from cur until t. Found with found false: the
    // side opposite is no source edge, cur, s and t now name it for the next face.
    SideWalkEnd walkFace(int e, const std::vector<int>& E, int& cur, int& s, int& t, std::vector<int>& chain,
                         bool& found) const
    {
        // Saved because t is overwritten on the way. Take a face with the edges 10 (1-2), 13
        // (1-4), 12 (4-3) and 11 (3-2), and cur = 10, s = 1, t = 2. Step 1 follows 13 to vertex 4;
        // step 2 follows 12 to vertex 3 and sets s = 4, t = 3; step 3 follows 11 to vertex 2, the
        // saved end, and the loop stops.
        const int walkEnd = t;
        bool onSource = false;
        int o = s;
        int w = cur;
        std::size_t k = 0;
        do {
            ++k;
            // Bounds the loop: a walk that has taken as many steps as the face has edges without
            // meeting walkEnd will not close properly.
            if (k > E.size())
                return SideWalkEnd::Failed;
            const DomAdj::AdjList& at = copymapping3_detail::listAt3(vtxEdg, o);
            int inFace = 0;
            int next = -1;
            for (const auto& [edge, direction] : at)
                if (copymapping3_detail::listed(E, edge)) {
                    ++inFace;
                    if (next == -1 && edge != w)
                        next = edge;
                }
            // The way ahead is definite only if o has two entries among the face's edges, the one
            // just walked and the next. If both entries are w itself, next stays -1 and the walk
            // follows w once more.
            if (inFace != 2)
                return SideWalkEnd::Failed;
            if (next != -1)
                w = next;
            o = copymapping3_detail::otherEnd(copymapping3_detail::listAt3(edgVtx, w), o);
            if (k == 2) {
                cur = w;
                if (w == e)
                    return SideWalkEnd::Failed;
                // Going back along w from its far vertex yields the vertex where step 2 began, the
                // counterpart of the old s; the far vertex becomes the counterpart of t.
                s = copymapping3_detail::otherEnd(copymapping3_detail::listAt3(edgVtx, w), o);
                t = o;
                if (copymapping3_detail::listed(srcBndEdges, w)) {
                    onSource = true;
                    append(chain, w, o);
                }
            } else if (k >= 3 && !onSource) {
                // With no source edge opposite, the third step has to reach walkEnd, so only a
                // face walked in exactly three steps is crossed.
                if (k > 3)
                    return SideWalkEnd::Failed;
            } else if (k >= 3) {
                // The source side may consist of several edges: each further one extends the chain
                // and moves t on, while s stays at the side's beginning.
                if (copymapping3_detail::listed(srcBndEdges, w)) {
                    cur = w;
                    if (w == e)
                        return SideWalkEnd::Failed;
                    append(chain, w, o);
                    t = o;
                } else {
                    found = true;
                    // Steps 2 to k - 1 must each have appended an edge. With two source edges the
                    // closing side comes at k = 4, and 4 - 2 equals the chain's 4 entries halved;
                    // a second closing edge at k = 5 would give 3 against 2 and fail.
                    if (k - 2 != chain.size() / 2)
                        return SideWalkEnd::Failed;
                }
            }
        } while (o != walkEnd);
        // A single step that already reaches walkEnd means that s and t are joined by one other
        // edge, so there is no opposite side to take.
        return k == 1 ? SideWalkEnd::Aborted : SideWalkEnd::Found;
    }
};

// The source edge at vertex v (first in its list) whose vertices all are in mapped, or whose
// list holds one vertex; -1.
int copymapping3EdgeOfMapped(const DomAdj::AdjLists& vtxEdg, const DomAdj::AdjLists& edgVtx, int v,
                             const std::set<int>& mapped)
{
    for (const auto& [edge, direction] : copymapping3_detail::listAt3(vtxEdg, v)) {
        const DomAdj::AdjList& ends = copymapping3_detail::listAt3(edgVtx, edge);
        if (ends.size() == 1 || (ends.size() == 2 && mapped.count(ends[0].first) && mapped.count(ends[1].first)))
            return edge;
    }
    return -1;
}

}  // namespace

bool CopyMapping3::hasNoDstVertices() const
{
    return dstBndVertices.empty();
}

int CopyMapping3::mapSharedEdges()
{
    if (!isSameGeometry())
        return 0;
    // A source edge out of range is an error, whereas a destination edge out of range is passed
    // over in the second loop.
    std::vector<char> marked(static_cast<std::size_t>(srcGeom.getNumEnt(1)), 0);
    const auto inRange = [&marked](int e) { return e >= 0 && static_cast<std::size_t>(e) < marked.size(); };
    for (int e : srcBndEdges) {
        copymapping3_detail::require3(inRange(e), __LINE__, "Edge number outside the geometry");
        marked[static_cast<std::size_t>(e)] = 1;
    }
    for (int d : dstBndEdges)
        if (inRange(d) && marked[static_cast<std::size_t>(d)]) {
            copymapping3_detail::require3(static_cast<std::size_t>(d) < edgMap.size(), __LINE__,
                                          "Edge outside the edge map");
            // The pair is appended to whatever the entry holds, and the search ends here, so just
            // the first shared edge in the order of dstBndEdges is recorded.
            edgMap[static_cast<std::size_t>(d)].insert(edgMap[static_cast<std::size_t>(d)].end(), {d, 1});
            return 1;
        }
    return 0;
}

int CopyMapping3::mapCoincidentVertices()
{
    // The square of sqrt(3) * absTol, the diagonal of a cube with the side absTol. A vertex that
    // is off by 0.9 * absTol on each axis gives 2.43 * absTol * absTol and still matches.
    const double limit = 3 * absTol * absTol;
    vtxMap.assign(static_cast<std::size_t>(dstGeom.getNumEnt(0)), -1);
    for (int v : dstBndVertices) {
        copymapping3_detail::require3(v >= 0 && static_cast<std::size_t>(v) < vtxMap.size(), __LINE__,
                                      "Vertex outside the vertex map");
        const vnvec::DVec3 x = copymapping3_detail::vertexPoint(dstVtxCoord, v);
        double best = std::numeric_limits<double>::infinity();
        int nearest = -1;
        for (int w : srcBndVertices) {
            const double d2 = (copymapping3_detail::vertexPoint(srcVtxCoord, w) - x).norm2();
            if (d2 < best) {
                best = d2;
                nearest = w;
            }
        }
        // With no source vertices best stays infinite and fails here as well. One unmatched vertex
        // discards the entries made so far, so the map is never left partly filled.
        if (!(best < limit)) {
            vtxMap.assign(vtxMap.size(), -1);
            return 0;
        }
        vtxMap[static_cast<std::size_t>(v)] = nearest;
    }
    return 1;
}

// An entry set earlier is replaced when a connecting edge is found and kept otherwise, since only
// an image still at -1 counts as failure.
int CopyMapping3::mapSharedVertices()
{
    if (!isSameGeometry())
        return 0;
    const DomAdj::AdjLists& vtxEdg = cachedLists(dstAdj, 0, 1);
    const DomAdj::AdjLists& edgVtx = cachedLists(dstAdj, 1, 0);
    for (int v : dstBndVertices) {
        copymapping3_detail::require3(v >= 0 && static_cast<std::size_t>(v) < vtxMap.size(), __LINE__,
                                      "Vertex outside the vertex map");
        int& image = vtxMap[static_cast<std::size_t>(v)];
        for (const auto& [e, direction] : copymapping3_detail::listAt3(vtxEdg, v)) {
            // Edges of either boundary are skipped, so that only an edge leading from v straight
            // to a source vertex gives an image.
            if (copymapping3_detail::listed(dstBndEdges, e) || copymapping3_detail::listed(srcBndEdges, e))
                continue;
            const int w = copymapping3_detail::otherEnd(copymapping3_detail::listAt3(edgVtx, e), v);
            if (copymapping3_detail::listed(srcBndVertices, w)) {
                image = w;
                break;
            }
        }
        if (image == -1) {
            vtxMap.assign(vtxMap.size(), -1);
            return 0;
        }
    }
    return 1;
}

// Anchors the pair at one mapped vertex: f touches v and e touches its image. The ends of e need
// only be in mappedSrc; they are not compared with the images of f's ends. When no vertex yields
// both edges, the three fields keep their values.
void CopyMapping3::deriveRequiredEdgePair()
{
    std::set<int> mappedSrc;
    std::set<int> mappedDst;
    for (std::size_t v = 0; v < vtxMap.size(); ++v)
        if (vtxMap[v] != -1) {
            mappedSrc.insert(vtxMap[v]);
            mappedDst.insert(static_cast<int>(v));
        }
    // The set iterates in ascending order, so the lowest-numbered vertex that yields both edges
    // decides.
    for (int v : mappedDst) {
        const int f = copymapping3EdgeOfMapped(cachedLists(dstAdj, 0, 1), cachedLists(dstAdj, 1, 0), v, mappedDst);
        if (f == -1)
            continue;
        const int e = copymapping3EdgeOfMapped(cachedLists(srcAdj, 0, 1), cachedLists(srcAdj, 1, 0),
                                               vtxMap[static_cast<std::size_t>(v)], mappedSrc);
        if (e != -1) {
            reqSrcEdge = e;
            reqDstEdge = f;
            reqEdgeOrient = 0;
            return;
        }
    }
}

int CopyMapping3::proposeVertexMap()
{
    if (!isSameGeometry())
        return 0;
    // Nothing to map counts as success and leaves both maps untouched.
    if (dstBndEdges.empty())
        return 1;
    copymapping3_detail::require3(!dstEnts.empty(), __LINE__, "No destination face");
    const SideFaceWalk walk({&cachedLists(dstAdj, 1, 2), &cachedLists(dstAdj, 2, 1), &cachedLists(dstAdj, 0, 1),
                             &cachedLists(dstAdj, 1, 0)},
                            cachedLists(srcAdj, 1, 0), srcBndEdges, dstGeom.getNumEnt(2));
    const DomAdj::AdjLists& edgVtx = cachedLists(dstAdj, 1, 0);
    for (int e : dstBndEdges) {
        // s0 and t0 are kept as the indices into vtxMap, because run overwrites s and t with the
        // images.
        const auto [s0, t0] = copymapping3_detail::edgeEnds(copymapping3_detail::listAt3(edgVtx, e));
        int s = s0;
        int t = t0;
        std::vector<int> chain;
        const SideWalkEnd end = walk.run(e, dstEnts[0], s, t, chain);
        // Returns without clearing, so entries written for earlier edges in this loop remain; the
        // failure branch below resets both maps entirely.
        if (end == SideWalkEnd::Aborted)
            return 0;
        const auto inMaps = [&](int v) { return v >= 0 && static_cast<std::size_t>(v) < vtxMap.size(); };
        if (end == SideWalkEnd::Failed || !inMaps(s0) || !inMaps(t0) ||
            static_cast<std::size_t>(e) >= edgMap.size()) {
            vtxMap.assign(vtxMap.size(), -1);
            edgMap.assign(static_cast<std::size_t>(dstGeom.getNumEnt(1)), {});
            return 0;
        }
        vtxMap[static_cast<std::size_t>(s0)] = s;
        vtxMap[static_cast<std::size_t>(t0)] = t;
        edgMap[static_cast<std::size_t>(e)] = std::move(chain);
    }
    return 1;
}

}  // namespace vngeom
