/*
 * Stores a B-spline surface, rational if it has weights, as one flat record of numbers and
 * evaluates points, derivatives and boxes from it. The constructors pack their arguments into the
 * record; setUp checks a record and unpacks it into the members that evalDeriv and boxOver read.
 * Packing, setUp and mappedRecord depend on the same layout, so a change to it must be made in all
 * three. Control points and weights are numbered with u running fastest.
 */
#include "tqtolvexgeom/tolvexbsplinesurf.h"

#include "records.h"

#include "tqtolvexgeom/splineshape.h"

#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqutil/commongeomutil.h"

#include <algorithm>
#include <cmath>

using tqtolvexgeom::records::countAt;
using tqtolvexgeom::records::slice;
using vnvec::DVec3;

namespace {

std::vector<double> surfRecord(int degreeU, int degreeV, const std::vector<double>& knotsU,
                               const std::vector<double>& knotsV, int numU, int numV, const std::vector<DVec3>& ctrl,
                               const std::vector<double>& weights)
{
    // The layout is degrees, counts, u knots, v knots, points, weights. The default surface takes
    // 4 + 4 + 4 + 12 = 24 numbers, as it has no weights.
    std::vector<double> record{static_cast<double>(degreeU), static_cast<double>(degreeV), static_cast<double>(numU),
                               static_cast<double>(numV)};
    record.insert(record.end(), knotsU.begin(), knotsU.end());
    record.insert(record.end(), knotsV.begin(), knotsV.end());
    for (const DVec3& p : ctrl) record.insert(record.end(), {p[0], p[1], p[2]});
    record.insert(record.end(), weights.begin(), weights.end());
    return record;
}

}  // namespace

// The default is the bilinear unit square in the plane z = 0, with x following u and y following
// v.
TolvexBSplineSurf::TolvexBSplineSurf()
    : TolvexBSplineSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {})
{
}

TolvexBSplineSurf::TolvexBSplineSurf(int degreeU, int degreeV, const std::vector<double>& knotsU,
                                     const std::vector<double>& knotsV, int numU, int numV,
                                     const std::vector<DVec3>& ctrl, const std::vector<double>& weights)
{
    assign(surfRecord(degreeU, degreeV, knotsU, knotsV, numU, numV, ctrl, weights));
}

std::string TolvexBSplineSurf::getClassID() const { return "TolvexBSplineSurf"; }

void TolvexBSplineSurf::setUp(const std::vector<double>& r)
{
    // The cap at 2^30 keeps the size within int. No count can sensibly exceed the length of the
    // record, so it serves as the upper limit for both.
    const int size = static_cast<int>(std::min<std::size_t>(r.size(), 1 << 30));
    const int degree[2] = {countAt(r, 0, 1, 3), countAt(r, 1, 1, 3)};
    const int num[2] = {countAt(r, 2, 2, size), countAt(r, 3, 2, size)};
    if (std::min({degree[0], degree[1], num[0], num[1]}) < 0)
        refuse("degrees 1 to 3 and at least two control points per direction expected");
    // Each direction needs count + degree + 1 knots. The products are formed in size_t because two
    // large counts would overflow int.
    const std::size_t nKnots[2] = {static_cast<std::size_t>(num[0]) + degree[0] + 1,
                                   static_cast<std::size_t>(num[1]) + degree[1] + 1};
    const std::size_t points = static_cast<std::size_t>(num[0]) * static_cast<std::size_t>(num[1]);
    const std::size_t ctrlOffset = 4 + nKnots[0] + nKnots[1];
    const std::size_t head = ctrlOffset + 3 * points;
    // Weights come for all points or for none. With degree 1 and 2 by 2 points the record has 24
    // numbers or, with weights, 28.
    if (r.size() != head && r.size() != head + points)
        refuse("knots, control points and no or one weight each expected");
    std::vector<double> knots[2] = {slice(r, 4, nKnots[0]), slice(r, 4 + nKnots[0], nKnots[1])};
    for (int d = 0; d < 2; ++d) {
        const std::string problem = tqtolvexgeom::knotVectorProblem(degree[d], num[d], knots[d]);
        if (!problem.empty()) refuse((d == 0 ? "u: " : "v: ") + problem);
    }
    std::vector<double> weights = slice(r, head, r.size() - head);
    // evalDeriv divides by the weighted sum of the basis functions, which positive weights keep
    // above zero. NaN fails this test too.
    if (!std::all_of(weights.begin(), weights.end(), [](double w) { return w > 0; })) refuse("weights not positive");
    for (int d = 0; d < 2; ++d) {
        const int spans = tqtolvexgeom::nonEmptySpans(degree[d], num[d], knots[d]);
        // The surface is defined between the knots at index degree and index num: for {0, 0, 1, 1}
        // with degree 1 and two points, from 0 to 1. One span gives 20 and 2 as the last two
        // arguments, six spans give 80 and 7. This has to run before the knots are moved away
        // below.
        setRange(d, knots[d][degree[d]], knots[d][num[d]], std::min(80, 20 * spans), std::min(spans, 20) + 1);
        degree_[d] = degree[d];
        num_[d] = num[d];
        knots_[d] = std::move(knots[d]);
    }
    ctrl_ = slice(r, ctrlOffset, 3 * points);
    weights_ = std::move(weights);
    ctrlOffset_ = ctrlOffset;
}

