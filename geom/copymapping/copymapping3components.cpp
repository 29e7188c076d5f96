/*
 * Matches the boundary edges of two geometries by walking their edge components side by side. A
 * component is a ring of equally long lists in which edge i joins vertex i to vertex i + 1, and an
 * edge of -1 marks the gap of an open one. deduceFromEdgeComponents starts from one known edge map
 * entry, compares arc lengths to fill vtxMap and edgMap, and derives the transformation from the
 * vertices found. deduceAndMapEdges tries the transformation first and falls back to walking each
 * component with the vertices already in vtxMap. Edge map entries are flat lists of source edge
 * and sign, such as {4, 1, 7, -1}.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "copymappingdetail.h"
#include "tqgeom/geommesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace vngeom {

namespace {

// x modulo n in 0 .. n - 1 for any sign of x.
int copymapping3Modulo(int x, int n) { return ((x % n) + n) % n; }

[[noreturn]] void copymapping3PeriodicFails(int line)
{
    copymapping3_detail::fail3(line, "Failed_to_deduce_transformation", "Periodic source edges are not supported.");
}

// The component's lists share one length, at least one entry.
const CopyMapping3::EdgComp& copymapping3Walkable(const CopyMapping3::EdgComp& comp)
{
    copymapping3_detail::require3(!comp.edges.empty() && comp.edgeOrients.size() == comp.edges.size() &&
                                      comp.vertices.size() == comp.edges.size(),
                                  __LINE__, "A boundary component needs three lists of one length");
    return comp;
}

// The source chains of the destination component's edges by walking sc from position pS (dir
// +1 forwards, -1 backwards) to the source vertex of each edge's end, appended to chains;
// false when one is not reached within a round or the walk runs past a full round.
bool copymapping3ChainsAlong(const CopyMapping3::EdgComp& sc, const CopyMapping3::EdgComp& dc, int pS, int dir,
                             const std::vector<int>& vtxMap, std::vector<std::vector<int>>& chains)
{
    const int nS = static_cast<int>(sc.edges.size());
    const int nD = static_cast<int>(dc.edges.size());
    // The source vertex t steps away from pS. With nS = 4, pS = 1 and dir = -1, two steps give 1 -
    // 2 = -1, which wraps to position 3.
    const auto vertexAt = [&](int t) { return sc.vertices[static_cast<std::size_t>(copymapping3Modulo(pS + dir * t, nS))]; };
    // Counts steps over the whole walk, not per edge, so each destination edge goes on where the
    // one before it ended.
    int t = 0;
    for (int k = 0; k < nD; ++k) {
        const int e = dc.edges[static_cast<std::size_t>(k)];
        if (e == -1)
            continue;
        const int end = dc.vertices[static_cast<std::size_t>((k + 1) % nD)];
        copymapping3_detail::require3(end >= 0 && static_cast<std::size_t>(end) < vtxMap.size() && e >= 0 &&
                                          static_cast<std::size_t>(e) < chains.size(),
                                      __LINE__, "Entity outside the maps");
        const int target = vtxMap[static_cast<std::size_t>(end)];
        const int previous = t;
        // Stepping before testing gives each destination edge at least one source edge, even when
        // its end maps to the vertex the walk stands on. The bound on t - previous ends the search
        // when the target is not on this ring, as for a vertex still mapped to -1.
        do
            ++t;
        while (vertexAt(t) != target && t - previous <= nS);
        if (vertexAt(t) != target || t > nS)
            return false;
        for (int s = previous; s < t; ++s) {
            // Going backwards, the edge crossed first lies before pS, hence the extra -1. With nS
            // = 5 and pS = 2, forward steps cross edges 2, 3, 4 and backward steps cross 1, 0, 4.
            const auto q = static_cast<std::size_t>(dir == 1 ? copymapping3Modulo(pS + s, nS)
                                                             : copymapping3Modulo(pS - s - 1, nS));
            if (sc.edges[q] == -1)
                break;
            // Walking backwards flips the sign: equal orientations give 1 forwards and -1
            // backwards, and differing ones the reverse.
            const bool same = dc.edgeOrients[static_cast<std::size_t>(k)] == sc.edgeOrients[q];
            chains[static_cast<std::size_t>(e)].push_back(sc.edges[q]);
            chains[static_cast<std::size_t>(e)].push_back(same == (dir == 1) ? 1 : -1);
        }
    }
    return true;
}

}  // namespace

// A vertex at the gap position is passed over, since no edge leaves it there. The first hit in
// component order wins, and both outputs are -1 when there is none.
void CopyMapping3::findVertexInComponents(const std::vector<EdgComp>& comps, int vertex, int& compIndex,
                                          int& position) const
{
    for (std::size_t c = 0; c < comps.size(); ++c) {
        const EdgComp& comp = comps[c];
        const std::size_t n = std::min(comp.edges.size(), comp.vertices.size());
        for (std::size_t i = 0; i < n; ++i)
            if (comp.vertices[i] == vertex && comp.edges[i] != -1) {
                compIndex = static_cast<int>(c);
                position = static_cast<int>(i);
                return;
            }
    }
    compIndex = -1;
    position = -1;
}

// Follows the listed edges from z, away from current, until no further one is attached, and
// returns that last vertex. current is left at the last edge crossed, which the caller needs to
// tell the walking direction. A chain that comes back to z is refused as periodic.
int CopyMapping3::sourceChainEnd(const std::vector<int>& edges, int z, int& current) const
{
    const DomAdj::AdjLists& srcVtxEdg = cachedLists(srcAdj, 0, 1);
    const DomAdj::AdjLists& srcEdgVtx = cachedLists(srcAdj, 1, 0);
    int u = z;
    // A chain of the listed edges has at most as many steps; a longer walk circles in a loop
    // that misses z.
    const std::size_t limit = 2 * edges.size();
    for (std::size_t steps = 0;; ++steps) {
        const DomAdj::AdjList& at = copymapping3_detail::listAt3(srcVtxEdg, u);
        const auto next = std::find_if(at.begin(), at.end(), [&](const auto& pair) {
            return pair.first != current && copymapping3_detail::listed(edges, pair.first);
        });
        if (next == at.end())
            return u;
        if (steps == limit)
            copymapping3PeriodicFails(__LINE__);
        const int h = copymapping3_detail::otherEnd(copymapping3_detail::listAt3(srcEdgVtx, next->first), u);
        if (h == z)
            copymapping3PeriodicFails(__LINE__);
        u = h;
        current = next->first;
    }
}

// Takes source edges until their scaled length matches each destination edge in turn, and records
// the far vertices as pairs. On false, vtxMap and edgMap may already hold part of the walk, so the
// caller has to reset them.
bool CopyMapping3::walkComponentPair(const EdgComp& sc, const EdgComp& dc, int pS, int pD, int dirS, int dirD,
                                     double ratio, std::vector<int>& srcVtx, std::vector<int>& dstVtx)
{
    const int nS = static_cast<int>(sc.edges.size());
    const int nD = static_cast<int>(dc.edges.size());
    const double tolR = 10 * dstGeom.getResTol();
    int i = 0;
    // The position of the next source step and its far vertex w; -1 past the chain or at its
    // placeholder.
    int w = -1;
    const auto sourceStep = [&]() {
        if (i >= nS)
            return -1;
        const int q = dirS == 1 ? copymapping3Modulo(pS + i, nS) : copymapping3Modulo(pS - i - 1, nS);
        if (sc.edges[static_cast<std::size_t>(q)] == -1)
            return -1;
        w = sc.vertices[static_cast<std::size_t>(dirS == 1 ? copymapping3Modulo(q + 1, nS) : q)];
        ++i;
        return q;
    };
    std::vector<int> steps;
    for (int k = 0; k < nD; ++k) {
        const int p = dirD == 1 ? copymapping3Modulo(pD + k, nD) : copymapping3Modulo(pD - k - 1, nD);
        const int e = dc.edges[static_cast<std::size_t>(p)];
        const int v = dc.vertices[static_cast<std::size_t>(dirD == 1 ? copymapping3Modulo(p + 1, nD) : p)];
        if (e == -1) {
            // The gap uses up one source position as well, which keeps the final count right when
            // both components are open.
            ++i;
            continue;
        }
        const double target = copymapping_detail::arcLength(dstGeom, e);
        steps.clear();
        double covered = 0;
        double qv = std::numeric_limits<double>::infinity();
        // qv is the wanted length over the scaled length so far, and infinity forces a first step.
        // With ratio 2 and a target of 6, source edges of length 1 and 2 give 6 / 2 = 3, then 6 /
        // 6 = 1, a match. Edges of 2 and 2 give 1.5, then 0.75, an overshoot that the test after
        // the loop rejects unless tolR is that wide.
        while (qv > 1 + tolR) {
            const int q = sourceStep();
            if (q == -1)
                return false;
            steps.push_back(q);
            covered += copymapping_detail::arcLength(srcGeom, sc.edges[static_cast<std::size_t>(q)]);
            qv = target / (ratio * covered);
        }
        if (std::abs(qv - 1) > tolR)
            return false;
        copymapping3_detail::require3(v >= 0 && static_cast<std::size_t>(v) < vtxMap.size() && e >= 0 &&
                                          static_cast<std::size_t>(e) < edgMap.size(),
                                      __LINE__, "Entity outside the maps");
        vtxMap[static_cast<std::size_t>(v)] = w;
        srcVtx.push_back(w);
        dstVtx.push_back(v);
        for (int q : steps) {
            const bool same = dc.edgeOrients[static_cast<std::size_t>(p)] == sc.edgeOrients[static_cast<std::size_t>(q)];
            edgMap[static_cast<std::size_t>(e)].push_back(sc.edges[static_cast<std::size_t>(q)]);
            edgMap[static_cast<std::size_t>(e)].push_back((same ? 1 : -1) * dirD * dirS);
        }
    }
    // Source edges left over mean that the components do not correspond, even if each destination
    // edge found its match.
    return i == nS;
}

// Returns 1 when a transformation was found and 0 when this route gives none. Periodic source
// chains, and a closed source against an open destination, throw instead. Only the first non-empty
// edge map entry is used as the seed.
int CopyMapping3::deduceFromEdgeComponents(int orientation)
{
    const auto first = std::find_if(edgMap.begin(), edgMap.end(), [](const auto& entry) { return !entry.empty(); });
    if (first == edgMap.end())
        return 0;
    const int d = static_cast<int>(first - edgMap.begin());
    const std::vector<int> entry = *first;
    const DomAdj::AdjLists& srcEdgVtx = cachedLists(srcAdj, 1, 0);
    const double dLen = copymapping_detail::arcLength(dstGeom, d);
    const int dStart = copymapping3_detail::edgeEnds(copymapping3_detail::listAt3(cachedLists(dstAdj, 1, 0), d)).first;

    std::vector<int> sources;
    double sLen = 0;
    int c = std::numeric_limits<int>::max(), o = 0;
    for (std::size_t k = 0; k < entry.size(); k += 2) {
        sources.push_back(entry[k]);
        sLen += copymapping_detail::arcLength(srcGeom, entry[k]);
        // The source edge with the lowest number becomes the reference, together with its own
        // sign. For {9, 1, 4, -1} that is c = 4 and o = -1.
        if (entry[k] < c) {
            c = entry[k];
            o = k + 1 < entry.size() ? entry[k + 1] : 0;
        }
    }
    const auto [cStart, cEnd] = copymapping3_detail::edgeEnds(copymapping3_detail::listAt3(srcEdgVtx, c));
    int z = 0;
    if (o == 1 || orientation == 1) {
        z = cStart;
        reqEdgeOrient = 1;
    } else if (o == -1 || orientation == -1) {
        z = cEnd;
        reqEdgeOrient = -1;
    } else {
        return 0;
    }
    reqSrcEdge = c;
    reqDstEdge = d;
    int current = c;
    // With several source edges, the walk must start at the end of the whole chain that matches
    // dStart, not at an end of c. A single edge already has it in z.
    const int u = sources.size() >= 2 ? sourceChainEnd(sources, z, current) : z;

    int jS = -1, pS = -1, jD = -1, pD = -1;
    findVertexInComponents(srcEdgComps, u, jS, pS);
    findVertexInComponents(dstEdgComps, dStart, jD, pD);
    if (jS == -1 || jD == -1)
        return 0;
    const EdgComp& sc = copymapping3Walkable(srcEdgComps[static_cast<std::size_t>(jS)]);
    const EdgComp& dc = copymapping3Walkable(dstEdgComps[static_cast<std::size_t>(jD)]);
    // The edge stored at a vertex's position is the one leaving it forwards. If that is not the
    // known edge, the known one lies behind and the walk runs backwards.
    const int dirS = sc.edges[static_cast<std::size_t>(pS)] == current ? 1 : -1;
    const int dirD = dc.edges[static_cast<std::size_t>(pD)] == d ? 1 : -1;

    // Keeps the given edge map across reset(), so that a failed walk can put it back.
    compEdgMap = edgMap;
    reset();
    // An edge map shorter than the destination's edges lacks only empty entries.
    if (const auto n = static_cast<std::size_t>(dstGeom.getNumEnt(1)); edgMap.size() < n)
        edgMap.resize(n);
    std::vector<int> srcVtx, dstVtx;
    if (!walkComponentPair(sc, dc, pS, pD, dirS, dirD, dLen / sLen, srcVtx, dstVtx)) {
        reset();
        edgMap = compEdgMap;
        return 0;
    }
    // Vertices are mapped only as the far end of an edge, so on a forward walk the one just after
    // the gap stays at -1. It gets the last source vertex if no destination vertex has that yet,
    // otherwise the first.
    if (!dc.closed) {
        if (sc.closed)
            copymapping3_detail::fail3(__LINE__, "Failed_to_deduce_transformation",
                                       "Cannot map a closed edge component to an open component.");
        int& start = vtxMap[static_cast<std::size_t>(dc.vertices.front())];
        if (start == -1) {
            const int last = sc.vertices.back();
            start = std::find(vtxMap.begin(), vtxMap.end(), last) == vtxMap.end() ? last : sc.vertices.front();
        }
    }
    try {
        deduceFromVertexPairs(srcVtx, dstVtx);
        return 1;
    } catch (const vnbase::Exception&) {
        return 0;
    }
}

// Needs the component's first vertex in vtxMap and compEdgMap sized to the destination edges. It
// returns false when that vertex has no source or neither direction reaches all the mapped ends.
bool CopyMapping3::mapComponentEdges(const EdgComp& dc)
{
    for (auto& chain : compEdgMap)
        chain.clear();
    copymapping3Walkable(dc);
    const int v0 = dc.vertices.front();
    copymapping3_detail::require3(v0 >= 0 && static_cast<std::size_t>(v0) < vtxMap.size(), __LINE__,
                                  "Vertex outside the vertex map");
    const int a0 = vtxMap[static_cast<std::size_t>(v0)];
    int jS = -1, pS = -1;
    if (a0 != -1)
        findVertexInComponents(srcEdgComps, a0, jS, pS);
    if (jS == -1)
        return false;
    const EdgComp& sc = copymapping3Walkable(srcEdgComps[static_cast<std::size_t>(jS)]);
    if (!copymapping3ChainsAlong(sc, dc, pS, 1, vtxMap, compEdgMap)) {
        // A failed forward attempt may have left partial chains, which would otherwise mix with
        // the backward ones.
        for (auto& chain : compEdgMap)
            chain.clear();
        if (!copymapping3ChainsAlong(sc, dc, pS, -1, vtxMap, compEdgMap))
            return false;
    }
    if (edgMap.size() < compEdgMap.size())
        edgMap.resize(compEdgMap.size());
    // Appending leaves the entries of other components alone, because their chains in compEdgMap
    // are empty here.
    for (std::size_t e = 0; e < compEdgMap.size(); ++e)
        edgMap[e].insert(edgMap[e].end(), compEdgMap[e].begin(), compEdgMap[e].end());
    return true;
}

// Returns 1 once the edges are mapped and 0 when a component cannot be walked. Any skipComp other
// than -1 goes straight to the walk and leaves that component out.
int CopyMapping3::deduceAndMapEdges(int skipComp)
{
    if (skipComp == -1) {
        const int r = deduceTransformation();
        if (r == 2)
            return 1;
        if (r == 1) {
            Array<double, 2> M;
            getMatrixHom(M);
            // Saved because deduceEdgMap may throw with edgMap partly changed; the handler
            // restores it before the fallback walk.
            compEdgMap = edgMap;
            std::vector<int> edges;
            collectMappedComponentEdges(edges);
            try {
                deduceEdgMap(M, edges, dstBndEdges, true);
                return 1;
            } catch (const vnbase::Exception&) {
                edgMap = compEdgMap;
            }
        }
    }
    compEdgMap.resize(static_cast<std::size_t>(dstGeom.getNumEnt(1)));
    for (std::size_t c = 0; c < dstEdgComps.size(); ++c)
        if (static_cast<int>(c) != skipComp && !mapComponentEdges(dstEdgComps[c]))
            return 0;
    return 1;
}

}  // namespace vngeom
