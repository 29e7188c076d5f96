/*
 * Checks the answers that GeomMfd derives from a few overridable basics, using small analytic
 * curves and surfaces whose results can be worked out by hand. The tests steer a manifold through
 * its public members, such as its bounds, period, coordinate box and flags, and then compare the
 * query with a closed formula. The tolerance factor and the linearity limit are kept inside the
 * manifold after the first query, so a test that changes an input either takes a fresh object or
 * calls resetCaches first. Refused calls are checked by the message, file and line text of the
 * exception.
 */
#include "testmanifolds.h"
#include "tqgeom/geomutil.h"

#include "mathconstants.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// The y and z sides stay at 1, so side is the largest extent as long as it is at least 1, which
// holds for the values passed in these tests.
std::shared_ptr<vngeom::Box> cube(double side)
{
    return std::make_shared<vngeom::Box>(vnvec::DVec3(0, 0, 0), vnvec::DVec3(side, 1, 1));
}

// Consecutive values fill one column, so columns(2, {0, 4, 10, 14}) has the columns (0, 4) and
// (10, 14). The number of values must be a multiple of rows: the division drops a remainder, but
// the copy below still writes every value.
Array<double, 2> columns(int rows, const std::vector<double>& values)
{
    Array<double, 2> a(rows, values.size() / rows);
    std::copy(values.begin(), values.end(), a.data());
    return a;
}

TEST(GeomMfdTest, DefaultAnswers)
{
    const Circle2 c(0, 0, 1);
    const Sphere s(1);
    EXPECT_EQ(c.getParDim(), 1);
    EXPECT_EQ(c.getSDim(), 2);
    EXPECT_EQ(Helix3(1, 1).getSDim(), 3);
    EXPECT_EQ(s.getParDim(), 2);
    EXPECT_EQ(s.getSDim(), 3);
    EXPECT_EQ(c.getMeshResPoints(0), 20);
    EXPECT_EQ(c.getSizeInMemory(), 1024);
    EXPECT_EQ(c.getResPoints(0), 2);
    EXPECT_EQ(c.getMaxMeshAdaptionLevels(), 10);
    // Being straight is not enough here: the line answers false until its linearParam flag is set,
    // as the linearity tests do.
    EXPECT_FALSE(Line2({0, 0}, {1, 0}).isLinearlyParametrized());
    EXPECT_EQ(c.getMaxNumberOfStartGuesses(false), 2);
    EXPECT_EQ(c.getMaxNumberOfStartGuesses(true), 6);
    EXPECT_EQ(s.getMaxNumberOfStartGuesses(false), 4);
    EXPECT_EQ(s.getMaxNumberOfStartGuesses(true), 12);
}

TEST(GeomMfdTest, ParameterBoxHoldsTheBounds)
{
    const Sphere s(1);
    const std::shared_ptr<vngeom::Box> box = s.getParBox();
    ASSERT_EQ(box->getDim(), 2);
    EXPECT_EQ(box->getMinCoord()[0], 0);
    EXPECT_EQ(box->getMaxCoord()[0], 2 * PI);
    EXPECT_EQ(box->getMinCoord()[1], -PI / 2);
    EXPECT_EQ(box->getMaxCoord()[1], PI / 2);
}

TEST(GeomMfdTest, ToleranceFactorIsParameterSpanOverCoordinateSideTimesTen)
{
    struct Case {
        const char* name;
        double lo, hi;
        bool periodic;
        double period;
        std::shared_ptr<vngeom::Box> box;
        double factor;
    };
    // The expected factor is span / side * 10. With bounds 0 to 2 and side 4 it is 5, so
    // getParTol(0.1) gives 0.5. Reversed bounds count by their absolute span. A missing, zero or
    // infinite side acts as side 1, which gives 2 * 10 = 20. For a periodic curve the period 1
    // replaces the bounds span 5.
    const std::vector<Case> cases = {
        {"side 4", 0, 2, false, INF, cube(4), 2.0 / 4 * 10},
        {"reversed bounds", 3, 1, false, INF, cube(4), 2.0 / 4 * 10},
        {"no box", 0, 2, false, INF, nullptr, 20},
        {"zero side", 0, 2, false, INF, std::make_shared<vngeom::Box>(vnvec::DVec2(1, 1), vnvec::DVec2(1, 1)), 20},
        {"infinite side", 0, 2, false, INF, cube(INF), 20},
        {"period", 0, 5, true, 1, cube(2), 1.0 / 2 * 10},
    };
    for (const Case& c : cases) {
        // A new curve for each case, since a factor computed for one case would be reused for the
        // next.
        Circle2 curve(0, 0, 1);
        curve.bounds(c.lo, c.hi);
        curve.periodic[0] = c.periodic;
        curve.period[0] = c.period;
        curve.coordBox = c.box;
        EXPECT_DOUBLE_EQ(curve.getParTol(0.1), 0.1 * c.factor) << c.name;
        EXPECT_EQ(curve.getParTol(0), 0) << c.name;
    }
    // The sphere spans 2 * PI in u and PI in v. The u span is the one that counts, giving 2 * PI /
    // PI * 10 = 20.
    Sphere s(1);
    s.coordBox = cube(PI);
    EXPECT_DOUBLE_EQ(s.getParTol(1), 2 * PI / PI * 10) << "the larger span of a surface";
}

