/*
 * Searches for the similarities that carry source vertices onto destination vertices. Two
 * destination anchors are fixed once, from the vertex pairs, the edge pair or the vertex list, and
 * pairs of source vertices are tried against them, both as rotation and as reflection.
 * countSampleMatches scores each attempt by how many moved source points meet a destination point,
 * and only the best score survives, ties included. The current attempt lives in transfMatr,
 * translVect and transfKey, which the helpers share, so the order of calls inside the loop
 * matters.
 */
#include "tqgeom/copymapping2.h"

#include "copymapping2detail.h"
#include "tqgeom/geommesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

using Copymapping2Sample = std::pair<std::pair<double, double>, int>;

vnvec::DVec2 copymapping2searchPoint(const Array<double, 2>& coords, int v)
{
    const double* c = copymapping2_detail::vertexXY(coords, v);
    return {c[0], c[1]};
}

// The vertices, ascending, of the edges of the domains.
std::vector<int> copymapping2searchBoundary(const DomAdj::AdjLists& domEdg, const DomAdj::AdjLists& edgVtx,
                                            const std::vector<int>& domains, std::size_t numVtx)
{
    const std::vector<char> marks = copymapping2_detail::domainVertexMarks(domEdg, edgVtx, domains, numVtx);
    std::vector<int> out;
    for (std::size_t v = 0; v < marks.size(); ++v)
        if (marks[v])
            out.push_back(static_cast<int>(v));
    return out;
}

// The vertices of the first and second entry of an edge's vertex list (the first twice for a
// closed edge).
std::pair<int, int> copymapping2searchListedEnds(const DomAdj::AdjLists& edgVtx, int edge)
{
    // These are the ends in list order, regardless of direction, unlike edgeEnds.
    const DomAdj::AdjList& ends = copymapping2_detail::listAt2(edgVtx, edge);
    copymapping2_detail::require2(!ends.empty(), __LINE__, "Edge without vertices");
    return {ends[0].first, ends[ends.size() > 1 ? 1 : 0].first};
}

// The source vertices of the pairs at positions first, first + 2, ...
std::vector<int> copymapping2searchEverySecond(const std::vector<std::pair<int, int>>& pairs, std::size_t first)
{
    std::vector<int> out;
    // The pairs (3,7), (5,9), (5,7), (3,9) give 3, 5 from position 0 and 5, 3 from position 1.
    for (std::size_t k = first; k < pairs.size(); k += 2)
        out.push_back(pairs[k].first);
    return out;
}

}  // namespace

// Makes the transformation with P0 to Q0 and P1 to Q1 the current one and fills its sort key. If
// P0 and P1 coincide it returns false and changes nothing.
bool CopyMapping2::computePairTransformation(const vnvec::DVec2& P0, const vnvec::DVec2& P1, const vnvec::DVec2& Q0,
                                             const vnvec::DVec2& Q1, bool mirror)
{
    const double p0[2] = {P0.x(), P0.y()};
    const double p1[2] = {P1.x(), P1.y()};
    const double q0[2] = {Q0.x(), Q0.y()};
    const double q1[2] = {Q1.x(), Q1.y()};
    if (!copymapping2_detail::similarity2(p0, p1, q0, q1, mirror, transfMatr, translVect))
        return false;
    // 1 stands for a rotation and 0 for a reflection; the search may later raise the value of a
    // reflection.
    transfKey.proper = mirror ? 0 : 1;
    // The score and the trace read the matrix, so they come after similarity2 has set it.
    transfKey.signScore = matrixSignScore();
    transfKey.trace = transfMatr[0][0] + transfMatr[1][1];
    // This is the scale of lengths, not squares: squared distances of 16 and 4 give 2.
    transfKey.scale = std::sqrt((Q1 - Q0).norm2() / (P1 - P0).norm2());
    return true;
}

// Prepares both sides for countSampleMatches. Source points stay as x and y, because they are
// transformed anew for every attempt, while destination points are keyed and sorted once.
void CopyMapping2::buildSamples(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx)
{
    std::vector<Copymapping2Sample> sources;
    sources.reserve(srcVtx.size());
    for (int v : srcVtx) {
        const double* c = copymapping2_detail::vertexXY(srcVtxCoord, v);
        sources.push_back({{c[0], c[1]}, v});
    }
    std::vector<Copymapping2Sample> destinations;
    destinations.reserve(dstVtx.size());
    for (int v : dstVtx) {
        const double* c = copymapping2_detail::vertexXY(dstVtxCoord, v);
        // The key is x + y, followed by x to tell points on the same diagonal apart: (1,3) becomes
        // (4,1) and (3,1) becomes (4,3).
        destinations.push_back({{c[0] + c[1], c[0]}, v});
    }
    std::sort(destinations.begin(), destinations.end());
    // The members change only after both lists are complete, so a vertex outside the coordinates
    // leaves the earlier samples in place.
    srcSamples = std::move(sources);
    dstSamples = std::move(destinations);
    samplesReady = true;
}

