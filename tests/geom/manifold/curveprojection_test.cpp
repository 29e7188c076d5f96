/*
 * These tests project points onto simple curves whose foot points and distances are known in
 * closed form, then query the shape of such curves: closedness, circles, normals and spanned
 * dimension. Projection runs either on independent points or on a chain in which each result helps
 * to start the next. Counting subclasses of the circle expose how many functors, grids and start
 * guesses a call used, so early acceptance is tested along with the numbers. Output variables are
 * often preset to values that can't be results, which shows whether a call wrote them.
 */
#include "testmanifolds.h"

#include "mathconstants.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

// A functor that tells how many iterations were started on it.
class CountingFunctor : public NewtCurve2Project {
public:
    using NewtCurve2Project::NewtCurve2Project;
    // The count adds up over the life of the functor, so it covers every point projected with it.
    int starts() const { return startGuesses_; }
};

// A circle that counts the functors and grids it makes.
class CountingCircle : public Circle2 {
public:
    using Circle2::Circle2;
    // Keeps the latest functor alive after the projection returns, so a test can still read its
    // count. A later call replaces it, which makes the count start again from zero.
    std::shared_ptr<NewtCurve2Project> getPointProjectFunctor(const DVec2& pt, double tol, bool) const override
    {
        functor = std::make_shared<CountingFunctor>(*this, pt, tol);
        ++functors;
        return functor;
    }
    std::shared_ptr<std::vector<GridPoint>> getGrid(bool extended) const override
    {
        // Counts the request and leaves the result to the base class, so the projection behaves as
        // on a plain circle.
        ++grids;
        return Circle2::getGrid(extended);
    }
    // Mutable because the projection asks for functors and grids through const methods.
    mutable std::shared_ptr<CountingFunctor> functor;
    mutable int functors = 0;
    mutable int grids = 0;
};

// On a circle that runs counter-clockwise the angle is also the curve parameter, so the angle
// passed in is the parameter a projection should return, whatever the radius r of the point.
DVec2 onCircle(double cx, double cy, double r, double angle)
{
    return {cx + r * std::cos(angle), cy + r * std::sin(angle)};
}

// The points lie at radius 3 around a circle of radius 2, so each distance must be 1.
TEST(CurveProjectionTest, IndependentPointsReachTheirFootPoints)
{
    const Circle2 circle(1, 1, 2);
    const std::vector<double> angles = {0.5, 2, 4, 6};
    std::vector<DVec2> pts;
    for (double a : angles) pts.push_back(onCircle(1, 1, 3, a));
    // The choice of grid changes only where the iterations start, so both settings must give the
    // same foot points.
    for (bool extended : {false, true}) {
        std::vector<double> params(pts.size()), dists(pts.size());
        circle.curveProjectMany(pts.size(), pts.data(), params.data(), dists.data(), 1e-6, INF, true, extended);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(params[i], angles[i], 1e-6) << i;
            EXPECT_NEAR(dists[i], 1, 1e-9) << i;
        }
    }

    // The points sit 0.5 outside the helix at the same height as their foot points. The second, at
    // 11.8, is on the second turn: the curve passes the same angle at about 5.52 too, but 1.88
    // lower, so only the nearest-distance choice finds the right turn.
    const Helix3 helix(1, 0.3);
    std::vector<DVec3> hp;
    const std::vector<double> ts = {0.8, 11.8};
    for (double t : ts) hp.emplace_back(1.5 * std::cos(t), 1.5 * std::sin(t), 0.3 * t);
    std::vector<double> params(2), dists(2);
    helix.curveProjectMany(2, hp.data(), params.data(), dists.data(), 1e-6, INF, true, true);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(params[i], ts[i], 1e-5) << i;
        EXPECT_NEAR(dists[i], 0.5, 1e-9) << i;
    }
}

TEST(CurveProjectionTest, UnboundedRunMayLeaveTheInterval)
{
    // The segment ends at parameter 1. Held to the interval, the point (2, 1) projects to that end
    // at distance sqrt(1 + 1); when the run may leave it, the foot is at 2 and the distance is 1.
    const Line2 line({0, 0}, {1, 0});
    const DVec2 p(2, 1);
    double t, d;
    line.curveProjectMany(1, &p, &t, &d, 1e-6, INF, true, false);
    EXPECT_DOUBLE_EQ(t, 1);
    EXPECT_DOUBLE_EQ(d, std::sqrt(2.0));
    line.curveProjectMany(1, &p, &t, &d, 1e-6, INF, false, false);
    EXPECT_NEAR(t, 2, 1e-9);
    EXPECT_NEAR(d, 1, 1e-9);
}

