/*
 * Checks how 2D and 3D curves are turned into cubic splines and into arc-length approximations.
 * The curve samples itself or works out a tolerance, then hands over to the utilities held in the
 * global ITolvexGeomUtil pointer, which the fixture replaces for each test. A recorder keeps the
 * calls made to those utilities as text, so tests can check the passed arguments or that no call
 * took place. Helpers hide whether a curve is 2D or 3D, so that one table of cases can serve both.
 */
#include "testmanifolds.h"
#include "tqgeom/ibsplinecurve.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqgeom/tolvexcurve3.h"
#include "tqtolvexgeom/analyticcurve.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "stubkit/recorder.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

// (t, a sin(w t)), t in [0, 1].
class Wiggle2 : public TestCurve2 {
public:
    Wiggle2(double a, double w) : a_(a), w_(w) { bounds(0, 1); }
    void evalDeriv(int order, double* x, double* dx, double*, double*, double t) const override
    {
        x[0] = t, x[1] = a_ * std::sin(w_ * t);
        if (order >= 1) dx[0] = 1, dx[1] = a_ * w_ * std::cos(w_ * t);
    }

private:
    double a_;
    double w_;
};

// The stand-in's kernel utilities installed for the test, the former ones put back after it.
class SplineApproxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = ITolvexGeomUtil::theTolvexGeomUtil;
        ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<tqtolvexgeom::TolvexGeomUtil>();
        // Calls recorded by an earlier test would otherwise upset the checks on the call list.
        tqstub::clear();
    }
    void TearDown() override { ITolvexGeomUtil::theTolvexGeomUtil = saved_; }

private:
    std::shared_ptr<ITolvexGeomUtil> saved_;
};

// The cast throws std::bad_cast if the result is not a spline. The reference is valid only while
// the caller keeps the shared pointer, so the tests store the result first.
const IBSplineCurve& splineOf(const std::shared_ptr<GeomMfd>& curve)
{
    return dynamic_cast<const IBSplineCurve&>(*curve);
}

// Lists the coordinates point after point, so two splines can be compared with a single vector
// comparison.
std::vector<double> ctrlOf(const IBSplineCurve& s, int dim)
{
    std::vector<double> ctrl;
    for (int i = 0; i < s.getNumCtrlPoints(); ++i)
        for (int j = 0; j < dim; ++j) ctrl.push_back(s.getCtrlPointCoord(i, j));
    return ctrl;
}

// Point (order 0) or derivative (order 1) of a curve of either dimension, z = 0 in 2D.
DVec3 jetOf(const GeomMfd& m, double t, int order)
{
    // The zeros supply z for a 2D curve, which fills two numbers per row. There are two rows, so
    // order must be 0 or 1.
    double out[2][3] = {};
    if (const auto* c2 = dynamic_cast<const GeomCurve2*>(&m))
        c2->evalDeriv(1, out[0], out[1], nullptr, nullptr, t);
    else
        dynamic_cast<const GeomCurve3&>(m).evalDeriv(1, out[0], out[1], nullptr, nullptr, t);
    return {out[order][0], out[order][1], out[order][2]};
}

// Picks the 2D or 3D member by the dynamic type; a manifold that is neither kind of curve makes
// the reference cast throw.
std::shared_ptr<GeomMfd> keep(const GeomMfd& curve, double t0, double t1, int n, double tol)
{
    if (const auto* c2 = dynamic_cast<const GeomCurve2*>(&curve)) return c2->approxSplineCurveKeep(t0, t1, n, tol);
    return dynamic_cast<const GeomCurve3&>(curve).approxSplineCurveKeep(t0, t1, n, tol);
}

