/*
 * Evaluates B-spline curves up to degree 3 and interpolates points with B-splines or with chains
 * of cubic Bezier segments. BSplineEvaluator computes basis functions and their derivatives into
 * ders_, from which the curve methods sum control points and BSplineInterpolator fills the rows of
 * its linear system. The Bezier functions instead solve a tridiagonal system for the derivative at
 * each point and derive the inner control points from it. Both ways of interpolating use
 * parameters from 0 to 1, spaced by chord length, and solve one coordinate at a time with a matrix
 * factorised once.
 */
#include "tqutil/commongeomutil.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void commongeomutilAssertionFailure(int line)
{
    throw vnbase::Exception(__FILE__, line, "TOLVEX_assertion_failure");
}

// Normalised chord-length parameters of n points of dim coordinates, coordinate k of point i
// being coord(i, k): params[0] = 0, the last exactly 1. Returns the total length.
template <typename Coord>
double chordLengthParams(int n, int dim, double* params, Coord coord)
{
    params[0] = 0;
    for (int i = 1; i < n; ++i) {
        double s = 0;
        for (int k = 0; k < dim; ++k) {
            const double d = coord(i, k) - coord(i - 1, k);
            s += d * d;
        }
        params[i] = params[i - 1] + std::sqrt(s);
    }
    const double length = params[n - 1];
    // Points (0,0), (3,4), (3,9) have running lengths 0, 5, 10 and so parameters 0, 0.5, 1. With
    // more than two points they must not all coincide, or this divides by zero. The last parameter
    // is set directly, so that rounding cannot move it off the end of the knot range.
    for (int i = 1; i < n - 1; ++i) params[i] /= length;
    params[n - 1] = 1;
    return length;
}

double euclideanNorm(int dim, const double* v)
{
    double s = 0;
    for (int k = 0; k < dim; ++k) s += v[k] * v[k];
    return std::sqrt(s);
}

}  // namespace

int BSplineEvaluator::findKnotSpan(int p, const std::vector<double>& knots, double u)
{
    const int m = static_cast<int>(knots.size());
    const int upper = static_cast<int>(std::upper_bound(knots.begin(), knots.end(), u) - knots.begin());
    // The last knot not above u starts the span; the clamp keeps it among the spans with a full
    // set of p + 1 basis functions. With p = 3 and knots 0,0,0,0,0.5,1,1,1,1, u = 1 would give 8
    // and is brought back to 4, the span from 0.5 to 1.
    return std::min(std::max(upper - 1, p), m - p - 2);
}

