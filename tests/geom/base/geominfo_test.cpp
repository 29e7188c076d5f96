/*
 * Checks the functions that turn derivative arrays into curvatures, normals, fundamental forms and
 * principal curvatures, using shapes whose answers are known by hand. giArray packs nested lists
 * into the component x point x slab layout, where slab 0 is the position and later slabs are
 * derivatives. GiSphere supplies exact sphere derivatives, which pass through both fundamental
 * forms before the principal curvatures are taken. Input of the wrong shape goes through
 * giExpectSizeError, which expects the same key and source in each case.
 */
#include "geominfo.h"

#include "exception.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using vnvec::DVec3;

// d0 x n x d2 with the columns of slab k given per point.
Array<double, 3> giArray(std::size_t d0, const std::vector<std::vector<std::vector<double>>>& slabsPerPoint)
{
    const std::size_t n = slabsPerPoint.size();
    // The slab count comes from the first point, so every further point needs at least as many
    // slabs; the test for zero points keeps slabsPerPoint[0] from being read when the list is
    // empty. Only the first d0 components of a slab are copied, so a list of 3D vectors can also
    // fill a 2D array.
    const std::size_t d2 = n == 0 ? 0 : slabsPerPoint[0].size();
    Array<double, 3> D(d0, n, d2);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < d2; ++k)
            for (std::size_t c = 0; c < d0; ++c)
                D(c, i, k) = slabsPerPoint[i][k][c];
    return D;
}

void giExpectSizeError(const std::function<void()>& call)
{
    // The source name is compared along with the key, so a size error raised by another module
    // does not pass.
    const vnbase::Exception e = thrownBy(call);
    EXPECT_EQ(e.getMessage(0), "Incorrect_size_of_input_argument");
    EXPECT_EQ(e.getFile(0), "geominfo");
}

// Derivatives of R (cos v cos u, cos v sin u, sin v).
struct GiSphere {
    // At v = +-pi/2 the factor cos v is zero, du vanishes and the first fundamental form becomes
    // singular; the points used below, v = 0.4 and v = -1.1, stay clear of that.
    double R, u, v;
    DVec3 du() const { return {-R * std::cos(v) * std::sin(u), R * std::cos(v) * std::cos(u), 0}; }
    DVec3 dv() const { return {-R * std::sin(v) * std::cos(u), -R * std::sin(v) * std::sin(u), R * std::cos(v)}; }
    DVec3 duu() const { return {-R * std::cos(v) * std::cos(u), -R * std::cos(v) * std::sin(u), 0}; }
    DVec3 duv() const { return {R * std::sin(v) * std::sin(u), -R * std::sin(v) * std::cos(u), 0}; }
    DVec3 dvv() const { return {-R * std::cos(v) * std::cos(u), -R * std::cos(v) * std::sin(u), -R * std::sin(v)}; }
};

TEST(GeomInfo, CurvatureOfStraightEdgesAndArcLengthCircles)
{
    const double R = 2.5, s = 0.7;
    // With arc length s as parameter the tangent t has length 1 and the second derivative k has
    // length 1 / R, here 1 / 2.5 = 0.4, which is the curvature itself.
    const std::vector<double> t{-std::sin(s / R), std::cos(s / R), 0}, k{-std::cos(s / R) / R, -std::sin(s / R) / R, 0};
    const std::vector<double> p{R * std::cos(s / R), R * std::sin(s / R), 0};
    for (std::size_t sdim : {2u, 3u}) {
        // The first point has no second derivative and gives exactly 0. In the last one the second
        // derivative is parallel to the first, a change of speed but not of direction, so its
        // curvature is 0 as well.
        const Array<double, 3> D =
            giArray(sdim, {{{0, 0, 0}, {3, 4, 0}, {0, 0, 0}}, {p, t, k}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}});
        Array<double, 1> curv;
        evalCurv(D, curv);
        ASSERT_EQ(curv.dim(0), 3u);
        EXPECT_EQ(curv(0), 0.0);
        EXPECT_NEAR(curv(1), 1 / R, 1e-14);
        EXPECT_NEAR(curv(2), 0.0, 1e-14);
    }
    Array<double, 1> curv;
    // Two slabs lack the second derivative, and the next two calls have four rows and one row
    // where two or three are accepted.
    giExpectSizeError([&] { evalCurv(giArray(3, {{{0, 0, 0}, {1, 0, 0}}}), curv); });
    giExpectSizeError([&] { evalCurv(Array<double, 3>(4, 1, 3), curv); });
    giExpectSizeError([&] { evalCurv(Array<double, 3>(1, 1, 3), curv); });
}

