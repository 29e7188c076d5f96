/*
 * Checks B-spline surfaces against values obtained by other means. Low degrees are compared with
 * bilinear interpolation and with de Boor's algorithm, a rational cone with its equation and with
 * difference quotients. Further tests read back the stored data, transform the surface and try
 * inconsistent input. Throughout, the control net is a flat list in which the u index runs
 * fastest, so point (i, j) of a net with nu columns is element j * nu + i.
 */
#include "tqgeom/box.h"
#include "tqgeom/ibsplinesurf.h"
#include "tqgeom/transform.h"
#include "tqtolvexgeom/tolvexbsplinesurf.h"

#include "curvetesting.h"
#include "surftesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using vnvec::DVec3;

// Derivatives (k, l), k + l <= 2, of the polynomial tensor-product spline: de Boor's algorithm
// along each row of the net in u, then in v over the rows' results.
std::array<std::array<DVec3, 3>, 3> tensorDeBoor(int pu, int pv, const std::vector<double>& ku,
                                                 const std::vector<double>& kv, int nu, const std::vector<DVec3>& ctrl,
                                                 double u, double v)
{
    // One curve in u for each row of nu control points; nu must not be zero.
    std::vector<Jet> rows;
    for (std::size_t j = 0; j < ctrl.size() / nu; ++j)
        rows.push_back(deBoorJet(pu, ku, std::vector<DVec3>(ctrl.begin() + j * nu, ctrl.begin() + (j + 1) * nu), u));
    std::array<std::array<DVec3, 3>, 3> out{};
    // A tensor-product spline is linear in its control points, so the k-th u derivatives of the
    // rows serve as control points of a curve in v. Entries with k + l above 2 stay zero.
    for (int k = 0; k <= 2; ++k) {
        std::vector<DVec3> column;
        for (const Jet& row : rows) column.push_back(pointOf(row, k));
        const Jet c = deBoorJet(pv, kv, column, v);
        for (int l = 0; k + l <= 2; ++l) out[k][l] = pointOf(c, l);
    }
    return out;
}

TEST(StandInBSplineSurfTest, BilinearSurfaceInterpolatesItsControlPoints)
{
    const std::vector<double> ku{0, 0, 1, 3, 3}, kv{0, 0, 2, 2};
    const std::vector<DVec3> net{{0, 0, 0}, {1, 0, 1}, {3, 0, 0}, {0, 2, 1}, {1, 2, 3}, {3, 2, -1}};
    const TolvexBSplineSurf s(1, 1, ku, kv, 3, 2, net, {});
    for (double u : {0.0, 0.4, 1.0, 2.5, 3.0})
        for (double v : {0.0, 0.5, 2.0}) {
            // The cell of u and the bilinear interpolation of its four corners.
            const int i = u < 1 ? 0 : 1;
            // For u = 2.5 the cell starts at 1 and is 2 wide, so a = 0.75. The v range has the
            // single cell [0, 2], hence b = v / 2.
            const double u0 = ku[i + 1], du = ku[i + 2] - u0, a = (u - u0) / du, b = v / 2;
            const DVec3 p00 = net[i], p10 = net[i + 1], p01 = net[i + 3], p11 = net[i + 4];
            const SurfJet j = jetAt(s, u, v);
            const std::string at = std::to_string(u) + ", " + std::to_string(v);
            expectNear(j.x, p00 * ((1 - a) * (1 - b)) + p10 * (a * (1 - b)) + p01 * ((1 - a) * b) + p11 * (a * b), 1e-14, at);
            expectNear(j.xu, ((p10 - p00) * (1 - b) + (p11 - p01) * b) / du, 1e-14, at + " xu");
            expectNear(j.xv, ((p01 - p00) * (1 - a) + (p11 - p10) * a) / 2, 1e-14, at + " xv");
            expectNear(j.xuv, (p11 - p10 - p01 + p00) / (2 * du), 1e-14, at + " xuv");
            // Degree 1 has no second derivative in its own direction, and the tolerance of 0
            // demands exact zeros.
            expectNear(j.xuu, DVec3(), 0, at + " xuu");
            expectNear(j.xvv, DVec3(), 0, at + " xvv");
        }
    expectNear(jetAt(s, 1, 2).x, net[4], 1e-15, "a control point at its knots");
}