TEST(CurveProjectionTest, Grids)
{
    Line2 line({0, 0}, {1, 0});
    // Moves the interval to [2, 5] without changing the geometry, so the x coordinate still equals
    // the parameter.
    line.bounds(2, 5);
    struct Case {
        int resPoints;
        bool extended;
        std::vector<double> params;
    };
    // The extended grid adds one interval length on both sides: with length 3 the samples are 2 -
    // 3 = -1, 2, 5 and 5 + 3 = 8. A resolution of 1 gives just the upper end normally, but the
    // same four samples as 2 when extended.
    const std::vector<Case> cases = {
        {2, false, {2, 5}},       {2, true, {-1, 2, 5, 8}}, {1, false, {5}}, {1, true, {-1, 2, 5, 8}},
        {3, false, {2, 3.5, 5}},  {0, false, {}},
    };
    for (const Case& c : cases) {
        // Copies the line with its changed bounds and overrides only the resolution, so the grid
        // computation itself stays that of the base class.
        class Resolution : public Line2 {
        public:
            Resolution(const Line2& l, int r) : Line2(l), r_(r) {}
            int getResPoints(int) const override { return r_; }

        private:
            int r_;
        } curve(line, c.resPoints);
        // Starts with one entry to show that calculateGrid appends; the samples are therefore read
        // from index i + 1.
        std::vector<GridPoint> grid(1);
        curve.calculateGrid(grid, c.extended);
        ASSERT_EQ(grid.size(), c.params.size() + 1) << "appended";
        for (std::size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_DOUBLE_EQ(grid[i + 1].param[0], c.params[i]) << c.resPoints << c.extended;
            // A plane curve has neither a second parameter nor a third coordinate, and both have
            // to be filled with zero.
            EXPECT_EQ(grid[i + 1].param[1], 0);
            EXPECT_DOUBLE_EQ(grid[i + 1].coord[0], c.params[i]);
            EXPECT_EQ(grid[i + 1].coord[2], 0);
        }
    }
    EXPECT_EQ(line.getGrid(true)->size(), 4u);
}

TEST(CurveProjectionTest, StartGuessesAndEarlyAcceptance)
{
    const CountingCircle circle(0, 0, 1);
    // Slightly off the centre, so the nearest point is unique, at a quarter turn, but still 0.999
    // away. No run can end within the tolerance, which forces every start guess to be tried.
    const DVec2 centre(0, 0.001);
    double t, d;
    circle.curveProjectMany(1, &centre, &t, &d, 1e-9, INF, true, false);
    EXPECT_EQ(circle.functor->starts(), 2) << "the two ends of the normal grid";
    circle.curveProjectMany(1, &centre, &t, &d, 1e-9, INF, true, true);
    // Four and not six, because each call makes its own functor.
    EXPECT_EQ(circle.functor->starts(), 4) << "the four samples of the extended grid";
    // This point lies on the curve, so the first run already reaches a distance within the
    // tolerance and the remaining guesses are skipped.
    const DVec2 on = onCircle(0, 0, 1, 0.3);
    circle.curveProjectMany(1, &on, &t, &d, 1e-6, INF, false, false);
    EXPECT_EQ(circle.functor->starts(), 1) << "accepted from the first (unbounded) run";
    EXPECT_NEAR(t, 0.3, 1e-9);
}

TEST(CurveProjectionTest, EmptyRequestBuildsNothing)
{
    const CountingCircle circle(0, 0, 1);
    circle.curveProjectMany(0, nullptr, nullptr, nullptr, 1e-6, INF, false, false);
    // A NaN start normally makes the chain build a grid. With no points it must return before
    // that, and before touching the null pointers.
    circle.curveChainProject(0, nullptr, nullptr, nullptr, std::nan(""), 1e-6, INF, 0);
    EXPECT_EQ(circle.grids, 0);
    EXPECT_EQ(circle.functors, 0);
}

