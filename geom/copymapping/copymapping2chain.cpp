/*
 * Maps a chain of source edges onto one destination edge and derives the similarity that carries
 * it there. mapEdgeChain orders the chain and enters its two outer vertices in vtxMap,
 * deduceTransformation builds the transformation from the first two mapped vertices, and
 * checkTransformation tests a given transformation with one interior point of a source edge. The
 * walk needs a chain without branches, as checkSourceTopology ensures, because it follows the
 * first other edge it finds at a vertex.
 */
#include "tqgeom/copymapping2.h"

#include "copymapping2detail.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geommesh.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace vngeom {

namespace {

// Chain checks read the polygon at this fraction of the source edge's length.
constexpr double copymapping2chainSampleAt = 0.83457;
// A transformed sample within this many absolute tolerances lies on the destination edge.
constexpr double copymapping2chainAcceptance = 10.0;

// The source edges of a chain walk: marks of the listed edges and the adjacency read.
struct Copymapping2ChainWalk {
    // The lists are held by reference, so they must outlive the walk.
    const DomAdj::AdjLists& edgVtx;
    const DomAdj::AdjLists& vtxEdg;
    std::vector<char> member;

    // The first listed edge at vertex u other than edge, or -1.
    int next(int u, int edge) const
    {
        for (const auto& [g, direction] : copymapping2_detail::listAt2(vtxEdg, u))
            if (g != edge && g >= 0 && static_cast<std::size_t>(g) < member.size() &&
                member[static_cast<std::size_t>(g)])
                return g;
        // No further listed edge at u means that the chain ends there.
        return -1;
    }

    // The direction that edge c gives vertex u: +1 at its start, -1 at its end, fallback for
    // the one vertex of a closed edge.
    int orientation(int c, int u, int fallback) const
    {
        const DomAdj::AdjList& ends = copymapping2_detail::listAt2(edgVtx, c);
        // With the list (4,+1), (7,-1), vertex 4 gives +1 and vertex 7 gives -1. A closed edge has
        // one entry, whose direction may be neither, and then the fallback decides.
        const int direction = ends[0].first == u || ends.size() == 1 ? ends[0].second : ends[1].second;
        return direction == 1 || direction == -1 ? direction : fallback;
    }
};

}  // namespace

// Points come in steps of three doubles, so the second one starts at offset 3 and the third
// coordinate is ignored. The mirror argument has no effect: the result is a rotation with uniform
// scale. False means that the two source points coincide.
bool CopyMapping2::computeTransformation(const double* srcPts, const double* dstPts, bool /*mirror*/)
{
    return copymapping2_detail::similarity2(srcPts, srcPts + 3, dstPts, dstPts + 3, false, transfMatr, translVect);
}

// vtxMap is indexed by destination vertex and holds the source vertex, with -1 for unmapped. The
// first two mapped vertices determine the similarity; the return value is 1 on success and 0
// otherwise.
int CopyMapping2::deduceTransformation()
{
    double srcPts[6] = {};
    double dstPts[6] = {};
    int found = 0;
    for (std::size_t j = 0; j < vtxMap.size() && found < 2; ++j) {
        if (vtxMap[j] == -1)
            continue;
        const double* s = copymapping2_detail::vertexXY(srcVtxCoord, vtxMap[j]);
        const double* d = copymapping2_detail::vertexXY(dstVtxCoord, static_cast<int>(j));
        for (int i = 0; i < 2; ++i) {
            // The second point found goes to slots 3 and 4; slots 2 and 5 stay zero.
            srcPts[3 * found + i] = s[i];
            dstPts[3 * found + i] = d[i];
        }
        ++found;
    }
    // A closed destination edge maps just one vertex, which leaves the rotation and scale open.
    if (found < 2)
        return 0;
    return computeTransformation(srcPts, dstPts, false) ? 1 : 0;
}