// Fills ders_[k][j] with the k-th derivative of the j-th basis function that is non-zero on the
// span, and returns the index of the control point that belongs to j = 0. A negative span asks for
// a lookup.
int BSplineEvaluator::evalBasis(int p, const std::vector<double>& knots, int span, double u, int nDer)
{
    if (span < 0) span = findKnotSpan(p, knots, u);
    if (p > 3 || nDer > p) commongeomutilAssertionFailure(__LINE__);
    if (p < 0 || span < p || span > static_cast<int>(knots.size()) - p - 2) commongeomutilAssertionFailure(__LINE__);

    ndu_[0][0] = 1;
    for (int j = 1; j <= p; ++j) {
        left_[j] = u - knots[span + 1 - j];
        right_[j] = knots[span + j] - u;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            // Builds degree j from degree j - 1. The lower triangle of ndu_ keeps the knot
            // differences and the upper one the basis values, because the derivatives below need
            // both. With p = 1, knots 0,0,1,1 and u = 0.25 the values come out as 0.75 and 0.25.
            ndu_[j][r] = right_[r + 1] + left_[j - r];
            const double temp = ndu_[r][j - 1] / ndu_[j][r];
            ndu_[r][j] = saved + right_[r + 1] * temp;
            saved = left_[j - r] * temp;
        }
        ndu_[j][j] = saved;
    }
    for (int j = 0; j <= p; ++j) ders_[0][j] = ndu_[j][p];

    if (nDer > 0) {
        for (int r = 0; r <= p; ++r) {
            int s1 = 0;
            int s2 = 1;
            // Derivative k of function r is a weighted sum of basis values of degree p - k. The
            // weights for order k come from those for order k - 1, so two rows of a_ that swap
            // roles are enough.
            a_[0][0] = 1;
            for (int k = 1; k <= nDer; ++k) {
                double d = 0;
                const int rk = r - k;
                const int pk = p - k;
                if (r >= k) {
                    a_[s2][0] = a_[s1][0] / ndu_[pk + 1][rk];
                    d = a_[s2][0] * ndu_[rk][pk];
                }
                // The limits keep rk + j between 0 and pk, the range in which a basis function of
                // the lower degree exists.
                const int j1 = rk >= -1 ? 1 : -rk;
                const int j2 = r - 1 <= pk ? k - 1 : p - r;
                for (int j = j1; j <= j2; ++j) {
                    a_[s2][j] = (a_[s1][j] - a_[s1][j - 1]) / ndu_[pk + 1][rk + j];
                    d += a_[s2][j] * ndu_[rk + j][pk];
                }
                if (r <= pk) {
                    a_[s2][k] = -a_[s1][k - 1] / ndu_[pk + 1][r];
                    d += a_[s2][k] * ndu_[r][pk];
                }
                ders_[k][r] = d;
                std::swap(s1, s2);
            }
        }
        // The factors left out of the loop above: p, then p(p - 1) and so on, which is 3, 6, 6 for
        // a cubic.
        double factor = p;
        for (int k = 1; k <= nDer; ++k) {
            for (int j = 0; j <= p; ++j) ders_[k][j] *= factor;
            factor *= p - k;
        }
    }
    return span - p;
}

void BSplineEvaluator::checkControls(int first, int p, std::size_t count)
{
    // first + p is the highest control point the sum will touch, so the check comes before any
    // access.
    if (static_cast<std::size_t>(first + p) >= count) commongeomutilAssertionFailure(__LINE__);
}

void BSplineEvaluator::evalCurvePol2(int p, const std::vector<double>& knots, const std::vector<vnvec::DVec2>& ctrl,
                                     int span, double u, int nDer, vnvec::DVec2* c, vnvec::DVec2* d1,
                                     vnvec::DVec2* d2)
{
    const int f = evalBasis(p, knots, span, u, nDer);
    checkControls(f, p, ctrl.size());
    vnvec::DVec2* out[3] = {c, d1, d2};
    // Outputs above order nDer are not written, so their pointers are not used. Orders above 2
    // have no output here.
    for (int k = 0; k <= std::clamp(nDer, 0, 2); ++k) {
        vnvec::DVec2 sum;
        for (int j = 0; j <= p; ++j) sum += ders_[k][j] * ctrl[f + j];
        *out[k] = sum;
    }
}

void BSplineEvaluator::evalCurveRat2(int p, const std::vector<double>& knots, const std::vector<vnvec::DVec2>& ctrl,
                                     const std::vector<double>& weights, int span, double u, int nDer,
                                     vnvec::DVec2* c, vnvec::DVec2* d1, vnvec::DVec2* d2)
{
    const int f = evalBasis(p, knots, span, u, nDer);
    checkControls(f, p, std::min(ctrl.size(), weights.size()));
    const int kMax = std::clamp(nDer, 0, 2);
    double w[3] = {};
    vnvec::DVec2 a[3];
    for (int k = 0; k <= kMax; ++k) {
        for (int j = 0; j <= p; ++j) {
            // Sums the weighted points and the weights separately, derivative by derivative; the
            // curve is the quotient of the two sums, so w[0] must not be zero.
            const double wj = ders_[k][j] * weights[f + j];
            w[k] += wj;
            a[k] += wj * ctrl[f + j];
        }
    }
    const double invW = 1.0 / w[0];
    const vnvec::DVec2 point = a[0] * invW;
    *c = point;
    if (kMax < 1) return;
    // The product rule applied to a = w * point and solved for the derivative. The second
    // derivative below follows the same way and needs this one.
    const vnvec::DVec2 first = (a[1] - w[1] * point) * invW;
    *d1 = first;
    if (kMax < 2) return;
    *d2 = (a[2] - 2 * w[1] * first - w[2] * point) * invW;
}

