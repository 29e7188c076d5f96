/*
 * Fixes the numeric results of DEUtil's helpers for angles, lines, arcs and dimension texts. The
 * two local wrappers call helpers that change their arguments by reference and return the changed
 * value, so a case fits on one line. Many cases sit close to a tolerance or at the edge of double
 * precision, where a rewritten formula would first differ.
 */
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/desymboldatautil.h"
#include "mathconstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vnvec::DVec2;

namespace {

constexpr double TWO_PI = DEUtil::TWO_PI;

// Works on copies, so a change to start would go unnoticed here; the test below checks that
// separately.
double endAfter(double start, double end, bool ccw)
{
    DEUtil::computeStartEndCirclePars(start, end, ccw);
    return end;
}

double moved(double a, double b, double t)
{
    DEUtil::moveToCircleInterval(a, b, t);
    return t;
}

}  // namespace

TEST(DEUtil, StartEndCircleParameters)
{
    // Counter-clockwise the end is moved above the start, -PI/2 to 3 PI/2; clockwise it is moved
    // below, PI/2 to -3 PI/2. A whole turn collapses onto the start, so 0 to TWO_PI does not
    // remain a full circle.
    EXPECT_DOUBLE_EQ(endAfter(0, -PI / 2, true), 3 * PI / 2);
    EXPECT_DOUBLE_EQ(endAfter(0, PI / 2, false), -3 * PI / 2);
    for (bool ccw : {true, false}) {
        EXPECT_EQ(endAfter(1, 1, ccw), 1);
        EXPECT_EQ(endAfter(0, TWO_PI, ccw), 0);
    }
    EXPECT_DOUBLE_EQ(endAfter(0.5, 0.5 + 5 * TWO_PI + 1, true), 1.5);
    double start = 2;
    double end = 1;
    DEUtil::computeStartEndCirclePars(start, end, true);
    EXPECT_EQ(start, 2);
}

TEST(DEUtil, MoveToCircleInterval)
{
    // Whole turns are added or removed until the angle fits: 7 becomes about 0.717. The interval
    // may be given in reverse, as in the last case of this group.
    EXPECT_DOUBLE_EQ(moved(0, 1, 7), 7 - TWO_PI);
    EXPECT_EQ(moved(0, 1, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(moved(0, 1, -6), -6 + TWO_PI);
    EXPECT_DOUBLE_EQ(moved(1, 0, 3 * TWO_PI + 0.25), 0.25);
    // Far angles come back in a bounded number of steps, also those whose whole turns no longer
    // resolve: they end within a turn of the interval. A rounded count of turns left the last
    // two 1.1e12 and 2.9e17 away.
    EXPECT_NEAR(moved(0, 1, 1e12 * TWO_PI + 0.5), 0.5, 1e-2);
    for (double far : {1e17, -7e30, 1e300, 8.630013885934791e27, 2.2132330652068245e33}) {
        // Near 1e17 neighbouring doubles are 16 apart, more than two turns, so no exact angle can
        // be expected and only the range is checked.
        const double t = moved(0, 1, far);
        EXPECT_GE(t, -TWO_PI) << far;
        EXPECT_LE(t, 1 + TWO_PI) << far;
    }
}

TEST(DEUtil, AxisAlignment)
{
    // The tolerance lies between 5e-12, which still passes, and 1e-9, which does not.
    for (double a : {-PI / 2, 0.0, PI, 3 * PI / 2, 3 * PI / 2 + 5e-12}) EXPECT_TRUE(DEUtil::isAxisAligned(a)) << a;
    EXPECT_FALSE(DEUtil::isAxisAligned(PI / 4));
    EXPECT_FALSE(DEUtil::isAxisAligned(PI + 1e-9));
}

TEST(DEUtil, LineIntersection)
{
    DVec2 out(5, 5);
    EXPECT_FALSE(DEUtil::lineIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}, out));
    // Parallel lines set the result to zero instead of leaving the old (5, 5).
    EXPECT_EQ(out, DVec2(0, 0));
    // The arguments are two points per line, and the lines are unbounded: (1, 0) lies outside the
    // stretch from (1, 1) to (1, 2).
    EXPECT_TRUE(DEUtil::lineIntersect({0, 0}, {2, 0}, {1, 1}, {1, 2}, out));
    EXPECT_DOUBLE_EQ(out.x(), 1);
    EXPECT_DOUBLE_EQ(out.y(), 0);
}

TEST(DEUtil, Parallelism)
{
    // A zero vector counts as parallel here, whereas linesAreParallel refuses a line without
    // length even at tolerance 1. Opposite directions are parallel for both.
    EXPECT_TRUE(DEUtil::almostParallel({0, 0}, {3, 4}));
    EXPECT_TRUE(DEUtil::almostParallel({1, 0}, {1, 0.0174}));
    EXPECT_FALSE(DEUtil::almostParallel({1, 0}, {1, 0.02}));
    EXPECT_TRUE(DEUtil::almostParallel({1, 0}, {-1, 0}));
    EXPECT_FALSE(DEUtil::linesAreParallel({0, 0}, {0, 0}, {0, 0}, {1, 0}, 1.0));
    EXPECT_TRUE(DEUtil::linesAreParallel({0, 0}, {2, 0}, {5, 1}, {3, 1}, 1e-12));
}