// Rewrites the edge map so that the destination edge lists all source edges in order from its
// start to its end, as pairs of edge number and direction. The entry given on input only has to
// name one source edge with its direction.
void CopyMapping2::mapEdgeChain(int orientation)
{
    const auto entry = std::find_if(edgMap.begin(), edgMap.end(), [](const auto& e) { return !e.empty(); });
    copymapping2_detail::require2(entry != edgMap.end(), __LINE__, "The edge map has no destination edge");
    const auto e = static_cast<int>(entry - edgMap.begin());
    const auto d = copymapping2_detail::edgeEnds(copymapping2_detail::listAt2(cachedLists(dstAdj, 1, 0), e));
    copymapping2_detail::require2(d.start >= 0 && static_cast<std::size_t>(d.start) < vtxMap.size() && d.end >= 0 &&
                                      static_cast<std::size_t>(d.end) < vtxMap.size(),
                                  __LINE__, "Vertex outside the geometry");
    int c = -1;
    int t = 0;
    // Takes the lowest edge number together with its direction: the entry 7, 1, 4, -1 gives c = 4
    // and t = -1.
    for (std::size_t k = 0; k + 1 < entry->size(); k += 2)
        if (c < 0 || (*entry)[k] < c) {
            c = (*entry)[k];
            t = (*entry)[k + 1];
        }
    copymapping2_detail::require2(c >= 0, __LINE__, "The edge map names no source edge");

    Copymapping2ChainWalk walk{cachedLists(srcAdj, 1, 0), cachedLists(srcAdj, 0, 1),
                   std::vector<char>(static_cast<std::size_t>(srcGeom.getNumEnt(1)), 0)};
    for (int s : srcEnts)
        if (s >= 0 && static_cast<std::size_t>(s) < walk.member.size())
            walk.member[static_cast<std::size_t>(s)] = 1;
    const auto cEnds = copymapping2_detail::edgeEnds(copymapping2_detail::listAt2(walk.edgVtx, c));
    const bool fromStart = t == 1 || orientation == 1;
    // z is the end of c that faces the destination start. Walking outward from z therefore leads
    // to the source vertex that belongs there.
    const int z = fromStart ? cEnds.start : cEnds.end;

    // Away from c to the chain's far end; more steps than edges only go round a loop.
    int u = z;
    int current = c;
    if (srcEnts.size() >= 2)
        for (std::size_t steps = 0;; ++steps) {
            const int g = walk.next(u, current);
            if (g < 0)
                break;
            const int h = copymapping2_detail::otherVertex(copymapping2_detail::listAt2(walk.edgVtx, g), u);
            // Coming back to z means that the edges close up and have no outer vertex to start
            // from. The step limit catches a loop that does not pass through z.
            if (h == z || steps >= srcEnts.size())
                copymapping2_detail::fail2(__LINE__, "Failed_to_deduce_transformation",
                                           "Periodic source edges are not supported.");
            u = h;
            current = g;
        }

    vtxMap[static_cast<std::size_t>(d.start)] = u;
    // c, t and e were copied out before this point, because clearing empties the entry and resize
    // may invalidate the iterator to it.
    for (auto& chain : edgMap)
        chain.clear();
    edgMap.resize(static_cast<std::size_t>(dstGeom.getNumEnt(1)));
    std::vector<int>& chain = edgMap[static_cast<std::size_t>(e)];
    // Walks back from the outer vertex over the whole chain. Take edges 2 (0 to 1), 5 (1 to 2) and
    // 8 (2 to 3) with c = 2 and both directions -1: the outward walk stops at vertex 3 on edge 8,
    // the list becomes 8, -1, 5, -1, 2, -1, and the destination end gets vertex 0.
    for (std::size_t k = 0; k < srcEnts.size(); ++k) {
        chain.push_back(current);
        chain.push_back(walk.orientation(current, u, fromStart ? 1 : -1));
        // u has to move across the current edge before next is asked, otherwise the search would
        // look for a neighbour at the vertex just left.
        u = copymapping2_detail::otherVertex(copymapping2_detail::listAt2(walk.edgVtx, current), u);
        const int g = walk.next(u, current);
        if (g >= 0)
            current = g;
    }
    vtxMap[static_cast<std::size_t>(d.end)] = u;
}

// Matching end points do not show that a curved edge lands on the destination, so this moves an
// interior point and measures its distance there. Missing data gives false, not an exception.
bool CopyMapping2::checkTransformation(const std::vector<std::vector<double>>& A, const std::vector<double>& t)
{
    const auto last = std::find_if(edgMap.rbegin(), edgMap.rend(), [](const auto& e) { return e.size() >= 2; });
    if (last == edgMap.rend() || dstEnts.empty() || A.size() < 2 || A[0].size() < 2 || A[1].size() < 2 ||
        t.size() < 2)
        return false;
    // Picks the source edge in the middle of the list: six entries are three pairs and give index
    // 2, the second pair; two entries give index 0.
    const int b = (*last)[2 * (last->size() / 2 / 2)];
    const std::shared_ptr<EdgePolygon> source = copymapping2_detail::checkedPolygon(srcGeom, b);
    const vnvec::DVec2 p = copymapping2_detail::pointAtFraction(*source, copymapping2chainSampleAt);
    const vnvec::DVec2 q(A[0][0] * p.x() + A[0][1] * p.y() + t[0], A[1][0] * p.x() + A[1][1] * p.y() + t[1]);
    // The relative tolerance times the geometry's size gives a length: 1e-6 on a size of 2 is
    // 2e-6, so distances up to 2e-5 pass.
    const double g = dstGeom.getResTol() * dstGeom.getGScale(GeomMesh::FirstBox);
    double param = 0;
    double dist = 0;
    copymapping2_detail::checkedPolygon(dstGeom, dstEnts[0])->edgeProject(1, &q, &param, &dist, g);
    return dist <= copymapping2chainAcceptance * g;
}

}  // namespace vngeom