TEST(CurveProjectionTest, ChainsKeepTheirDirection)
{
    const Circle2 circle(0, 0, 1);
    struct Case {
        int direction;
        std::vector<double> angles;
        double start;
    };
    // In each chain the third point goes against the requested direction: 0.95 after 1.0 when
    // rising, 2.6 after 2.5 when falling. The result is held at the previous parameter and the
    // fourth point moves on normally.
    for (const Case& c : {Case{1, {0.5, 1.0, 0.95, 1.5}, 0.5}, Case{-1, {3.0, 2.5, 2.6, 2.0}, 3.0}}) {
        std::vector<DVec2> pts;
        for (double a : c.angles) pts.push_back(onCircle(0, 0, 1.2, a));
        std::vector<double> params(pts.size()), dists(pts.size());
        circle.curveChainProject(pts.size(), pts.data(), params.data(), dists.data(), c.start, 1e-6, INF, c.direction);
        // Multiplying by the direction turns a falling chain into a rising one, so one comparison
        // serves both.
        for (std::size_t i = 1; i < pts.size(); ++i)
            EXPECT_GE(c.direction * (params[i] - params[i - 1]), 0) << c.direction << " point " << i;
        EXPECT_NEAR(params[2], params[1], 1e-9) << "held at the previous parameter";
        EXPECT_NEAR(params[3], c.angles[3], 1e-6);
    }
}

