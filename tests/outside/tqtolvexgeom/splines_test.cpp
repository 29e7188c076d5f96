/*
 * Checks the Bezier and B-spline curves against independent answers: the unit circle, a separate
 * de Boor evaluation, tables of knots, control points and weights, and the source curve when
 * another curve is converted to a B-spline. Further cases feed the constructors inconsistent data
 * and expect a geometry error that names the class, or push a rational spline through an affine
 * map. The curves are read through evaluate and pointOf or through the IBSplineCurve interface,
 * and the tests share no state.
 */
#include "tqgeom/ibsplinecurve.h"
#include "tqgeom/transform.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include "curvetesting.h"
#include "mathconstants.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

TEST(StandInSplinesTest, RationalQuarterCircleLiesOnTheCircle)
{
    // The middle weight is cos 45 degrees, half the angle of the quarter turn; with weight 1 the
    // same control points would give a parabola instead of a circle.
    const double w = std::sqrt(0.5);
    const TolvexBezier2 arc({{1, 0}, {1, 1}, {0, 1}}, {1, w, 1});
    const std::vector<double> knots{0, 0, 0, 1, 1, 1};
    // Homogeneous control points (w x, w y, w).
    const std::vector<DVec3> homogeneous{{1, 0, 1}, {w, w, w}, {0, 1, 1}};
    for (int k = 0; k <= 10; ++k) {
        const double t = k / 10.0;
        const Jet j = evaluate(arc, t);
        const DVec3 x = pointOf(j), d1 = pointOf(j, 1), d2 = pointOf(j, 2), d3 = pointOf(j, 3);
        // deBoor gets plain homogeneous points, so the weighted coordinates and the weight are
        // interpolated together and the division by h[2] comes afterwards.
        const DVec3 h = deBoor(2, knots, homogeneous, t);
        EXPECT_NEAR(x[0], h[0] / h[2], 1e-14) << t;
        EXPECT_NEAR(x[1], h[1] / h[2], 1e-14) << t;
        // |x| = 1 and its derivatives: x.x' = 0, x.x'' + |x'|^2 = 0, x.x''' + 3 x'.x'' = 0.
        EXPECT_NEAR(x.norm(), 1, 1e-14) << t;
        EXPECT_NEAR(dot(x, d1), 0, 1e-13) << t;
        EXPECT_NEAR(dot(x, d2) + d1.norm2(), 0, 1e-12) << t;
        EXPECT_NEAR(dot(x, d3) + 3 * dot(d1, d2), 0, 1e-11) << t;
        // A point standing still on the circle would satisfy the identities above, so the speed
        // has to be positive as well.
        EXPECT_GT(d1.norm(), 0) << t;
    }
    // Worked at t = 0.5: the weighted x is 0.25 + 0.5 w = 0.60355, the weight is 0.5 + 0.5 w =
    // 0.85355, and their quotient is 0.70711 = w.
    const Jet mid = evaluate(arc, 0.5);
    EXPECT_NEAR(mid[0][0], w, 1e-15);
    EXPECT_NEAR(mid[0][1], w, 1e-15);
}

// One row of expected interface answers. The weights are listed even for a non-rational curve,
// where getWeight has to return 1. The mesh points are 20 for one span, 40 for two and 80, not
// 120, for six.
struct SplineAnswers {
    const char* name;
    std::shared_ptr<GeomMfd> curve;
    bool rational;
    int degree;
    std::vector<double> knots;
    std::vector<double> ctrl;  // coordinates of the control points in order
    std::vector<double> weights;
    int meshPoints;
};

