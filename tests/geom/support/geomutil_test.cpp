/*
 * Checks numerical helpers: the random sequence, binomials, reduction to a period, conversions
 * between B-spline and Bezier form, and the index table of an assembly. Most tests run a table of
 * inputs through one function. The curve conversions are also checked against an independent
 * evaluator and by a round trip, for which small helpers make homogeneous control points and
 * evaluate a segment.
 */
#include "tqgeom/geomutil.h"

#include "threadcputime.h"
#include "thrown.h"
#include "tqutil/commongeomutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

TEST(GeomUtilTest, RandomSequenceFromSeedOne)
{
    // The global generator keeps its seed between calls, so it is set before anything is drawn.
    // geomRandFrom works on the caller's seed instead, and both must walk the same sequence from
    // 1.
    geomSRand(1);
    EXPECT_EQ(geomRand(), 16838.0 / 32767.0);
    EXPECT_EQ(geomGetRandSeed(), 1103527590u);
    unsigned local = 1;
    EXPECT_EQ(geomRandFrom(local), 16838.0 / 32767.0);
    EXPECT_EQ(local, 1103527590u);
    const double next = geomRand();
    EXPECT_EQ(geomRandFrom(local), next);
    EXPECT_EQ(local, geomGetRandSeed());
}

TEST(GeomUtilTest, Binomials)
{
    struct Case {
        int n, k, value;
    };
    // The edges are fixed by convention: k above n gives 0, k of 0 or less gives 1, and a negative
    // n gives 0 even for k = 0. The value for 33 over 16 still fits an int.
    const std::vector<Case> cases = {
        {4, 2, 6},   {2, 3, 0},   {0, 0, 1},  {5, 5, 1},   {5, 2, 10},           {10, 3, 120},
        {7, 0, 1},   {7, -2, 1},  {6, 7, 0},  {6, 6, 1},   {30, 15, 155117520},  {33, 16, 1166803110},
        {2, 9, 0},   {-1, 0, 0},  {20, 19, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vngeom::binom(c.n, c.k), c.value) << c.n << " over " << c.k;
    }
    // The true value, 137846528820, is far beyond an int, and the function must throw instead of
    // wrapping around.
    const vnbase::Exception e = thrownBy([] { vngeom::binom(40, 20); });
    EXPECT_EQ(e.getMessage(0), "Internal_numerical_error");
    EXPECT_EQ(e.getDetail(0), "Integer overflow");
}

TEST(GeomUtilTest, PeriodReduction)
{
    struct Case {
        double x, period, start, result;
    };
    // The result lies in [start, start + period): 7.5 loses three periods of 2 and becomes 1.5,
    // while 2 itself becomes 0. A period that is zero, negative, infinite or NaN, an infinite
    // value or an infinite start leaves the value as it is.
    const std::vector<Case> cases = {
        {7.5, 2, 0, 1.5},    {-0.5, 2, 0, 1.5},       {2, 2, 0, 0},   {0, 2, 0, 0},
        {1.9, 2, 0, 1.9},    {3, 2, -INF, 3},         {10, 3, 1, 1},  {-0.1, 2 * std::numbers::pi, 0, 2 * std::numbers::pi - 0.1},
        {5, 0, 0, 5},        {5, -2, 0, 5},           {5, NAN, 0, 5}, {5, INF, 0, 5},
        {INF, 2, 0, INF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vngeom::getInPeriod(c.x, c.period, c.start), c.result) << c.x << " " << c.period << " " << c.start;

    // A value far from the period costs the thread no more processor time than ten thousand
    // within two periods: it is not brought in period by period.
    volatile double near = 7.5;
    double nearCalls = 0;
    onThreadClock(nearCalls, [&] {
        for (int k = 0; k < 10000; ++k) near = vngeom::getInPeriod(near + 2, 2, 0);
    });
    double farCall = 0;
    // Doubles near 1e300 lie much further apart than the period, so no particular result is
    // meaningful; only the range is checked.
    const double far = onThreadClock(farCall, [] { return vngeom::getInPeriod(1e300, 1, 0.5); });
    EXPECT_GE(far, 0.5);
    EXPECT_LT(far, 1.5);
    EXPECT_LT(farCall, nearCalls);
    // Adding the period to -1e-20 rounds to 2 exactly, which is outside the half-open range, so
    // the plain sum would not do as a result.
    const double tiny = vngeom::getInPeriod(-1e-20, 2, 0);
    EXPECT_GE(tiny, 0);
    EXPECT_LT(tiny, 2);
    EXPECT_EQ(vngeom::getCircularEdgeRelTol(), 0.001);
}

using vnvec::DVec2;

// ctrl as homogeneous rows (x, y, 1).
Array<double, 2> homogeneous(const std::vector<DVec2>& pts)
{
    // With weight 1 the homogeneous coordinates equal the plain ones, so no scaling is needed.
    Array<double, 2> a(pts.size(), 3);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        a(i, 0) = pts[i].x();
        a(i, 1) = pts[i].y();
        a(i, 2) = 1;
    }
    return a;
}

