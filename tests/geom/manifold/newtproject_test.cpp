/*
 * Checks the functors that project a point onto a curve or surface by minimising half the squared
 * distance over the parameters. eval stores the position and derivatives at a parameter, and the
 * residual, objective, gradient and step queries then read that stored state, so the last
 * successful eval decides what they return. Analytic manifolds test the values against finite
 * differences and known foot points. Stubs with a chosen gradient and Hessian test the step rules
 * alone, and the last test runs the whole iteration.
 */
#include "tqgeom/newtproject.h"
#include "mathconstants.h"
#include "testmanifolds.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Vec = NLSQFunctor::Vec;

Vec vec(std::initializer_list<double> values)
{
    Vec v(static_cast<int>(values.size()));
    std::copy(values.begin(), values.end(), v.data());
    return v;
}

// A plane curve whose residual against the origin has the chosen gradient g and curvature h at
// every t: P = (1, 0), P' = (g, 0), P'' = (h - g^2, 0).
class StubCurve2 : public TestCurve2 {
public:
    StubCurve2(double g, double h) : g_(g), h_(h) { bounds(0, 1); }
    // Writes its three outputs whatever order is asked for, so x, dx and ddx must point to real
    // storage.
    void evalDeriv(int, double* x, double* dx, double* ddx, double*, double) const override
    {
        x[0] = 1, x[1] = 0;
        dx[0] = g_, dx[1] = 0;
        // The curvature of half the squared distance is P'.P' + r.P''. With r = (1, 0) that is g^2
        // + (h - g^2) = h; for g = 1 and h = 2 the second derivative is 1 and the sum 2. It holds
        // only for a target at the origin.
        ddx[0] = h_ - g_ * g_, ddx[1] = 0;
    }

private:
    double g_, h_;
};

// A surface whose residual against the origin is (1, 0, 0) with the chosen gradient (gu, gv)
// and Hessian (huu, huv, hvv) at every parameter.
class StubSurf : public TestSurf {
public:
    StubSurf(double gu, double gv, double huu, double huv, double hvv) : gu_(gu), gv_(gv), h_{huu, huv, hvv}
    {
        bounds(0, 1, 0);
        bounds(0, 1, 1);
    }
    // As in the curve stub, the product of first derivatives is subtracted in advance. The mixed
    // term is xu.xv + r.xuv = gu * gv + (huv - gu * gv) = huv, again only for a target at the
    // origin.
    void evalDeriv(int, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu, vnvec::DVec3* xuv,
                   vnvec::DVec3* xvv, double, double) const override
    {
        *x = {1, 0, 0};
        *xu = {gu_, 0, 0};
        *xv = {gv_, 0, 0};
        *xuu = {h_[0] - gu_ * gu_, 0, 0};
        *xuv = {h_[1] - gu_ * gv_, 0, 0};
        *xvv = {h_[2] - gv_ * gv_, 0, 0};
    }

private:
    double gu_, gv_;
    // In the order huu, huv, hvv.
    double h_[3];
};

TEST(NewtProjectTest, CurveValuesAreObjectiveAndItsDerivatives)
{
    const Circle2 circle(1, 0, 2);
    NewtCurve2Project f(circle, {3, 2}, 0.01);
    // The functor's own tolerance is a thousandth of the one passed in: 0.01 gives 1e-5 here, and
    // 0.1 gives 1e-4 for the surface below.
    EXPECT_DOUBLE_EQ(f.getTolerance(), 1e-5);
    const double t = 0.7, d = 1e-5;
    auto objective = [&](double at) {
        EXPECT_TRUE(f.eval(vec({at})));
        return f.getObjValue();
    };
    // The middle point is evaluated last on purpose: the residual, gradient and step read below
    // belong to the latest eval, which must be the one at t.
    const double plus = objective(t + d), minus = objective(t - d), mid = objective(t);
    Vec r, g;
    f.getResidual(r);
    ASSERT_EQ(r.numel(), 2u);
    EXPECT_DOUBLE_EQ(r[0], 1 + 2 * std::cos(t) - 3);
    EXPECT_DOUBLE_EQ(r[1], 2 * std::sin(t) - 2);
    EXPECT_DOUBLE_EQ(mid, 0.5 * (r[0] * r[0] + r[1] * r[1]));
    g = vec({0});
    f.getObjGrad(g);
    EXPECT_NEAR(g[0], (plus - minus) / (2 * d), 1e-8);
    // The Newton step is -g/h: h is the second difference of the objective.
    Vec step = vec({0});
    // A radius of 100 is wide enough for the plain Newton step to come back uncut; a shortened
    // step would not reveal h.
    f.getStep(step, 100);
    // The margin is wider than for the gradient because dividing by d * d = 1e-10 magnifies the
    // rounding in the objective.
    EXPECT_NEAR(-g[0] / step[0], (plus - 2 * mid + minus) / (d * d), 1e-3);
}