TEST_F(SplineApproxTest, StraightLinearCurveTakesOnlyTheInitialSteps)
{
    const Line2 line2(DVec2(1, 2), DVec2(3, -1));
    const Line3 line3(DVec3(0, 1, 2), DVec3(1, 1, -2));
    const struct {
        const GeomMfd& curve;
        double t0, t1;
        int n;
    } cases[] = {{line2, 0.5, 2.5, 4}, {line2, 2.5, 0.5, 4}, {line2, 0.5, 2.5, 1}, {line3, 0, 3, 3}, {line3, 1, 0, 1}};
    for (const auto& c : cases) {
        const std::shared_ptr<GeomMfd> result = keep(c.curve, c.t0, c.t1, c.n, 1e-6);
        const IBSplineCurve& s = splineOf(result);
        const int dim = c.curve.getSDim();
        // The limits may come in either order, while the spline is expected to run upwards from
        // the smaller one.
        const double a = std::min(c.t0, c.t1), b = std::max(c.t0, c.t1), h = (b - a) / c.n;
        // A cubic with four equal knots at each end and two at each inner joint. That makes 8 + 2
        // * (n - 1) = 2n + 6 knots and, with four fewer, 2n + 2 control points: 14 and 10 for n =
        // 4.
        std::vector<double> knots(4, a);
        for (int i = 1; i < c.n; ++i) knots.insert(knots.end(), 2, a + i * h);
        knots.insert(knots.end(), 4, b);
        ASSERT_EQ(s.getKnots().size(), 2u * c.n + 6) << c.n;
        for (std::size_t i = 0; i < knots.size(); ++i) EXPECT_NEAR(s.getKnots()[i], knots[i], 1e-14) << i;
        // The ends must be hit exactly, while inner knots may carry rounding from a + i * h.
        EXPECT_EQ(s.getKnots().front(), a);
        EXPECT_EQ(s.getKnots().back(), b);
        ASSERT_EQ(s.getNumCtrlPoints(), 2 * c.n + 2);
        // The control points of a straight piece: its ends and the thirds of every step.
        for (int i = 0; i < s.getNumCtrlPoints(); ++i) {
            // Odd i is one third into a step and even i two thirds into the same step, relying on
            // integer division. With a = 0.5 and h = 0.5, i = 1 gives 0.5 + 0.5 / 3 and i = 2
            // gives 1 - 0.5 / 3. The joints themselves are not control points, only the two ends
            // are.
            const double t = i == 0 ? a : i == 2 * c.n + 1 ? b : i % 2 ? a + h * ((i - 1) / 2 + 1.0 / 3) : a + h * (i / 2 - 1.0 / 3);
            const DVec3 p = jetOf(c.curve, t, 0);
            for (int j = 0; j < dim; ++j) EXPECT_NEAR(s.getCtrlPointCoord(i, j), p[j], 1e-13) << i << " n " << c.n;
        }
    }
}

TEST_F(SplineApproxTest, SplineRunsThroughEverySampleWithItsDerivative)
{
    const Circle2 circle(1, -1, 2);
    const Helix3 helix(1.5, 0.3);
    const struct {
        const GeomMfd& curve;
        double t0, t1;
        int n;
        double tol;
    } cases[] = {{circle, 0.3, 5.8, 3, 1e-5}, {helix, 4, 0.5, 2, 1e-4}};
    for (const auto& c : cases) {
        const std::shared_ptr<GeomMfd> result = keep(c.curve, c.t0, c.t1, c.n, c.tol);
        const IBSplineCurve& s = splineOf(result);
        const int dim = c.curve.getSDim();
        // Dropping three knots at each side leaves one copy of each end, and unique then merges
        // the doubled inner knots. What remains are the parameters at which the curve was sampled.
        std::vector<double> samples(s.getKnots().begin() + 3, s.getKnots().end() - 3);
        samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
        // More samples than the n + 1 of the initial steps show that steps were split to meet the
        // tolerance.
        EXPECT_GT(samples.size(), static_cast<std::size_t>(c.n + 1)) << "the steps adapt";
        EXPECT_EQ(samples.front(), std::min(c.t0, c.t1));
        EXPECT_EQ(samples.back(), std::max(c.t0, c.t1));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = samples[i];
            // At the samples the spline takes over value and derivative, so only rounding is
            // allowed. The tolerance applies between them and is checked at the middle of each
            // piece.
            EXPECT_LT((jetOf(*result, t, 0) - jetOf(c.curve, t, 0)).norm(), 1e-12) << t;
            EXPECT_LT((jetOf(*result, t, 1) - jetOf(c.curve, t, 1)).norm(), 1e-11) << t;
            if (i + 1 < samples.size()) {
                const double tm = (t + samples[i + 1]) / 2;
                EXPECT_LT((jetOf(*result, tm, 0) - jetOf(c.curve, tm, 0)).norm(), c.tol) << tm;
            }
        }
        // Swapping the limits must give the same spline bit for bit, so the comparison is exact.
        const std::shared_ptr<GeomMfd> swapped = keep(c.curve, c.t1, c.t0, c.n, c.tol);
        EXPECT_EQ(splineOf(swapped).getKnots(), s.getKnots());
        EXPECT_EQ(ctrlOf(splineOf(swapped), dim), ctrlOf(s, dim));
    }
}