TEST(GeomMfdTest, ToleranceFactorIsComputedOnceUntilReset)
{
    Circle2 c(0, 0, 1);
    c.coordBox = cube(2 * PI);
    EXPECT_DOUBLE_EQ(c.getParTol(1), 10);
    // Halving the side would double the factor to 20, but the stored 10 is still returned and the
    // box is not asked for again. After resetCaches the new box takes effect, and boxCalls rises
    // to 2.
    c.coordBox = cube(PI);
    EXPECT_DOUBLE_EQ(c.getParTol(1), 10);
    EXPECT_EQ(c.boxCalls, 1);
    c.resetCaches();
    EXPECT_DOUBLE_EQ(c.getParTol(1), 20);
    EXPECT_EQ(c.boxCalls, 2);
}

TEST(GeomMfdTest, LinearityLimit)
{
    // Without the flag the limit is measured, so a straight line gets a value near zero that may
    // carry rounding. With linearParam set the answer is exactly 0, and even a tolerance of 0
    // passes.
    Line2 straight({1, 2}, {3, 1});
    EXPECT_NEAR(straight.getLinearTolLimit(), 0, 1e-12);
    EXPECT_TRUE(straight.isLinear(1e-9));

    Line2 linear({1, 2}, {3, 1});
    linear.linearParam = true;
    EXPECT_EQ(linear.getLinearTolLimit(), 0);
    EXPECT_TRUE(linear.isLinear(0));

    const Circle2 circle(0, 0, 1);
    EXPECT_GT(circle.getLinearTolLimit(), 0.05);
    EXPECT_FALSE(circle.isLinear(0.01));
    EXPECT_TRUE(circle.isLinear(1));

    EXPECT_NEAR(Line3({0, 0, 0}, {1, 2, 3}).getLinearTolLimit(), 0, 1e-12);
    EXPECT_GT(Helix3(1, 0.2).getLinearTolLimit(), 0.05);
    EXPECT_NEAR(Plane(2).getLinearTolLimit(), 0, 1e-12);
    EXPECT_GT(Sphere(1).getLinearTolLimit(), 0.05);

    // A zero direction collapses the line to one point. The limit is then NaN, and isLinear has to
    // say no even for a huge tolerance.
    Line2 point({1, 1}, {0, 0});
    EXPECT_TRUE(std::isnan(point.getLinearTolLimit()));
    EXPECT_FALSE(point.isLinear(1e300));
}

TEST(GeomMfdTest, LinearityLimitIsComputedOnceUntilReset)
{
    Circle2 c(0, 0, 1);
    const double limit = c.getLinearTolLimit();
    EXPECT_GT(limit, 0.05);
    // The flag would make the limit 0, so getting the old value back shows that the stored one is
    // used.
    c.linearParam = true;
    EXPECT_EQ(c.getLinearTolLimit(), limit) << "cached";
    c.resetCaches();
    EXPECT_EQ(c.getLinearTolLimit(), 0);
}

TEST(GeomMfdTest, InsideTestsIncludeTheWidenedBounds)
{
    Sphere s(1);
    s.bounds(0, 1, 0);
    s.bounds(-1, 2, 1);
    // A quarter is exact in binary, so the widened limits, -0.25 and 1.25 in u and -1.25 and 2.25
    // in v, can be hit exactly. Points on them count as inside, and points 0.01 beyond them do
    // not.
    const double tol = 0.25;
    struct Case {
        double u, v;
        bool inside;
    };
    const std::vector<Case> cases = {
        {0.5, 0.5, true},     {-0.25, 0.5, true}, {1.25, 0.5, true}, {0.5, -1.25, true},
        {0.5, 2.25, true},    {-0.26, 0.5, false}, {1.26, 0.5, false}, {0.5, 2.26, false},
        {0.5, -1.26, false},
    };
    Array<double, 2> par(2, cases.size());
    for (std::size_t j = 0; j < cases.size(); ++j) {
        EXPECT_EQ(s.singlePointInside({cases[j].u, cases[j].v}, tol), cases[j].inside) << j;
        par(0, j) = cases[j].u;
        par(1, j) = cases[j].v;
    }
    std::vector<int> inside;
    // The batch form must agree with the single-point form and reports 1 or 0 per column of par.
    s.pointInside(par, inside, tol);
    ASSERT_EQ(inside.size(), cases.size());
    for (std::size_t j = 0; j < cases.size(); ++j) EXPECT_EQ(inside[j], cases[j].inside ? 1 : 0) << j;

    const Circle2 c(0, 0, 1);
    EXPECT_TRUE(c.singlePointInside({2 * PI + 0.1, 99}, 0.1)) << "a curve reads only u";
}