TEST(NewtProjectTest, SurfaceValuesAreObjectiveAndItsDerivatives)
{
    const Sphere sphere(2);
    NewtSurfProject f(sphere, {3, 1, 2}, 0.1);
    EXPECT_DOUBLE_EQ(f.getTolerance(), 1e-4);
    const double u = 0.4, v = 0.3, d = 1e-4;
    auto objective = [&](double a, double b) {
        EXPECT_TRUE(f.eval(vec({a, b})));
        return f.getObjValue();
    };
    const double du = (objective(u + d, v) - objective(u - d, v)) / (2 * d);
    const double dv = (objective(u, v + d) - objective(u, v - d)) / (2 * d);
    const double huu = (objective(u + d, v) - 2 * objective(u, v) + objective(u - d, v)) / (d * d);
    const double hvv = (objective(u, v + d) - 2 * objective(u, v) + objective(u, v - d)) / (d * d);
    // The mixed derivative comes from the four corners around (u, v): equal signs add, opposite
    // signs subtract.
    const double huv =
        (objective(u + d, v + d) - objective(u + d, v - d) - objective(u - d, v + d) + objective(u - d, v - d)) /
        (4 * d * d);
    // The differences left the functor at a shifted parameter, so it is brought back to (u, v)
    // before the gradient and step are read.
    objective(u, v);
    Vec g = vec({0, 0});
    f.getObjGrad(g);
    EXPECT_NEAR(g[0], du, 1e-6);
    EXPECT_NEAR(g[1], dv, 1e-6);
    // A Hessian of the same numbers gives the same Newton step.
    StubSurf same(g[0], g[1], huu, huv, hvv);
    // The target is the origin, as the stub's formulas require.
    NewtSurfProject expected(same, {0, 0, 0}, 0.1);
    ASSERT_TRUE(expected.eval(vec({0, 0})));
    Vec step = vec({0, 0}), expectedStep = vec({0, 0});
    ASSERT_TRUE(f.getStep(step, 100));
    ASSERT_TRUE(expected.getStep(expectedStep, 100));
    EXPECT_NEAR(step[0], expectedStep[0], 1e-4);
    EXPECT_NEAR(step[1], expectedStep[1], 1e-4);
}