BSplineInterpolator::BSplineInterpolator() : matrix_(0) {}

int BSplineInterpolator::getNumControls(int nPts, BndCond start, BndCond end)
{
    // Each end condition adds one equation and therefore one control point.
    return nPts + (start != None) + (end != None);
}

void BSplineInterpolator::interpolate(int dim, int nPts, const double* pts, int coordStride, int pointStride,
                                      BndCond start, const double* startTangent, BndCond end,
                                      const double* endTangent, int& degree, std::vector<double>& params,
                                      std::vector<double>& knots, double* controls)
{
    if (dim != 2 && dim != 3) commongeomutilAssertionFailure(__LINE__);
    if (nPts < 2) commongeomutilAssertionFailure(__LINE__);
    const int nCtrl = getNumControls(nPts, start, end);
    // Cubic when there are enough control points, otherwise the highest degree they allow: two
    // points without end conditions give a straight line of degree 1.
    const int p = std::min(nCtrl - 1, 3);
    degree = p;

    auto coord = [&](int i, int k) { return pts[i * pointStride + k * coordStride]; };
    params.resize(nPts);
    const double length = chordLengthParams(nPts, dim, params.data(), coord);

    knots.resize(nCtrl + p + 1);
    std::fill(knots.begin(), knots.begin() + p + 1, 0.0);
    const int shift = start == None ? 1 : 0;
    for (int q = 0; q < nCtrl - p - 1; ++q) {
        double sum = 0;
        for (int i = 0; i < p; ++i) sum += params[q + i + shift];
        // Each inner knot is the mean of p successive parameters, which keeps knots and data
        // points spread alike. Five evenly spaced points without end conditions have one inner
        // knot, (0.25 + 0.5 + 0.75) / 3 = 0.5. A start condition shifts the averages to begin at
        // params[0].
        knots[p + 1 + q] = (1.0 / p) * sum;
    }
    std::fill(knots.begin() + nCtrl, knots.end(), 1.0);

    matrix_.setZeroMatrix(nCtrl);
    BSplineEvaluator basis;
    auto setRow = [&](int row, int first, int k) {
        for (int j = 0; j <= p; ++j) matrix_.setElementIfNotSmall(row, first + j, basis.ders(k, j));
    };
    // The enumerator's value serves as the derivative order, here and in setRow(), so its
    // numbering must not change.
    int first = basis.evalBasis(p, knots, -1, params[0], start);
    setRow(0, first, 0);
    if (start != None) setRow(1, first, start);
    const int rowShift = start != None ? 1 : 0;
    for (int i = 1; i < nPts - 1; ++i) {
        first = basis.evalBasis(p, knots, -1, params[i], 0);
        setRow(i + rowShift, first, 0);
    }
    first = basis.evalBasis(p, knots, -1, params[nPts - 1], end);
    // End conditions sit next to the end points, in rows 1 and nCtrl - 2. The right-hand side
    // below must keep this same order.
    if (end != None) setRow(nCtrl - 2, first, end);
    setRow(nCtrl - 1, first, 0);
    matrix_.luFactorize();

    // Only the tangent's direction counts: it is rescaled to the total chord length, which suits a
    // parameter running from 0 to 1. A zero tangent would divide by zero.
    const double startScale = start == Tangent ? length / euclideanNorm(dim, startTangent) : 0;
    const double endScale = end == Tangent ? length / euclideanNorm(dim, endTangent) : 0;
    for (int k = 0; k < dim; ++k) {
        rhs_.resize(nCtrl);
        rhs_[0] = coord(0, k);
        // A condition other than Tangent sets the derivative of its order to zero.
        if (start != None) rhs_[1] = start == Tangent ? startScale * startTangent[k] : 0;
        for (int i = 1; i < nPts - 1; ++i) rhs_[i + rowShift] = coord(i, k);
        if (end != None) rhs_[nCtrl - 2] = end == Tangent ? endScale * endTangent[k] : 0;
        rhs_[nCtrl - 1] = coord(nPts - 1, k);
        // Overwrites the right-hand side with the solution, so rhs_ is filled anew for each
        // coordinate.
        matrix_.solve(rhs_.data());
        for (int j = 0; j < nCtrl; ++j) controls[j * dim + k] = rhs_[j];
    }
}