TEST(StandInBSplineSurfTest, BiquadraticSurfaceFollowsTheTensorProductDeBoorConstruction)
{
    // Degree 2 with 7 and 8 knots gives the 4 by 5 net. The double knot 0 in v lets the v
    // derivative jump there, so at v = 0 the surface and the reference have to evaluate from the
    // same side.
    const std::vector<double> ku{0, 0, 0, 1, 2.5, 2.5, 2.5}, kv{-1, -1, -1, 0, 0, 1, 1, 1};
    std::vector<DVec3> net;
    std::vector<double> weights;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 4; ++i) {
            net.emplace_back(i + 0.3 * j, j, std::sin(i + 2.0 * j));
            // Weights run from 1 to 1.75; for i = 1, j = 2 the remainder of 5 by 4 is 1 and the
            // weight 1.25.
            weights.push_back(1 + 0.25 * ((i * 3 + j) % 4));
        }
    const TolvexBSplineSurf polynomial(2, 2, ku, kv, 4, 5, net, {});
    const TolvexBSplineSurf rational(2, 2, ku, kv, 4, 5, net, weights);
    // The rational surface: de Boor on the weighted points over de Boor on the weights.
    std::vector<DVec3> weighted, weightsAsPoints;
    for (std::size_t k = 0; k < net.size(); ++k) {
        weighted.push_back(net[k] * weights[k]);
        // Puts the scalar weight in the x component, so the same point routine can evaluate the
        // denominator.
        weightsAsPoints.emplace_back(weights[k], 0, 0);
    }
    for (double u : {0.0, 0.6, 1.0, 1.9, 2.5})
        for (double v : {-1.0, -0.3, 0.0, 0.5, 1.0}) {
            const std::string at = std::to_string(u) + ", " + std::to_string(v);
            const auto d = tensorDeBoor(2, 2, ku, kv, 4, net, u, v);
            const SurfJet j = jetAt(polynomial, u, v);
            expectNear(j.x, d[0][0], 1e-13, at);
            expectNear(j.xu, d[1][0], 1e-12, at + " xu");
            expectNear(j.xv, d[0][1], 1e-12, at + " xv");
            expectNear(j.xuu, d[2][0], 1e-11, at + " xuu");
            expectNear(j.xuv, d[1][1], 1e-11, at + " xuv");
            expectNear(j.xvv, d[0][2], 1e-11, at + " xvv");
            const DVec3 h = tensorDeBoor(2, 2, ku, kv, 4, weighted, u, v)[0][0];
            const double w = tensorDeBoor(2, 2, ku, kv, 4, weightsAsPoints, u, v)[0][0][0];
            expectNear(jetAt(rational, u, v).x, h / w, 1e-13, at + " rational");
        }
}

TEST(StandInBSplineSurfTest, RationalSurfaceLiesOnItsConeWithConsistentDerivatives)
{
    // Quarter circles of radius 1 at z = 0 and of radius 2 at z = 2: the frustum r = 1 + z / 2.
    const double c = std::sqrt(0.5);
    // The middle weight sqrt(0.5) makes each quadratic row an exact quarter circle. Both rows
    // share their weights, so v moves linearly between them: v = 0.2 gives z = 0.4 and radius 1.2.
    const TolvexBSplineSurf s(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2,
                              {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}}, {1, c, 1, 1, c, 1});
    EXPECT_TRUE(s.isRational());
    // Small enough for the central differences and far smaller than the distance of the samples
    // from the ends, so u - h and u + h stay in range.
    const double h = 1e-5;
    for (double u : {0.1, 0.5, 0.8})
        for (double v : {0.2, 0.6, 0.9}) {
            const std::string at = std::to_string(u) + ", " + std::to_string(v);
            const SurfJet j = jetAt(s, u, v);
            EXPECT_NEAR(std::hypot(j.x[0], j.x[1]), 1 + j.x[2] / 2, 1e-14) << at;
            const SurfJet ju0 = jetAt(s, u - h, v), ju1 = jetAt(s, u + h, v);
            const SurfJet jv0 = jetAt(s, u, v - h), jv1 = jetAt(s, u, v + h);
            expectNear(j.xu, (ju1.x - ju0.x) / (2 * h), 1e-8, at + " xu");
            expectNear(j.xv, (jv1.x - jv0.x) / (2 * h), 1e-8, at + " xv");
            // Second derivatives come from differences of first derivatives. Differencing the
            // points twice would divide rounding errors by h squared, 1e-10, and exceed the
            // tolerance.
            expectNear(j.xuu, (ju1.xu - ju0.xu) / (2 * h), 1e-7, at + " xuu");
            expectNear(j.xuv, (jv1.xu - jv0.xu) / (2 * h), 1e-7, at + " xuv");
            expectNear(j.xvv, (jv1.xv - jv0.xv) / (2 * h), 1e-7, at + " xvv");
        }
}