TEST(DEUtil, AngleInPeriod)
{
    // Adding a turn to -1e-16 rounds to TWO_PI itself, the excluded end of the period, so 0 is
    // expected.
    EXPECT_EQ(DEUtil::angleInPeriod(1, -1e-16, 0), 0.0);
    EXPECT_DOUBLE_EQ(DEUtil::angleInPeriod(-1, 0, 0), PI);
    EXPECT_DOUBLE_EQ(DEUtil::angleInPeriod(0, -1, 0), 3 * PI / 2);
    EXPECT_DOUBLE_EQ(DEUtil::angleInPeriod(1, 0, 0.5), TWO_PI);
    EXPECT_DOUBLE_EQ(DEUtil::angleInPeriod(1, 1, -10 * TWO_PI), PI / 4 - 10 * TWO_PI);
    // Starts without a resolvable period return at once.
    EXPECT_EQ(DEUtil::angleInPeriod(1, 0, std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(DEUtil::angleInPeriod(0, 1, 1e17), PI / 2);
}

TEST(DEUtil, ArcAgainstSegment)
{
    // The upper half of the unit circle.
    const DVec2 centre(0, 0);
    EXPECT_TRUE(DEUtil::circularEdgeIntersectsLineSegment(centre, 1, 0, PI, {0, 0}, {0, 2}));
    // The last argument is the segment's vector, not its end: this segment stops at (0, 1) and
    // just touches the arc, while the next one stops at (0, 1.5).
    EXPECT_TRUE(DEUtil::circularEdgeIntersectsLineSegment(centre, 1, 0, PI, {0, 3}, {0, -2}));
    EXPECT_FALSE(DEUtil::circularEdgeIntersectsLineSegment(centre, 1, 0, PI, {0, 3}, {0, -1.5}));
    EXPECT_FALSE(DEUtil::circularEdgeIntersectsLineSegment(centre, 1, 0, PI, {0, -0.5}, {0, -2}));
    EXPECT_FALSE(DEUtil::circularEdgeIntersectsLineSegment(centre, 1, 0, PI, {-2, 2}, {4, 0}));
}

TEST(DEUtil, ArcAgainstArc)
{
    const DVec2 unused;
    const double full = TWO_PI - 1e-9;
    // Four full circles in turn: concentric, crossing, too far apart (3 > 1 + 1), and one inside
    // the other (0.5 + 1 < 3).
    EXPECT_FALSE(DEUtil::circularEdgeIntersectsCircularEdge({0, 0}, 1, 0, full, unused, unused, {0, 0}, 2, 0, full,
                                                            unused, unused));
    EXPECT_TRUE(DEUtil::circularEdgeIntersectsCircularEdge({0, 0}, 1, 0, full, unused, unused, {1, 0}, 1, 0, full,
                                                           unused, unused));
    EXPECT_FALSE(DEUtil::circularEdgeIntersectsCircularEdge({0, 0}, 1, 0, full, unused, unused, {3, 0}, 1, 0, full,
                                                            unused, unused));
    EXPECT_FALSE(DEUtil::circularEdgeIntersectsCircularEdge({0, 0}, 3, 0, full, unused, unused, {0.5, 0}, 1, 0, full,
                                                            unused, unused));
    // The crossings lie at 60 and -60 degrees of the first circle: the upper half of it meets.
    EXPECT_TRUE(DEUtil::circularEdgeIntersectsCircularEdge({0, 0}, 1, 0, PI, unused, unused, {1, 0}, 1, 0, full,
                                                           unused, unused));
    // 2 to 4 radians is about 115 to 229 degrees, which contains neither crossing.
    EXPECT_FALSE(DEUtil::circularEdgeIntersectsCircularEdge({0, 0}, 1, 2, 4, unused, unused, {1, 0}, 1, 0, full,
                                                            unused, unused));
}

TEST(DEUtil, MidAngleAfterDisplacement)
{
    DESymbolDataUtil::CircleArc arc;
    arc.startAngle = 1;
    arc.endAngle = 3;
    EXPECT_DOUBLE_EQ(DEUtil::calculateMidAngleAfterDisplacement(arc, 0), 2);
    // The displacement counts in units of the sweep: 2 + 0.25 * (3 - 1) = 2.5.
    EXPECT_DOUBLE_EQ(DEUtil::calculateMidAngleAfterDisplacement(arc, 0.25), 2.5);
}

TEST(DEUtil, DimensionValueText)
{
    // Texts have at most five significant digits. The exponent form is chosen after rounding, so
    // 99999.5 becomes 1e+05, and it also starts below 0.0001.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},        {12.5, "12.5"},           {3, "3"},         {12345.6, "12346"},
        {123456, "1.2346e+05"}, {99999.5, "1e+05"},    {0.0001, "0.0001"}, {0.00001234, "1.234e-05"},
        {1.0 / 3, "0.33333"}, {-0.0, "-0"},            {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(DEUtil::formatDimensionValue(c.value), c.text) << c.value;
}
