/*
 * Checks the functions that turn derivatives of curves and surfaces into normals, fundamental
 * forms and curvatures, and the one that evaluates those derivatives on a geometry. Derivatives
 * travel in arrays indexed by coordinate, point and slab, where slab 0 is the position and later
 * slabs are derivatives of rising order. The first group of tests fills such arrays by hand with
 * cases that can be worked out on paper. The second takes them from a square, a disk and a piece
 * of a sphere and compares them with direct evaluation.
 */
#include "tqgeom/geominfo.h"

#include "geom3realtesting.h"

#include "thrown.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geom3.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnvec::DVec3;

// d0 x n x d2 with the columns of slab k given per point.
Array<double, 3> giArray(std::size_t d0, const std::vector<std::vector<std::vector<double>>>& slabsPerPoint)
{
    // The number of slabs is taken from the first point, so all points need at least as many. With
    // no points it is 0, which avoids reading a first point that does not exist. Columns may be
    // longer than d0; the extra coordinates are dropped, so one table can serve 2D and 3D.
    const std::size_t n = slabsPerPoint.size();
    const std::size_t d2 = n == 0 ? 0 : slabsPerPoint[0].size();
    Array<double, 3> D(d0, n, d2);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < d2; ++k)
            for (std::size_t c = 0; c < d0; ++c)
                D(c, i, k) = slabsPerPoint[i][k][c];
    return D;
}

// Checks the origin of the error as well as its key, so the same error raised elsewhere does not
// pass.
void giExpectSizeError(const std::function<void()>& call)
{
    const vnbase::Exception e = thrownBy(call);
    EXPECT_EQ(e.getMessage(0), "Incorrect_size_of_input_argument");
    EXPECT_EQ(e.getFile(0), "geominfo");
}

// Derivatives of R (cos v cos u, cos v sin u, sin v).
struct GiSphere {
    // Written out by hand, so the expected values do not depend on the code under test. At the
    // poles cos v is 0 and du vanishes, so the points used keep away from them.
    double R, u, v;
    DVec3 du() const { return {-R * std::cos(v) * std::sin(u), R * std::cos(v) * std::cos(u), 0}; }
    DVec3 dv() const { return {-R * std::sin(v) * std::cos(u), -R * std::sin(v) * std::sin(u), R * std::cos(v)}; }
    DVec3 duu() const { return {-R * std::cos(v) * std::cos(u), -R * std::cos(v) * std::sin(u), 0}; }
    DVec3 duv() const { return {R * std::sin(v) * std::sin(u), -R * std::sin(v) * std::cos(u), 0}; }
    DVec3 dvv() const { return {-R * std::cos(v) * std::cos(u), -R * std::cos(v) * std::sin(u), -R * std::sin(v)}; }
};

TEST(GeomInfo, CurvatureOfStraightEdgesAndArcLengthCircles)
{
    // A circle run through by arc length: the tangent has length 1 and the second derivative
    // length 1 / R, here 0.4, which is the curvature expected below.
    const double R = 2.5, s = 0.7;
    const std::vector<double> t{-std::sin(s / R), std::cos(s / R), 0}, k{-std::cos(s / R) / R, -std::sin(s / R) / R, 0};
    const std::vector<double> p{R * std::cos(s / R), R * std::sin(s / R), 0};
    // The same three points in both dimensions; in 2D the third coordinate of each column is cut
    // off.
    for (std::size_t sdim : {2u, 3u}) {
        const Array<double, 3> D =
            giArray(sdim, {{{0, 0, 0}, {3, 4, 0}, {0, 0, 0}}, {p, t, k}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}});
        Array<double, 1> curv;
        evalCurv(D, curv);
        ASSERT_EQ(curv.dim(0), 3u);
        // A straight line has no second derivative, so the result is exactly 0.
        EXPECT_EQ(curv(0), 0.0);
        EXPECT_NEAR(curv(1), 1 / R, 1e-14);
        // The second derivative is not zero but parallel to the tangent, which changes the speed
        // and not the direction.
        EXPECT_NEAR(curv(2), 0.0, 1e-14);
    }
    Array<double, 1> curv;
    // The refused arrays have two slabs instead of three, or four coordinates, or one.
    giExpectSizeError([&] { evalCurv(giArray(3, {{{0, 0, 0}, {1, 0, 0}}}), curv); });
    giExpectSizeError([&] { evalCurv(Array<double, 3>(4, 1, 3), curv); });
    giExpectSizeError([&] { evalCurv(Array<double, 3>(1, 1, 3), curv); });
}