// Direction 0 imposes no order, so the third result may fall back from 1.0 to 0.9. A result behind
// its predecessor isn't taken from the first guess alone, though, which is why that point costs
// two starts where the others cost one.
TEST(CurveProjectionTest, ChainTurningBackIsNotAcceptedEarly)
{
    const CountingCircle circle(0, 0, 1);
    const std::vector<double> angles = {0.5, 1.0, 0.9};
    std::vector<DVec2> pts;
    for (double a : angles) pts.push_back(onCircle(0, 0, 1, a));
    std::vector<double> params(3), dists(3);
    circle.curveChainProject(3, pts.data(), params.data(), dists.data(), 0.5, 1e-6, INF, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(params[i], angles[i], 1e-6);
    EXPECT_EQ(circle.functors, 1) << "one functor for the call";
    EXPECT_EQ(circle.functor->starts(), 1 + 1 + 2) << "the third point tries both guesses";
}

TEST(CurveProjectionTest, ChainWithoutStartParameterStartsFromTheGrid)
{
    const CountingCircle circle(0, 0, 1);
    const DVec2 pts[] = {onCircle(0, 0, 1, 0.2), onCircle(0, 0, 1, 0.4)};
    double params[2], dists[2];
    // NaN stands for an unknown start parameter. The grid is then needed for the first point only,
    // hence one grid for the whole chain.
    circle.curveChainProject(2, pts, params, dists, std::nan(""), 1e-6, INF, 1);
    EXPECT_EQ(circle.grids, 1);
    EXPECT_NEAR(params[0], 0.2, 1e-6);
    EXPECT_NEAR(params[1], 0.4, 1e-6);
}

TEST(CurveProjectionTest, PeriodicResultsLieInThePeriodWindow)
{
    Circle2 circle(0, 0, 1);
    // The window begins at 1, so the point at angle 0.5 must be reported one period later, at
    // about 6.78, while 3 is already inside. The upper end is excluded, because it is the same
    // curve point as the lower one.
    circle.bounds(1, 1 + 2 * PI);
    circle.periodic[0] = true;
    circle.period[0] = 2 * PI;
    const DVec2 pts[] = {onCircle(0, 0, 2, 0.5), onCircle(0, 0, 2, 3)};
    double params[2], dists[2];
    circle.curveProjectMany(2, pts, params, dists, 1e-6, INF, false, true);
    EXPECT_NEAR(params[0], 0.5 + 2 * PI, 1e-6);
    EXPECT_NEAR(params[1], 3, 1e-6);
    for (double t : params) {
        EXPECT_GE(t, 1);
        EXPECT_LT(t, 1 + 2 * PI);
    }
}

TEST(CurveProjectionTest, BoxFilterAndMask)
{
    Circle2 circle(0, 0, 1);
    // With the box known, a point farther from it than the distance limit can be dismissed without
    // iterating. The point (5, 0) is 4 away against a limit of 0.5 and gets NaN and INF; its
    // neighbours must come out as they do without a limit.
    circle.coordBox = std::make_shared<vngeom::Box>(DVec2(-1, -1), DVec2(1, 1));
    const DVec2 pts[] = {onCircle(0, 0, 1.2, 1), {5, 0}, onCircle(0, 0, 0.9, 2)};
    double params[3], dists[3];
    circle.curveProjectMany(3, pts, params, dists, 1e-6, 0.5, true, false);
    EXPECT_NEAR(params[0], 1, 1e-6);
    EXPECT_NEAR(dists[0], 0.2, 1e-9);
    EXPECT_TRUE(std::isnan(params[1]));
    EXPECT_EQ(dists[1], INF);
    EXPECT_NEAR(params[2], 2, 1e-6);
    double unfiltered[3], unfilteredDists[3];
    circle.curveProjectMany(3, pts, unfiltered, unfilteredDists, 1e-6, INF, true, false);
    EXPECT_NEAR(unfiltered[0], params[0], 1e-9);
    EXPECT_NEAR(unfiltered[2], params[2], 1e-9);

    // Filled by hand to call the inner routine directly with a mask. The interval has to be given
    // here as well, since it is part of the data.
    ProjectionData<GeomCurve2> data;
    data.points = pts;
    data.numPoints = 3;
    data.tol = 1e-6;
    data.boundedOnly = true;
    data.parMin = 0;
    data.parMax = 2 * PI;
    vnvec::TqBoolVector mask(3);
    // Selects the last point only. The first lies close enough to have been projected above, so
    // its NaN and INF now come from the mask alone.
    mask.set(2);
    circle.curveProjectAux(data, params, dists, 1, mask);
    EXPECT_TRUE(std::isnan(params[0]));
    EXPECT_EQ(dists[0], INF);
    EXPECT_TRUE(std::isnan(params[1]));
    EXPECT_NEAR(params[2], 2, 1e-6);
    EXPECT_NEAR(dists[2], 0.1, 1e-9);
    // The call may change the data while it works, but has to hand it back as it was.
    EXPECT_EQ(data.points, pts) << "restored";
    EXPECT_EQ(data.numPoints, 3);
}

TEST(CurveProjectionTest, PointOverlap)
{
    const Circle2 circle(0, 0, 1);
    const DVec2 pts[] = {onCircle(0, 0, 1.001, 0.3), onCircle(0, 0, 0.9995, 2), onCircle(0, 0, 1.5, 4)};
    // Preset to a negative value, which no deviation can equal, so the comparison below also
    // proves that it was written.
    double maxDev = -1;
    EXPECT_TRUE(circle.pointOverlap(2, pts, 1e-6, 0.01, 0, maxDev)) << "by projection";
    EXPECT_NEAR(maxDev, 0.001, 1e-6);
    // The third point is 0.5 off the circle, far above the allowed 0.01. The call fails with no
    // outliers permitted and succeeds when one is.
    EXPECT_FALSE(circle.pointOverlap(3, pts, 1e-6, 0.01, 0, maxDev));
    EXPECT_TRUE(circle.pointOverlap(3, pts, 1e-6, 0.01, 1, maxDev));

    const Line2 line({0, 0}, {1, 0});
    const DVec2 near[] = {{0.3, 0.002}, {0.8, -0.001}, {0.5, 1}};
    EXPECT_TRUE(line.pointOverlap(2, near, 1e-6, 0.01, 0, maxDev)) << "by rank";
    // Only bracketed, not matched to the largest offset of 0.002: this path must give a value that
    // is above 0.001 and within the allowed deviation.
    EXPECT_GT(maxDev, 0.001);
    EXPECT_LT(maxDev, 0.01);
    EXPECT_FALSE(line.pointOverlap(3, near, 1e-6, 0.01, 0, maxDev));
    EXPECT_TRUE(line.pointOverlap(3, near, 1e-6, 0.01, 1, maxDev));
}

TEST(CurveProjectionTest, NoStartValueInTheDomain)
{
    // Turns off the assumption that the parameter box is the domain and rejects every parameter,
    // so no start value can be found.
    class NoDomain : public Circle2 {
    public:
        NoDomain() : Circle2(0, 0, 1) { parBoxDomain = false; }
        bool singlePointInside(const DVec2&, double) const override { return false; }
    } curve;
    const DVec2 p(2, 0);
    double t, d;
    // The chain fails in the same way even though it is given a start parameter.
    for (bool chain : {false, true}) {
        const vnbase::Exception e = thrownBy([&] {
            if (chain)
                curve.curveChainProject(1, &p, &t, &d, 0.5, 1e-6, INF, 0);
            else
                curve.curveProjectMany(1, &p, &t, &d, 1e-6, INF, false, false);
        });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getFile(0), "geomcurveutil");
        EXPECT_EQ(e.getLine(0), "184");
    }
}