TEST_F(SplineApproxTest, SamplingThatNeverEndsFailsAtTheLimit)
{
    // About 3183 full waves lie in the unit range (20000 / 2 pi), far too many to follow within
    // 1e-9 before the sampling limit is reached.
    const Wiggle2 wiggle(0.01, 20000);
    const Circle2 circle(0, 0, 1);
    const Helix3 helix(1, 1);
    const struct {
        std::function<void()> call;
        const char* file;
        const char* line;
    } cases[] = {
        {[&] { wiggle.approxSplineCurveKeep(0, 1, 10, 1e-9); }, "geomcurve2", "450"},
        {[&] { circle.approxSplineCurveKeep(1, 1, 4, 1e-6); }, "geomcurve2", "450"},
        {[&] { helix.approxSplineCurveKeep(2, 2, 4, 1e-6); }, "geomcurve3", "458"},
    };
    for (const auto& c : cases) {
        const vnbase::Exception e = thrownBy(c.call);
        ASSERT_EQ(e.getDepth(), 1);
        EXPECT_EQ(e.getMessage(0), "Internal_error_geometry_decomposition");
        EXPECT_EQ(e.getFile(0), c.file);
        EXPECT_EQ(e.getLine(0), c.line);
    }
    // The failure comes before the utilities are asked to build a spline, so the recorder stays
    // empty.
    EXPECT_TRUE(tqstub::calls().empty()) << "nothing built";
}

// Seventeen significant digits identify a double uniquely, so the text can be compared with the
// recorded call. The buffer holds the longest such number, and the string ends at the returned
// pointer because to_chars writes no terminator.
std::string formatted(double v)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 17).ptr);
}