// Used when no samples were prepared: it takes the vertices that end edges of the source and
// destination domains.
void CopyMapping2::buildBoundarySamples()
{
    buildSamples(copymapping2searchBoundary(cachedLists(srcAdj, sdim, 1), cachedLists(srcAdj, 1, 0), srcEnts,
                                            srcVtxCoord.dim(1)),
                 copymapping2searchBoundary(cachedLists(dstAdj, sdim, 1), cachedLists(dstAdj, 1, 0), dstEnts,
                                            dstVtxCoord.dim(1)));
}

// Counts the source samples that the current transformation puts onto a destination sample.
// Sorting both sides by x + y lets one sweep replace the comparison of all pairs. Two source
// samples may count for the same destination.
int CopyMapping2::countSampleMatches()
{
    if (!samplesReady)
        buildBoundarySamples();
    const auto& A = transfMatr;
    const auto& t = translVect;
    copymapping2_detail::require2(A.size() == 2 && A[0].size() == 2 && A[1].size() == 2 && t.size() == 2, __LINE__,
                                  "No transformation is set");
    // A zero determinant squeezes the plane onto a line or a point, so such a matrix scores
    // nothing.
    if (A[0][0] * A[1][1] == A[0][1] * A[1][0])
        return 0;
    // Sorting needs ordered keys: a transformation with a NaN entry matches nothing.
    if (std::isnan(A[0][0] + A[0][1] + A[1][0] + A[1][1] + t[0] + t[1]))
        return 0;

    std::vector<Copymapping2Sample> moved;
    moved.reserve(srcSamples.size());
    for (const auto& [p, v] : srcSamples) {
        const double x = A[0][0] * p.first + A[0][1] * p.second + t[0];
        const double y = A[1][0] * p.first + A[1][1] * p.second + t[1];
        moved.push_back({{x + y, x}, v});
    }
    // The moved points need their own sort, since a rotation or reflection changes their order by
    // x + y.
    std::sort(moved.begin(), moved.end());

    // One sweep: j follows the lower end of the key window from one source sample to the next.
    const double tol0 = absTol;
    const std::size_t n = dstSamples.size();
    const auto k = [&](std::size_t i) { return dstSamples[i].first.first; };
    const auto X = [&](std::size_t i) { return dstSamples[i].first.second; };
    int count = 0;
    std::size_t j = 0;
    for (const auto& [record, v] : moved) {
        const double key = record.first;
        const double x = record.second;
        // The moved keys ascend, so once j has run past the last destination no later sample can
        // match either, and j stays at n.
        if (j < n)
            while (j > 0 && tol0 > key - k(j))
                --j;
        // Stops at the first key not more than the tolerance below: for key 4, tolerance 0.1 and
        // destination keys 3, 3.95, 4.05, j ends on 3.95.
        if (j < n)
            while (j < n && key - k(j) > tol0)
                ++j;
        std::size_t l = j;
        // Within the window of keys this looks for an entry whose x is close as well.
        while (l < n && tol0 > k(l) - key && std::abs(X(l) - x) > tol0)
            ++l;
        // The two deviations are added: with tolerance 0.1, 0.04 in the key and 0.03 in x count as
        // a match, while 0.06 and 0.06 do not.
        if (l < n && std::abs(key - k(l)) + std::abs(x - X(l)) < tol0)
            ++count;
    }
    return count;
}