TEST(CurveShapeTest, Closedness)
{
    Line2 open({0, 0}, {1e-3, 0});
    EXPECT_FALSE(open.isClosed(1e-3)) << "exactly tol apart";
    EXPECT_TRUE(open.isClosed(1.0001e-3));
    Circle2 circle(0, 0, 1);
    EXPECT_TRUE(circle.isClosed(1e-9));
    // An arc of one radian leaves a gap of about 0.96 between its ends.
    circle.bounds(0, 1);
    EXPECT_FALSE(circle.isClosed(1e-3));
    // A periodic curve counts as closed even though its bounds still cover only one radian. The
    // answer must come from the flag alone, without evaluating a point.
    circle.periodic[0] = true;
    circle.evaluations = 0;
    EXPECT_TRUE(circle.isClosed(1e-3));
    EXPECT_EQ(circle.evaluations, 0);
    // The periodic flag is still set here, so an infinite bound has to take precedence over it,
    // and over any tolerance.
    circle.bounds(-INF, 1);
    EXPECT_FALSE(circle.isClosed(1e300)) << "unbounded";
    const Helix3 helix(1, 0);
    EXPECT_TRUE(helix.isClosed(1e-9));
}

TEST(CurveShapeTest, CircleRecognition)
{
    struct Case {
        const char* name;
        double cx, cy, r, sense, lo, hi;
        int dir;
    };
    const std::vector<Case> cases = {
        {"full circle", 1, 2, 3, 1, 0, 2 * PI, 1},
        {"arc", -1, 0, 0.5, 1, 0.2, 1.4, 1},
        {"clockwise arc", 0, 0, 2, -1, 0, 2, -1},
        {"far from the origin", 1e4, -1e4, 1, 1, 0, 2 * PI, 1},
    };
    for (const Case& c : cases) {
        Circle2 circle(c.cx, c.cy, c.r, c.sense);
        circle.bounds(c.lo, c.hi);
        // Starts as the opposite of the expected direction, so a call that leaves it untouched
        // fails the comparison.
        vngeom::Direction dir = vngeom::DirAgainst;
        if (c.dir < 0) dir = vngeom::DirAlong;
        const std::shared_ptr<CircularEdgeData> found = circle.getCircularData(dir, 1e-6);
        ASSERT_TRUE(found) << c.name;
        // The allowed error grows with the size of the coordinate, to 1e-2 for a centre at 1e4,
        // while the radius has to match to 1e-6 throughout.
        EXPECT_NEAR(found->center.x(), c.cx, 1e-6 * std::max(1.0, std::fabs(c.cx))) << c.name;
        EXPECT_NEAR(found->center.y(), c.cy, 1e-6 * std::max(1.0, std::fabs(c.cy))) << c.name;
        EXPECT_EQ(found->center.z(), 0);
        EXPECT_NEAR(found->radius, c.r, 1e-6) << c.name;
        EXPECT_EQ(dir, c.dir) << c.name;
    }
    vngeom::Direction dir = vngeom::DirAgainst;
    EXPECT_EQ(Line2({0, 0}, {1, 1}).getCircularData(dir, 1e-6), nullptr);
    EXPECT_EQ(dir, vngeom::DirAgainst) << "unchanged";
    EXPECT_EQ(Line3({0, 0, 0}, {1, 1, 1}).getCircularData(1e-6), nullptr);
    EXPECT_EQ(Helix3(1, 0.5).getCircularData(1e-6), nullptr) << "not planar";
    const std::shared_ptr<CircularEdgeData> flat = Helix3(2, 0).getCircularData(1e-6);
    ASSERT_TRUE(flat);
    EXPECT_NEAR(flat->radius, 2, 1e-9);
}

TEST(CurveShapeTest, CircleToleranceScalesWithTheDistanceFromTheOrigin)
{
    // Points on an ellipse stretched by 0.001 in y. Around the origin that is far above 1e-6, so
    // no circle is found; shifted by 1e3 the tolerance grows to the order of 1e-3 and the same
    // shape passes.
    auto ellipse = [](double cx) {
        std::vector<DVec3> pts;
        for (double a : {0.3, 1.1, 2.0, 2.9}) pts.emplace_back(cx + std::cos(a), 1.001 * std::sin(a), 0);
        return pts;
    };
    EXPECT_EQ(GeomCurve3::isCircularPoints(ellipse(0), 1e-6), nullptr);
    EXPECT_NE(GeomCurve3::isCircularPoints(ellipse(1e3), 1e-6), nullptr);
    const std::vector<DVec3> collinear = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    EXPECT_EQ(GeomCurve3::isCircularPoints(collinear, 1e-3), nullptr);
}