TEST(GeomMfdTest, SampleParameterSpaceGivesInteriorGridUFastest)
{
    const Sphere s(1);
    const Array<double, 2> box = columns(2, {0, 4, 10, 14});
    Array<double, 2> par;
    // Eight points are asked for and nine come back, because the count is rounded up to a full 3
    // by 3 grid. The box columns are the u range 0 to 4 and the v range 10 to 14. Three interior
    // points split a range into four parts, so u takes 1, 2, 3 and v takes 11, 12, 13, with the
    // borders left out.
    s.sampleParameterSpace(8, box, par);
    ASSERT_EQ(par.dim(0), 2u);
    ASSERT_EQ(par.dim(1), 9u);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(par(0, j * 3 + i), 1.0 + i);
            EXPECT_DOUBLE_EQ(par(1, j * 3 + i), 11.0 + j);
        }

    const Circle2 c(0, 0, 1);
    // A single sample lands in the middle: (2 + 6) / 2 = 4.
    c.sampleParameterSpace(1, columns(2, {2, 6}), par);
    ASSERT_EQ(par.dim(1), 1u);
    EXPECT_DOUBLE_EQ(par(0, 0), 4);
    c.sampleParameterSpace(3, columns(2, {0, 4}), par);
    EXPECT_EQ(std::vector<double>(par.data(), par.data() + 3), (std::vector<double>{1, 2, 3}));
}

TEST(GeomMfdTest, SampleParameterSpaceRefusals)
{
    // A curve that claims to live in one dimension has d = e.
    class FlatCurve : public Line2 {
    public:
        FlatCurve() : Line2({0, 0}, {1, 0}) {}
        int getSDim() const override { return 1; }
    };
    Sphere noDomain(1);
    noDomain.parBoxDomain = false;
    Array<double, 2> par;
    struct Case {
        const GeomMfd& mfd;
        const char* line;
    };
    const FlatCurve flat;
    // The two refusals share one message, so the line text is what tells the dimension check from
    // the missing box domain.
    for (const Case& c : {Case{flat, "221"}, Case{noDomain, "226"}}) {
        const vnbase::Exception e = thrownBy([&] { c.mfd.sampleParameterSpace(4, columns(2, {0, 1, 0, 1}), par); });
        EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
        EXPECT_EQ(e.getFile(0), "geommfd");
        EXPECT_EQ(e.getLine(0), c.line);
    }
}

TEST(GeomMfdTest, NormalsFromDerivatives)
{
    // The indices are coordinate, point and derivative. Slot 0 of the last index is left unset,
    // because the normal depends on slot 1 for a curve and on slots 1 and 2 for a surface.
    Array<double, 3> deriv(2, 2, 2);
    deriv(0, 0, 1) = 1, deriv(1, 0, 1) = 0;
    deriv(0, 1, 1) = 3, deriv(1, 1, 1) = 4;
    Array<double, 2> normal;
    const Circle2 c(0, 0, 1);
    c.evalNormal(deriv, normal);
    ASSERT_EQ(normal.dim(0), 2u);
    ASSERT_EQ(normal.dim(1), 2u);
    // The curve normal is the tangent turned a quarter turn to the left and not scaled to unit
    // length: (1, 0) gives (0, 1) and (3, 4) gives (-4, 3).
    EXPECT_EQ(std::vector<double>(normal.data(), normal.data() + 4), (std::vector<double>{0, 1, -4, 3}));

    // The u derivative is (2, 0, 0) and the v derivative (0, 3, 0), so their cross product is (0,
    // 0, 6). This relies on a new Array holding zeros.
    Array<double, 3> deriv3(3, 1, 3);
    deriv3(0, 0, 1) = 2;
    deriv3(1, 0, 2) = 3;
    const Plane p;
    p.evalNormal(deriv3, normal);
    EXPECT_EQ(std::vector<double>(normal.data(), normal.data() + 3), (std::vector<double>{0, 0, 6}));

    struct Case {
        const GeomMfd& mfd;
        Array<double, 3> deriv;
        const char* line;
    };
    // For the curve, one coordinate row too few, then no first derivative. For the surface, two
    // rows instead of three, then no v derivative.
    const Case failures[] = {
        {c, Array<double, 3>(1, 2, 2), "123"},
        {c, Array<double, 3>(2, 2, 1), "123"},
        {p, Array<double, 3>(2, 2, 3), "130"},
        {p, Array<double, 3>(3, 2, 2), "130"},
    };
    for (const Case& f : failures) {
        const vnbase::Exception e = thrownBy([&] { f.mfd.evalNormal(f.deriv, normal); });
        EXPECT_EQ(e.getMessage(0), "Internal_error_geometry_decomposition");
        EXPECT_EQ(e.getFile(0), "geommfd");
        EXPECT_EQ(e.getLine(0), f.line);
    }
}

