/*
 * Checks B-spline basis evaluation, curve evaluation and interpolation through points. Basis
 * values are tested by identities and by differences between neighbouring parameters, and rational
 * curves against a polynomial curve and a circle. The interpolator's knots and controls are fed
 * back through the evaluator, so the end-condition tests rely on the basis functions being right.
 * Bad arguments must raise an assertion failure, and the interpolator must do so before it changes
 * its degree, parameters or knots.
 */
#include "tqutil/commongeomutil.h"

#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vnvec::DVec2;
using BC = BSplineInterpolator::BndCond;

namespace {

// Runs the call and expects an assertion failure raised in the geometry source. EXPECT_TRUE does
// not stop the function, so the check for an empty exception keeps getFile(0) from being asked for
// an entry that is not there.
template <typename F>
void commongeomutilExpectAssertionFailure(F&& call)
{
    const vnbase::Exception e = thrownBy(call);
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure"));
    if (!e.empty()) {
        EXPECT_EQ(e.getFile(0), "commongeomutil.cpp");
    }
}

// Derivative of order der of the curve of dim coordinates, control j coordinate k at j * dim + k.
std::vector<double> curveAt(int dim, int p, const std::vector<double>& knots, const std::vector<double>& controls,
                            double u, int der)
{
    BSplineEvaluator ev;
    // Span -1 makes the evaluator look up the span itself. The result is the index of the first
    // control that has influence at u; the p + 1 controls from there on are summed.
    const int first = ev.evalBasis(p, knots, -1, u, der);
    std::vector<double> v(dim, 0.0);
    for (int j = 0; j <= p; ++j)
        for (int k = 0; k < dim; ++k) v[k] += ev.ders(der, j) * controls[(first + j) * dim + k];
    return v;
}

// Indexed by degree p. Each end knot is repeated p + 1 times, and the number of controls is the
// knot count less p + 1, so 7 - 3 = 4 for p = 2.
const std::vector<std::vector<double>> knotVectors = {
    {0, 1},                                   // p = 0 below
    {0, 0, 0.3, 1, 1},                        // p = 1
    {0, 0, 0, 0.5, 1, 1, 1},                  // p = 2
    {0, 0, 0, 0, 0.2, 0.2, 0.7, 1, 1, 1, 1},  // p = 3 with a double interior knot
};

}  // namespace

TEST(BSplineEvaluator, FindKnotSpan)
{
    // For degree 2 the usable spans are 2, for [0, 0.5), and 3, for [0.5, 1]. The end value 1
    // belongs to span 3 although it equals later knots, and parameters outside the range are
    // clamped to the nearest usable span.
    const std::vector<double> knots = {0, 0, 0, 0.5, 1, 1, 1};
    const std::pair<double, int> cases[] = {{0, 2}, {0.25, 2}, {0.5, 3}, {0.75, 3}, {1, 3}, {-1, 2}, {2, 3}};
    for (auto [u, span] : cases) EXPECT_EQ(BSplineEvaluator::findKnotSpan(2, knots, u), span) << u;
    // At a repeated interior knot: the span after its last copy.
    EXPECT_EQ(BSplineEvaluator::findKnotSpan(3, knotVectors[3], 0.2), 5);
    EXPECT_EQ(BSplineEvaluator::findKnotSpan(3, knotVectors[3], 0.19), 3);
}

TEST(BSplineEvaluator, EvalBasisRefusals)
{
    BSplineEvaluator ev;
    // Ten knots are as many as degree 4 needs, 2 * (4 + 1), so it is the degree and not the length
    // that is refused.
    const std::vector<double> knots5(10, 0.0);
    commongeomutilExpectAssertionFailure([&] { ev.evalBasis(4, knots5, -1, 0.0, 0); });
    // A second derivative is asked of degree 1.
    commongeomutilExpectAssertionFailure([&] { ev.evalBasis(1, knotVectors[1], -1, 0.5, 2); });
    // Spans the knot vector cannot hold.
    commongeomutilExpectAssertionFailure([&] { ev.evalBasis(2, knotVectors[2], 1, 0.5, 0); });
    // Seven knots with degree 2 allow spans 2 and 3, so both neighbours, 1 and 4, are refused.
    commongeomutilExpectAssertionFailure([&] { ev.evalBasis(2, knotVectors[2], 4, 0.5, 0); });
    // Degree 3 needs at least eight knots and gets seven.
    commongeomutilExpectAssertionFailure([&] { ev.evalBasis(3, knotVectors[2], -1, 0.5, 0); });
    // These knots call for four controls.
    const std::vector<DVec2> tooFew = {DVec2(0, 0), DVec2(1, 0)};
    DVec2 c;
    commongeomutilExpectAssertionFailure([&] { ev.evalCurvePol2(2, knotVectors[2], tooFew, -1, 0.7, 0, &c, nullptr, nullptr); });

    // The return value is the span less the degree, so adding 2 gives back the span. The next line
    // passes span 2 for 0.7, which lies in span 3, and must get 2 back.
    EXPECT_EQ(ev.evalBasis(2, knotVectors[2], -1, 0.7, 1) + 2, 3);
    EXPECT_EQ(ev.evalBasis(2, knotVectors[2], 2, 0.7, 1) + 2, 2);  // a given span is used as it is
}

