/*
 * Applies a known transformation to build the vertex and edge maps, and checks existing maps
 * against it. verifyMapping obtains a transformation if none is set, then tests the boundary edges
 * before the boundary vertices and stops at the first failure. An edge is tested by ordering its
 * source edges into a connected chain and comparing each with the matching stretch of the
 * destination edge. The checks rely on vtxMap, edgMap and the transformation belonging together.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "copymappingdetail.h"
#include "tqgeom/geommesh.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <set>

namespace vngeom {

namespace {

using vnvec::DVec3;

// Copies one vertex into the array form that mapsPoint is given in checkVertexImage.
Array<double, 1> copymapping3Column(const Array<double, 2>& coords, int v)
{
    const DVec3 x = copymapping3_detail::vertexPoint(coords, v);
    Array<double, 1> out(3);
    for (int i = 0; i < 3; ++i)
        out[static_cast<std::size_t>(i)] = x[i];
    return out;
}

}  // namespace

// Needs a transformation already set. Vertices are mapped before edges, the same order as in
// deduceFromPointPairs.
void CopyMapping3::mapByTransformation()
{
    Array<double, 2> M;
    getMatrixHom(M);
    mapVertices(M, srcBndVertices, dstBndVertices, 10 * absTol);
    deduceEdgMap(M, srcBndEdges, dstBndEdges, true);
}

bool CopyMapping3::verifyMapping()
{
    // deduceTransformation can itself reach verifyMapping through deduceFromVertexPairs, but by
    // then computeTransformation has filled transfMatr, so this branch is not entered again.
    if (transfMatr.empty() && deduceTransformation() == 0)
        return false;
    std::vector<char> used(static_cast<std::size_t>(srcGeom.getNumEnt(1)), 0);
    for (int d : dstBndEdges) {
        copymapping3_detail::require3(d >= 0 && static_cast<std::size_t>(d) < edgMap.size(), __LINE__,
                                      "Edge outside the edge map");
        const std::vector<int>& entry = edgMap[static_cast<std::size_t>(d)];
        if (entry.empty())
            return false;
        const std::size_t h = entry.size() / 2;
        // An entry alternates source edge and orientation, and h is the number of pairs. The index
        // is even in both cases and names the edge of the middle pair: h = 1 gives 0, h = 2 and h
        // = 3 give 2, h = 4 gives 4.
        const int r = entry[h % 2 == 1 ? h - 1 : h];
        copymapping3_detail::require3(r >= 0 && static_cast<std::size_t>(r) < used.size(), __LINE__,
                                      "Source edge outside the geometry");
        // A source edge may represent only one destination edge, so a repetition means the map
        // folds two edges together.
        if (used[static_cast<std::size_t>(r)])
            return false;
        used[static_cast<std::size_t>(r)] = 1;
        if (!checkEdgeImage(d))
            return false;
    }
    for (int v : dstBndVertices) {
        copymapping3_detail::require3(v >= 0 && static_cast<std::size_t>(v) < vtxMap.size(), __LINE__,
                                      "Vertex outside the vertex map");
        const int s = vtxMap[static_cast<std::size_t>(v)];
        if (s == -1 || !checkVertexImage(s, v))
            return false;
    }
    return true;
}

// Reads edgMap without a range check of its own before calling sourceChainOfEdge's result
// complete; the index must be valid.
bool CopyMapping3::checkEdgeImage(int dstEdge)
{
    const double ld = copymapping_detail::arcLength(dstGeom, dstEdge);
    std::vector<std::pair<int, int>> chain;
    sourceChainOfEdge(dstEdge, chain);
    const std::size_t named = edgMap[static_cast<std::size_t>(dstEdge)].size() / 2;
    // A chain shorter than the entry means that some named edges do not connect to the walk, or
    // that one is named twice.
    if (chain.empty() || chain.size() < named)
        return false;
    double sum = 0;
    for (const auto& [edge, direction] : chain)
        sum += copymapping_detail::arcLength(srcGeom, edge);
    // Converts source length to destination length. For pieces of length 1 and 3 on a destination
    // edge of length 8 the ratio is 2, and the second piece starts at 1 * 2 = 2.
    const double ratio = ld / sum;
    const double tol = 10 * absTol;
    const DomAdj::AdjLists& srcEdgVtx = cachedLists(srcAdj, 1, 0);
    double acc = 0;
    for (const auto& [edge, direction] : chain) {
        const DomAdj::AdjList& ends = copymapping3_detail::listAt3(srcEdgVtx, edge);
        copymapping3_detail::require3(!ends.empty(), __LINE__, "Edge without vertices");
        // The end at which the walk leaves the edge, that is, the one whose sign is not the
        // walking direction. An edge with a single listed vertex uses that vertex.
        const int far = ends[0].second == direction && ends.size() > 1 ? ends[1].first : ends[0].first;
        if (edgeDeviation(edge, dstEdge, far, direction, acc * ratio, ratio) > tol)
            return false;
        acc += copymapping_detail::arcLength(srcGeom, edge);
    }
    return true;
}

// Appends the source edges of the entry in walking order, each with direction 1 or -1, starting at
// the image of the destination edge's first vertex. The caller passes an empty chain and detects
// an incomplete walk by its length.
void CopyMapping3::sourceChainOfEdge(int dstEdge, std::vector<std::pair<int, int>>& chain)
{
    copymapping3_detail::require3(dstEdge >= 0 && static_cast<std::size_t>(dstEdge) < edgMap.size(), __LINE__,
                                  "Edge outside the edge map");
    const std::vector<int>& entry = edgMap[static_cast<std::size_t>(dstEdge)];
    std::set<int> remaining;
    for (std::size_t k = 0; k < entry.size(); k += 2)
        remaining.insert(entry[k]);
    const int a = copymapping3_detail::edgeEnds(copymapping3_detail::listAt3(cachedLists(dstAdj, 1, 0), dstEdge)).first;
    copymapping3_detail::require3(a >= 0 && static_cast<std::size_t>(a) < vtxMap.size(), __LINE__,
                                  "Vertex outside the vertex map");
    const DomAdj::AdjLists& srcEdgVtx = cachedLists(srcAdj, 1, 0);
    int u = vtxMap[static_cast<std::size_t>(a)];
    // The start vertex has no image in the map, so the walk begins at the end of a named edge that
    // the transformation carries nearest to it. This path needs a transformation.
    if (u == -1) {
        copymapping3_detail::Affine3 f;
        copymapping3_detail::require3(copymapping3_detail::readAffine3(transfMatr, translVect, f), __LINE__,
                                      "No transformation is set");
        const DVec3 target = copymapping3_detail::vertexPoint(dstVtxCoord, a);
        double best = std::numeric_limits<double>::infinity();
        for (int edge : remaining)
            for (const auto& [q, direction] : copymapping3_detail::listAt3(srcEdgVtx, edge)) {
                const double dist = (f.apply(copymapping3_detail::vertexPoint(srcVtxCoord, q)) - target).norm();
                if (dist < best) {
                    best = dist;
                    u = q;
                }
            }
    }
    const DomAdj::AdjLists& srcVtxEdg = cachedLists(srcAdj, 0, 1);
    // Each pass erases one edge from remaining, so the loop ends even if the edges form a closed
    // ring.
    while (!remaining.empty() && u != -1) {
        const DomAdj::AdjList& edges = copymapping3_detail::listAt3(srcVtxEdg, u);
        const auto next = std::find_if(edges.begin(), edges.end(),
                                       [&](const auto& pair) { return remaining.count(pair.first) != 0; });
        if (next == edges.end())
            return;
        const int edge = next->first;
        chain.emplace_back(edge, next->second == 1 ? 1 : -1);
        const DomAdj::AdjList& ends = copymapping3_detail::listAt3(srcEdgVtx, edge);
        copymapping3_detail::require3(!ends.empty(), __LINE__, "Edge without vertices");
        // Steps to the other end: on an edge with ends 4 and 7 the walk goes from 4 to 7 and from
        // 7 to 4. A single-vertex edge returns to its own vertex.
        u = ends[0].first != u || ends.size() == 1 ? ends[0].first : ends[1].first;
        remaining.erase(edge);
    }
}

// Uses absTol itself, a tenth of the tolerance applied to edges.
bool CopyMapping3::checkVertexImage(int srcVtx, int dstVtx)
{
    return mapsPoint(copymapping3Column(srcVtxCoord, srcVtx), copymapping3Column(dstVtxCoord, dstVtx), absTol);
}

}  // namespace vngeom