// The point of a Bezier segment (rows x, y, w) at s by de Casteljau.
DVec2 bezierPoint(const Array<double, 2>& seg, double s)
{
    std::vector<DVec2> q;
    for (std::size_t i = 0; i < seg.dim(0); ++i) q.emplace_back(seg(i, 0), seg(i, 1));
    // Each pass blends neighbours and leaves one point fewer, until q[0] is the curve point. The
    // weight column is not read, so this holds for segments of equal weights only, and the segment
    // needs at least one row.
    for (std::size_t r = q.size() - 1; r > 0; --r)
        for (std::size_t i = 0; i < r; ++i) q[i] = q[i] * (1 - s) + q[i + 1] * s;
    return q[0];
}

TEST(GeomUtilTest, NurbsToBezierSegmentsFollowTheCurve)
{
    struct Case {
        int p;
        std::vector<double> knots;
        std::vector<DVec2> ctrl;
        std::vector<double> breaks;
    };
    // Every row satisfies knots = control points + degree + 1. The third has a double interior
    // knot at 0.5, which must give one break and no empty segment between the two copies.
    const std::vector<Case> cases = {
        {3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {0, 1}},
        {3, {0, 0, 0, 0, 0.4, 1, 1, 1, 1}, {{0, 0}, {1, 2}, {2, 3}, {3, 2}, {4, 0}}, {0, 0.4, 1}},
        {2, {0, 0, 0, 0.5, 0.5, 1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}}, {0, 0.5, 1}},
        {2, {0, 0, 0, 0.2, 0.7, 1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}}, {0, 0.2, 0.7, 1}},
        {1, {0, 0, 1, 3, 3}, {{0, 0}, {1, 1}, {2, 0}}, {0, 1, 3}},
    };
    BSplineEvaluator eval;
    for (const Case& c : cases) {
        std::vector<Array<double, 2>> segments;
        ASSERT_TRUE(vngeom::nurbsToBezier(homogeneous(c.ctrl), c.knots, c.p, segments));
        ASSERT_EQ(segments.size(), c.breaks.size() - 1);
        for (std::size_t k = 0; k < segments.size(); ++k) {
            ASSERT_EQ(segments[k].dim(0), static_cast<std::size_t>(c.p + 1));
            for (double s : {0.0, 0.3, 0.75, 1.0}) {
                // Maps the segment's own parameter to that of the whole curve: in the second case
                // s = 0.3 on segment 1 is u = 0.4 + 0.3 * 0.6 = 0.58. The values 0 and 1 test each
                // inner break from both sides.
                const double u = c.breaks[k] + s * (c.breaks[k + 1] - c.breaks[k]);
                DVec2 expected;
                eval.evalCurvePol2(c.p, c.knots, c.ctrl, -1, u, 0, &expected, nullptr, nullptr);
                const DVec2 got = bezierPoint(segments[k], s);
                EXPECT_NEAR(got.x(), expected.x(), 1e-12) << "degree " << c.p << " segment " << k << " at " << s;
                EXPECT_NEAR(got.y(), expected.y(), 1e-12) << "degree " << c.p << " segment " << k << " at " << s;
            }
        }
    }
}