// Row 0 is a partition of unity of nonnegative values, derivative rows sum to zero, and every
// derivative row matches a central difference of the row below.
TEST(BSplineEvaluator, BasisPartitionOfUnityAndDerivatives)
{
    // Each evaluator keeps the table of its last call, so the values at u and at both neighbours
    // need three of them.
    BSplineEvaluator ev, lo, hi;
    const double h = 1e-6;
    for (int p = 0; p <= 3; ++p) {
        const std::vector<double>& knots = knotVectors[p];
        // Steps of 1 / 40 also land on the interior knots 0.2, 0.3, 0.5 and 0.7.
        for (int s = 0; s <= 40; ++s) {
            const double u = s / 40.0;
            const int first = ev.evalBasis(p, knots, -1, u, p);
            double sum = 0;
            for (int j = 0; j <= p; ++j) {
                EXPECT_GE(ev.ders(0, j), 0);
                sum += ev.ders(0, j);
            }
            EXPECT_NEAR(sum, 1, 1e-14) << "p " << p << " u " << u;
            for (int k = 1; k <= p; ++k) {
                double dsum = 0;
                for (int j = 0; j <= p; ++j) dsum += ev.ders(k, j);
                EXPECT_NEAR(dsum, 0, 1e-9) << "p " << p << " k " << k << " u " << u;
            }
            // The span found for u is passed on to both neighbours, so that the difference stays
            // on one polynomial piece even when a neighbour lies on a knot.
            const int span = first + p;
            if (u - h < knots[span] || u + h > knots[span + 1]) continue;  // stay inside one span
            lo.evalBasis(p, knots, span, u - h, p);
            hi.evalBasis(p, knots, span, u + h, p);
            // Row k is compared with the slope of row k - 1; degree 0 has no derivative rows and
            // skips this.
            for (int k = 1; k <= p; ++k)
                for (int j = 0; j <= p; ++j)
                    EXPECT_NEAR(ev.ders(k, j), (hi.ders(k - 1, j) - lo.ders(k - 1, j)) / (2 * h), 1e-4)
                        << "p " << p << " k " << k << " j " << j << " u " << u;
        }
    }
}

TEST(BSplineEvaluator, PolynomialAndRationalCurves)
{
    const std::vector<double> knots = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    const std::vector<DVec2> ctrl = {DVec2(0, 0), DVec2(1, 2), DVec2(3, 3), DVec2(4, 0), DVec2(6, 1)};
    // With equal weights the denominator is constant, so the rational curve must match the
    // polynomial one in value and in both derivatives.
    const std::vector<double> ones(ctrl.size(), 1.0);
    BSplineEvaluator ev;
    for (double u : {0.0, 0.1, 0.4, 0.55, 0.9, 1.0}) {
        DVec2 c, d1, d2, rc, rd1, rd2;
        ev.evalCurvePol2(3, knots, ctrl, -1, u, 2, &c, &d1, &d2);
        ev.evalCurveRat2(3, knots, ctrl, ones, -1, u, 2, &rc, &rd1, &rd2);
        EXPECT_NEAR((c - rc).norm(), 0, 1e-12) << u;
        EXPECT_NEAR((d1 - rd1).norm(), 0, 1e-11) << u;
        EXPECT_NEAR((d2 - rd2).norm(), 0, 1e-10) << u;
    }
    DVec2 c0, c1;
    // With order 0 the derivative outputs may be null. The repeated end knots make the curve start
    // and end exactly on the first and last control.
    ev.evalCurvePol2(3, knots, ctrl, -1, 0.0, 0, &c0, nullptr, nullptr);
    ev.evalCurvePol2(3, knots, ctrl, -1, 1.0, 0, &c1, nullptr, nullptr);
    EXPECT_EQ(c0, ctrl.front());
    EXPECT_EQ(c1, ctrl.back());

    // A rational quadratic quarter circle: every point on the unit circle, derivatives by differences.
    const std::vector<double> qk = {0, 0, 0, 1, 1, 1};
    const std::vector<DVec2> qc = {DVec2(1, 0), DVec2(1, 1), DVec2(0, 1)};
    // The middle weight is the cosine of 45 degrees, half the angle of the arc, which makes the
    // quadratic an exact circle.
    const std::vector<double> qw = {1, std::sqrt(0.5), 1};
    const double h = 1e-5;
    for (double u : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        DVec2 c, d1, d2, lo, hi, lod1, hid1;
        ev.evalCurveRat2(2, qk, qc, qw, -1, u, 2, &c, &d1, &d2);
        EXPECT_NEAR(c.norm(), 1, 1e-14) << u;
        // On a circle around the origin the derivative is perpendicular to the position.
        EXPECT_NEAR(dot(c, d1), 0, 1e-13) << u;
        // At 0 and 1 the clamp leaves a one-sided difference over h instead of 2 * h, which is why
        // the step is divided by uh - ul. One-sided differences are less accurate, so the
        // tolerance is wide.
        const double ul = std::max(0.0, u - h), uh = std::min(1.0, u + h);
        ev.evalCurveRat2(2, qk, qc, qw, -1, ul, 1, &lo, &lod1, nullptr);
        ev.evalCurveRat2(2, qk, qc, qw, -1, uh, 1, &hi, &hid1, nullptr);
        EXPECT_NEAR(((hi - lo) / (uh - ul) - d1).norm(), 0, 1e-4) << u;
        EXPECT_NEAR(((hid1 - lod1) / (uh - ul) - d2).norm(), 0, 1e-4) << u;
    }
}