TEST(GeomMfdTest, SpannedDimensionOfPoints)
{
    struct Case {
        std::vector<double> points;
        int dim;
    };
    // The dimension is that of the smallest flat through the points, not through the origin. Three
    // copies of (1, 1, 1) therefore span 0, and four points sharing z = 1 span 2.
    const std::vector<Case> cases = {
        {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
        {{1, 1, 1, 2, 2, 2, 4, 4, 4}, 1},
        {{1, 1, 1, 2, 1, 1, 1, 3, 1, 5, 5, 1}, 2},
        {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, 3},
    };
    for (const Case& c : cases) {
        Array<double, 2> coord = columns(3, c.points);
        EXPECT_EQ(GeomMfd::getSpannedDimensionFromPoints(coord, 1e-9), c.dim);
    }
}

// The samples are those of drawing with geomRand and restoring the seed.
std::vector<double> drawnThenRestored(int count)
{
    const unsigned seed = geomGetRandSeed();
    std::vector<double> r;
    for (int i = 0; i < count; ++i) r.push_back(geomRand());
    geomSRand(seed);
    return r;
}

TEST(GeomMfdTest, CurveSamplesAreReproducibleAndLeaveTheSeed)
{
    geomSRand(77);
    // The draws are taken beforehand and the seed put back, so getSampleCoord starts from the same
    // state and must use the same numbers.
    const std::vector<double> r = drawnThenRestored(4);
    Circle2 c(0, 0, 2);
    c.bounds(1, 3);
    Array<double, 2> coord, par;
    c.getSampleCoord(coord, par);
    EXPECT_EQ(geomGetRandSeed(), 77u);
    ASSERT_EQ(coord.dim(0), 2u);
    ASSERT_EQ(coord.dim(1), 4u);
    ASSERT_EQ(par.dim(0), 1u);
    for (int j = 0; j < 4; ++j) {
        // A draw r in [0, 1] is squeezed to 0.1 to 0.9 of the range, keeping samples off the ends.
        // With bounds 1 to 3, r = 0.5 gives 0.5 * 2 + 1 = 2, and the extremes are 1.2 and 2.8.
        EXPECT_DOUBLE_EQ(par(0, j), (0.8 * r[j] + 0.1) * 2 + 1);
        EXPECT_DOUBLE_EQ(coord(0, j), 2 * std::cos(par(0, j)));
        EXPECT_DOUBLE_EQ(coord(1, j), 2 * std::sin(par(0, j)));
    }
    Array<double, 2> again, parAgain;
    c.getSampleCoord(again, parAgain);
    EXPECT_EQ(std::vector<double>(par.data(), par.data() + 4), std::vector<double>(parAgain.data(), parAgain.data() + 4));

    Line3 unbounded({0, 0, 0}, {1, 1, 1});
    // One infinite end is enough to drop the bounds, including the finite 5. The draws in r still
    // apply because the earlier calls restored the seed.
    unbounded.bounds(-INF, 5);
    unbounded.getSampleCoord(coord, par);
    EXPECT_EQ(coord.dim(0), 3u);
    for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(par(0, j), 0.8 * r[j] + 0.1) << "the unit interval";
    EXPECT_EQ(geomGetRandSeed(), 77u);
}

TEST(GeomMfdTest, SurfaceSamplesDrawUFirst)
{
    geomSRand(5);
    // Four samples need eight draws: the first four go to u and the last four to v. Drawing u and
    // v in pairs would give different points.
    const std::vector<double> r = drawnThenRestored(8);
    Sphere s(1);
    s.bounds(0, 1, 0);
    s.bounds(-1, 1, 1);
    Array<double, 2> coords, params;
    s.getSampleCoord(coords, params);
    EXPECT_EQ(geomGetRandSeed(), 5u);
    ASSERT_EQ(params.dim(0), 2u);
    ASSERT_EQ(coords.dim(0), 3u);
    for (int j = 0; j < 4; ++j) {
        EXPECT_DOUBLE_EQ(params(0, j), 0.8 * r[j] + 0.1);
        EXPECT_DOUBLE_EQ(params(1, j), (0.8 * r[4 + j] + 0.1) * 2 - 1);
        EXPECT_DOUBLE_EQ(coords(2, j), std::sin(params(1, j)));
    }
}

}  // namespace