TEST(StandInBSplineSurfTest, InterfaceAnswersAndMaps)
{
    const std::vector<double> ku{0, 0, 0, 0, 1, 1, 2, 3, 3, 3, 3}, kv{5, 5, 6, 6};
    std::vector<DVec3> net;
    std::vector<double> weights;
    // Point k sits at column k % 7 and row k / 7, an integer division, with weight 1 + k. Point
    // (5, 1) is therefore element 12 with weight 13.
    for (int k = 0; k < 14; ++k) net.emplace_back(k % 7, k / 7, k * 0.5), weights.push_back(1 + k);
    TolvexBSplineSurf s(3, 1, ku, kv, 7, 2, net, weights);
    EXPECT_NE(dynamic_cast<const IBSplineSurf*>(&s), nullptr);
    EXPECT_EQ(s.getDegree(0), 3);
    EXPECT_EQ(s.getDegree(1), 1);
    EXPECT_EQ(s.getKnots(0), ku);
    EXPECT_EQ(s.getKnots(1), kv);
    EXPECT_EQ(s.getNumCtrlPoints(0), 7);
    EXPECT_EQ(s.getNumCtrlPoints(1), 2);
    EXPECT_EQ(s.getCtrlPoint(5, 1), net[12]);
    EXPECT_EQ(s.getWeight(5, 1), 13);
    EXPECT_EQ(s.getParMin(0), 0);
    EXPECT_EQ(s.getParMax(0), 3);
    EXPECT_EQ(s.getParMin(1), 5);
    EXPECT_EQ(s.getParMax(1), 6);
    // The repeated knot 1 adds no span; 0 to 1, 1 to 2 and 2 to 3 count 20 points each.
    EXPECT_EQ(s.getMeshResPoints(0), 60) << "three non-empty spans";
    EXPECT_EQ(s.getMeshResPoints(1), 20);
    EXPECT_EQ(s.getResPoints(0), 4);
    EXPECT_EQ(s.getResPoints(1), 2);
    // A surface built without weights answers 1 for each of them.
    EXPECT_EQ(TolvexBSplineSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {})
                  .getWeight(1, 1),
              1);

    // Over the first u span only the first four columns act.
    const std::shared_ptr<vngeom::Box> box = s.getCoordBoxForParBox(vngeom::Box(vnvec::DVec2(0, 5), vnvec::DVec2(0.5, 6)));
    // The bound is that of the control points: column 3 has x = 3, which the surface itself does
    // not reach by u = 0.5.
    EXPECT_EQ(box->getMaxCoord()[0], 3);

    vngeom::Transform shear(3);
    shear.addScale(DVec3(1, 3, 0.5)).addMirror(DVec3(1, 1, 0)).addTranslation(DVec3(2, -1, 0));
    // Copied before the transform, so the old control points remain for comparison; the weights
    // must come through unchanged.
    const TolvexBSplineSurf original = s;
    const std::uint64_t before = s.getCheckSum();
    s.transform(shear);
    EXPECT_NE(s.getCheckSum(), before);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 7; ++i) {
            DVec3 p = original.getCtrlPoint(i, j);
            shear.transformPoint(p);
            expectNear(s.getCtrlPoint(i, j), p, 1e-14, "control point");
            EXPECT_EQ(s.getWeight(i, j), original.getWeight(i, j));
        }
}

TEST(StandInBSplineSurfTest, InconsistentSurfacesAreRefused)
{
    // Together these suit degree 1 in both directions with a 2 by 2 net: 2 points and degree 1
    // need 4 knots.
    const std::vector<double> k1{0, 0, 1, 1};
    const std::vector<DVec3> four{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // Constructions wait inside lambdas so that thrownBy can catch them one at a time. Two sizes
    // need care: 1 << 30 squared overflows a 32-bit product, and -2 times -2 is 4, which matches
    // the number of points, so the signs need a check of their own.
    const std::vector<std::function<void()>> cases = {
        [&] { TolvexBSplineSurf(0, 1, {0, 1, 2}, k1, 2, 2, four, {}); },
        [&] { TolvexBSplineSurf(4, 1, std::vector<double>(7, 0), k1, 2, 2, four, {}); },
        [&] { TolvexBSplineSurf(1, 2, k1, k1, 2, 2, four, {}); },
        [&] { TolvexBSplineSurf(1, 1, {0, 0, 1}, k1, 2, 2, four, {}); },
        [&] { TolvexBSplineSurf(1, 1, k1, {0, 1, 0, 1}, 2, 2, four, {}); },
        [&] { TolvexBSplineSurf(1, 1, k1, {0, 0, 0, 0}, 2, 2, four, {}); },
        [&] { TolvexBSplineSurf(1, 1, k1, k1, 2, 3, four, {}); },
        [&] { TolvexBSplineSurf(1, 1, k1, k1, 1 << 30, 1 << 30, four, {}); },
        [&] { TolvexBSplineSurf(1, 1, k1, k1, -2, -2, four, {}); },
        [&] { TolvexBSplineSurf(1, 1, k1, k1, 2, 2, four, {1, 1, 1}); },
        [&] { TolvexBSplineSurf(1, 1, k1, k1, 2, 2, four, {1, 1, 0, 1}); },
        [&] { TolvexBSplineSurf(1, 1, k1, k1, 2, 2, {{0, 0, 0}, {1, 0, 0}, {0, NAN, 0}, {1, 1, 0}}, {}); },
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const vnbase::Exception e = thrownBy(cases[k]);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << k;
        // The detail has to name the class, but its further wording is left open.
        EXPECT_NE(e.getDetail(0).find("TolvexBSplineSurf"), std::string::npos) << k << ": " << e.getDetail(0);
    }
}

}  // namespace