TEST(BSplineInterpolator, KnotsDegreeAndControls)
{
    // The degree is 3 or one less than the number of controls, whichever is smaller. Two points
    // give degree 1, and their controls are the points themselves.
    BSplineInterpolator interp;
    int degree = -1;
    std::vector<double> params, knots, controls(10);
    const double two[] = {1, 1, 4, 5};
    interp.interpolate(2, 2, two, 1, 2, BC::None, nullptr, BC::None, nullptr, degree, params, knots,
                       controls.data());
    EXPECT_EQ(degree, 1);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(params, (std::vector<double>{0, 1}));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(controls[i], two[i], 1e-15);

    // The tangent adds a third control, which raises the degree to 2.
    const double tangent[] = {0, 1};
    interp.interpolate(2, 2, two, 1, 2, BC::Tangent, tangent, BC::None, nullptr, degree, params, knots,
                       controls.data());
    EXPECT_EQ(degree, 2);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));

    const double four[] = {0, 0, 1, 2, 3, 2, 4, 0};
    interp.interpolate(2, 4, four, 1, 2, BC::None, nullptr, BC::None, nullptr, degree, params, knots,
                       controls.data());
    EXPECT_EQ(degree, 3);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));

    // The chords 1, 2, 1, 4 add up to 8, giving parameters 0, 0.125, 0.375, 0.5 and 1. Five
    // controls of degree 3 need nine knots, of which one is interior: the mean of the three inner
    // parameters, 1 / 3.
    const double five[] = {0, 0, 1, 0, 3, 0, 4, 0, 8, 0};
    interp.interpolate(2, 5, five, 1, 2, BC::None, nullptr, BC::None, nullptr, degree, params, knots,
                       controls.data());
    EXPECT_EQ(params, (std::vector<double>{0, 0.125, 0.375, 0.5, 1}));
    ASSERT_EQ(knots.size(), 9u);
    EXPECT_DOUBLE_EQ(knots[4], 1.0 / 3);
}