namespace vnutil {

namespace {

// Symmetric tridiagonal elimination on rows first to last: off[i] couples rows i and i + 1 and is
// replaced by its multiplier; the diagonal below loses off * multiplier.
void factorTridiagonal(int first, int last, double* diag, double* off)
{
    for (int i = first; i < last; ++i) {
        const double o = off[i];
        // With off = 1 and both diagonals 4, the multiplier is 0.25 and the next diagonal becomes
        // 3.75.
        off[i] = o / diag[i];
        diag[i + 1] -= o * off[i];
    }
}

// Solves in place with the factors of factorTridiagonal.
void solveTridiagonal(int first, int last, const double* diag, const double* mult, double* b)
{
    // The range is empty when two points both have tangents, as no derivative is then unknown.
    if (first > last) return;
    for (int i = first + 1; i <= last; ++i) b[i] -= mult[i - 1] * b[i - 1];
    b[last] /= diag[last];
    for (int i = last - 1; i >= first; --i) b[i] = b[i] / diag[i] - mult[i] * b[i + 1];
}

// The right-hand side of the C2 condition at a point between prev and next.
double continuityRhs(double prev, double at, double next, double invLen2Before, double invLen2After)
{
    return 3 * ((at - prev) * invLen2Before + (next - at) * invLen2After);
}

// Parameters over the chords of n points, and the reciprocal chord lengths of the n - 1 segments.
double segmentParams(int dim, int n, int stride, const double* const* pts, double* params, double* invLen,
                     double* invLen2)
{
    const double length =
        chordLengthParams(n, dim, params, [&](int i, int k) { return pts[k][i * stride]; });
    for (int i = 0; i < n - 1; ++i) {
        // Successive points must differ, or the segment has no length and this divides by zero.
        invLen[i] = 1 / (params[i + 1] - params[i]);
        invLen2[i] = invLen[i] * invLen[i];
    }
    return length;
}

// Inner control points of the segments 0 to nSeg - 1 of coordinate k from the derivatives D,
// the end of the last segment wrapping to point 0 when nSeg equals nPts.
void writeControls(int k, int nSeg, int nPts, int stride, const double* const* pts, const double* params,
                   const double* derivs, double** ctrl1, double** ctrl2)
{
    const double* p = pts[k];
    for (int i = 0; i < nSeg; ++i) {
        const int next = (i + 1) % nPts;
        // A Bezier segment leaves its end points with three times the offset to the inner control
        // point, per segment length; hence a third of the length times the derivative.
        const double third = (params[i + 1] - params[i]) / 3;
        ctrl1[k][i * stride] = p[i * stride] + derivs[i] * third;
        ctrl2[k][i * stride] = p[next * stride] - derivs[next] * third;
    }
}

}  // namespace

// The unknowns are the derivatives at the points, held in rhs. A null tangent leaves that end
// free, with zero second derivative; a given one fixes the derivative and takes its row out of the
// system. The work arrays belong to the caller, and with fewer than two points nothing is written.
void bezierSplineInterpolate(int dim, int n, int stride, const double* const* pts, const double* startTangent,
                             const double* endTangent, double* params, double** ctrl1, double** ctrl2, double* diag,
                             double* invLen, double* invLen2, double* rhs)
{
    if (n < 2) return;
    const double length = segmentParams(dim, n, stride, pts, params, invLen, invLen2);
    const int first = startTangent ? 1 : 0;
    const int last = endTangent ? n - 2 : n - 1;

    for (int i = 1; i < n - 1; ++i) diag[i] = 2 * (invLen[i - 1] + invLen[i]);
    if (!startTangent) diag[0] = 2 * invLen[0];
    if (!endTangent) diag[n - 1] = 2 * invLen[n - 2];
    // Replaces invLen by multipliers within first to last, so the diagonal must be complete before
    // this. invLen2 stays intact for the right-hand sides.
    factorTridiagonal(first, last, diag, invLen);

    const double startScale = startTangent ? length / euclideanNorm(dim, startTangent) : 0;
    const double endScale = endTangent ? length / euclideanNorm(dim, endTangent) : 0;
    for (int k = 0; k < dim; ++k) {
        const double* p = pts[k];
        auto at = [&](int i) { return p[i * stride]; };
        for (int i = 1; i < n - 1; ++i) rhs[i] = continuityRhs(at(i - 1), at(i), at(i + 1), invLen2[i - 1], invLen2[i]);
        if (!startTangent) rhs[0] = 3 * (at(1) - at(0)) * invLen2[0];
        if (!endTangent) rhs[n - 1] = 3 * (at(n - 1) - at(n - 2)) * invLen2[n - 2];
        if (startTangent) {
            rhs[0] = startScale * startTangent[k];
            // Moves the known derivative to the right-hand side of its neighbour. invLen[0] still
            // holds the reciprocal length, because the elimination began at row 1; invLen[n - 2]
            // is likewise untouched when the end is fixed.
            if (first <= last) rhs[1] -= invLen[0] * rhs[0];
        }
        if (endTangent) {
            rhs[n - 1] = endScale * endTangent[k];
            if (first <= last) rhs[n - 2] -= invLen[n - 2] * rhs[n - 1];
        }
        solveTridiagonal(first, last, diag, invLen, rhs);
        writeControls(k, n - 1, n, stride, pts, params, rhs, ctrl1, ctrl2);
    }
}

// Closed curve through n distinct positions. pts must hold n + 1 points, point n repeating point
// 0, since the closing chord is measured to it; params likewise needs n + 1 entries.
void bezierSplineInterpolatePeriodic(int dim, int n, int stride, const double* const* pts, double* params,
                                     double** ctrl1, double** ctrl2, double* diag, double* invLen, double* invLen2,
                                     double* rhs, double* corr)
{
    if (n < 2) return;
    segmentParams(dim, n + 1, stride, pts, params, invLen, invLen2);
    // The closing segment couples rows 0 and n - 1, outside the tridiagonal band. Taking corner
    // once off both end diagonals leaves a tridiagonal matrix plus corner times a product of the
    // vector (1, 0, ..., 0, 1) with itself, which can be corrected for after the solve.
    const double corner = invLen[n - 1];

    for (int i = 1; i < n - 1; ++i) diag[i] = 2 * (invLen[i - 1] + invLen[i]);
    diag[0] = 2 * invLen[0] + corner;
    diag[n - 1] = 2 * invLen[n - 2] + corner;
    factorTridiagonal(0, n - 1, diag, invLen);

    std::fill(corr, corr + n, 0.0);
    corr[0] = 1;
    corr[n - 1] = 1;
    solveTridiagonal(0, n - 1, diag, invLen, corr);
    // corr now holds the tridiagonal solution for that vector. It does not depend on the
    // coordinate, so one solve and one factor serve all of them.
    const double factor = -corner / (corner * (corr[n - 1] + corr[0]) + 1);

    for (int k = 0; k < dim; ++k) {
        const double* p = pts[k];
        // Adding n before the remainder makes index -1 point n - 1, and index n wraps to point 0.
        auto at = [&](int i) { return p[((i + n) % n) * stride]; };
        for (int i = 0; i < n; ++i) {
            const int before = (i + n - 1) % n;
            rhs[i] = continuityRhs(at(i - 1), at(i), at(i + 1), invLen2[before], invLen2[i]);
        }
        solveTridiagonal(0, n - 1, diag, invLen, rhs);
        const double w = factor * (rhs[n - 1] + rhs[0]);
        // Adds the multiple of corr that turns the tridiagonal solution into that of the closed
        // system.
        for (int i = 0; i < n; ++i) rhs[i] += w * corr[i];
        writeControls(k, n, n, stride, pts, params, rhs, ctrl1, ctrl2);
    }
}

}  // namespace vnutil
