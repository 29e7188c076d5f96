/*
 * Ranks candidate transformations, tests them against vertices and points, and gathers the
 * adjacency data needed to compare entities. sortCandidates orders the keys and carries the
 * candidate matrices and translations along, so the three lists must match by position before and
 * after. mapsPoint, matrixSignScore and sameTransformation2 work on the stored transfMatr and
 * translVect, while mapsAllVertices takes its matrix as an argument. The collecting methods read
 * cached adjacency lists, in which entities of the space dimension sit one position higher than
 * their number.
 */
#include "tqgeom/copymapping.h"

#include "copymappingdetail.h"
#include "nearestpoints.h"
#include "tqgeom/geommesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace vngeom {

using namespace copymapping_detail;

namespace {

constexpr double copymappingrankingInf = std::numeric_limits<double>::infinity();

// A strict order that puts NaN after every number, so that ranking stays well defined.
bool copymappingrankingBefore(double a, double b) { return std::isnan(a) ? false : (std::isnan(b) || a < b); }

// Every value becomes the first earlier representative within strictly less than tol, or
// becomes a representative itself.
struct Snapper {
    double tol;
    std::vector<double> representatives;

    void snap(double& value)
    {
        // Snapping before the sort lets the comparison use exact values; comparing within a
        // tolerance would not be transitive, which std::sort needs. With tol 0.1, the values 1.0,
        // 1.05 and 1.12 become 1.0, 1.0 and 1.12, since only representatives are compared. A zero
        // tol changes nothing, and NaN matches no representative.
        for (double r : representatives)
            if (std::abs(r - value) < tol) {
                value = r;
                return;
            }
        representatives.push_back(value);
    }
};

const DomAdj::AdjList& cachedList(const DomAdj::AdjLists& lists, int position)
{
    require(position >= 0 && static_cast<std::size_t>(position) < lists.size(), __LINE__,
            "Entity outside the adjacency cache");
    return lists[static_cast<std::size_t>(position)];
}

}  // namespace

// Condenses the signs of the matrix entries into one integer, a late tie-breaker in
// sortCandidates. The 3D identity scores 5 + 4 + 3 = 12, as each diagonal entry gives 2 plus n -
// i.
int CopyMapping::matrixSignScore() const
{
    const auto n = static_cast<std::size_t>(sdim);
    double sum = 0;
    for (std::size_t i = 0; i < n && i < transfMatr.size(); ++i)
        for (std::size_t j = 0; j < n && j < transfMatr[i].size(); ++j)
            sum += std::abs(transfMatr[i][j]);
    // The threshold is relative to the sum of the entries, so rounding residue such as 1e-17
    // beside entries of 1 has no sign. A zero matrix scores 0.
    const double eps = sum / 1000000;
    int score = 0;
    for (std::size_t i = 0; i < n && i < transfMatr.size(); ++i)
        for (std::size_t j = 0; j < n && j < transfMatr[i].size(); ++j) {
            const double a = transfMatr[i][j];
            if (!(std::abs(a) > eps))
                continue;
            const int s = a > eps ? 1 : -1;
            const bool cyclic = (i == 0 && j == 1) || (i == 1 && j == 2) || (i == 2 && j == 0);
            // The opposite weight of the cyclic places separates rotations of equal trace: the 2D
            // matrix with rows (0, -1) and (1, 0) scores 1 + 2 = 3, and its inverse scores -3.
            score += cyclic ? -s : 2 * s;
            if (i == j)
                score += s * static_cast<int>(n - i);
        }
    return score;
}