TEST(GeomUtilTest, NurbsToBezierDividesOutTheWeights)
{
    const double w = std::sqrt(0.5);
    Array<double, 2> ctrl(3, 3);
    // Rows come in as (w x, w y, w): the middle row (w, w, w) is the point (1, 1) with weight w,
    // and it must come out as (1, 1, w). Together the rows describe a quarter of the unit circle.
    const double rows[3][3] = {{1, 0, 1}, {w, w, w}, {0, 1, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ctrl(i, j) = rows[i][j];
    std::vector<Array<double, 2>> segments;
    ASSERT_TRUE(vngeom::nurbsToBezier(ctrl, {0, 0, 0, 1, 1, 1}, 2, segments));
    ASSERT_EQ(segments.size(), 1u);
    const double expected[3][3] = {{1, 0, 1}, {1, 1, w}, {0, 1, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(segments[0](i, j), expected[i][j]);
}

// A knot vector of another length is converted as far as the control points reach.
TEST(GeomUtilTest, NurbsToBezierStopsWhereTheControlPointsRunOut)
{
    const Array<double, 2> five = homogeneous({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
    // Five control points of degree 3 ask for nine knots. The first row has that many and is still
    // reported as not converted.
    const struct {
        const char* label;
        std::vector<double> knots;
        bool converted;
        std::size_t segments;
    } cases[] = {
        {"unclamped knots", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false, 2},
        {"one knot short", {0, 0, 0, 0, 1, 1, 1, 1}, true, 1},
        {"one knot too many", {0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1}, false, 2},
        {"fewer knots than a span needs", {0, 1}, false, 0},
        {"no knots", {}, false, 0},
    };
    for (const auto& c : cases) {
        std::vector<Array<double, 2>> segments;
        // The flag and the number of segments are checked apart, because a false result can still
        // leave segments in the list.
        EXPECT_EQ(vngeom::nurbsToBezier(five, c.knots, 3, segments), c.converted) << c.label;
        EXPECT_EQ(segments.size(), c.segments) << c.label;
    }
    // The segment of the short knot vector is the Bezier curve of the first four points.
    std::vector<Array<double, 2>> segments;
    vngeom::nurbsToBezier(five, {0, 0, 0, 0, 1, 1, 1, 1}, 3, segments);
    // The first four points are (0,0), (1,1), (2,0) and (3,1), hence i and i % 2.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(segments[0](i, 0), i);
        EXPECT_EQ(segments[0](i, 1), i % 2);
    }
}

TEST(GeomUtilTest, BezierToBsplineWithTwoBreakpointsCopiesThePoints)
{
    // The Bezier side stores one point per column and the B-spline side one per row, so the
    // conversion also transposes.
    Array<double, 2> bez(2, 4);
    const double pts[4][2] = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
    for (int j = 0; j < 4; ++j) bez(0, j) = pts[j][0], bez(1, j) = pts[j][1];
    for (bool closed : {false, true}) {
        std::vector<double> knots;
        Array<double, 2> bspl(4, 2);
        vngeom::convertBezierRepToBsplineRep(2, {0, 1}, knots, bez, bspl, closed);
        EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
        for (int j = 0; j < 4; ++j) {
            // A closed curve takes its last point from the first, so (4, 0) is replaced by (0, 0)
            // and both ends agree exactly.
            const int from = closed && j == 3 ? 0 : j;
            EXPECT_EQ(bspl(j, 0), pts[from][0]);
            EXPECT_EQ(bspl(j, 1), pts[from][1]);
        }
    }
    // Four points need four rows; an output array with three must be refused.
    Array<double, 2> wrong(3, 2);
    std::vector<double> knots;
    const vnbase::Exception e =
        thrownBy([&] { vngeom::convertBezierRepToBsplineRep(2, {0, 1}, knots, bez, wrong, false); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
}

TEST(GeomUtilTest, BezierToBsplineRecoversTheDeBoorPoints)
{
    const std::vector<DVec2> ctrl = {{0, 0}, {1, 2}, {2, 3}, {3, 2}, {4, 0}};
    const std::vector<double> knots = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    std::vector<Array<double, 2>> segments;
    ASSERT_TRUE(vngeom::nurbsToBezier(homogeneous(ctrl), knots, 3, segments));
    ASSERT_EQ(segments.size(), 2u);
    // Two cubic segments share their middle point, which makes 2 * 3 + 1 = 7 columns. Columns 0 to
    // 2 come from the first segment and 3 to 6 from the second, so the shared point is entered
    // once.
    Array<double, 2> bez(2, 7);
    for (int j = 0; j < 7; ++j) {
        const Array<double, 2>& seg = segments[j < 3 ? 0 : 1];
        const int row = j < 3 ? j : j - 3;
        bez(0, j) = seg(row, 0);
        bez(1, j) = seg(row, 1);
    }
    std::vector<double> outKnots;
    Array<double, 2> bspl(5, 2);
    vngeom::convertBezierRepToBsplineRep(2, {0, 0.4, 1}, outKnots, bez, bspl, false);
    // The breaks return as knots unchanged, the end ones four times, so they compare exactly; the
    // points pass through arithmetic and get a tolerance.
    EXPECT_EQ(outKnots, knots);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(bspl(i, 0), ctrl[i].x(), 1e-12) << i;
        EXPECT_NEAR(bspl(i, 1), ctrl[i].y(), 1e-12) << i;
    }
}

TEST(GeomUtilTest, AssemblyIndexTableOfTwoParts)
{
    // Part 0 has one void (local positions: void, exterior, domain 1), part 1 none (exterior,
    // domain 1); the assembly has one void and two domains.
    const std::vector<int> offsets = {1, 0};
    const int nVoid = 1;
    // Indexed by table, then part, then local position. In the second table an assembly index is
    // stored at index + nVoid, and the local position is reduced by the part's offset: the void -1
    // of part 0 lands at 0 as (0, 0 - 1).
    const std::vector<std::vector<std::vector<int>>> part2ass = {
        {{0, 1}, {2, 3}},
        {{-1, 0, 1}, {0, 2}},
    };
    std::vector<std::vector<std::pair<int, int>>> ass2part;
    vngeom::initAss2partIx(offsets, nVoid, part2ass, ass2part);
    ASSERT_EQ(ass2part.size(), 2u);
    using P = std::pair<int, int>;
    EXPECT_EQ(ass2part[0], (std::vector<P>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    ASSERT_EQ(ass2part[1].size(), 4u);
    EXPECT_EQ(ass2part[1][0], P(0, -1)) << "the void";
    // Both parts map their exterior to 0, so part 1 overwrites the entry (0, 0) written for part
    // 0.
    EXPECT_EQ(ass2part[1][nVoid], P(1, 0)) << "the exterior belongs to the last part";
    EXPECT_EQ(ass2part[1][2], P(0, 1));
    EXPECT_EQ(ass2part[1][3], P(1, 1));

    // A list of two entries names assembly index 7, which its table has no place for.
    const std::vector<std::vector<std::vector<int>>> beyond = {{{0, 7}}, {{0}}};
    const vnbase::Exception e = thrownBy([&] { vngeom::initAss2partIx({0}, 0, beyond, ass2part); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
}

}  // namespace