TEST_F(SplineApproxTest, ArcLengthToleranceFollowsThePieceSize)
{
    Line2 line2(DVec2(0, 0), DVec2(3, 1));
    Line3 line3(DVec3(0, 0, 0), DVec3(0, 2, 0));
    const auto side3 = std::make_shared<vngeom::Box>(DVec2(0, 0), DVec2(3, 1));
    const auto point = std::make_shared<vngeom::Box>(DVec2(1, 1), DVec2(1, 1));
    const auto side2 = std::make_shared<vngeom::Box>(DVec3(0, 0, 0), DVec3(0, 2, 0));
    const struct {
        // In each case exactly one of the two pointers is set. The test type is used, not the
        // plain curve type, because coordBox must be assigned.
        TestMfd<GeomCurve2, 1>* curve2;
        TestMfd<GeomCurve3, 1>* curve3;
        std::shared_ptr<vngeom::Box> box;
        double len;
        double absTol;
    } cases[] = {
        {&line2, nullptr, side3, 10, 3e-4},  // the box's side instead of len
        {&line2, nullptr, side3, 2, 2e-4},
        {&line2, nullptr, nullptr, 5, 5e-4},  // no box
        {&line2, nullptr, point, 5, 5e-4},    // a box of size 0
        {nullptr, &line3, side2, 7, 2e-4},
    };
    for (const auto& c : cases) {
        // Needed in each round, since exactly one recorded call is expected below.
        tqstub::clear();
        // absTol is an output; -1 cannot be mistaken for a computed tolerance.
        double absTol = -1, relTol = 1e-4;
        std::shared_ptr<GeomMfd> result;
        const GeomMfd* curve = nullptr;
        if (c.curve2) {
            c.curve2->coordBox = c.box;
            curve = c.curve2;
            const auto r = c.curve2->calcArcLengthApproxCurve(0, 1, 4, relTol, c.len, absTol);
            // The resulting curve remembers the relative tolerance, although the utilities were
            // called with the absolute one.
            EXPECT_EQ(dynamic_cast<const tqtolvexgeom::AnalyticCurve<2>&>(*r).getApproxRelTol(), relTol);
            result = r;
        } else {
            c.curve3->coordBox = c.box;
            curve = c.curve3;
            // The limits are given in reverse, and the recorded text expects them to arrive as 1,
            // 0, so they are not sorted on the way.
            const auto r = c.curve3->calcArcLengthApproxCurve(1, 0, 4, relTol, c.len, absTol);
            EXPECT_EQ(dynamic_cast<const tqtolvexgeom::AnalyticCurve<3>&>(*r).getApproxRelTol(), relTol);
            result = r;
        }
        EXPECT_DOUBLE_EQ(absTol, c.absTol);
        ASSERT_EQ(tqstub::calls().size(), 1u);
        EXPECT_EQ(tqstub::calls()[0], "ITolvexGeomUtil::approxArcLengthSplineCurve(" + tqstub::detail::pointerToken(curve) +
                                          (c.curve2 ? ", 0, 1, 4, " : ", 1, 0, 4, ") + formatted(absTol) + ", false)");
        // The parameter of the result is arc length, so its upper end is the length of the piece:
        // sqrt(3^2 + 1^2) for the 2D line and 2 for the 3D one.
        EXPECT_NEAR(result->getParMax(0), c.curve2 ? std::sqrt(10.0) : 2.0, absTol);
    }
}

TEST_F(SplineApproxTest, ArcLengthApproximationPassesItsArgumentsOn)
{
    const Circle2 circle(0, 0, 1);
    const std::shared_ptr<TolvexCurve2> result = circle.approxArcLengthSplineCurve(3, 1, 5, 1e-3, true);
    EXPECT_EQ(tqstub::calls(), std::vector<std::string>{"ITolvexGeomUtil::approxArcLengthSplineCurve(" +
                                                        tqstub::detail::pointerToken(&circle) + ", 3, 1, 5, 0.001, true)"});
    // On a unit circle the arc from 3 to 1 has length 2, whichever way it is run.
    EXPECT_NEAR(result->getParMax(0), 2, 1e-3);
}

TEST_F(SplineApproxTest, WithoutKernelUtilitiesNothingIsApproximated)
{
    // Empties just the global pointer; the fixture still holds the former utilities and puts them
    // back after the test.
    ITolvexGeomUtil::theTolvexGeomUtil.reset();
    const Circle2 circle(0, 0, 1);
    const Helix3 helix(1, 1);
    double absTol = 0;
    // Covers both entry points in both dimensions between them, and the failure must be reported
    // as an exception with a detail text, not by an empty result.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { circle.approxSplineCurveKeep(0, 1, 4, 1e-6); },
             [&] { helix.approxSplineCurveKeep(0, 1, 4, 1e-6); },
             [&] { circle.approxArcLengthSplineCurve(0, 1, 4, 1e-6, false); },
             [&] { helix.calcArcLengthApproxCurve(0, 1, 4, 1e-6, 1, absTol); },
         }) {
        const vnbase::Exception e = thrownBy(call);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getDetail(0), "TolvexGeomUtil not available");
    }
}

}  // namespace
