#pragma once

#include "tqutil/pentadiagonalmatrix.h"
#include "tqutil/tqutil_export.h"
#include "tqutil/vnvec.h"

#include <vector>

// Basis functions of degree at most 3 and planar B-spline curves. Knot vectors are
// non-decreasing, (number of control points + degree + 1) values. Allocates nothing; each
// evaluation overwrites the work tables, so one object serves one thread.
class TQUTIL_API BSplineEvaluator {
public:
    // The last index whose knot is <= u, clamped to [p, m - p - 2] (m knots): a parameter at or
    // beyond the last knot lands in the last nonempty span, one below the first interior knot in span p.
    static int findKnotSpan(int p, const std::vector<double>& knots, double u);

    // The p + 1 basis functions nonzero at u and their derivatives up to order nDer, in ders(k, j).
    // A negative span is searched with findKnotSpan. Returns the index of the first of them
    // (span - p). Throws "TOLVEX_assertion_failure" for p > 3, nDer > p, or a span the knots
    // cannot hold.
    int evalBasis(int p, const std::vector<double>& knots, int span, double u, int nDer);
    // The k-th derivative of the j-th nonzero basis function at the last evaluated parameter.
    double ders(int k, int j) const { return ders_[k][j]; }

    // Point c and, when nDer >= 1 and >= 2, the derivatives d1 and d2 with respect to u of the
    // polynomial curve; outputs not requested are neither read nor written and may be null.
    void evalCurvePol2(int p, const std::vector<double>& knots, const std::vector<vnvec::DVec2>& ctrl, int span,
                       double u, int nDer, vnvec::DVec2* c, vnvec::DVec2* d1, vnvec::DVec2* d2);
    // The same for the rational curve with Cartesian control points and their weights.
    void evalCurveRat2(int p, const std::vector<double>& knots, const std::vector<vnvec::DVec2>& ctrl,
                       const std::vector<double>& weights, int span, double u, int nDer, vnvec::DVec2* c,
                       vnvec::DVec2* d1, vnvec::DVec2* d2);

private:
    // Throws unless ctrl (and weights) hold the control points first to first + p.
    static void checkControls(int first, int p, std::size_t count);

    double left_[4];
    double right_[4];
    double ndu_[4][4];
    double a_[2][4];
    double ders_[4][4];
};

// A clamped B-spline of degree at most 3 through 2D or 3D points, with chord-length parameters
// and averaged knots, optionally with an end condition at either end.
class TQUTIL_API BSplineInterpolator {
public:
    enum BndCond {
        None = 0,     // the end point alone
        Tangent = 1,  // a prescribed tangent direction
        Natural = 2,  // zero second derivative
    };

    BSplineInterpolator();

    // nPts plus one for every end with a condition.
    static int getNumControls(int nPts, BndCond start, BndCond end);

    // Coordinate k of point i is pts[i * pointStride + k * coordStride]; a tangent holds dim values
    // and only its direction counts: the derivative at that end gets the length of the polyline.
    // Writes degree p = min(K - 1, 3), params (nPts values in [0, 1]), knots (K + p + 1 values)
    // and controls (K * dim values, coordinate k of control j at j * dim + k), K being
    // getNumControls. Throws "TOLVEX_assertion_failure" before writing anything when dim is not
    // 2 or 3 or nPts < 2. Coincident points or a zero tangent give infinities or NaN.
    void interpolate(int dim, int nPts, const double* pts, int coordStride, int pointStride, BndCond start,
                     const double* startTangent, BndCond end, const double* endTangent, int& degree,
                     std::vector<double>& params, std::vector<double>& knots, double* controls);

private:
    PentaDiagonalMatrix matrix_;
    std::vector<double> rhs_;
};

namespace vnutil {

// C2 piecewise cubic through n points in Bezier form, by normalised chord length. Coordinate k of
// point i is pts[k][i * stride]; the outputs use the same layout. For segment i (0 to n - 2) the
// inner control points go to ctrl1[k][i * stride] and ctrl2[k][i * stride]; params gets n values.
// A tangent (dim values, or null for the natural end with zero second derivative) fixes the
// direction of the derivative at its end, whose length becomes the total chord length.
// Work arrays: diag and rhs n values, invLen and invLen2 n - 1 values; their content afterwards
// is of no use. With fewer than two points nothing is written. No checks: coincident points or
// a zero tangent give infinities or NaN.
TQUTIL_API void bezierSplineInterpolate(int dim, int n, int stride, const double* const* pts,
                                        const double* startTangent, const double* endTangent, double* params,
                                        double** ctrl1, double** ctrl2, double* diag, double* invLen,
                                        double* invLen2, double* rhs);

// The closed C2 piecewise cubic over n segments: n + 1 points of which point n repeats point 0
// (read only for the length of the last chord). params gets n + 1 values, ctrl1 and ctrl2 n
// segments each; the work arrays hold n values each. With fewer than two segments nothing is written.
TQUTIL_API void bezierSplineInterpolatePeriodic(int dim, int n, int stride, const double* const* pts,
                                                double* params, double** ctrl1, double** ctrl2, double* diag,
                                                double* invLen, double* invLen2, double* rhs, double* corr);

}  // namespace vnutil