// Every combination of end conditions, in 2D and 3D and in two point layouts: the curve passes
// through each point at its parameter and meets the end conditions.
TEST(BSplineInterpolator, InterpolatesWithEndConditions)
{
    // Rows of three coordinates, three points and seven points; 2D runs ignore the third.
    const std::vector<std::vector<double>> pointSets = {
        {0, 0, 0, 2, 1, 0.5, 3, 1, 1},
        {0, 0, 0, 1, 0.2, -1, 3, 1, 0, 4, 3, 2, 6, 2, 2, 7, 0, 1, 9, 0.5, 0},
    };
    const double startT[] = {1, 1, 0.5}, endT[] = {0, -2, 1};
    const BC conds[] = {BC::None, BC::Tangent, BC::Natural};
    BSplineInterpolator interp;
    for (int dim : {2, 3}) {
        for (const std::vector<double>& set : pointSets) {
            const int n = static_cast<int>(set.size()) / 3;
            for (bool pointMajor : {true, false}) {
                // The same points, as rows of three values or as one array per coordinate.
                std::vector<double> pts(set.size());
                for (int i = 0; i < n; ++i)
                    for (int k = 0; k < 3; ++k) pts[pointMajor ? i * 3 + k : k * n + i] = set[i * 3 + k];
                // Coordinate k of point i is found at k * coordStride + i * pointStride. With
                // seven points, coordinate 2 of point 1 lies at 1 * 3 + 2 = 5 in rows and at 2 * 7
                // + 1 = 15 in columns.
                const int coordStride = pointMajor ? 1 : n, pointStride = pointMajor ? 3 : 1;
                double length = 0;
                // Total chord length over the coordinates in use; it is the expected size of the
                // end derivative.
                for (int i = 1; i < n; ++i) {
                    double s = 0;
                    for (int k = 0; k < dim; ++k) s += std::pow(set[i * 3 + k] - set[(i - 1) * 3 + k], 2);
                    length += std::sqrt(s);
                }
                for (BC start : conds) {
                    for (BC end : conds) {
                        SCOPED_TRACE(testing::Message() << "dim " << dim << " n " << n << " start " << start
                                                        << " end " << end << " pointMajor " << pointMajor);
                        // Each end condition other than None adds one equation and so one control.
                        // The controls buffer must be sized from this before the call.
                        const int nCtrl = BSplineInterpolator::getNumControls(n, start, end);
                        ASSERT_EQ(nCtrl, n + (start != BC::None) + (end != BC::None));
                        int p = 0;
                        std::vector<double> params, knots, controls(nCtrl * dim);
                        // The tangents are passed for every condition, so this also shows that
                        // Natural ignores the one it gets.
                        interp.interpolate(dim, n, pts.data(), coordStride, pointStride, start, startT, end, endT,
                                           p, params, knots, controls.data());
                        ASSERT_EQ(knots.size(), static_cast<std::size_t>(nCtrl + p + 1));
                        for (int i = 0; i < n; ++i) {
                            const std::vector<double> c = curveAt(dim, p, knots, controls, params[i], 0);
                            for (int k = 0; k < dim; ++k) EXPECT_NEAR(c[k], set[i * 3 + k], 1e-12) << i;
                        }
                        auto checkEnd = [&](BC cond, double u, const double* t) {
                            if (cond == BC::None) return;
                            // The condition doubles as the derivative order: Tangent checks the
                            // first derivative, Natural the second, which must vanish.
                            const std::vector<double> d = curveAt(dim, p, knots, controls, u, cond);
                            double tn = 0;
                            for (int k = 0; k < dim; ++k) tn += t[k] * t[k];
                            tn = std::sqrt(tn);
                            for (int k = 0; k < dim; ++k)
                                EXPECT_NEAR(d[k], cond == BC::Tangent ? length * t[k] / tn : 0, 1e-10);
                        };
                        checkEnd(start, 0.0, startT);
                        checkEnd(end, 1.0, endT);
                    }
                }
            }
        }
    }
}

TEST(BSplineInterpolator, OnlyTheTangentDirectionCounts)
{
    const double pts[] = {0, 0, 1, 1, 2, 0, 3, 1};
    const double shortT[] = {2, 0}, longT[] = {5, 0};
    BSplineInterpolator interp;
    int p1 = 0, p2 = 0;
    // Four points and two tangents make six controls of two coordinates.
    std::vector<double> params, knots, a(12), b(12);
    // The two runs swap the tangent lengths between the ends, so each end sees both 2 and 5 with
    // the same direction.
    interp.interpolate(2, 4, pts, 1, 2, BC::Tangent, shortT, BC::Tangent, longT, p1, params, knots, a.data());
    interp.interpolate(2, 4, pts, 1, 2, BC::Tangent, longT, BC::Tangent, shortT, p2, params, knots, b.data());
    EXPECT_EQ(p1, p2);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(a[i], b[i], 1e-14) << i;
}

TEST(BSplineInterpolator, RefusesBeforeWriting)
{
    BSplineInterpolator interp;
    const double pts[12] = {};
    // Dimensions 1 and 4 lie just outside the accepted 2 and 3, and the last two shapes have fewer
    // than two points.
    for (const auto& shape : {std::pair{1, 3}, {4, 3}, {2, 1}, {3, 0}}) {
        const int dim = shape.first, n = shape.second;
        // The values 77 and 9 are markers that must survive the refused call.
        int degree = 77;
        std::vector<double> params = {9}, knots = {9};
        double controls[12] = {};
        commongeomutilExpectAssertionFailure([&] {
            interp.interpolate(dim, n, pts, 1, dim, BC::None, nullptr, BC::None, nullptr, degree, params, knots,
                               controls);
        });
        EXPECT_EQ(degree, 77);
        EXPECT_EQ(params, std::vector<double>{9});
        EXPECT_EQ(knots, std::vector<double>{9});
    }
}