// Leaves the best scoring transformations in candMatrices, candTranslations and candKeys, which
// stay parallel. minScale2 and maxScale2 bound the squared scale. It throws if no two usable
// destination anchors exist.
void CopyMapping2::findCandidateTransformations(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx,
                                                bool checkMirrored, const std::vector<int>& checkVtx,
                                                double minScale2, double maxScale2, double tol)
{
    candMatrices.clear();
    candTranslations.clear();
    candKeys.clear();
    const auto src = [&](int v) { return copymapping2searchPoint(srcVtxCoord, v); };
    const auto dst = [&](int v) { return copymapping2searchPoint(dstVtxCoord, v); };

    // The destination anchors the guidance fixes.
    const std::size_t n = vertexPairs.size();
    vnvec::DVec2 Q0;
    vnvec::DVec2 Q1;
    bool q0Fixed = false;
    bool q1Fixed = false;
    if (n >= 1) {
        Q0 = dst(vertexPairs[0].second);
        q0Fixed = true;
    }
    if (n >= 2) {
        Q1 = dst(vertexPairs[1].second);
        q1Fixed = true;
        const double d2 = (src(vertexPairs[1].first) - src(vertexPairs[0].first)).norm2();
        // Two given pairs fix the scale, so the range shrinks to one value: squared distances of
        // 16 and 4 give 4. Coinciding source points leave the range as passed in.
        if (d2 > 0)
            minScale2 = maxScale2 = (Q1 - Q0).norm2() / d2;
    }
    // This arises when setVertexPairs has replaced the pairs of an "auto" edge pair with one pair
    // or none; the stored edge pair then supplies the anchors.
    const bool fromEdgePair = n <= 1 && autoDirection;
    if (fromEdgePair) {
        copymapping2_detail::require2(!edgePairs.empty(), __LINE__, "No edge pair");
        const auto [first, second] = copymapping2searchListedEnds(cachedLists(dstAdj, 1, 0), edgePairs[0].second);
        Q0 = dst(first);
        Q1 = dst(second);
        q0Fixed = q1Fixed = true;
    }

    // Two destination anchors at least tol apart.
    const double D2 = tol * tol;
    bool accepted = false;
    if (!dstVtx.empty()) {
        if (q0Fixed && q1Fixed) {
            // Fixed anchors that lie too close together are not replaced by others; the search
            // fails below.
            accepted = (Q1 - Q0).norm2() >= D2;
        } else if (q0Fixed) {
            for (std::size_t j = 0; j < dstVtx.size() && !accepted; ++j)
                if ((dst(dstVtx[j]) - Q0).norm2() >= D2) {
                    Q1 = dst(dstVtx[j]);
                    accepted = true;
                }
        } else {
            // The first pair far enough apart is enough. A similarity is set by two point pairs,
            // so varying the source side alone covers the possibilities.
            for (std::size_t i = 0; i < dstVtx.size() && !accepted; ++i)
                for (std::size_t j = 0; j < dstVtx.size() && !accepted; ++j)
                    if (i != j && (dst(dstVtx[j]) - dst(dstVtx[i])).norm2() >= D2) {
                        Q0 = dst(dstVtx[i]);
                        Q1 = dst(dstVtx[j]);
                        accepted = true;
                    }
        }
    }
    if (!accepted)
        copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh", "Target vertex mapping failed.");
    const double D = (Q1 - Q0).norm2();

    // The source anchors tried for Q0 and for Q1.
    std::vector<int> firsts = n >= 1 ? copymapping2searchEverySecond(vertexPairs, 0) : srcVtx;
    std::vector<int> seconds = n >= 2 ? copymapping2searchEverySecond(vertexPairs, 1) : srcVtx;
    if (fromEdgePair) {
        const auto [a, b] = copymapping2searchListedEnds(cachedLists(srcAdj, 1, 0), edgePairs[0].first);
        // Together with the reversed seconds this tries the edge both ways, (a,b) and (b,a); the
        // equal combinations are skipped in the loop.
        if (n == 0)
            firsts = {a, b};
        seconds = {b, a};
    }

    // Has to run before scoring, because countSampleMatches would otherwise reuse the samples of
    // an earlier search.
    buildSamples(srcVtx, dstVtx);
    int best = 0;
    for (int a : firsts)
        for (int b : seconds) {
            if (a == b)
                continue;
            const vnvec::DVec2 P0 = src(a);
            const vnvec::DVec2 P1 = src(b);
            const double d2 = (P1 - P0).norm2();
            if (d2 == 0)
                continue;
            // r is the squared scale this pair would need. With D = 16 and d2 = 4 it is 4 and
            // passes a range of 3.9 to 4.1, which tol widens slightly at both ends.
            const double r = D / d2;
            if (minScale2 > tol + r || r - tol > maxScale2)
                continue;
            // Two point pairs admit one rotation and one reflection, so both are tried.
            for (bool mirror : {false, true}) {
                // The result can be ignored because coinciding source points were skipped above.
                computePairTransformation(P0, P1, Q0, Q1, mirror);
                bool known = false;
                // Repeated or coincident source vertices lead to the same transformation again,
                // which would otherwise be stored twice.
                for (std::size_t k = 0; k < candMatrices.size() && !known; ++k)
                    known = sameTransformation2(candMatrices[k], candTranslations[k]);
                // Rotation and reflection agree on the two anchors but bend a curved edge to
                // opposite sides, so the midpoints can tell them apart.
                if (known || (edgeMidpointsSet && !mapsPoint(srcEdgeMidpoint, dstEdgeMidpoint, tol)))
                    continue;
                const int score = countSampleMatches();
                // A better score throws out what was kept so far: scores of 3, 5, 5, 4 leave the
                // two candidates with 5.
                if (score > best) {
                    candMatrices.clear();
                    candTranslations.clear();
                    candKeys.clear();
                    best = score;
                }
                if (score != best)
                    continue;
                candMatrices.push_back(transfMatr);
                candTranslations.push_back(translVect);
                if (checkMirrored && mirror) {
                    Array<double, 2> M;
                    getMatrixHom(M);
                    // A reflection that maps the shared vertices onto themselves gets 2, another
                    // one gets 1; without this check it keeps 0.
                    transfKey.proper = mapsAllVertices(M, checkVtx, checkVtx, tol) ? 2 : 1;
                }
                candKeys.push_back(transfKey);
            }
        }

    // The callers try candidates in the order set here, so it decides which of several equal
    // scores wins.
    sortCandidates();
    // scale is a length ratio, hence the root: a lower bound of 4 rejects a first candidate with a
    // scale below 1.
    if (!candKeys.empty() && candKeys[0].scale < 0.5 * std::sqrt(minScale2))
        copymapping2_detail::fail2(__LINE__, "Internal_mesh_error", "Scaling factor is too small.");
}

}  // namespace vngeom
