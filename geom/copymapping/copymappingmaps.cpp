/*
 * Deduces which source vertices and edges a copied destination corresponds to. mapVertices moves
 * the source vertices by a homogeneous matrix and pairs destination vertices with the nearest ones
 * in vtxMap; mapEdges then walks from mapped start to mapped end vertex, collecting source edges
 * into edgMap. The walk places its samples with the stored transfMatr and translVect, not with the
 * matrix argument, so these must already describe the same transformation. deduceEdgMap runs both
 * steps in that order and checks that the source edges are used up. Mismatches are thrown as
 * exceptions, which can leave the maps partly filled.
 */
#include "tqgeom/copymapping.h"

#include "copymappingdetail.h"
#include "nearestpoints.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geommesh.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>

namespace vngeom {

using namespace copymapping_detail;

namespace {

// Start value of the minimum searches, and also what estimateScale returns when it finds no pair
// of mapped vertices.
constexpr double copymappingmapsInf = std::numeric_limits<double>::infinity();
// Samples of a source edge lie this fraction of its length (1/3.14, not 1/pi) from its entry.
constexpr double sampleDivisor = 3.14;
// Source edges farther from a destination edge than this many absolute tolerances do not follow it.
constexpr double deviationLimit = 120.0;

std::shared_ptr<EdgePolygon> polygonOf(const GeomMesh& g, int edge)
{
    require(edge >= 0 && edge < g.getNumEnt(1), __LINE__, "Edge number outside the geometry");
    std::shared_ptr<EdgePolygon> polygon = g.getEdgePolygon(edge, false);
    require(polygon != nullptr, __LINE__, "Edge without polygon");
    return polygon;
}

vnvec::DVec3 pointAt(const EdgePolygon& polygon, double s)
{
    vnvec::DVec3 x;
    polygon.edgeChainEval(1, &s, 0, &x, nullptr, nullptr, nullptr);
    return x;
}

const DomAdj::AdjList& copymappingmapsListAt(const DomAdj::AdjLists& lists, int i)
{
    // The returned reference points into the caller's lists and lives no longer than they do.
    require(i >= 0 && static_cast<std::size_t>(i) < lists.size(), __LINE__, "Entity outside the adjacency lists");
    return lists[static_cast<std::size_t>(i)];
}

// Column v of coordinates with at least dim rows.
const double* copymappingmapsColumn(const Array<double, 2>& coords, int v, int dim)
{
    require(v >= 0 && static_cast<std::size_t>(v) < coords.dim(1) && coords.dim(0) >= static_cast<std::size_t>(dim),
            __LINE__, "Vertex outside the coordinates");
    // Callers read dim consecutive doubles from this pointer, so it relies on the row index
    // running fastest in memory.
    return &coords(0, v);
}

double distance(const double* a, const vnvec::DVec3& b)
{
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    const double dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The ascending, duplicate-free first two vertices of the edges' lists.
std::vector<int> edgeVertices(const DomAdj::AdjLists& edgVtx, const std::vector<int>& edges)
{
    std::vector<int> out;
    for (int e : edges) {
        const DomAdj::AdjList& list = copymappingmapsListAt(edgVtx, e);
        // A list with one entry gives one vertex and an empty list gives none; entries after the
        // second are ignored.
        for (int k = 0; k < std::min(list.size(), 2); ++k)
            out.push_back(list[k].first);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

double copymapping_detail::arcLength(const GeomMesh& g, int edge) { return polygonOf(g, edge)->getArcLength(); }

vnvec::DVec3 copymapping_detail::edgePoint(const GeomMesh& g, int edge, double s)
{
    return pointAt(*polygonOf(g, edge), s);
}

// Results are packed by position in srcVtx, not by vertex number: in 2D the y of the fourth listed
// vertex is out[3 * 2 + 1] = out[7]. Column n of M is the translation, and no row beyond the first
// n is read.
std::vector<double> CopyMapping::transformedSources(const Array<double, 2>& M, const std::vector<int>& srcVtx) const
{
    const auto n = static_cast<std::size_t>(sdim);
    require(M.dim(0) >= n && M.dim(1) >= n + 1, __LINE__,
            "The homogeneous matrix needs the space dimension's rows and one more column");
    std::vector<double> out(srcVtx.size() * n);
    for (std::size_t k = 0; k < srcVtx.size(); ++k) {
        const double* x = copymappingmapsColumn(srcVtxCoord, srcVtx[k], sdim);
        for (std::size_t i = 0; i < n; ++i) {
            double sum = 0;
            for (std::size_t j = 0; j < n; ++j)
                sum += M(i, j) * x[j];
            out[k * n + i] = sum + M(i, n);
        }
    }
    return out;
}

void CopyMapping::applyTransformation(const double* x, double* out) const
{
    const auto n = static_cast<std::size_t>(sdim);
    require(transfMatr.size() == n && translVect.size() == n && n <= 3, __LINE__, "No transformation is set");
    // Three values are written whatever the dimension, so that distance() sees z = 0 in 2D. As out
    // is cleared before x is read, the two must not overlap.
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        require(transfMatr[i].size() == n, __LINE__, "No transformation is set");
        double sum = 0;
        for (std::size_t j = 0; j < n; ++j)
            sum += transfMatr[i][j] * x[j];
        out[i] = sum + translVect[i];
    }
}

void CopyMapping::mapVertices(const Array<double, 2>& M, const std::vector<int>& srcVtx,
                              const std::vector<int>& dstVtx, double tol)
{
    // Entries of vertices not in dstVtx stay -1, which estimateScale skips and mapEdges refuses as
    // an edge end.
    vtxMap.assign(dstVtxCoord.dim(1), -1);
    const copymapping_detail::NearestPoints sources(sdim, transformedSources(M, srcVtx), tol, dstVtx.size());
    const double tol2 = tol * tol;
    for (int d : dstVtx) {
        double best = copymappingmapsInf;
        const int k = sources.nearest(copymappingmapsColumn(dstVtxCoord, d, sdim), best);
        // nearest returns a position in the packed source list, so srcVtx turns it back into a
        // vertex number.
        if (k >= 0)
            vtxMap[static_cast<std::size_t>(d)] = srcVtx[static_cast<std::size_t>(k)];
        // The search distance is squared, hence the squared tolerance. Starting it at infinity
        // makes a search that leaves it unchanged fail here. The entries written so far remain in
        // vtxMap after the throw.
        if (best > tol2)
            fail(__LINE__, "Transformation_does_not_map_source_onto_destination");
    }
}

// Takes the length ratio of the first two mapped destination vertices by number, so it presumes
// the same scale in all directions. If they are 6 apart and their sources 3 apart, the scale is 2.
double CopyMapping::estimateScale() const
{
    int first = -1;
    for (std::size_t v = 0; v < vtxMap.size(); ++v) {
        if (vtxMap[v] == -1)
            continue;
        if (first < 0) {
            first = static_cast<int>(v);
            continue;
        }
        const double* b = copymappingmapsColumn(dstVtxCoord, first, sdim);
        const double* c = copymappingmapsColumn(dstVtxCoord, static_cast<int>(v), sdim);
        const double* sb = copymappingmapsColumn(srcVtxCoord, vtxMap[static_cast<std::size_t>(first)], sdim);
        const double* sc = copymappingmapsColumn(srcVtxCoord, vtxMap[v], sdim);
        double dst2 = 0;
        double src2 = 0;
        for (int i = 0; i < sdim; ++i) {
            dst2 += (b[i] - c[i]) * (b[i] - c[i]);
            src2 += (sb[i] - sc[i]) * (sb[i] - sc[i]);
        }
        // Two destination vertices mapped to one source vertex make src2 zero and the quotient
        // infinite or NaN; mapEdges rejects both with isfinite.
        return std::sqrt(dst2 / src2);
    }
    return copymappingmapsInf;
}

// Measures how far the source edge, once transformed, lies from the destination edge when it is
// laid on from arc length acc onwards. The far vertex alone could not tell an arc from a chord
// with the same ends, so a point inside the edge is compared too and the larger distance counts.
double CopyMapping::edgeDeviation(int srcEdge, int dstEdge, int farVtx, int enterDir, double acc,
                                  double scale) const
{
    const std::shared_ptr<EdgePolygon> source = polygonOf(srcGeom, srcEdge);
    const std::shared_ptr<EdgePolygon> destination = polygonOf(dstGeom, dstEdge);
    const double ls = source->getArcLength();
    const double ld = destination->getArcLength();
    const double step = ls / sampleDivisor;

    double sample[3];
    // The sample is measured from the end where the walk enters. For length 3.14 the step is 1, so
    // the point lies at 1, or at 2.14 when the edge is entered against its direction.
    const vnvec::DVec3 onSource = pointAt(*source, enterDir != -1 ? step : ls - step);
    const double point[3] = {onSource[0], onSource[1], onSource[2]};
    applyTransformation(point, sample);
    // Source lengths are scaled before they are added to acc: acc 5, scale 2 and step 1 give
    // position 7 on the destination. The clamp keeps rounding or an overlong edge from reaching
    // past its end.
    const double inner = distance(sample, pointAt(*destination, std::min(acc + scale * step, ld)));

    applyTransformation(copymappingmapsColumn(srcVtxCoord, farVtx, sdim), sample);
    const double outer = distance(sample, pointAt(*destination, std::min(acc + scale * ls, ld)));
    return std::max(inner, outer);
}

// Builds a chain of source edges for each destination edge by a greedy walk without backtracking.
// vtxMap must be filled beforehand. The early return leaves edgMap as it was.
void CopyMapping::mapEdges(const std::vector<int>& srcEdges, const std::vector<int>& dstEdges,
                           const std::vector<int>& requiredSrcEdges, const DomAdj::AdjLists& srcEdgVtx,
                           const DomAdj::AdjLists& dstEdgVtx, const DomAdj::AdjLists& srcVtxEdg)
{
    if (sdim <= 1 || (srcEdges.empty() && dstEdges.empty()))
        return;
    edgMap.assign(static_cast<std::size_t>(dstGeom.getNumEnt(1)), {});
    const double scale = estimateScale();
    if (!std::isfinite(scale))
        fail(__LINE__, "Failed_to_deduce_edge_mapping");

    const int numSrcEdges = srcGeom.getNumEnt(1);
    std::vector<char> listed(static_cast<std::size_t>(numSrcEdges), 0);
    // These marks are shared by the walks of all destination edges, so a source edge enters at
    // most one chain. They also bound the walk, since each pass uses up one edge.
    std::vector<char> used(listed.size(), 0);
    for (int e : srcEdges) {
        require(e >= 0 && e < numSrcEdges, __LINE__, "Edge number outside the geometry");
        listed[static_cast<std::size_t>(e)] = 1;
    }
    const double limit = deviationLimit * dstGeom.getResTol() * dstGeom.getGScale(GeomMesh::FirstBox);

    for (int n : dstEdges) {
        require(n >= 0 && static_cast<std::size_t>(n) < edgMap.size(), __LINE__, "Edge number outside the geometry");
        const DomAdj::AdjList& ends = copymappingmapsListAt(dstEdgVtx, n);
        if (ends.empty())
            failEdge(__LINE__, n);
        // A direction of -1 on the first entry means that the edge ends there: the entries (7, -1)
        // and (4, 1) give start 4 and end 7. A single entry serves as both ends.
        const bool reversed = ends.size() > 1 && ends[0].second == -1;
        const int startVtx = ends[reversed ? 1 : 0].first;
        const int endVtx = ends[reversed || ends.size() == 1 ? 0 : 1].first;
        require(startVtx >= 0 && static_cast<std::size_t>(startVtx) < vtxMap.size() && endVtx >= 0 &&
                    static_cast<std::size_t>(endVtx) < vtxMap.size(),
                __LINE__, "Vertex outside the geometry");
        const int start = vtxMap[static_cast<std::size_t>(startVtx)];
        const int end = vtxMap[static_cast<std::size_t>(endVtx)];
        if (start == -1 || end == -1)
            failEdge(__LINE__, n);

        std::vector<int> chain;
        double acc = 0;
        for (int v = start; v != end;) {
            int best = -1;
            int bestFar = -1;
            int bestDir = 0;
            double bestDeviation = copymappingmapsInf;
            for (const auto& [x, direction] : copymappingmapsListAt(srcVtxEdg, v)) {
                if (x < 0 || x >= numSrcEdges || !listed[static_cast<std::size_t>(x)] ||
                    used[static_cast<std::size_t>(x)])
                    continue;
                const DomAdj::AdjList& xEnds = copymappingmapsListAt(srcEdgVtx, x);
                if (xEnds.empty())
                    continue;
                // Finds the side on which the walk enters; the other entry is the next vertex.
                // With ends 3 and 9 and v = 9, entry is 1 and far is 3.
                const int entry = (xEnds[0].first == v || xEnds.size() == 1) ? 0 : 1;
                const int far = xEnds[xEnds.size() == 1 ? 0 : 1 - entry].first;
                const int enterDir = xEnds[entry].second;
                const double deviation = edgeDeviation(x, n, far, enterDir, acc, scale);
                // The strict comparison keeps the first of equally near edges and never selects a
                // NaN deviation.
                if (deviation < bestDeviation) {
                    best = x;
                    bestFar = far;
                    bestDir = enterDir;
                    bestDeviation = deviation;
                }
            }
            if (best < 0 || bestDeviation > limit)
                failEdge(__LINE__, n);
            // The chain alternates edge number and sign, so {5, 1, 8, -1} runs through edge 5
            // forwards and then edge 8 backwards. deduceEdgMap relies on this when it halves the
            // size.
            chain.push_back(best);
            chain.push_back(bestDir == -1 ? -1 : 1);
            used[static_cast<std::size_t>(best)] = 1;
            // acc is in destination length: source edges of length 2 and 3 at scale 2 bring it to
            // 4 and then 10.
            acc += arcLength(srcGeom, best) * scale;
            v = bestFar;
        }
        edgMap[static_cast<std::size_t>(n)] = std::move(chain);
    }

    int missing = -1;
    for (int e : requiredSrcEdges) {
        const bool isUsed = e >= 0 && e < numSrcEdges && used[static_cast<std::size_t>(e)];
        if (!isUsed && (missing < 0 || e < missing))
            missing = e;
    }
    // The number reported here is that of a source edge, while the failures in the loop above name
    // a destination edge.
    if (missing >= 0)
        failEdge(__LINE__, missing);
}

void CopyMapping::deduceEdgMap(const Array<double, 2>& M, const std::vector<int>& srcEdges,
                               const std::vector<int>& dstEdges, bool vertexMapKnown)
{
    const DomAdj::AdjLists& srcEdgVtx = cachedLists(srcAdj, 1, 0);
    const DomAdj::AdjLists& dstEdgVtx = cachedLists(dstAdj, 1, 0);
    const DomAdj::AdjLists& srcVtxEdg = cachedLists(srcAdj, 0, 1);
    // With vertexMapKnown the caller's vtxMap is used as it stands, and M is not read at all.
    if (!vertexMapKnown)
        mapVertices(M, edgeVertices(srcEdgVtx, srcEdges), edgeVertices(dstEdgVtx, dstEdges),
                    getEdgeTol(srcEdges, dstEdges));
    mapEdges(srcEdges, dstEdges, {}, srcEdgVtx, dstEdgVtx, srcVtxEdg);

    std::size_t pairs = 0;
    for (int n : dstEdges) {
        require(n >= 0 && static_cast<std::size_t>(n) < edgMap.size(), __LINE__, "Edge number outside the geometry");
        const std::vector<int>& chain = edgMap[static_cast<std::size_t>(n)];
        if (chain.empty())
            fail(__LINE__, "Failed_to_deduce_edge_mapping");
        pairs += chain.size() / 2;
    }
    // As chains hold only listed edges and none twice, equal totals mean that no source edge is
    // left over, provided srcEdges has no duplicates. Chains of 4 and 2 entries are 3 pairs and
    // need 3 source edges.
    if (pairs != srcEdges.size())
        fail(__LINE__, "Failed_to_deduce_edge_mapping");
}

double CopyMapping::getEdgeTol(const std::vector<int>& srcEdges, const std::vector<int>& dstEdges) const
{
    // Shortest edges of 2 and 0.5 give 0.0005. An empty list counts as infinity and leaves the
    // choice to the other side.
    return 0.001 * std::min(minEdgeLength(srcGeom, srcEdges), minEdgeLength(dstGeom, dstEdges));
}

double CopyMapping::minEdgeLength(const GeomMesh& g, const std::vector<int>& edges)
{
    double shortest = copymappingmapsInf;
    for (int e : edges)
        shortest = std::min(shortest, arcLength(g, e));
    return shortest;
}

double CopyMapping::maxEdgeLength(const GeomMesh& g, const std::vector<int>& edges)
{
    // An empty list gives 0 here, whereas minEdgeLength gives infinity.
    double longest = 0;
    for (int e : edges)
        longest = std::max(longest, arcLength(g, e));
    return longest;
}

}  // namespace vngeom