TEST(GeomInfo, FaceNormalsInBothForms)
{
    const Array<double, 3> order1 =
        giArray(3, {{{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}, {{1, 1, 1}, {0, 1, 0}, {0, 0, 5}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}});
    std::vector<DVec3> normals;
    // The second argument is a sign per point. For the first point (2, 0, 0) x (0, 3, 0) is (0, 0,
    // 6), scaled to (0, 0, 1). For the second the product points along +x and the sign -1 turns it
    // to -x.
    evalFaceNormal(order1, {1, -1, 1}, normals);
    ASSERT_EQ(normals.size(), 3u);
    EXPECT_EQ(normals[0], DVec3(0, 0, 1));
    EXPECT_EQ(normals[1], DVec3(-1, 0, 0));
    // Parallel derivatives give no normal. The result is then the zero vector and not a division
    // by zero.
    EXPECT_EQ(normals[2], DVec3(0, 0, 0));
    // The second form writes the same normals as the columns of a matrix and must match the first
    // exactly.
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
    // Two signs for three points.
    giExpectSizeError([&] { evalFaceNormal(order1, {1, 1}, normals); });
}

TEST(GeomInfo, EdgeAndVertexNormals)
{
    const Array<double, 3> D = giArray(2, {{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, {{5, 5}, {0, 2}}});
    Array<double, 2> normals;
    // The normal is the tangent turned left by a quarter and scaled to length 1, then multiplied
    // by the sign. The tangent (0, 2) gives (-2, 0) and so (-1, 0).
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

    // In 1D there is no direction to derive, so the normal is 1 at each of the three points. The
    // old contents of normals, a 2 by 3 matrix, must give way to the new size.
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
    // The entries are the products of the two derivatives: du.du = 1, du.dv = 1 in both mixed
    // places, and dv.dv = 2.
    evalFirstFundamentalForm({DVec3(1, 0, 0)}, {DVec3(1, 1, 0)}, I);
    ASSERT_EQ(I.dim(2), 1u);
    EXPECT_EQ(I(0, 0, 0), 1.0);
    EXPECT_EQ(I(0, 1, 0), 1.0);
    EXPECT_EQ(I(1, 0, 0), 1.0);
    EXPECT_EQ(I(1, 1, 0), 2.0);

    // The paraboloid z = (u^2 + v^2) / 2 at its apex.
    Array<double, 3> II;
    // The normal is du x dv = (0, 0, 1), and the entries are the second derivatives along it: 1
    // for duu, 0 for duv and 1 for dvv.
    evalSecondFundamentalForm({DVec3(1, 0, 0)}, {DVec3(0, 1, 0)}, {DVec3(0, 0, 1)}, {DVec3(0, 0, 0)},
                              {DVec3(0, 0, 1)}, II);
    EXPECT_EQ(II(0, 0, 0), 1.0);
    EXPECT_EQ(II(0, 1, 0), 0.0);
    EXPECT_EQ(II(1, 0, 0), 0.0);
    EXPECT_EQ(II(1, 1, 0), 1.0);

    const std::vector<DVec3> one{DVec3(1, 0, 0)}, two(2, DVec3(0, 1, 0));
    // All lists must have one vector per point; a list of two beside lists of one is refused.
    giExpectSizeError([&] { evalFirstFundamentalForm(one, two, I); });
    giExpectSizeError([&] { evalSecondFundamentalForm(one, one, one, two, one, II); });
    giExpectSizeError([&] { evalSecondFundamentalForm(one, one, one, one, two, II); });
}

TEST(GeomInfo, PrincipalCurvatures)
{
    // A sphere at two points, a saddle z = uv and a non-diagonal shape operator.
    const double R = 3;
    std::vector<DVec3> du, dv, duu, duv, dvv;
    // The radius is the same at both points, so the curvatures must not depend on the place or on
    // how the parameters stretch the surface there.
    for (const GiSphere& s : {GiSphere{R, 0.3, 0.4}, GiSphere{R, 2.0, -1.1}}) {
        du.push_back(s.du());
        dv.push_back(s.dv());
        duu.push_back(s.duu());
        duv.push_back(s.duv());
        dvv.push_back(s.dvv());
    }
    // The saddle at its origin, where duv alone among the second derivatives is not zero.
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
    evalPrincipalCurvatures(I, II, true, curvatures, directions);
    ASSERT_EQ(curvatures.size(), 3u);
    ASSERT_EQ(directions.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        // On a sphere both curvatures are equal and every direction is a principal one, so the
        // result falls back to the unit matrix.
        EXPECT_NEAR(curvatures[i].first, 1 / R, 1e-14);
        EXPECT_NEAR(curvatures[i].second, 1 / R, 1e-14);
        EXPECT_EQ(directions[i](0, 0), 1.0);
        EXPECT_EQ(directions[i](1, 0), 0.0);
        EXPECT_EQ(directions[i](0, 1), 0.0);
        EXPECT_EQ(directions[i](1, 1), 1.0);
    }
    // The roots are 1 and -1, but the pair holds their absolute values.
    EXPECT_EQ(curvatures[2], std::make_pair(1.0, 1.0));
    const double h = 1 / std::sqrt(2.0);
    // The directions are the columns. The first, (-h, h), belongs to the root 1 and the second,
    // (-h, -h), to the root -1.
    EXPECT_NEAR(directions[2](0, 0), -h, 1e-15);
    EXPECT_NEAR(directions[2](1, 0), h, 1e-15);
    EXPECT_NEAR(directions[2](0, 1), -h, 1e-15);
    EXPECT_NEAR(directions[2](1, 1), -h, 1e-15);

    // W = [[-2, -1], [-1, 0]]: roots -1 + sqrt 2 then -1 - sqrt 2.
    Array<double, 3> identity(2, 2, 1), form(2, 2, 1);
    identity(0, 0, 0) = identity(1, 1, 0) = 1;
    form(0, 0, 0) = 2;
    form(0, 1, 0) = form(1, 0, 0) = 1;
    evalPrincipalCurvatures(identity, form, false, curvatures, directions);
    ASSERT_EQ(curvatures.size(), 1u);
    EXPECT_NEAR(curvatures[0].first, std::sqrt(2.0) - 1, 1e-14);
    // The pair follows the order of the signed roots and not the size: 0.414 comes first and 2.414
    // second.
    EXPECT_NEAR(curvatures[0].second, std::sqrt(2.0) + 1, 1e-14);

    // The first form holds three points and the second form one.
    giExpectSizeError([&] { evalPrincipalCurvatures(I, form, true, curvatures, directions); });
}

// Compares the key alone, because the refusals tested with it come from different places.
void giExpectRefused(const std::function<void()>& call, const std::string& key)
{
    EXPECT_EQ(thrownBy(call).getMessage(0), key);
}

// The first column sets the number of rows, so later columns must not be longer. An empty list
// gives a matrix with one row and no columns.
Array<double, 2> giParams(const std::vector<std::vector<double>>& columns)
{
    Array<double, 2> P(columns.empty() ? 1 : columns[0].size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t r = 0; r < columns[i].size(); ++r)
            P(r, i) = columns[i][r];
    return P;
}

// One entity number per evaluation point. Repeats are allowed and the order is kept.
Array<int, 1> giEnts(const std::vector<int>& ents)
{
    Array<int, 1> out(ents.size());
    for (std::size_t i = 0; i < ents.size(); ++i)
        out(i) = ents[i];
    return out;
}

TEST(GeomInfoDeriv, OrdersVerticesAndRefusals)
{
    const std::shared_ptr<Geom> octant = Tolvex3Part::fromTables(geom3realtesting::sphereOctantTables(2.0));
    const std::shared_ptr<Geom> square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    // A mark that must survive: an order outside 0 to 2 is refused before the output is resized or
    // written.
    Array<double, 3> D(1, 1, 1);
    D(0, 0, 0) = 7;
    for (int order : {3, -1}) {
        giExpectRefused([&] { calcGeometryDeriv(octant, 3, 0, order, giEnts({0}), Array<double, 2>(), D); },
                        "Internal_geometry_error");
        EXPECT_EQ(D.dim(0), 1u);
        EXPECT_EQ(D(0, 0, 0), 7.0);
    }

    // A vertex has no parameter, so the parameter array may be empty, and there is a single slab
    // whatever the order. Asking for vertices 2, 0, 2 gives the points in that order, with the
    // repeat.
    for (int order : {0, 2}) {
        calcGeometryDeriv(octant, 3, 0, order, giEnts({2, 0, 2}), Array<double, 2>(), D);
        ASSERT_EQ(D.dim(0), 3u);
        ASSERT_EQ(D.dim(1), 3u);
        ASSERT_EQ(D.dim(2), 1u);
        const double expected[3][3] = {{0, 0, 2}, {2, 0, 0}, {0, 0, 2}};
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(D(c, i, 0), expected[i][c]);
    }

    const Array<double, 2> P = giParams({{0.5, 0.5}});
    // The entity dimension must lie below the space dimension, so a domain is refused in 2D and in
    // 3D.
    giExpectRefused([&] { calcGeometryDeriv(square, 2, 2, 1, giEnts({0}), P, D); }, "Internal_geometry_error");
    giExpectRefused([&] { calcGeometryDeriv(octant, 3, 3, 1, giEnts({0}), P, D); }, "Internal_geometry_error");
    // A space dimension that differs from that of the geometry fails an assertion, while the value
    // 4 below, which no geometry here could have, gives the internal error.
    giExpectRefused([&] { calcGeometryDeriv(octant, 2, 1, 1, giEnts({0}), P, D); }, "TOLVEX_assertion_failure");
    giExpectRefused([&] { calcGeometryDeriv(octant, 2, 0, 1, giEnts({0}), P, D); }, "TOLVEX_assertion_failure");
    giExpectRefused([&] { calcGeometryDeriv(octant, 4, 1, 1, giEnts({0}), P, D); }, "Internal_geometry_error");
    giExpectRefused([&] { calcGeometryDeriv(octant, 3, 2, 1, giEnts({1}), P, D); }, "Face_index_not_valid");
    // Two entities but one column of parameters.
    giExpectRefused([&] { calcGeometryDeriv(octant, 3, 2, 1, giEnts({0, 0}), P, D); },
                    "Incorrect_size_of_input_argument");
    // The octant has vertices 0 to 2, so 3 is the first number past the end.
    giExpectRefused([&] { calcGeometryDeriv(octant, 3, 0, 0, giEnts({3}), P, D); }, "Vertex_index_not_valid");
}

TEST(GeomInfoDeriv, EdgesAndFaces)
{
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables({1, 2}, 3));
    Array<double, 3> D;
    const Array<double, 2> edgePar = giParams({{0.4}, {1.3}});
    // The same edge at two parameters. Order 2 gives three slabs: the point and its first and
    // second derivatives.
    calcGeometryDeriv(disk, 2, 1, 2, giEnts({0, 0}), edgePar, D);
    ASSERT_EQ(D.dim(0), 2u);
    ASSERT_EQ(D.dim(1), 2u);
    ASSERT_EQ(D.dim(2), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        vnvec::DVec2 d[3];
        disk->edgeEval(0, edgePar(0, i), 2, &d[0], &d[1], &d[2], nullptr);
        for (std::size_t k = 0; k < 3; ++k)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(D(c, i, k), d[k][c]);
    }

    // A 3D arc of radius 2 by arc length: unit tangent, curvature vector of length 1/2.
    const double R = 2;
    const auto octant = Tolvex3Part::fromTables(geom3realtesting::sphereOctantTables(R));
    calcGeometryDeriv(octant, 3, 1, 2, giEnts({0, 1}), giParams({{1.0}, {2.0}}), D);
    ASSERT_EQ(D.dim(2), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(DVec3(D(0, i, 1), D(1, i, 1), D(2, i, 1)).norm(), 1.0, 1e-9);
        EXPECT_NEAR(DVec3(D(0, i, 2), D(1, i, 2), D(2, i, 2)).norm(), 1 / R, 1e-9);
    }
    // The array can go straight into evalCurv, which needs just these three slabs. This ties the
    // evaluation to the hand-made cases above.
    Array<double, 1> curv;
    evalCurv(D, curv);
    EXPECT_NEAR(curv(0), 1 / R, 1e-9);

    const Array<double, 2> facePar = giParams({{0.3, 0.4}, {1.1, -0.2}});
    for (int order : {1, 2}) {
        calcGeometryDeriv(octant, 3, 2, order, giEnts({0, 0}), facePar, D);
        // Order 1 gives the point, du and dv; order 2 adds the three second derivatives.
        const std::size_t slabs = order == 1 ? 3 : 6;
        ASSERT_EQ(D.dim(2), slabs);
        for (std::size_t i = 0; i < 2; ++i) {
            DVec3 d[6];
            // The reference is evaluated to order 2 in both rounds, so the three slabs of order 1
            // must equal the first three of order 2.
            octant->faceEval(0, facePar(0, i), facePar(1, i), 2, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
            for (std::size_t k = 0; k < slabs; ++k)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(D(c, i, k), d[k][c]);
        }
    }
}

}  // namespace