// Sums the basis functions times weighted points and weights, then turns these sums into
// derivatives of the quotient. Orders outside 0 to 2 are clamped, and the outputs for orders above
// the clamped one are neither written nor dereferenced.
void TolvexBSplineSurf::evalDeriv(int order, DVec3* x, DVec3* xu, DVec3* xv, DVec3* xuu, DVec3* xuv, DVec3* xvv,
                                  double u, double v) const
{
    order = std::clamp(order, 0, 2);
    BSplineEvaluator basis[2];
    // Derivatives above the degree are zero, so they are not asked for; their entries in a and w
    // keep the initial zero.
    const int nDer[2] = {std::min(order, degree_[0]), std::min(order, degree_[1])};
    const int firstU = basis[0].evalBasis(degree_[0], knots_[0], -1, u, nDer[0]);
    const int firstV = basis[1].evalBasis(degree_[1], knots_[1], -1, v, nDer[1]);
    // a[k][l]: the derivative of order (k, l) of the weighted sum of the points, w[k][l] of the
    // weights.
    DVec3 a[3][3] = {};
    double w[3][3] = {};
    for (int j = 0; j <= degree_[1]; ++j)
        for (int i = 0; i <= degree_[0]; ++i) {
            // Only (degree + 1) points per direction act at (u, v), starting at firstU and firstV.
            // With four points in u, point (2, 1) has index 2 + 1 * 4 = 6.
            const std::size_t index = static_cast<std::size_t>(firstU + i) + static_cast<std::size_t>(firstV + j) * num_[0];
            const double weight = weights_.empty() ? 1.0 : weights_[index];
            const DVec3 p(ctrl_[3 * index], ctrl_[3 * index + 1], ctrl_[3 * index + 2]);
            for (int k = 0; k <= nDer[0]; ++k)
                for (int l = 0; l <= nDer[1] && k + l <= order; ++l) {
                    const double b = basis[0].ders(k, i) * basis[1].ders(l, j) * weight;
                    w[k][l] += b;
                    a[k][l] += p * b;
                }
        }
    // Leibniz in both directions: a^(k,l) = sum binom(k, i) binom(l, j) w^(i,j) s^(k-i,l-j).
    static constexpr double binom[3][3] = {{1}, {1, 1}, {1, 2, 1}};
    DVec3 s[3][3];
    // Goes up by total order, since each s[k][l] needs the lower ones. For the first u derivative
    // this is (a[1][0] - w[1][0] * s[0][0]) / w[0][0].
    for (int n = 0; n <= order; ++n)
        for (int k = n; k >= 0; --k) {
            const int l = n - k;
            DVec3 value = a[k][l];
            for (int i = 0; i <= k; ++i)
                for (int j = 0; j <= l; ++j)
                    if (i + j > 0) value -= s[k - i][l - j] * (binom[k][i] * binom[l][j] * w[i][j]);
            s[k][l] = value / w[0][0];
        }
    *x = s[0][0];
    if (order >= 1) *xu = s[1][0], *xv = s[0][1];
    if (order >= 2) *xuu = s[2][0], *xuv = s[1][1], *xvv = s[0][2];
}

DVec3 TolvexBSplineSurf::getCtrlPoint(int i, int j) const
{
    const std::size_t k = 3 * (static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * num_[0]);
    return {ctrl_.at(k), ctrl_.at(k + 1), ctrl_.at(k + 2)};
}

double TolvexBSplineSurf::getWeight(int i, int j) const
{
    return weights_.empty() ? 1.0 : weights_.at(static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * num_[0]);
}

void TolvexBSplineSurf::surfSplineReserved1() const {}
void TolvexBSplineSurf::surfSplineReserved2() const {}
void TolvexBSplineSurf::surfSplineReserved3() const {}
void TolvexBSplineSurf::surfSplineReserved4() const {}
void TolvexBSplineSurf::surfSplineReserved5() const {}
void TolvexBSplineSurf::surfSplineReserved6() const {}

std::vector<double> TolvexBSplineSurf::mappedRecord(const vngeom::Transform& t) const
{
    std::vector<double> record = getRecord();
    // An affine map of the surface is the same map of its control points, so knots and weights
    // stay as they are.
    for (std::size_t k = ctrlOffset_; k < ctrlOffset_ + ctrl_.size(); k += 3) {
        DVec3 p(record[k], record[k + 1], record[k + 2]);
        t.transformPoint(p);
        for (int i = 0; i < 3; ++i) record[k + i] = p[i];
    }
    return record;
}

// With positive weights the surface lies in the convex hull of the control points that act on it,
// so their box encloses the patch from lo to hi. It can be larger than the patch itself.
std::shared_ptr<vngeom::Box> TolvexBSplineSurf::boxOver(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const
{
    int first[2], last[2];
    for (int d = 0; d < 2; ++d) {
        // Span s is influenced by points s - degree to s. With degree 2 and spans 2 to 4, points 0
        // to 4 are used.
        first[d] = BSplineEvaluator::findKnotSpan(degree_[d], knots_[d], lo[d]) - degree_[d];
        last[d] = BSplineEvaluator::findKnotSpan(degree_[d], knots_[d], hi[d]);
    }
    DVec3 boxLo(INFINITY, INFINITY, INFINITY), boxHi(-INFINITY, -INFINITY, -INFINITY);
    for (int j = first[1]; j <= last[1]; ++j)
        for (int i = first[0]; i <= last[0]; ++i) {
            const DVec3 p = getCtrlPoint(i, j);
            for (int c = 0; c < 3; ++c) {
                boxLo[c] = std::min(boxLo[c], p[c]);
                boxHi[c] = std::max(boxHi[c], p[c]);
            }
        }
    return std::make_shared<vngeom::Box>(boxLo, boxHi);
}