TEST(StandInSplinesTest, SplineInterfaceAnswers)
{
    // An empty weight list makes a non-rational curve. The double knot at 2 in the last row leaves
    // a span of zero length between its copies; the two spans with length, 1 to 2 and 2 to 4,
    // account for its 40 mesh points.
    const SplineAnswers cases[] = {
        {"cubic Bezier", std::make_shared<TolvexBezier2>(std::vector<DVec2>{{0, 0}, {1, 1}, {2, 1}, {3, 0}}, std::vector<double>{}),
         false, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 1, 2, 1, 3, 0}, {1, 1, 1, 1}, 20},
        {"rational linear Bezier 3D", std::make_shared<TolvexBezier3>(std::vector<DVec3>{{0, 0, 0}, {1, 2, 3}}, std::vector<double>{2, 0.5}),
         true, 1, {0, 0, 1, 1}, {0, 0, 0, 1, 2, 3}, {2, 0.5}, 20},
        {"linear B-spline of six spans",
         std::make_shared<TolvexBSpline2>(1, std::vector<double>{0, 0, 1, 2, 3, 4, 5, 6, 6},
                                          std::vector<DVec2>{{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {6, 0}},
                                          std::vector<double>{}),
         false, 1, {0, 0, 1, 2, 3, 4, 5, 6, 6}, {0, 0, 1, 0, 2, 1, 3, 0, 4, 1, 5, 0, 6, 0}, {1, 1, 1, 1, 1, 1, 1}, 80},
        {"rational quadratic B-spline 3D with a double knot",
         std::make_shared<TolvexBSpline3>(2, std::vector<double>{1, 1, 1, 2, 2, 4, 4, 4},
                                          std::vector<DVec3>{{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 0, 0}},
                                          std::vector<double>{1, 2, 1, 3, 1}),
         true, 2, {1, 1, 1, 2, 2, 4, 4, 4}, {0, 0, 0, 1, 1, 0, 2, 0, 1, 3, 1, 1, 4, 0, 0}, {1, 2, 1, 3, 1}, 40},
    };
    for (const SplineAnswers& c : cases) {
        const auto& spline = dynamic_cast<const IBSplineCurve&>(*c.curve);
        const int dim = c.curve->getSDim();
        EXPECT_EQ(spline.isRational(), c.rational) << c.name;
        EXPECT_EQ(spline.getDegree(), c.degree) << c.name;
        EXPECT_EQ(spline.getKnots(), c.knots) << c.name;
        // Fatal on a mismatch, because the loops below index ctrl and weights by the number of
        // points the curve reports.
        ASSERT_EQ(spline.getNumCtrlPoints() * dim, static_cast<int>(c.ctrl.size())) << c.name;
        for (int i = 0; i < spline.getNumCtrlPoints(); ++i) {
            for (int j = 0; j < dim; ++j) EXPECT_EQ(spline.getCtrlPointCoord(i, j), c.ctrl[i * dim + j]) << c.name;
            EXPECT_EQ(spline.getWeight(i), c.weights[i]) << c.name;
        }
        // The domain runs from knots[degree] to knots[n] for n control points. For the quadratic
        // with five control points these are knots[2] = 1 and knots[5] = 4.
        EXPECT_EQ(c.curve->getParMin(0), c.knots[c.degree]) << c.name;
        EXPECT_EQ(c.curve->getParMax(0), c.knots[spline.getNumCtrlPoints()]) << c.name;
        EXPECT_EQ(c.curve->getMeshResPoints(0), c.meshPoints) << c.name;
    }
}

// The B-spline form of a curve: a B-spline of the expected degree whose points lie on the curve
// and the other way round, with the same ends; the same points at the same parameters where
// the parametrisation is kept.
template <typename Point, typename Native>
void expectSameBSplineForm(const Native& curve, int degree, bool rational, bool sameParams, const char* name)
{
    using Curve = std::conditional_t<Point::size() == 2, GeomCurve2, GeomCurve3>;
    const auto form = curve.toBSplineCurve();
    // A failed ASSERT leaves only this helper, not the test that called it, so the remaining
    // curves are still checked.
    ASSERT_TRUE(form) << name;
    const auto* spline = dynamic_cast<const IBSplineCurve*>(form.get());
    ASSERT_NE(spline, nullptr) << name;
    EXPECT_EQ(spline->getDegree(), degree) << name;
    EXPECT_EQ(spline->isRational(), rational) << name;
    for (auto [a, b] : {std::pair{form->getParMin(0), curve.getParMin(0)}, std::pair{form->getParMax(0), curve.getParMax(0)}})
        EXPECT_LT((pointOf(evaluate(*form, a)) - pointOf(evaluate(curve, b))).norm(), 1e-12) << name << " end";
    // Both directions are measured because a form that covered just part of the curve would still
    // lie on it; the way back shows the gap.
    EXPECT_LT((largestDistance<Curve, Point>(*form, curve, 60)), 1e-9) << name;
    EXPECT_LT((largestDistance<Curve, Point>(curve, *form, 60)), 1e-9) << name;
    if (sameParams)
        for (double f : {0.1, 0.35, 0.8}) {
            const double t = curve.getParMin(0) + f * (curve.getParMax(0) - curve.getParMin(0));
            EXPECT_LT((pointOf(evaluate(*form, t)) - pointOf(evaluate(curve, t))).norm(), 1e-12) << name << " at " << t;
        }
}

TEST(StandInSplinesTest, EveryCurveHasItsBSplineForm)
{
    expectSameBSplineForm<DVec2>(TolvexLine2({1, 2}, {4, 6}), 1, false, true, "line 2D");
    expectSameBSplineForm<DVec3>(TolvexLine3({0, 0, 1}, {2, 3, 7}), 1, false, true, "line 3D");
    expectSameBSplineForm<DVec2>(TolvexPolyline2({{0, 0}, {3, 0}, {3, 4}}), 1, false, true, "polyline 2D");
    expectSameBSplineForm<DVec3>(TolvexPolyline3({{0, 0, 0}, {0, 0, 2}, {1, 0, 2}}), 1, false, true, "polyline 3D");
    // The last argument is a signed sweep, so -PI runs clockwise. Arcs pass false for sameParams,
    // because a rational quadratic cannot follow a circle at constant speed.
    expectSameBSplineForm<DVec2>(TolvexArc2({1, 1}, 2, PI / 4, -PI), 2, true, false, "clockwise half circle");
    expectSameBSplineForm<DVec2>(TolvexArc2({0, 0}, 1, 0, 2 * PI), 2, true, false, "full circle");
    expectSameBSplineForm<DVec3>(TolvexArc3({0, 0, 1}, {2, 0, 0}, {1, 1, 0}, 3, 0.3, 1.5 * PI), 2, true, false, "arc 3D");
    expectSameBSplineForm<DVec2>(TolvexEllipse2({0, 1}, 2, 1, PI / 3, 0.5, 2.5), 2, true, false, "elliptic arc 2D");
    expectSameBSplineForm<DVec3>(TolvexEllipse3({1, 2, 3}, {0, 0, 1}, {1, 0, 0}, 3, 1, 0, 2 * PI), 2, true, false,
                                 "ellipse 3D");
    expectSameBSplineForm<DVec2>(TolvexBezier2({{1, 0}, {1, 1}, {0, 1}}, {1, std::sqrt(0.5), 1}), 2, true, true,
                                 "rational Bezier");
    expectSameBSplineForm<DVec3>(
        TolvexBSpline3(3, {0, 0, 0, 0, 1, 3, 3, 3, 3}, {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 0}, {6, 0, 2}}, {}), 3,
        false, true, "cubic B-spline 3D");
}