void CopyMapping::sortCandidates()
{
    if (candKeys.empty())
        return;
    require(candMatrices.size() == candKeys.size() && candTranslations.size() == candKeys.size(), __LINE__,
            "The candidate lists differ in length");
    double maxScale = 0;
    double maxTrace = 0;
    for (std::size_t k = 0; k < candKeys.size(); ++k) {
        // The index records the position before sorting. It serves both as the last tie-breaker
        // and to find the matching matrix afterwards.
        candKeys[k].index = static_cast<int>(k);
        maxScale = std::max(maxScale, std::abs(candKeys[k].scale));
        maxTrace = std::max(maxTrace, std::abs(candKeys[k].trace));
    }
    // Both tolerances depend on the largest magnitudes, so the maxima must be complete before any
    // snapping. A largest trace of 3 gives 0.0003. A NaN key does not affect the maxima, because
    // std::max keeps its first argument when the comparison is false.
    Snapper traces{maxTrace / 10000, {}};
    Snapper scales{std::min(dstGeom.getResTol(), maxScale / 100), {}};
    for (auto& key : candKeys) {
        traces.snap(key.trace);
        scales.snap(key.scale);
    }
    // Fully equal keys keep their collection order.
    std::sort(candKeys.begin(), candKeys.end(),
              [](const MeshCopyTransformationProperties& x, const MeshCopyTransformationProperties& y) {
                  // Smaller scales come first, then larger proper, trace and signScore values.
                  // Testing both directions treats two NaN values as equal and passes on to the
                  // next criterion.
                  if (copymappingrankingBefore(x.scale, y.scale) || copymappingrankingBefore(y.scale, x.scale))
                      return copymappingrankingBefore(x.scale, y.scale);
                  if (x.proper != y.proper)
                      return x.proper > y.proper;
                  if (copymappingrankingBefore(x.trace, y.trace) || copymappingrankingBefore(y.trace, x.trace))
                      return copymappingrankingBefore(y.trace, x.trace);
                  if (x.signScore != y.signScore)
                      return x.signScore > y.signScore;
                  return x.index < y.index;
              });
    // The reordering goes through new lists because moving in place would overwrite entries still
    // to be read. If the first sorted key has index 2, matrices[0] takes candMatrices[2].
    std::vector<std::vector<std::vector<double>>> matrices(candKeys.size());
    std::vector<std::vector<double>> translations(candKeys.size());
    for (std::size_t i = 0; i < candKeys.size(); ++i) {
        const auto from = static_cast<std::size_t>(candKeys[i].index);
        matrices[i] = std::move(candMatrices[from]);
        translations[i] = std::move(candTranslations[from]);
    }
    candMatrices = std::move(matrices);
    candTranslations = std::move(translations);
}

// Applies the distance test of mapVertices but returns false where that one throws, and leaves
// vtxMap alone. Source vertices without a destination partner are not noticed, and an empty dstVtx
// gives true.
bool CopyMapping::mapsAllVertices(const Array<double, 2>& M, const std::vector<int>& srcVtx,
                                  const std::vector<int>& dstVtx, double tol) const
{
    const NearestPoints sources(sdim, transformedSources(M, srcVtx), tol, dstVtx.size());
    const double tol2 = tol * tol;
    for (int d : dstVtx) {
        require(d >= 0 && static_cast<std::size_t>(d) < dstVtxCoord.dim(1), __LINE__, "Vertex outside the coordinates");
        double best = copymappingrankingInf;
        sources.nearest(&dstVtxCoord(0, d), best);
        if (best > tol2)
            return false;
    }
    return true;
}

bool CopyMapping::mapsPoint(const Array<double, 1>& p, const Array<double, 1>& q, double tol) const
{
    require(p.numel() >= static_cast<std::size_t>(sdim) && q.numel() >= static_cast<std::size_t>(sdim), __LINE__,
            "A point needs the space dimension's coordinates");
    // applyTransformation writes three values even in 2D, so the buffer must not shrink to sdim.
    double image[3];
    applyTransformation(p.data(), image);
    double dist2 = 0;
    for (int i = 0; i < sdim; ++i)
        dist2 += (image[i] - q[static_cast<std::size_t>(i)]) * (image[i] - q[static_cast<std::size_t>(i)]);
    return dist2 <= tol * tol;
}

bool CopyMapping::sameTransformation2(const std::vector<std::vector<double>>& A, const std::vector<double>& t) const
{
    const auto has2 = [](const auto& v) { return v.size() >= 2; };
    // The order matters: the outer size is tested before a row is accessed.
    if (!has2(A) || !has2(A[0]) || !has2(A[1]) || !has2(t) || !has2(transfMatr) || !has2(transfMatr[0]) ||
        !has2(transfMatr[1]) || !has2(translVect))
        return false;
    double sum = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::size_t j = 0; j < 2; ++j)
            sum += std::abs(A[i][j] - transfMatr[i][j]);
        sum += std::abs(t[i] - translVect[i]);
    }
    // The limit applies to the sum of all six differences, not to each one: six differences of 0.2
    // absTol add up to 1.2 absTol and count as different.
    return sum < absTol;
}