TEST(CurveShapeTest, CircleOfThreePoints)
{
    // Recognisable values that no result here equals, used to tell written outputs from untouched
    // ones.
    DVec3 centre(7, 7, 7), normal(7, 7, 7);
    const std::vector<DVec3> three = {{2, 1, 5}, {1, 2, 5}, {0, 1, 5}};
    ASSERT_TRUE(GeomCurve3::getCircle(three, centre, normal, 1e-6));
    EXPECT_NEAR((centre - DVec3(1, 1, 5)).norm(), 0, 1e-12);
    // The sign of the normal is left open; only its axis is fixed.
    EXPECT_NEAR(std::fabs(normal.z()), 1, 1e-12);
    EXPECT_NEAR(normal.x(), 0, 1e-12);

    // Too few points, too many, and three on one line. All are refused before either output is
    // written.
    for (const std::vector<DVec3>& wrong : {std::vector<DVec3>{{0, 0, 0}, {1, 0, 0}},
                                            std::vector<DVec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                            std::vector<DVec3>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}}) {
        centre = normal = DVec3(7, 7, 7);
        EXPECT_FALSE(GeomCurve3::getCircle(wrong, centre, normal, 1e-6)) << wrong.size();
        EXPECT_EQ(centre, DVec3(7, 7, 7));
        EXPECT_EQ(normal, DVec3(7, 7, 7));
    }
    // The first and last points are opposite: the normal comes from the middle one, unless the
    // tolerance finds that one too parallel as well.
    const std::vector<DVec3> half = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    ASSERT_TRUE(GeomCurve3::getCircle(half, centre, normal, 0.1));
    EXPECT_NEAR(normal.z(), 1, 1e-12);
    // Length 5 makes the overwrite visible. Unlike the refusals above, this failure comes late:
    // the centre is already stored and the normal holds the raw cross product, so callers can't
    // count on unchanged outputs after false.
    normal = DVec3(0, 0, 5);
    EXPECT_FALSE(GeomCurve3::getCircle(half, centre, normal, 0.9));
    EXPECT_NEAR(centre.norm(), 0, 1e-12);
    EXPECT_EQ(normal, DVec3(0, 0, 1)) << "unnormalised";
}

TEST(CurveShapeTest, NormalOfAPlanarCurve)
{
    DVec3 n(7, 7, 7);
    const Helix3 circle(1, 0);
    ASSERT_TRUE(circle.getNormal(n, 0, 2, 1e-6));
    EXPECT_NEAR(n.x(), 0, 1e-12);
    EXPECT_NEAR(n.y(), 0, 1e-12);
    // The length of the normal isn't fixed, so the test asks only that it is clearly not zero.
    EXPECT_GT(std::fabs(n.z()), 0.1);

    // The midpoint lies on the chord; the retry point does not.
    const PositionCurve3 wave([](double t) { return DVec3(t, 0, t * (t - 0.5) * (t - 1)); });
    n = DVec3(7, 7, 7);
    ASSERT_TRUE(wave.getNormal(n, 0, 1, 1e-6));
    EXPECT_NEAR(n.x(), 0, 1e-12);
    EXPECT_NEAR(n.z(), 0, 1e-12);
    EXPECT_GT(std::fabs(n.y()), 0);

    const PositionCurve3 straight([](double t) { return DVec3(t, 2 * t, 0); });
    n = DVec3(7, 7, 7);
    EXPECT_FALSE(straight.getNormal(n, 0, 1, 1e-6));
    EXPECT_EQ(n, DVec3(7, 7, 7));
}

// Runs through the dimensions: a segment of zero length spans 0, a proper one 1, and a circle 2. A
// helix without pitch is a circle in space and also gives 2; with pitch it gives 3.
TEST(CurveShapeTest, SpannedDimension)
{
    EXPECT_EQ(Line2({0, 0}, {0, 0}).getSpannedDimension(1e-9), 0);
    EXPECT_EQ(Line2({0, 0}, {1, 2}).getSpannedDimension(1e-9), 1);
    EXPECT_EQ(Circle2(0, 0, 1).getSpannedDimension(1e-9), 2);
    EXPECT_EQ(Helix3(1, 0).getSpannedDimension(1e-9), 2);
    EXPECT_EQ(Helix3(1, 1).getSpannedDimension(1e-9), 3);
}

}  // namespace
