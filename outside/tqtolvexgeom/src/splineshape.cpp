/*
 * Keeps a Bezier or B-spline curve of degree 1 to 3, in 2D or 3D, in one common form: a knot
 * vector, flat control point coordinates, and weights that are empty when the curve has none. A
 * flat record of numbers is decoded by one of two set-up methods, and both hand the parts to
 * setSpline, which checks them and fills the fields. Evaluation, boxes and the transformed record
 * read those fields, so setSpline has to have succeeded first.
 */
#include "tqtolvexgeom/splineshape.h"

#include "records.h"

#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqutil/commongeomutil.h"

#include <algorithm>
#include <cmath>

namespace tqtolvexgeom {

using records::countAt;
using records::slice;

// Repeated knots add nothing. With degree 2, 4 control points and knots 0 0 0 0.5 1 1 1 the loop
// looks at i = 2 and 3 and returns 2.
int nonEmptySpans(int degree, int nCtrl, const std::vector<double>& knots)
{
    int spans = 0;
    for (int i = degree; i < nCtrl; ++i) spans += knots[i] < knots[i + 1];
    return spans;
}

// An empty result means the knots are usable. The size test has to precede the last one, which
// indexes knots[degree] and knots[nCtrl], and the finite test has to precede the loop, because a
// NaN would pass its comparisons.
std::string knotVectorProblem(int degree, int nCtrl, const std::vector<double>& knots)
{
    if (degree < 1 || degree > 3) return "degree 1 to 3 expected";
    if (nCtrl < degree + 1) return "at least degree + 1 control points expected";
    if (knots.size() != static_cast<std::size_t>(nCtrl + degree + 1)) return "number of control points + degree + 1 knots expected";
    if (!records::finite(knots)) return "knots not finite";
    int multiplicity = 1;
    for (std::size_t i = 1; i < knots.size(); ++i) {
        if (knots[i] < knots[i - 1]) return "knots decreasing";
        multiplicity = knots[i] == knots[i - 1] ? multiplicity + 1 : 1;
        if (multiplicity > degree + 1) return "a knot more than degree + 1 times";
    }
    if (!(knots[degree] < knots[nCtrl])) return "empty parameter range";
    return {};
}

// All checks come before the first assignment, so refused input leaves the previous spline in
// place; this relies on refuse not returning.
template <int D>
void SplineShape<D>::setSpline(int degree, std::vector<double> knots, std::vector<double> ctrl,
                               std::vector<double> weights, std::size_t ctrlOffset)
{
    const int nCtrl = static_cast<int>(ctrl.size() / D);
    if (ctrl.size() % D != 0) this->refuse("control point coordinates incomplete");
    const std::string problem = knotVectorProblem(degree, nCtrl, knots);
    if (!problem.empty()) this->refuse(problem);
    if (!records::finite(ctrl)) this->refuse("control points not finite");
    if (!weights.empty() && weights.size() != static_cast<std::size_t>(nCtrl)) this->refuse("one weight per control point expected");
    if (!std::all_of(weights.begin(), weights.end(), [](double w) { return w > 0 && std::isfinite(w); }))
        this->refuse("weights not positive");
    // Twenty mesh points per non-empty span, capped at 80: 2 spans give 40, 5 spans give 80.
    const int meshPoints = std::min(80, 20 * nonEmptySpans(degree, nCtrl, knots));
    // Must be read before knots is moved from below.
    const double tMin = knots[degree], tMax = knots[nCtrl];
    degree_ = degree;
    knots_ = std::move(knots);
    ctrl_ = std::move(ctrl);
    weights_ = std::move(weights);
    ctrlOffset_ = ctrlOffset;
    this->setRange(tMin, tMax, meshPoints);
}

// The length alone tells setUpBezier whether weights follow: three 2D points give 7 numbers
// without weights and 10 with them.
template <int D>
std::vector<double> SplineShape<D>::bezierRecord(const std::vector<double>& ctrl, const std::vector<double>& weights)
{
    std::vector<double> record{static_cast<double>(ctrl.size() / D)};
    record.insert(record.end(), ctrl.begin(), ctrl.end());
    record.insert(record.end(), weights.begin(), weights.end());
    return record;
}

// The number of knots is not stored, since it follows from the two leading counts.
template <int D>
std::vector<double> SplineShape<D>::bsplineRecord(int degree, const std::vector<double>& knots,
                                                  const std::vector<double>& ctrl, const std::vector<double>& weights)
{
    std::vector<double> record{static_cast<double>(degree), static_cast<double>(ctrl.size() / D)};
    record.insert(record.end(), knots.begin(), knots.end());
    record.insert(record.end(), ctrl.begin(), ctrl.end());
    record.insert(record.end(), weights.begin(), weights.end());
    return record;
}

template <int D>
void SplineShape<D>::setUpBezier(const std::vector<double>& record)
{
    const int n = countAt(record, 0, 2, 4);
    if (n < 0) this->refuse("2 to 4 control points expected");
    const std::size_t points = static_cast<std::size_t>(n) * D;
    if (record.size() != 1 + points && record.size() != 1 + points + n)
        this->refuse("control points and no or one weight each expected");
    // A Bezier curve is the B-spline of degree n - 1 with each end knot repeated n times: 3 points
    // give 0 0 0 1 1 1 and the range 0 to 1.
    std::vector<double> knots(n, 0.0);
    knots.resize(2 * static_cast<std::size_t>(n), 1.0);
    setSpline(n - 1, std::move(knots), slice(record, 1, points), slice(record, 1 + points, record.size() - 1 - points), 1);
}

template <int D>
void SplineShape<D>::setUpBSpline(const std::vector<double>& record)
{
    const int degree = countAt(record, 0, 1, 3);
    const int n = countAt(record, 1, degree + 1, static_cast<int>(record.size()));
    if (degree < 0 || n < 0) this->refuse("degree 1 to 3 and at least degree + 1 control points expected");
    const std::size_t nKnots = static_cast<std::size_t>(n) + degree + 1;
    const std::size_t points = static_cast<std::size_t>(n) * D;
    // In 3D, degree 2 with 4 points means 7 knots and 12 coordinates: head is 21, the record holds
    // 21 or 25 numbers, and the coordinates start at 9.
    const std::size_t head = 2 + nKnots + points;
    if (record.size() != head && record.size() != head + n)
        this->refuse("knots, control points and no or one weight each expected");
    setSpline(degree, slice(record, 2, nKnots), slice(record, 2 + nKnots, points), slice(record, head, record.size() - head),
              2 + nKnots);
}

// Outputs up to the requested order, at most the third, must not be null; later ones are not
// touched.
template <int D>
void SplineShape<D>::evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const
{
    BSplineEvaluator basis;
    // Basis derivatives above the degree vanish, so a and w stay zero there. A rational curve can
    // still have such derivatives, and the quotient below gets them from the lower ones.
    const int nDer = std::clamp(order, 0, degree_);
    const int first = basis.evalBasis(degree_, knots_, -1, t, nDer);
    // a[k]: the k-th derivative of the weighted sum of the points, w[k] of the weights.
    double a[4][D] = {};
    double w[4] = {};
    for (int k = 0; k <= nDer; ++k)
        for (int j = 0; j <= degree_; ++j) {
            const int i = first + j;
            const double b = basis.ders(k, j) * (weights_.empty() ? 1.0 : weights_[i]);
            w[k] += b;
            for (int c = 0; c < D; ++c) a[k][c] += b * ctrl_[i * D + c];
        }
    // Leibniz: a^(k) = sum_i binom(k, i) w^(i) x^(k - i).
    double* out[4] = {x, dx, ddx, dddx};
    static constexpr double binom[4][4] = {{1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}};
    // k has to rise, because each derivative uses the finished lower ones in out.
    for (int k = 0; k <= std::clamp(order, 0, 3); ++k)
        for (int c = 0; c < D; ++c) {
            double v = a[k][c];
            for (int i = 1; i <= k; ++i) v -= binom[k][i] * w[i] * out[k - i][c];
            out[k][c] = v / w[0];
        }
}

template <int D>
std::shared_ptr<NativeCurve<D>> SplineShape<D>::toBSplineCurve() const
{
    return newBSplineCurve<D>(degree_, knots_, ctrl_, weights_);
}

template <int D>
bool SplineShape<D>::isRational() const
{
    return !weights_.empty();
}

template <int D>
int SplineShape<D>::getDegree() const
{
    return degree_;
}

template <int D>
const std::vector<double>& SplineShape<D>::getKnots() const
{
    return knots_;
}

template <int D>
int SplineShape<D>::getNumCtrlPoints() const
{
    return static_cast<int>(ctrl_.size() / D);
}

template <int D>
double SplineShape<D>::getCtrlPointCoord(int i, int j) const
{
    return ctrl_.at(static_cast<std::size_t>(i) * D + j);
}

template <int D>
void SplineShape<D>::splineReserved() const
{
}

template <int D>
double SplineShape<D>::getWeight(int i) const
{
    return weights_.empty() ? 1.0 : weights_.at(i);
}

// Only coordinates change. Keeping degree, knots and weights is enough, because an affine map of
// the control points maps the whole curve and leaves its parameter alone.
template <int D>
std::vector<double> SplineShape<D>::mappedRecord(const vngeom::Transform& t) const
{
    std::vector<double> record = this->getRecord();
    for (std::size_t k = ctrlOffset_; k + D <= ctrlOffset_ + ctrl_.size(); k += D) {
        vnvec::DVec3 p(record[k], record[k + 1], D == 3 ? record[k + 2] : 0.0);
        t.transformPoint(p);
        for (int i = 0; i < D; ++i) record[k + i] = p[i];
    }
    return record;
}

// With positive weights, a span of the curve lies in the convex hull of the degree + 1 control
// points ending at the span's index, so the box encloses the piece but need not be tight. Needs t0
// <= t1. For degree 2 and knots 0 0 0 0.5 1 1 1, the interval 0.1 to 0.4 uses points 0 to 2, and
// 0.1 to 0.6 uses points 0 to 3.
template <int D>
std::shared_ptr<vngeom::Box> SplineShape<D>::boxOver(double t0, double t1) const
{
    const int first = BSplineEvaluator::findKnotSpan(degree_, knots_, t0) - degree_;
    const int last = BSplineEvaluator::findKnotSpan(degree_, knots_, t1);
    Point<D> lo, hi;
    for (int c = 0; c < D; ++c) lo[c] = INFINITY, hi[c] = -INFINITY;
    for (int i = first; i <= last; ++i)
        for (int c = 0; c < D; ++c) {
            lo[c] = std::min(lo[c], ctrl_[i * D + c]);
            hi[c] = std::max(hi[c], ctrl_[i * D + c]);
        }
    return std::make_shared<vngeom::Box>(lo, hi);
}

// The member bodies are in this source file, so each dimension in use has to be instantiated here.
template class SplineShape<2>;
template class SplineShape<3>;

}  // namespace tqtolvexgeom
