/*
 * Runs NewtCalcSketchFillet directly on pairs of edges and checks the two edge parameters it finds
 * against plane geometry. The helper solve iterates from the middle of both edges within 0 to 1
 * and hands back the residual with the tolerance; a result counts as a fillet only if the residual
 * is not above that tolerance. The last test calls eval and getStep itself to reach the failure of
 * a single step.
 */
#include "sketchtestparts.h"
#include "thrown.h"
#include "tqdrawedit/newtcalcsketchfillet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using vnvec::DVec2;
using Vec = NLSQFunctor::Vec;

constexpr double PI = 3.141592653589793;

struct Solution {
    double t1;
    double t2;
    double residual;
    double tolerance;
};

Solution solve(const DEEdge& first, const DEEdge& second, int side1, int side2, double radius)
{
    // The tolerance scales with the radius: 1e-10 for radius 1, and exactly 0 for radius 0.
    NewtCalcSketchFillet solver(&first, &second, side1, side2, radius, 1e-10 * radius);
    Vec lower(2);
    Vec upper(2);
    Vec x(2);
    lower.fill(0.0);
    upper.fill(1.0);
    x.fill(0.5);
    double residual = 0.0;
    solver.iterate(lower, upper, solver.getTolerance(), 20, x, residual);
    return {x[0], x[1], residual, solver.getTolerance()};
}

// Valid for straight edges only; the arc test turns its parameter into an angle instead.
DVec2 at(const TestEdge& edge, double t) { return edge.start + t * (edge.end - edge.start); }

}  // namespace

TEST(FilletSolver, TangentPointsOfTwoStraightEdges)
{
    TestRenderObject object;
    for (double w : {PI / 2, PI / 3, 2 * PI / 3}) {
        SCOPED_TRACE(w);
        const auto first = TestEdge::straight(object, {0, 0}, {4, 0});
        const auto second = TestEdge::straight(object, {0, 0}, 4 * DVec2(std::cos(w), std::sin(w)));
        const Solution s = solve(*first, *second, 1, -1, 1.0);
        ASSERT_LE(s.residual, s.tolerance);
        const double tangentDistance = 1.0 / std::tan(w / 2);
        EXPECT_NEAR(at(*first, s.t1).norm(), tangentDistance, 1e-9);
        EXPECT_NEAR(at(*second, s.t2).norm(), tangentDistance, 1e-9);
        // The first edge lies on the x axis and the radius is 1, so the centre is straight above
        // the tangent point. For w = PI / 3 that point is 1.732 from the corner and the centre 2.
        const DVec2 centre = at(*first, s.t1) + DVec2(0, 1);
        EXPECT_NEAR(centre.norm(), 1.0 / std::sin(w / 2), 1e-9);
        EXPECT_NEAR(std::atan2(centre.y(), centre.x()), w / 2, 1e-9);
    }
}

TEST(FilletSolver, SidesChooseTheQuadrantOfTheCentre)
{
    TestRenderObject object;
    const auto first = TestEdge::straight(object, {-4, 0}, {4, 0});
    const auto second = TestEdge::straight(object, {0, -4}, {0, 4});
    struct SideCase {
        int side1;
        int side2;
        DVec2 firstPoint;
        DVec2 secondPoint;
    };
    // Side 1 puts the centre to the left of the edge's direction, -1 to the right. With {1, -1} it
    // is above the first edge and right of the second, at (1, 1).
    const SideCase cases[] = {
        {1, -1, {1, 0}, {0, 1}},
        {-1, 1, {-1, 0}, {0, -1}},
        {1, 1, {-1, 0}, {0, 1}},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.side1 * 10 + c.side2);
        const Solution s = solve(*first, *second, c.side1, c.side2, 1.0);
        ASSERT_LE(s.residual, s.tolerance);
        EXPECT_NEAR(at(*first, s.t1).x(), c.firstPoint.x(), 1e-9);
        EXPECT_NEAR(at(*second, s.t2).y(), c.secondPoint.y(), 1e-9);
    }
}

TEST(FilletSolver, RadiusBeyondTheEdgesStopsAtTheBound)
{
    TestRenderObject object;
    const auto first = TestEdge::straight(object, {0, 0}, {4, 0});
    const auto second = TestEdge::straight(object, {0, 0}, {0, 4});
    const Solution s = solve(*first, *second, 1, -1, 10.0);
    // Radius 10 would need tangent points 10 from the corner on edges 4 long, so the parameter
    // ends exactly on its upper bound and the residual shows the failure.
    EXPECT_GT(s.residual, s.tolerance);
    EXPECT_EQ(s.t1, 1.0);
}

TEST(FilletSolver, RadiusZeroAcceptsOnlyAnExactZeroResidual)
{
    TestRenderObject object;
    const auto first = TestEdge::straight(object, {0, 0}, {4, 0});
    const auto apart = TestEdge::straight(object, {0, 1e-9}, {0, 4});
    // The edges miss each other by 1e-9, and a tolerance of zero does not forgive even that gap.
    const Solution s = solve(*first, *apart, 1, -1, 0.0);
    EXPECT_EQ(s.tolerance, 0.0);
    EXPECT_GT(s.residual, 0.0);
}

TEST(FilletSolver, StraightEdgeAndArc)
{
    TestRenderObject object;
    const auto line = TestEdge::straight(object, {0, 0}, {4, 0});
    const auto arc = TestEdge::arc(object, {-3, 0}, 3, 0, PI / 2);
    const Solution s = solve(*line, *arc, 1, -1, 1.0);
    ASSERT_LE(s.residual, s.tolerance);
    // The arc spans a quarter turn from angle 0, so t2 = 1 means PI / 2.
    const double a = s.t2 * PI / 2;
    const DVec2 onArc = DVec2(-3, 0) + 3 * DVec2(std::cos(a), std::sin(a));
    const DVec2 centre = at(*line, s.t1) + DVec2(0, 1);
    EXPECT_NEAR(centre.x(), std::sqrt(15.0) - 3, 1e-9);
    EXPECT_NEAR((centre - DVec2(-3, 0)).norm(), 4.0, 1e-9);
    EXPECT_NEAR((onArc - centre).norm(), 1.0, 1e-9);
}

TEST(FilletSolver, NonFiniteStepThrows)
{
    TestRenderObject object;
    const auto huge = TestEdge::straight(object, {0, 0}, {1e200, 0});
    const auto second = TestEdge::straight(object, {0, 0}, {0, 1e200});
    NewtCalcSketchFillet solver(huge.get(), second.get(), 1, -1, 1.0, 1e-10);
    Vec x(2);
    x.fill(0.5);
    // Evaluating still works at this size; it is the step that fails. Two such lengths multiplied
    // give 1e400, beyond the range of a double.
    ASSERT_TRUE(solver.eval(x));
    Vec step(2);
    const vnbase::Exception e = thrownBy([&] { solver.getStep(step, 0.1); });
    EXPECT_EQ(e.getMessage(0), "No_tangent_found");
    EXPECT_EQ(e.getFile(0), "newtcalcsketchfillet");
    EXPECT_EQ(e.getLine(0), "134");
}