TEST(NewtProjectTest, PointOnTheManifoldHasZeroResidual)
{
    const Helix3 helix(1, 0.5);
    NewtCurve3Project f(helix, {std::cos(1.0), std::sin(1.0), 0.5}, 0.01);
    ASSERT_TRUE(f.eval(vec({1})));
    // The gradient starts at 7, so the zero checked below must have been written by the call.
    Vec r, g = vec({7});
    f.getResidual(r);
    f.getObjGrad(g);
    ASSERT_EQ(r.numel(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r[i], 0, 1e-15);
    EXPECT_NEAR(f.getObjValue(), 0, 1e-30);
    EXPECT_NEAR(g[0], 0, 1e-15);
}

TEST(NewtProjectTest, InitialTrustRadiusIsTheParameterRange)
{
    struct Case {
        double lo, hi, radius;
    };
    // The radius is the length of the range, 4 - 1 = 3. If either end is infinite it falls back to
    // 1, and a reversed range gives 0, not a negative radius.
    for (const Case& c : {Case{1, 4, 3}, Case{-INF, 2, 1}, Case{0, INF, 1}, Case{2, 1, 0}}) {
        Line2 curve({0, 0}, {1, 0});
        curve.bounds(c.lo, c.hi);
        EXPECT_EQ(NewtCurve2Project(curve, {0, 0}, 1).getInitialMaxStep(), c.radius) << c.lo << " " << c.hi;
    }
    Plane plane;
    plane.bounds(0, 3, 0);
    plane.bounds(1, 6, 1);
    // The larger of the two ranges wins, 5 over 3. One infinite direction then sets the radius to
    // 1 although u still spans 3, and two reversed ranges give 0.
    EXPECT_EQ(NewtSurfProject(plane, {0, 0, 0}, 1).getInitialMaxStep(), 5);
    plane.bounds(0, INF, 1);
    EXPECT_EQ(NewtSurfProject(plane, {0, 0, 0}, 1).getInitialMaxStep(), 1);
    plane.bounds(2, 1, 0);
    plane.bounds(5, 3, 1);
    EXPECT_EQ(NewtSurfProject(plane, {0, 0, 0}, 1).getInitialMaxStep(), 0);
}

TEST(NewtProjectTest, OneParameterStepRule)
{
    struct Case {
        const char* name;
        double g, h, radius, step;
    };
    // The step is -g / h while h * radius reaches |g|, otherwise a full radius against the sign of
    // g. So g = 1, h = 2 gives -0.5, while g = -2, h = -1 with radius 0.5 gives +0.5. At equality
    // both rules agree on -2. A zero gradient gives no step, even where the curvature is negative.
    const std::vector<Case> cases = {
        {"Newton step", 1, 2, 1, -0.5},
        {"h * radius equal to |g|", 2, 1, 2, -2},
        {"zero curvature", 1, 0, 0.5, -0.5},
        {"negative curvature", -2, -1, 0.5, 0.5},
        {"flat", 0, -1, 1, 0},
        {"minimum", 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const StubCurve2 curve(c.g, c.h);
        NewtCurve2Project f(curve, {0, 0}, 1e-3);
        ASSERT_TRUE(f.eval(vec({0.5}))) << c.name;
        // The 9 is not an expected result of any case, so a step left unwritten would show.
        Vec step = vec({9});
        EXPECT_TRUE(f.getStep(step, c.radius));
        EXPECT_DOUBLE_EQ(step[0], c.step) << c.name;
        step[0] = 9;
        f.getStepLocked(step, c.radius, vec({0}));
        EXPECT_DOUBLE_EQ(step[0], c.step) << c.name << " unlocked";
        // A flag other than 0 locks the parameter, and NaN counts as locked too.
        for (double flag : {1.0, std::nan("")}) {
            step[0] = 9;
            f.getStepLocked(step, c.radius, vec({flag}));
            EXPECT_EQ(step[0], 0) << c.name << " locked";
        }
    }
}

// Each eigen-component of the step is bounded by the radius, so its length by sqrt(2) times it.
TEST(NewtProjectTest, SurfaceStepIsBoundedAndDownhill)
{
    struct Case {
        const char* name;
        double gu, gv, huu, huv, hvv, radius;
    };
    // Between them the cases cover positive, mixed, negative and zero eigenvalues, with and
    // without a mixed term. The singular Hessian of four ones has the eigenvalues 2 and 0.
    const std::vector<Case> cases = {
        {"outside the radius", 1, 2, 2, 0, 4, 0.25},
        {"coupled outside", 1, -1, 3, 1, 2, 0.1},
        {"saddle", 0.5, 0.5, 1, 0, -1, 1},
        {"coupled saddle", 0.3, -0.2, 1, 2, 1, 0.5},
        {"negative definite", 0.1, 0.2, -1, 0, -2, 0.3},
        {"singular", 1, 0, 1, 1, 1, 0.5},
    };
    for (const Case& c : cases) {
        const StubSurf surf(c.gu, c.gv, c.huu, c.huv, c.hvv);
        NewtSurfProject f(surf, {0, 0, 0}, 1e-3);
        ASSERT_TRUE(f.eval(vec({0.5, 0.5})));
        Vec step = vec({0, 0});
        ASSERT_TRUE(f.getStep(step, c.radius)) << c.name;
        EXPECT_LE(std::hypot(step[0], step[1]), std::sqrt(2.0) * c.radius * (1 + 1e-12)) << c.name;
        // A negative product with the gradient means the objective falls at first along the step,
        // also where the Hessian is not positive definite and a pure Newton step could climb.
        EXPECT_LT(c.gu * step[0] + c.gv * step[1], 0) << c.name;
    }
}

TEST(NewtProjectTest, SurfaceStepPaths)
{
    const StubSurf convex(1, 2, 2, 0, 4);
    NewtSurfProject f(convex, {0, 0, 0}, 1e-3);
    ASSERT_TRUE(f.eval(vec({0.5, 0.5})));
    Vec step = vec({0, 0});
    // The Newton step is (-1/2, -2/4), about 0.71 long, so it fits the radius 1 and is returned
    // unchanged.
    ASSERT_TRUE(f.getStep(step, 1));
    EXPECT_DOUBLE_EQ(step[0], -0.5) << "Newton inside the radius";
    EXPECT_DOUBLE_EQ(step[1], -0.5);
    // Outside: curvatures 4 (along v) and 2 (along u) shifted by 4, so the steps are the gradient
    // components over 8 and 6.
    ASSERT_TRUE(f.getStep(step, 0.25));
    EXPECT_DOUBLE_EQ(step[0], -1.0 / 6);
    EXPECT_DOUBLE_EQ(step[1], -0.25);

    const StubSurf saddle(0.5, 0.5, 1, 0, -1);
    NewtSurfProject s(saddle, {0, 0, 0}, 1e-3);
    ASSERT_TRUE(s.eval(vec({0.5, 0.5})));
    // The values match a shift of 1.5, which turns the curvatures 1 and -1 into 2.5 and 0.5. The
    // steps are then 0.5 / 2.5 = 0.2 and 0.5 / 0.5 = 1, both against the gradient.
    ASSERT_TRUE(s.getStep(step, 1));
    EXPECT_DOUBLE_EQ(step[0], -0.2);
    EXPECT_DOUBLE_EQ(step[1], -1) << "the full radius along the negative curvature";

    const StubSurf flat(0, 0, 0, 0, 0);
    NewtSurfProject z(flat, {0, 0, 0}, 1e-3);
    ASSERT_TRUE(z.eval(vec({0.5, 0.5})));
    EXPECT_FALSE(z.getStep(step, 1)) << "no eigenvalues of a zero Hessian";
}

TEST(NewtProjectTest, SurfaceLockedSteps)
{
    const StubSurf surf(1, -2, 2, 0.5, 4);
    NewtSurfProject f(surf, {0, 0, 0}, 1e-3);
    ASSERT_TRUE(f.eval(vec({0.5, 0.5})));
    struct Case {
        double lockU, lockV, du, dv;
    };
    // With one parameter locked the other follows the one-parameter rule and the mixed term 0.5
    // plays no part: v moves by 2 / 4 = 0.5, or u by -1 / 2.
    for (const Case& c : {Case{1, 1, 0, 0}, Case{1, 0, 0, 0.5}, Case{0, 1, -0.5, 0}}) {
        Vec step = vec({9, 9});
        EXPECT_TRUE(f.getStepLocked(step, 1, vec({c.lockU, c.lockV})));
        EXPECT_DOUBLE_EQ(step[0], c.du) << c.lockU << c.lockV;
        EXPECT_DOUBLE_EQ(step[1], c.dv) << c.lockU << c.lockV;
    }
    // With no lock set the result must equal that of getStep exactly.
    Vec free = vec({0, 0}), direct = vec({0, 0});
    f.getStepLocked(free, 1, vec({0, 0}));
    f.getStep(direct, 1);
    EXPECT_EQ(free[0], direct[0]);
    EXPECT_EQ(free[1], direct[1]);
}

TEST(NewtProjectTest, EvalRefusesNonFiniteParametersAndKeepsTheCache)
{
    const Circle2 circle(0, 0, 1);
    NewtCurve2Project c(circle, {2, 0}, 0.01);
    ASSERT_TRUE(c.eval(vec({0})));
    // A refused eval must leave the stored state alone. The results stay those of parameter 0,
    // where the curve point (1, 0) is one unit from the target (2, 0): residual -1 and objective
    // 0.5.
    EXPECT_FALSE(c.eval(vec({std::nan("")})));
    EXPECT_FALSE(c.eval(vec({INF})));
    EXPECT_DOUBLE_EQ(c.getObjValue(), 0.5);
    Vec r;
    c.getResidual(r);
    EXPECT_DOUBLE_EQ(r[0], -1);

    const Sphere sphere(1);
    NewtSurfProject s(sphere, {2, 0, 0}, 0.01);
    ASSERT_TRUE(s.eval(vec({0, 0})));
    // One non-finite component is enough for a refusal.
    EXPECT_FALSE(s.eval(vec({0, std::nan("")})));
    EXPECT_DOUBLE_EQ(s.getObjValue(), 0.5);
}

TEST(NewtProjectTest, IterationReachesTheFootPoint)
{
    Vec x = vec({0});
    double dist = 0;
    const Circle2 circle(1, 1, 2);
    // The target lies 3 from the centre of a circle of radius 2, in the direction 0.7, so the foot
    // is at parameter 0.7 and the distance is 1.
    NewtCurve2Project c(circle, {1 + 3 * std::cos(0.7), 1 + 3 * std::sin(0.7)}, 1e-6);
    c.iterate(vec({0}), vec({2 * PI}), INF, 50, x, dist);
    EXPECT_NEAR(x[0], 0.7, 1e-6);
    EXPECT_NEAR(dist, 1, 1e-9);

    const Helix3 helix(1, 0.3);
    const double t0 = 2.0;
    // The target is moved outward from the helix point at t0, at right angles to the tangent, so
    // t0 stays the foot and the distance is 1.25 - 1 = 0.25.
    NewtCurve3Project h(helix, {1.25 * std::cos(t0), 1.25 * std::sin(t0), 0.3 * t0}, 1e-6);
    x = vec({1.6});
    h.iterate(vec({0}), vec({4 * PI}), INF, 50, x, dist);
    EXPECT_NEAR(x[0], t0, 1e-6);
    EXPECT_NEAR(dist, 0.25, 1e-9);

    const Sphere sphere(2);
    const vnvec::DVec3 foot(std::cos(0.3) * std::cos(1.2), std::cos(0.3) * std::sin(1.2), std::sin(0.3));
    NewtSurfProject s(sphere, foot * 5, 1e-6);
    // uv carries the start into iterate and the result out of it.
    Vec uv = vec({0.5, -0.5});
    s.iterate(vec({0, -PI / 2}), vec({2 * PI, PI / 2}), INF, 50, uv, dist);
    EXPECT_NEAR(uv[0], 1.2, 1e-6);
    EXPECT_NEAR(uv[1], 0.3, 1e-6);
    EXPECT_NEAR(dist, 3, 1e-9);

    // Reused for another point by replacing the target.
    s.point = foot * 1.5;
    // A new start is needed because uv still holds the foot just found, which is the same for this
    // target. The point now lies inside the sphere, at distance 2 - 1.5 = 0.5.
    uv = vec({1, 0});
    s.iterate(vec({0, -PI / 2}), vec({2 * PI, PI / 2}), INF, 50, uv, dist);
    EXPECT_NEAR(uv[0], 1.2, 1e-6);
    EXPECT_NEAR(uv[1], 0.3, 1e-6);
    EXPECT_NEAR(dist, 0.5, 1e-9);
}

}  // namespace
