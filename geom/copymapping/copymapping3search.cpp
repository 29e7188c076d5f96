/*
 * Searches for the similarity maps that carry source points onto destination points and keeps the
 * distinct ones that tie for the highest score. One well-spread triangle P is fixed on the
 * destination side, and source triples are then tried against it. A triple passes cheap length
 * tests before computeTripleTransformation, whose result stays in transfMatr, translVect and
 * transfKey while the later tests read it. In the search loop candMatrices, candTranslations and
 * candKeys grow and are cleared together, so one index names one candidate until sortCandidates
 * runs.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "tqutil/simpleprogress.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace vngeom {

namespace {

using vnvec::DVec3;

// The first points with the smallest x, y, z, then the first with the largest x, y, z.
std::vector<DVec3> copymapping3Extremes(const std::vector<DVec3>& points)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<DVec3> out(6);
    double lo[3] = {inf, inf, inf}, hi[3] = {-inf, -inf, -inf};
    for (const DVec3& p : points)
        for (int i = 0; i < 3; ++i) {
            // One point can fill several slots. For (0,0,0) followed by (1,1,0), the second takes
            // the largest x and y, and the first takes the other four, the largest z included,
            // because a tie does not replace it.
            if (p[i] < lo[i]) {
                lo[i] = p[i];
                out[static_cast<std::size_t>(i)] = p;
            }
            if (p[i] > hi[i]) {
                hi[i] = p[i];
                out[static_cast<std::size_t>(3 + i)] = p;
            }
        }
    return out;
}

// The smallest squared side, used as the quality of a triangle: sides 3, 4 and 5 give 9, and two
// coinciding corners give 0.
double copymapping3Spread(const DVec3& a, const DVec3& b, const DVec3& c)
{
    return std::min({(a - b).norm2(), (a - c).norm2(), (b - c).norm2()});
}

// The eight corners of the box of the points, enlarged by tol on every side.
std::vector<DVec3> copymapping3BoxCorners(const std::vector<DVec3>& points, double tol)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    DVec3 lo(inf, inf, inf), hi(-inf, -inf, -inf);
    for (const DVec3& p : points)
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i] - tol);
            hi[i] = std::max(hi[i], p[i] + tol);
        }
    std::vector<DVec3> corners;
    // Bits 0, 1 and 2 of k pick the high x, y and z, so k = 5 gives (hi.x, lo.y, hi.z).
    for (int k = 0; k < 8; ++k)
        corners.emplace_back(k & 1 ? hi.x() : lo.x(), k & 2 ? hi.y() : lo.y(), k & 4 ? hi.z() : lo.z());
    return corners;
}

// Takes squared scales. The bounds are 0.95 and 1.05 squared, so a length ratio may miss the
// window by 5 percent: with minScale2 = 4 a length ratio of 1.9 (q = 3.61) still passes.
bool copymapping3InScaleWindow(double q, double minScale2, double maxScale2)
{
    return q / minScale2 >= 0.9025 && q / maxScale2 <= 1.1025;
}

// A candidate point of the search with the vertex it stands for (-1 for none).
struct Copymapping3Candidate {
    DVec3 point;
    int vertex;
};

}  // namespace

// Completes P to a triangle that is not degenerate. The caller has already set P[0] for one vertex
// pair, and P[0] and P[1] for two or more; those corners stay as given. The six extremes are tried
// first because that cost is small, and the search over all triples runs only when they give no
// triangle.
void CopyMapping3::anchorTriangle(const std::vector<DVec3>& dstPoints, const std::vector<DVec3>& extremes,
                                  const std::vector<DVec3>& dstGuidePoints, double tol, DVec3 (&P)[3]) const
{
    // With fewer than three destination vertices the vertices alone cannot span a triangle, so the
    // edge midpoint serves as a further third corner.
    const bool useMidpoint = dstPoints.size() < 3 && edgeMidpointsSet;
    const DVec3 dstMid(dstEdgeMidpoint.numel() >= 3 ? dstEdgeMidpoint[0] : 0,
                       dstEdgeMidpoint.numel() >= 3 ? dstEdgeMidpoint[1] : 0,
                       dstEdgeMidpoint.numel() >= 3 ? dstEdgeMidpoint[2] : 0);
    const std::size_t pairs = vertexPairs.size();
    double reach = 0;
    if (pairs == 0) {
        for (std::size_t a = 0; a < 6; ++a)
            for (std::size_t b = a + 1; b < 6; ++b)
                if ((extremes[a] - extremes[b]).norm2() > reach) {
                    reach = (extremes[a] - extremes[b]).norm2();
                    P[0] = extremes[a];
                    P[1] = extremes[b];
                }
    } else if (pairs == 1) {
        for (const DVec3& e : extremes)
            if ((e - P[0]).norm2() > reach) {
                reach = (e - P[0]).norm2();
                P[1] = e;
            }
    } else {
        // Both corners are given, so no distance is measured; any positive value lets the search
        // for the third corner run.
        reach = 1;
    }
    double quality = 0;
    if (reach > 0) {
        double off = 0;
        const auto consider = [&](const DVec3& e) {
            // This is the length P[0]P[1] times the distance of e from their line. The first
            // factor is the same for each e, so the largest value belongs to the point farthest
            // from the line.
            const double v = cross(P[0] - e, P[1] - e).norm();
            if (v > off) {
                off = v;
                P[2] = e;
            }
        };
        for (const DVec3& e : extremes)
            consider(e);
        for (const DVec3& e : dstGuidePoints)
            consider(e);
        if (useMidpoint)
            consider(dstMid);
        if (off > 0)
            quality = copymapping3Spread(P[0], P[1], P[2]);
    }
    // The extremes can be collinear although the points are not. For (0,0,0), (1,1,0), (1,0,0),
    // (0,1,0) in this order, ties leave only the first two as extremes, and the triple search
    // below is what finds (1,0,0) as a third corner.
    if (quality == 0) {
        // Every triple of the destination points (the user's anchors fixed), guide points last.
        std::vector<Copymapping3Candidate> thirds;
        if (useMidpoint)
            thirds.push_back({dstMid, -1});
        else
            for (std::size_t k = 0; k < dstPoints.size(); ++k)
                thirds.push_back({dstPoints[k], static_cast<int>(k)});
        for (const DVec3& g : dstGuidePoints)
            thirds.push_back({g, -1});
        // P1 from the list unless the user gave it, P2 likewise; a listed point serves once.
        const bool listedFirst = pairs == 0, listedSecond = pairs < 2;
        const int n = static_cast<int>(dstPoints.size());
        const DVec3 user0 = P[0], user1 = P[1];
        const double limit = tol * tol;
        for (int i = 0; i < (listedFirst ? n : 1); ++i) {
            const DVec3 p1 = listedFirst ? dstPoints[static_cast<std::size_t>(i)] : user0;
            for (int j = 0; j < (listedSecond ? n : 1); ++j) {
                if (listedFirst && listedSecond && j == i)
                    continue;
                const DVec3 p2 = listedSecond ? dstPoints[static_cast<std::size_t>(j)] : user1;
                for (const auto& [p3, k] : thirds) {
                    // Index -1 marks a midpoint or guide point, which has no vertex number that
                    // could repeat one of the first two corners.
                    if (k != -1 && ((listedFirst && k == i) || (listedSecond && k == j)))
                        continue;
                    const DVec3 c = cross(p2 - p1, p3 - p1);
                    // A triple counts as collinear unless one component of the cross product
                    // exceeds tol squared; the negated form also drops triples with NaN.
                    if (!(std::abs(c.x()) > limit || std::abs(c.y()) > limit || std::abs(c.z()) > limit))
                        continue;
                    const double q = copymapping3Spread(p1, p2, p3);
                    if (q > quality) {
                        quality = q;
                        P[0] = p1;
                        P[1] = p2;
                        P[2] = p3;
                    }
                }
            }
        }
    }
    if (quality == 0)
        copymapping3_detail::fail3(__LINE__, "Failed_to_copy_mesh", "Target vertex mapping failed.");
}

// Fills the candidate lists with the best-scoring maps. Vertex pairs narrow the source choices for
// the first two corners, while P stays the same for the whole search. progress may be null.
void CopyMapping3::findCandidateTransformations(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx,
                                                bool checkMirrored, const std::vector<int>& checkVtx,
                                                const std::vector<DVec3>& srcGuidePoints, double minScale2,
                                                double maxScale2, double tol,
                                                const std::vector<DVec3>& dstGuidePoints,
                                                std::shared_ptr<vnutil::SimpleProgress>& progress)
{
    candMatrices.clear();
    candTranslations.clear();
    candKeys.clear();
    // With nothing to map, the identity is the single candidate, and candKeys stays empty.
    if (dstVtx.empty()) {
        setIdentity();
        candMatrices.push_back(transfMatr);
        candTranslations.push_back(translVect);
        return;
    }
    const auto srcPoint = [this](int v) { return copymapping3_detail::vertexPoint(srcVtxCoord, v); };
    const auto dstPoint = [this](int v) { return copymapping3_detail::vertexPoint(dstVtxCoord, v); };
    DVec3 P[3];
    if (!vertexPairs.empty())
        P[0] = dstPoint(vertexPairs[0].second);
    if (vertexPairs.size() >= 2) {
        P[1] = dstPoint(vertexPairs[1].second);
        const DVec3 s0 = srcPoint(vertexPairs[0].first), s1 = srcPoint(vertexPairs[1].first);
        // Two pairs already determine the scale, so the window shrinks to their squared length
        // ratio. Coinciding source points would divide by zero and leave the window as passed in.
        if (!(s0 == s1))
            minScale2 = maxScale2 = (P[1] - P[0]).norm2() / (s1 - s0).norm2();
    }
    std::vector<DVec3> dstPoints;
    for (int v : dstVtx)
        dstPoints.push_back(dstPoint(v));
    const std::vector<DVec3> extremes = copymapping3Extremes(dstPoints);
    anchorTriangle(dstPoints, extremes, dstGuidePoints, tol, P);

    std::vector<int> list1, list2;
    // Pairs at even positions supply first corners, those at odd positions second corners. Four
    // pairs give two choices for each, thus four combinations; with one pair, list2 falls back to
    // all of srcVtx.
    for (std::size_t k = 0; k < vertexPairs.size(); ++k)
        (k % 2 == 0 ? list1 : list2).push_back(vertexPairs[k].first);
    if (vertexPairs.empty())
        list1 = srcVtx;
    if (vertexPairs.size() <= 1)
        list2 = srcVtx;

    const double d12 = (P[1] - P[0]).norm2(), d13 = (P[2] - P[0]).norm2();
    int best = 0;
    buildPointLists(srcVtx, dstVtx);
    std::vector<DVec3> boxPoints;
    for (int v : srcVtx)
        boxPoints.push_back(srcPoint(v));
    boxPoints.insert(boxPoints.end(), srcGuidePoints.begin(), srcGuidePoints.end());
    const std::vector<DVec3> corners = copymapping3BoxCorners(boxPoints, tol);
    std::vector<Copymapping3Candidate> thirds;
    // Mirrors the choice in anchorTriangle: if P[2] may be the destination midpoint, the source
    // midpoint has to be among the thirds, or no triple could match it.
    if (dstVtx.size() < 3 && edgeMidpointsSet)
        thirds.push_back({{srcEdgeMidpoint[0], srcEdgeMidpoint[1], srcEdgeMidpoint[2]}, -1});
    else
        for (int v : srcVtx)
            thirds.push_back({srcPoint(v), v});
    for (const DVec3& g : srcGuidePoints)
        thirds.push_back({g, -1});
    const bool markMirrors = checkMirrored && !(edgeMidpointsSet && dstVtx.size() <= 2 && oppositeDirection);

    const std::size_t len1 = list1.size(), len2 = list2.size();
    for (std::size_t i = 0; i < len1; ++i)
        for (std::size_t j = 0; j < len2; ++j) {
            // Reports once per 10000 pairs, and this search fills only the first half of the bar.
            // With len1 = 100 and len2 = 200, the 10000th pair (i = 49, j = 199) reports about
            // 0.25.
            if (progress && (j + 1 + len2 * i) % 10000 == 0)
                progress->setTaskProgress(0.5 * static_cast<double>(i) / static_cast<double>(len1) +
                                          0.5 * static_cast<double>(j) / static_cast<double>(len1 * len2));
            if (list2[j] == list1[i])
                continue;
            const DVec3 s1 = srcPoint(list1[i]), s2 = srcPoint(list2[j]);
            const double n12 = (s2 - s1).norm2();
            // Rejecting a wrong scale here saves the whole loop over the third points. The zero
            // test comes first because n12 is a divisor.
            if (n12 == 0 || !copymapping3InScaleWindow(d12 / n12, minScale2, maxScale2))
                continue;
            for (const auto& [s3, vertex] : thirds) {
                if (vertex != -1 && (vertex == list1[i] || vertex == list2[j]))
                    continue;
                const double n13 = (s3 - s1).norm2();
                if (n13 == 0 || !copymapping3InScaleWindow(d13 / n13, minScale2, maxScale2))
                    continue;
                for (bool mirror : {false, true}) {
                    if (!computeTripleTransformation(s1, s2, s3, P[0], P[1], P[2], mirror))
                        continue;
                    bool duplicate = false;
                    // Different source triples of a symmetric shape can yield the same map, which
                    // would otherwise be listed repeatedly. Only the candidates kept at present
                    // are compared.
                    for (std::size_t q = 0; q < candMatrices.size() && !duplicate; ++q)
                        duplicate = sameTransformation3(candMatrices[q], candTranslations[q]);
                    if (duplicate || (edgeMidpointsSet && !mapsPoint(srcEdgeMidpoint, dstEdgeMidpoint, tol)))
                        continue;
                    const auto& row = transfMatr[0];
                    // The squared length of a matrix row is the squared scale of the map, so c12
                    // and c13 are near 1 when the fitted map reproduces both sides of P. A
                    // reflection does not change row lengths, hence the break instead of trying
                    // the mirrored map.
                    const double g = row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
                    const double c12 = d12 / (n12 * g), c13 = d13 / (n13 * g);
                    if (!(c12 >= 0.95 && c12 <= 1.05 && c13 >= 0.95 && c13 <= 1.05))
                        break;
                    if (!coversDestinationExtent(corners, extremes))
                        continue;
                    const int n = countGuidePointMatches(srcGuidePoints, dstGuidePoints);
                    // The argument is the number of point matches still needed to reach best: with
                    // best = 10 and 3 guide matches it is 7.
                    const int score = n + countPointMatches(best - n);
                    if (score < best)
                        continue;
                    // A better score makes the kept candidates worthless; an equal score adds to
                    // them. Since best starts at 0, maps scoring 0 are kept until one scores
                    // higher.
                    if (score > best) {
                        candMatrices.clear();
                        candTranslations.clear();
                        candKeys.clear();
                        best = score;
                    }
                    candMatrices.push_back(transfMatr);
                    candTranslations.push_back(translVect);
                    if (markMirrors && mirror) {
                        Array<double, 2> M;
                        getMatrixHom(M);
                        // A mirrored map arrives with proper = 0. It becomes 2 if it maps the
                        // check vertices onto themselves, otherwise 1, the value of an unmirrored
                        // map. This must happen before the key is stored.
                        transfKey.proper =
                            mapsAllVertices(M, checkVtx, checkVtx, tol) ? transfKey.proper + 2 : 1 - transfKey.proper;
                    }
                    candKeys.push_back(transfKey);
                }
            }
        }
    sortCandidates();
    // The key holds a length ratio and minScale2 a squared one, hence the root: minScale2 = 4
    // rejects a leading scale below 1.
    if (!candKeys.empty() && candKeys[0].scale < 0.5 * std::sqrt(minScale2))
        copymapping3_detail::fail3(__LINE__, "Internal_mesh_error", "Scaling factor is too small.");
}

}  // namespace vngeom