TEST(StandInSplinesTest, InconsistentSplinesAreRefused)
{
    const std::vector<DVec2> three{{0, 0}, {1, 1}, {2, 0}};
    // Refused in turn: too few points, too many points, too few weights, a zero weight, five knots
    // where 3 + 2 + 1 = 6 are needed, falling knots, degree 0, a triple knot at degree 1, a domain
    // of zero length, a NaN knot, a NaN coordinate, degree 4 and a negative weight.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"TolvexBezier2", [] { TolvexBezier2({{0, 0}}, {}); }},
        {"TolvexBezier2", [] { TolvexBezier2({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {}); }},
        {"TolvexBezier2", [&] { TolvexBezier2(three, {1, 1}); }},
        {"TolvexBezier3", [] { TolvexBezier3({{0, 0, 0}, {1, 0, 0}}, {1, 0}); }},
        {"TolvexBSpline2", [&] { TolvexBSpline2(2, {0, 0, 0, 1, 1}, three, {}); }},
        {"TolvexBSpline2", [&] { TolvexBSpline2(2, {0, 0, 1, 0, 1, 1}, three, {}); }},
        {"TolvexBSpline2", [&] { TolvexBSpline2(0, {0, 1, 2, 3}, three, {}); }},
        {"TolvexBSpline2", [&] { TolvexBSpline2(1, {0, 0, 0, 1, 1}, three, {}); }},
        {"TolvexBSpline2", [&] { TolvexBSpline2(2, {0, 0, 0, 0, 0, 0}, three, {}); }},
        {"TolvexBSpline2", [&] { TolvexBSpline2(2, {0, 0, 0, 1, 1, NAN}, three, {}); }},
        {"TolvexBSpline2", [] { TolvexBSpline2(1, {0, 0, 1, 1}, {{0, 0}, {NAN, 1}}, {}); }},
        {"TolvexBSpline3", [] {
             // Ten knots do match five control points at degree 4 (5 + 4 + 1), which leaves the
             // degree itself as the reason to refuse.
             TolvexBSpline3(4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {});
         }},
        {"TolvexBSpline3", [] { TolvexBSpline3(1, {0, 0, 1, 1}, {{0, 0, 0}, {1, 0, 0}}, {1, -1}); }},
    };
    for (const auto& [name, make] : cases) {
        const vnbase::Exception e = thrownBy(make);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << name;
        EXPECT_NE(e.getDetail(0).find(name), std::string::npos) << e.getDetail(0);
    }
}

TEST(StandInSplinesTest, AffineMapsMoveTheControlPointsAndKeepTheWeights)
{
    vngeom::Transform shear(2);
    Array<double, 2> factors(2, 1);
    factors[0] = 1, factors[1] = 3;
    // The unequal factors 1 and 3 make the map affine but not angle-preserving. A spline can still
    // take it on its control points: the rational basis sums to one, so mapping the points maps
    // the curve.
    shear.addScale(factors).addMirror(DVec2(1, 1)).addTranslation(DVec2(2, -1));
    const TolvexBSpline2 original(2, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {1, 0.5, 2, 1});
    TolvexBSpline2 mapped = original;
    mapped.transform(shear);
    for (int i = 0; i < 4; ++i) {
        DVec3 p(original.getCtrlPointCoord(i, 0), original.getCtrlPointCoord(i, 1), 0);
        shear.transformPoint(p);
        EXPECT_NEAR(mapped.getCtrlPointCoord(i, 0), p[0], 1e-14) << i;
        EXPECT_NEAR(mapped.getCtrlPointCoord(i, 1), p[1], 1e-14) << i;
        // Compared exactly, since the weights must not pass through the map at all.
        EXPECT_EQ(mapped.getWeight(i), original.getWeight(i)) << i;
    }
    for (double t : {0.0, 0.3, 1.0, 1.7, 2.0}) {
        DVec3 p = pointOf(evaluate(original, t));
        shear.transformPoint(p);
        EXPECT_LT((pointOf(evaluate(mapped, t)) - p).norm(), 1e-13) << t;
    }
}

}  // namespace