TEST(GeomInfo, FaceNormalsInBothForms)
{
    const Array<double, 3> order1 =
        giArray(3, {{{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}, {{1, 1, 1}, {0, 1, 0}, {0, 0, 5}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}});
    std::vector<DVec3> normals;
    // Point 0 gives (2, 0, 0) x (0, 3, 0) = (0, 0, 6), normalized to (0, 0, 1). Point 1 gives (5,
    // 0, 0), which its sign -1 turns into (-1, 0, 0). Point 2 has parallel derivatives and must
    // yield the zero vector, not a division by zero.
    evalFaceNormal(order1, {1, -1, 1}, normals);
    ASSERT_EQ(normals.size(), 3u);
    EXPECT_EQ(normals[0], DVec3(0, 0, 1));
    EXPECT_EQ(normals[1], DVec3(-1, 0, 0));
    EXPECT_EQ(normals[2], DVec3(0, 0, 0));
    Array<double, 2> columns;
    evalFaceNormal(order1, {1, -1, 1}, columns);
    ASSERT_EQ(columns.dim(0), 3u);
    ASSERT_EQ(columns.dim(1), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(columns(c, i), normals[i][c]);

    giExpectSizeError([&] { evalFaceNormal(giArray(3, {{{0, 0, 0}}}), {1}, normals); });
    giExpectSizeError([&] { evalFaceNormal(giArray(3, {{{0, 0, 0}}}), {1}, columns); });
    giExpectSizeError([&] { evalFaceNormal(Array<double, 3>(2, 1, 3), {1}, normals); });
    // Three points with two signs: there has to be one sign per point.
    giExpectSizeError([&] { evalFaceNormal(order1, {1, 1}, normals); });
}

TEST(GeomInfo, EdgeAndVertexNormals)
{
    const Array<double, 3> D = giArray(2, {{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, {{5, 5}, {0, 2}}});
    Array<double, 2> normals;
    // The normal is the unit tangent turned left, (x, y) to (-y, x), times the sign: (0, 2)
    // becomes (-2, 0) and then (-1, 0).
    evalEdgeNormal(D, {1, -1, 1}, normals);
    ASSERT_EQ(normals.dim(0), 2u);
    ASSERT_EQ(normals.dim(1), 3u);
    const double expected[3][2] = {{0, 1}, {0, -1}, {-1, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(normals(0, i), expected[i][0]);
        EXPECT_EQ(normals(1, i), expected[i][1]);
    }
    giExpectSizeError([&] { evalEdgeNormal(giArray(2, {{{0, 0}}}), {1}, normals); });
    giExpectSizeError([&] { evalEdgeNormal(Array<double, 3>(3, 1, 2), {1}, normals); });

    // In one dimension a vertex normal has a single component, 1 for each point. The array still
    // holds the 2 x 3 edge result, so the call has to give it a new shape.
    evalVertexNormal(Array<double, 3>(1, 3, 1), normals);
    ASSERT_EQ(normals.dim(0), 1u);
    ASSERT_EQ(normals.dim(1), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(normals(0, i), 1.0);
    giExpectSizeError([&] { evalVertexNormal(Array<double, 3>(2, 3, 1), normals); });
}

TEST(GeomInfo, FundamentalForms)
{
    Array<double, 3> I;
    // The entries are the dot products du.du = 1, du.dv = 1 and dv.dv = 2; the last index is the
    // point.
    evalFirstFundamentalForm({DVec3(1, 0, 0)}, {DVec3(1, 1, 0)}, I);
    ASSERT_EQ(I.dim(2), 1u);
    EXPECT_EQ(I(0, 0, 0), 1.0);
    EXPECT_EQ(I(0, 1, 0), 1.0);
    EXPECT_EQ(I(1, 0, 0), 1.0);
    EXPECT_EQ(I(1, 1, 0), 2.0);

    // The paraboloid z = (u^2 + v^2) / 2 at its apex.
    Array<double, 3> II;
    evalSecondFundamentalForm({DVec3(1, 0, 0)}, {DVec3(0, 1, 0)}, {DVec3(0, 0, 1)}, {DVec3(0, 0, 0)},
                              {DVec3(0, 0, 1)}, II);
    EXPECT_EQ(II(0, 0, 0), 1.0);
    EXPECT_EQ(II(0, 1, 0), 0.0);
    EXPECT_EQ(II(1, 0, 0), 0.0);
    EXPECT_EQ(II(1, 1, 0), 1.0);

    const std::vector<DVec3> one{DVec3(1, 0, 0)}, two(2, DVec3(0, 1, 0));
    giExpectSizeError([&] { evalFirstFundamentalForm(one, two, I); });
    // Each call makes just one argument longer than the rest, here duv and then dvv, so every
    // length has to be compared.
    giExpectSizeError([&] { evalSecondFundamentalForm(one, one, one, two, one, II); });
    giExpectSizeError([&] { evalSecondFundamentalForm(one, one, one, one, two, II); });
}

TEST(GeomInfo, PrincipalCurvatures)
{
    // A sphere at two points, a saddle z = uv and a non-diagonal shape operator.
    const double R = 3;
    std::vector<DVec3> du, dv, duu, duv, dvv;
    for (const GiSphere& s : {GiSphere{R, 0.3, 0.4}, GiSphere{R, 2.0, -1.1}}) {
        du.push_back(s.du());
        dv.push_back(s.dv());
        duu.push_back(s.duu());
        duv.push_back(s.duv());
        dvv.push_back(s.dvv());
    }
    du.push_back({1, 0, 0});
    dv.push_back({0, 1, 0});
    duu.push_back({0, 0, 0});
    duv.push_back({0, 0, 1});
    dvv.push_back({0, 0, 0});
    Array<double, 3> I, II;
    evalFirstFundamentalForm(du, dv, I);
    evalSecondFundamentalForm(du, dv, duu, duv, dvv, II);
    std::vector<std::pair<double, double>> curvatures;
    std::vector<Array<double, 2>> directions;
    // The sign of a curvature is dropped but still sets the order: the larger signed root comes
    // first. The saddle has the roots 1 and -1 and reports 1 and 1.
    evalPrincipalCurvatures(I, II, true, curvatures, directions);
    ASSERT_EQ(curvatures.size(), 3u);
    ASSERT_EQ(directions.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(curvatures[i].first, 1 / R, 1e-14);
        EXPECT_NEAR(curvatures[i].second, 1 / R, 1e-14);
        // On a sphere every direction is principal, so the parameter axes are expected exactly.
        // The columns have unit length in (u, v), not in space, where du at v = 0.4 is 3 cos 0.4,
        // about 2.76 long.
        EXPECT_EQ(directions[i](0, 0), 1.0);
        EXPECT_EQ(directions[i](1, 0), 0.0);
        EXPECT_EQ(directions[i](0, 1), 0.0);
        EXPECT_EQ(directions[i](1, 1), 1.0);
    }
    EXPECT_EQ(curvatures[2], std::make_pair(1.0, 1.0));
    const double h = 1 / std::sqrt(2.0);
    // The saddle's shape operator is [[0, -1], [-1, 0]]; (-h, h) belongs to its root 1 and (-h,
    // -h) to its root -1.
    EXPECT_NEAR(directions[2](0, 0), -h, 1e-15);
    EXPECT_NEAR(directions[2](1, 0), h, 1e-15);
    EXPECT_NEAR(directions[2](0, 1), -h, 1e-15);
    EXPECT_NEAR(directions[2](1, 1), -h, 1e-15);

    // W = [[-2, -1], [-1, 0]]: roots -1 + sqrt 2 then -1 - sqrt 2.
    Array<double, 3> identity(2, 2, 1), form(2, 2, 1);
    // The entries not assigned here, such as form(1, 1, 0), have to start as zero for the roots
    // below to hold.
    identity(0, 0, 0) = identity(1, 1, 0) = 1;
    form(0, 0, 0) = 2;
    form(0, 1, 0) = form(1, 0, 0) = 1;
    evalPrincipalCurvatures(identity, form, false, curvatures, directions);
    ASSERT_EQ(curvatures.size(), 1u);
    EXPECT_NEAR(curvatures[0].first, std::sqrt(2.0) - 1, 1e-14);
    EXPECT_NEAR(curvatures[0].second, std::sqrt(2.0) + 1, 1e-14);

    giExpectSizeError([&] { evalPrincipalCurvatures(I, form, true, curvatures, directions); });
}

}  // namespace
