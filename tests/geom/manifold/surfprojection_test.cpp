/*
 * Checks how points are projected onto parametric surfaces, and what the same surface base answers
 * about sampling grids, closed directions and collapsed sides. The expected values come from
 * analytic surfaces whose foot points are known in closed form: a test takes a surface point,
 * moves it off by a known distance and compares the parameters and distance that come back. The
 * surfaces defined here add counters, a position-only map and chosen grid resolutions to the
 * shared ones. Tests that fill a ProjectionData by hand store raw pointers to their own locals in
 * it, so those must outlive the call.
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

// r (cos u, sin u, 0) + (0, 0, v), u in [0, 2 pi] periodic, v in [0, height]; counts its
// evaluations and grids.
class Cylinder : public TestSurf {
public:
    Cylinder(double r, double height) : r_(r)
    {
        bounds(0, 2 * PI, 0);
        bounds(0, height, 1);
        // Flag and period are set together, since the base class starts with no periodic direction
        // and an infinite period. The closedness test clears the flag again to get the same shape
        // without this information.
        periodic[0] = true;
        period[0] = 2 * PI;
    }
    void evalDeriv(int order, DVec3* x, DVec3* xu, DVec3* xv, DVec3* xuu, DVec3* xuv, DVec3* xvv, double u,
                   double v) const override
    {
        // Counted on entry, whatever the order, so a zero count proves that a query was answered
        // without touching the geometry. The counters are mutable because the overrides are const.
        ++evaluations;
        const double c = std::cos(u), s = std::sin(u);
        *x = {r_ * c, r_ * s, v};
        // Derivative pointers are written just for the orders asked for; with order 0 callers may
        // pass nullptr for all of them.
        if (order >= 1) *xu = {-r_ * s, r_ * c, 0}, *xv = {0, 0, 1};
        if (order >= 2) *xuu = {-r_ * c, -r_ * s, 0}, *xuv = *xvv = {0, 0, 0};
    }
    std::shared_ptr<std::vector<GridPoint>> getGrid(bool extended) const override
    {
        ++grids;
        return TestSurf::getGrid(extended);
    }
    mutable int evaluations = 0;
    mutable int grids = 0;

private:
    double r_;
};

// (u v, u v^2, u^2 v) on [0, 1]^2: the sides u = 0 and v = 0 collapse to the origin.
class CornerSurf : public TestSurf {
public:
    CornerSurf()
    {
        bounds(0, 1, 0);
        bounds(0, 1, 1);
    }
    // Order and derivative pointers are ignored and nothing but the position is written, so this
    // surface suits queries that need positions alone. A caller asking for derivatives would read
    // whatever its buffers held before.
    void evalDeriv(int, DVec3* x, DVec3*, DVec3*, DVec3*, DVec3*, DVec3*, double u, double v) const override
    {
        *x = {u * v, u * v * v, u * u * v};
    }
};

// A plane answering chosen resolutions.
class ResolutionPlane : public Plane {
public:
    ResolutionPlane(int nu, int nv) : res_{nu, nv} {}
    // dir indexes res_ without a check, so it must be 0 for u or 1 for v.
    int getResPoints(int dir) const override { return res_[dir]; }

private:
    int res_[2];
};

// Fixes the layout of the grid: sample (a, b) sits at index a * nv + b. The plain grid of the box
// [0, 2] x [1, 3] is its four corners.
TEST(SurfProjectionTest, GridsSampleTheBoxWithVFastest)
{
    Plane plane(0.5);
    plane.bounds(0, 2, 0);
    plane.bounds(1, 3, 1);
    const auto normal = plane.getGrid(false);
    ASSERT_EQ(normal->size(), 4u);
    const std::vector<DVec2> corners = {{0, 1}, {0, 3}, {2, 1}, {2, 3}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ((*normal)[k].param, corners[k]) << k;
        EXPECT_EQ((*normal)[k].coord[0], corners[k][0]);
        EXPECT_EQ((*normal)[k].coord[2], 0.5);
    }
    const auto extended = plane.getGrid(true);
    ASSERT_EQ(extended->size(), 16u);
    // The extended grid reaches one box width beyond each side, so u runs over -2, 0, 2, 4 and v
    // over -1, 1, 3, 5. For a = 1, b = 2 the index is 6 and the parameter (0, 3).
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ((*extended)[4 * a + b].param, DVec2(-2 + 2 * a, -1 + 2 * b)) << a << ", " << b;

    ResolutionPlane single(1, 3);
    // Starts with one element to show that calculateGrid adds to the vector and does not clear it:
    // 1 old entry plus 1 * 3 samples make 4.
    std::vector<GridPoint> grid(1);
    single.calculateGrid(grid, false);
    ASSERT_EQ(grid.size(), 4u) << "appended";
    EXPECT_EQ(grid[1].param, DVec2(1, 0)) << "the single u sample on the upper bound";
    EXPECT_EQ(grid[2].param, DVec2(1, 0.5));
    EXPECT_EQ(grid[3].param, DVec2(1, 1));
}

TEST(SurfProjectionTest, IndependentPointsReachTheirFootPoints)
{
    // Away from the poles: grid corners on them would leave the bounded runs stuck there.
    Sphere sphere(2);
    sphere.bounds(-1.2, 1.2, 1);
    const std::vector<DVec2> feet = {{0.5, 0.2}, {2, -0.7}, {4, 1.1}, {6, 0}};
    std::vector<DVec3> pts;
    for (const DVec2& f : feet) {
        DVec3 x;
        sphere.evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, f[0], f[1]);
        // Scaling a point of the radius 2 sphere by 1.5 puts it at radius 3 on the same ray, so
        // its foot point keeps the parameters f and the distance is exactly 1.
        pts.push_back(x * 1.5);
    }
    for (bool extended : {false, true}) {
        std::vector<DVec2> params(pts.size());
        std::vector<double> dists(pts.size());
        sphere.surfProjectMany(pts.size(), pts.data(), params.data(), dists.data(), 1e-9, INF, true, extended);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(params[i][0], feet[i][0], 1e-7) << i;
            EXPECT_NEAR(params[i][1], feet[i][1], 1e-7) << i;
            EXPECT_NEAR(dists[i], 1, 1e-12) << i;
        }
    }

    // An empty request builds no grid.
    const Cylinder cylinder(1, 1);
    // Null arrays are acceptable here because the count is 0; the grid counter shows that the call
    // returns before any sampling.
    cylinder.surfProjectMany(0, nullptr, nullptr, nullptr, 1e-9, INF, false, false);
    EXPECT_EQ(cylinder.grids, 0);
}

TEST(SurfProjectionTest, ChainGuessesTurnAroundThePreviousResult)
{
    const Plane plane;
    ProjectionData<GeomSurf> data;
    data.parMin = DVec2(0, 0);
    data.parMax = DVec2(4, 2);
    const std::vector<DVec2> previous = {{1, 1}, {0.01, 1}};
    double u, v;
    plane.newtStartGuess(1, 0, data, 4, previous.data(), u, v);
    EXPECT_EQ(DVec2(u, v), DVec2(0, 0)) << "outside a chain the lower corner";

    data.chain = true;
    // Point 1 of the chain starts from the result of point 0, so attempt 0 hands back previous[0]
    // unchanged. Later attempts step away from it.
    plane.newtStartGuess(1, 0, data, 4, previous.data(), u, v);
    EXPECT_EQ(DVec2(u, v), previous[0]);
    plane.newtStartGuess(1, 1, data, 4, previous.data(), u, v);
    // Attempt 1 lies on a circle of radius 0.2 * 4 / 16 = 0.05 around the previous result, at the
    // angle 1.9151.
    const double w = 0.2 * 4 / 16;
    EXPECT_NEAR(std::hypot(u - 1, v - 1), w, 1e-15);
    EXPECT_NEAR(std::atan2(v - 1, u - 1), 1.9151, 1e-12);
    // Clipped at the lower u bound: the circle's square is shifted up.
    plane.newtStartGuess(2, 1, data, 4, previous.data(), u, v);
    // Around u = 0.01 the circle would span -0.04 to 0.06, which leaves the domain. Shifted to 0
    // .. 0.1 its centre is w = 0.05, and with cos(1.9151) = -0.3375 the guess is u = 0.0331.
    EXPECT_NEAR(u, (std::cos(1.9151) + 1) * w, 1e-15);

    // A chain along a circle of latitude follows the points, from the grid or from startParam.
    const Sphere sphere(1);
    std::vector<DVec3> pts;
    for (int k = 0; k < 8; ++k) {
        DVec3 x;
        sphere.evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, 1 + 0.1 * k, 0.4);
        pts.push_back(x);
    }
    // The NaN start stands for no start parameter and leaves the first point to the grid; (1, 0.4)
    // is the exact foot of the first point. Both must give the same chain.
    for (const DVec2& start : {DVec2(std::nan(""), 0), DVec2(1, 0.4)}) {
        std::vector<DVec2> params(pts.size());
        std::vector<double> dists(pts.size());
        sphere.surfChainProject(pts.size(), pts.data(), params.data(), dists.data(), start, 1e-9, INF, 0);
        for (int k = 0; k < 8; ++k) {
            EXPECT_NEAR(params[k][0], 1 + 0.1 * k, 1e-7) << k;
            EXPECT_NEAR(params[k][1], 0.4, 1e-7) << k;
            EXPECT_LT(dists[k], 1e-9) << k;
        }
    }
}

// With singleGuess set there is no second start to fall back on, so the outcome depends on the
// given start alone: (5, 5) lies outside [0, 1]^2 and the call throws.
TEST(SurfProjectionTest, SingleGuessOutsideTheDomainFails)
{
    Plane plane;
    plane.parBoxDomain = false;
    const DVec3 pt(0.5, 0.5, 1);
    const DVec2 start(5, 5);
    ProjectionData<GeomSurf> data;
    data.points = &pt;
    data.numPoints = 1;
    data.startParams = &start;
    data.tol = 1e-9;
    data.startMode = 1;
    data.singleGuess = true;
    data.parMin = DVec2(0, 0);
    data.parMax = DVec2(1, 1);
    DVec2 param;
    double dist;
    const vnbase::Exception e = thrownBy([&] { plane.surfProjectImpl(data, &param, &dist); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "geomsurf");

    const DVec2 inside(0.2, 0.2);
    // Nothing but the start changes between the two calls, which pins the failure on it. From
    // (0.2, 0.2) the point (0.5, 0.5, 1) reaches its foot at distance 1.
    data.startParams = &inside;
    plane.surfProjectImpl(data, &param, &dist);
    EXPECT_NEAR(param[0], 0.5, 1e-9);
    EXPECT_NEAR(dist, 1, 1e-12);
}

TEST(SurfProjectionTest, PeriodicParametersComeBackInTheirWindow)
{
    const Cylinder cylinder(1, 1);
    const std::vector<double> angles = {-0.1, 0.2, 3, 6.2};
    std::vector<DVec3> pts;
    // The points lie at radius 2 around a cylinder of radius 1, so each is 1 away and its foot has
    // the same angle. The angle -0.1 has to come back as 2 pi - 0.1, the same place inside [0, 2
    // pi).
    for (double a : angles) pts.emplace_back(2 * std::cos(a), 2 * std::sin(a), 0.5);
    std::vector<DVec2> params(pts.size());
    std::vector<double> dists(pts.size());
    cylinder.surfProjectMany(pts.size(), pts.data(), params.data(), dists.data(), 1e-9, INF, false, false);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EXPECT_GE(params[i][0], 0) << i;
        EXPECT_LT(params[i][0], 2 * PI) << i;
        EXPECT_NEAR(params[i][1], 0.5, 1e-9) << i;
        EXPECT_NEAR(dists[i], 1, 1e-9) << i;
    }
    EXPECT_NEAR(params[0][0], 2 * PI - 0.1, 1e-9);
}

TEST(SurfProjectionTest, FarPointsAndMaskedPointsAreNotProjected)
{
    Plane plane;
    // The box gives the search a cheap bound: (5, 5, 5) is about 7.5 from it, beyond the limit
    // 0.5, and gets NaN parameters and an infinite distance. The other two points are 0.1 and 0.2
    // away.
    plane.coordBox = std::make_shared<vngeom::Box>(DVec3(0, 0, 0), DVec3(1, 1, 0));
    const std::vector<DVec3> pts = {{0.5, 0.25, 0.1}, {5, 5, 5}, {0.75, 0.5, -0.2}};
    std::vector<DVec2> params(3);
    std::vector<double> dists(3);
    plane.surfProjectMany(3, pts.data(), params.data(), dists.data(), 1e-9, 0.5, false, false);
    EXPECT_NEAR(params[0][0], 0.5, 1e-9);
    EXPECT_NEAR(dists[2], 0.2, 1e-12);
    EXPECT_TRUE(std::isnan(params[1][0]) && std::isnan(params[1][1]));
    EXPECT_EQ(dists[1], INF);

    ProjectionData<GeomSurf> data;
    data.points = pts.data();
    data.numPoints = 3;
    data.tol = 1e-9;
    data.parMin = DVec2(0, 0);
    data.parMax = DVec2(1, 1);
    vnvec::TqBoolVector mask;
    mask.resize(3);
    // Just bit 2 is set, so point 2 is projected and point 0 is marked as not projected. Its
    // entries still hold the good result of the call above, which shows that they are overwritten.
    mask.set(2);
    plane.surfProjectAux(data, params.data(), dists.data(), 1, mask);
    EXPECT_TRUE(std::isnan(params[0][0]) && std::isnan(params[0][1]));
    EXPECT_EQ(dists[0], INF);
    EXPECT_NEAR(params[2][1], 0.5, 1e-9);
    EXPECT_EQ(data.points, pts.data()) << "the request is given back as it was";
    EXPECT_EQ(data.numPoints, 3);
}

TEST(SurfProjectionTest, PointOverlapByRankAndByProjection)
{
    Plane flat(1);
    const std::vector<DVec3> onPlane = {{0.2, 0.3, 1}, {5, -2, 1}, {0.5, 0.5, 1 + 1e-9}};
    // A negative start value cannot pass the check for a positive deviation, so that check proves
    // the output was written.
    double maxDev = -1;
    EXPECT_TRUE(flat.pointOverlap(3, onPlane.data(), 1e-9, 1e-6, 0, maxDev));
    EXPECT_GT(maxDev, 0) << "the offset point gives the largest omitted singular value";
    EXPECT_LT(maxDev, 1e-8);
    std::vector<DVec3> oneOff = onPlane;
    // This point is 1 off the plane. The fifth argument is the number of points that may miss:
    // with 0 the set is refused, with 1 it passes.
    oneOff.push_back({0.5, 0.5, 2});
    EXPECT_FALSE(flat.pointOverlap(4, oneOff.data(), 1e-9, 1e-6, 0, maxDev));
    EXPECT_TRUE(flat.pointOverlap(4, oneOff.data(), 1e-9, 1e-6, 1, maxDev));

    Sphere sphere(1);
    sphere.bounds(-1.2, 1.2, 1);
    // All three have norm 1 (0.36 + 0.64 = 1 for the second), and its latitude asin(0.8) = 0.93
    // stays inside the bounds of 1.2.
    std::vector<DVec3> onSphere = {{1, 0, 0}, {0, 0.6, 0.8}, {0, -1, 0}};
    EXPECT_TRUE(sphere.pointOverlap(3, onSphere.data(), 1e-9, 1e-6, 0, maxDev));
    EXPECT_LT(maxDev, 1e-6);
    onSphere.push_back({0, 0, 0.5});
    EXPECT_FALSE(sphere.pointOverlap(4, onSphere.data(), 1e-9, 1e-6, 0, maxDev));
}

TEST(SurfProjectionTest, ClosednessOfTheDirections)
{
    const Cylinder periodic(1, 2);
    EXPECT_TRUE(periodic.isClosed(0, 1e-9));
    EXPECT_EQ(periodic.evaluations, 0) << "closed without evaluation";
    EXPECT_FALSE(periodic.isClosed(1, 1e-9));
    EXPECT_GT(periodic.evaluations, 0);
    EXPECT_TRUE(periodic.isClosed(1, 2.5)) << "the end circles within the distance";

    Cylinder fullTurn(1, 2);
    // Without the flag the answer has to come from the geometry: u = 0 and u = 2 pi give the same
    // straight line, so the direction still counts as closed.
    fullTurn.periodic[0] = false;
    EXPECT_TRUE(fullTurn.isClosed(0, 1e-9));
    fullTurn.bounds(0, INF, 1);
    EXPECT_FALSE(fullTurn.isClosed(1, 1e300)) << "an unbounded direction";
    for (int dir : {2, -1}) {
        const vnbase::Exception e = thrownBy([&] { periodic.isClosed(dir, 1e-9); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << dir;
        EXPECT_EQ(e.getFile(0), "geomsurf");
    }
}

TEST(SurfProjectionTest, SingularSidesOfTheParameterRectangle)
{
    using vngeom::SingularNone, vngeom::SingularVMin, vngeom::SingularVMax, vngeom::SingularUMin;
    Sphere sphere(1);
    sphere.periodic[0] = true;
    sphere.period[0] = 2 * PI;
    const double tol = 1e-6;
    // A thousand times smaller than tol, so these points count as lying on a side without being
    // exactly on it.
    const double near = 1e-9;
    std::vector<vngeom::SingularVertexType> types;
    // The first two points sit at the poles, where a whole v side shrinks to one point. The next
    // two sit on u sides, which are full meridians and therefore not singular.
    sphere.singularEdge({{1, -PI / 2 + near}, {1, PI / 2 - near}, {near, 0.3}, {2 * PI - near, 0.3}, {1, 0}}, tol,
                        types);
    EXPECT_EQ(types, (std::vector{SingularVMin, SingularVMax, SingularNone, SingularNone, SingularNone}));
    EXPECT_TRUE(sphere.isSingular({3, PI / 2}, tol));
    EXPECT_FALSE(sphere.isSingular({3, 0}, tol));

    // The relative form on one point: both extents count as 1.
    sphere.singularEdge({{1, -PI / 2 + 0.05}}, tol, 0.1, types);
    EXPECT_EQ(types, std::vector{SingularVMin});
    // The point is 0.05 from the pole side. A relative tolerance of 0.1 takes it in, 0.01 does
    // not.
    sphere.singularEdge({{1, -PI / 2 + 0.05}}, tol, 0.01, types);
    EXPECT_EQ(types, std::vector{SingularNone});

    const CornerSurf corner;
    // The first point is near both collapsed sides, and the v side is the one reported.
    corner.singularEdge({{near, near}, {near, 0.5}, {0.5, near}, {1 - near, 0.5}}, tol, types);
    EXPECT_EQ(types, (std::vector{SingularVMin, SingularUMin, SingularVMin, SingularNone}));

    // When the parameter box is not the domain its sides mean nothing, so even the exact poles are
    // reported as not singular.
    sphere.parBoxDomain = false;
    sphere.singularEdge({{1, -PI / 2}, {1, PI / 2}}, tol, types);
    EXPECT_EQ(types, (std::vector{SingularNone, SingularNone}));
}

}  // namespace