void CopyMapping::collectEntityBoundaries(const AdjCache& adj, const std::vector<int>& ents, int dim,
                                          EntityBoundaries& out, EntityBoundaryEdges& outBnd) const
{
    // This return comes before the clearing, so the output lists keep their earlier content.
    if (dim < 1 || dim > sdim)
        return;
    out.clear();
    outBnd.clear();
    const DomAdj::AdjLists& toVertices = cachedLists(adj, dim, 0);
    for (int e : ents) {
        // The shift affects only the list position: in 3D, region 0 is read at position 1, while
        // the output still carries number 0.
        const int p = dim == sdim ? e + 1 : e;
        std::vector<int> vertices;
        for (const auto& [v, direction] : cachedList(toVertices, p))
            vertices.push_back(v);
        std::vector<int> edges;
        std::vector<int> boundary;
        if (dim == 1) {
            edges.push_back(p);
            boundary.push_back(p);
        } else {
            for (const auto& [edge, direction] : cachedList(cachedLists(adj, dim, 1), p)) {
                edges.push_back(edge);
                // An edge with direction 2 has the face on both sides, so it belongs to the face's
                // edges but not to its boundary. For dim 3 the boundary stays empty.
                if (dim == 2 && direction != 2)
                    boundary.push_back(edge);
            }
        }
        // Both lists grow together, so equal positions describe the same entity; entityRecords
        // pairs them by index.
        out.emplace_back(e, std::make_pair(std::move(vertices), std::move(edges)));
        outBnd.emplace_back(e, std::move(boundary));
    }
}

void CopyMapping::collectAdjacentEntities(const AdjCache& adj, const std::vector<int>& ents, int dim,
                                          std::vector<int>& out, int dim2) const
{
    if (dim < 1 || dim > sdim || dim2 < 0 || dim2 > sdim)
        return;
    const DomAdj::AdjLists& lists = cachedLists(adj, dim, dim2);
    std::vector<int> found;
    for (int e : ents)
        for (const auto& [x, direction] : cachedList(lists, dim == sdim ? e + 1 : e))
            found.push_back(x);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // The output is replaced only after the input has been read, so out may be the same vector as
    // ents, and a failed lookup leaves it unchanged.
    out = std::move(found);
}

// Adds up the outer edges of the listed faces taken as one patch. Two unit squares that share an
// edge give 6, not 8.
double CopyMapping::facePerimeter(const GeomMesh& g, const DomAdj& adj, const std::vector<int>& faces) const
{
    if (sdim != 3)
        fail(__LINE__, "Not_implemnted");
    const DomAdj::AdjLists& faceEdges = adj.getAdjForDimPair(2, 1, MergeVoidRegions);
    const DomAdj::AdjLists& edgeFaces = adj.getAdjForDimPair(1, 2, MergeVoidRegions);
    std::vector<char> listedFace(faceEdges.size(), 0);
    // 1 for an edge of a listed face, 2 for one that has a listed face on both sides.
    std::vector<char> mark(edgeFaces.size(), 0);
    for (int f : faces) {
        const DomAdj::AdjList& edges = cachedList(faceEdges, f);
        listedFace[static_cast<std::size_t>(f)] = 1;
        for (const auto& [e, direction] : edges) {
            require(e >= 0 && static_cast<std::size_t>(e) < mark.size(), __LINE__, "Edge outside the adjacency");
            auto& m = mark[static_cast<std::size_t>(e)];
            // Once set, a 2 is never lowered, whatever order the faces come in.
            m = direction == 2 ? 2 : std::max<char>(m, 1);
        }
    }
    double sum = 0;
    for (std::size_t e = 0; e < mark.size(); ++e) {
        if (mark[e] != 1)
            continue;
        int count = 0;
        // An edge between two listed faces counts 2 and is dropped; beside an unlisted face it
        // counts 1 and is added. This needs listedFace complete, hence the second pass.
        for (const auto& [f, direction] : edgeFaces[e]) {
            const auto face = static_cast<std::size_t>(f);
            count += f >= 0 && face < listedFace.size() && listedFace[face];
        }
        if (count == 1)
            sum += arcLength(g, static_cast<int>(e));
    }
    return sum;
}

double CopyMapping::perimeterRatio(const DomAdj& src, const DomAdj& dst, const std::vector<int>& srcFaces,
                                   const std::vector<int>& dstFaces) const
{
    // The destination is measured first, so its failure is the one reported if both would fail.
    // The result is a ratio of lengths, not of squares: 12 against 6 gives 2.
    const double destination = facePerimeter(dstGeom, dst, dstFaces);
    return destination / facePerimeter(srcGeom, src, srcFaces);
}

}  // namespace vngeom
