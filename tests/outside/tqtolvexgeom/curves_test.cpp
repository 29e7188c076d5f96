#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexserialfactory.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include "curvetesting.h"
#include "mathconstants.h"
#include "storedrecord.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

// c + p cos phi + q sin phi with phi = phi0 + rate t.
Jet trigJet(DVec3 c, DVec3 p, DVec3 q, double phi0, double rate, double t)
{
    const double phi = phi0 + rate * t, co = std::cos(phi), si = std::sin(phi);
    Jet j{};
    for (int i = 0; i < 3; ++i) {
        j[0][i] = c[i] + p[i] * co + q[i] * si;
        j[1][i] = rate * (-p[i] * si + q[i] * co);
        j[2][i] = -rate * rate * (p[i] * co + q[i] * si);
        j[3][i] = rate * rate * rate * (p[i] * si - q[i] * co);
    }
    return j;
}

// a + (t - t0) u on a straight piece.
Jet straightJet(DVec3 a, DVec3 u, double t0, double t)
{
    Jet j{};
    for (int i = 0; i < 3; ++i) {
        j[0][i] = a[i] + (t - t0) * u[i];
        j[1][i] = u[i];
    }
    return j;
}

struct CurveCase {
    const char* name;
    std::shared_ptr<GeomMfd> curve;
    double tMax;
    std::function<Jet(double)> expected;
    DVec3 boxLo, boxHi;
    int meshPoints;
    bool straight;
};

std::vector<CurveCase> curveCases()
{
    const double r2 = std::sqrt(2.0);
    const std::vector<double> knots{0, 0, 0, 0, 1, 3, 3, 3, 3};
    const std::vector<DVec3> ctrl{{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {4, 1, 0}, {6, 0, 0}};
    return {
        {"line 2D", std::make_shared<TolvexLine2>(DVec2(1, 2), DVec2(4, 6)), 5,
         [](double t) { return straightJet({1, 2, 0}, {0.6, 0.8, 0}, 0, t); }, {1, 2, 0}, {4, 6, 0}, 20, true},
        {"line 3D", std::make_shared<TolvexLine3>(DVec3(0, 0, 1), DVec3(2, 3, 7)), 7,
         [](double t) { return straightJet({0, 0, 1}, {2.0 / 7, 3.0 / 7, 6.0 / 7}, 0, t); }, {0, 0, 1}, {2, 3, 7}, 20,
         true},
        {"clockwise arc 2D", std::make_shared<TolvexArc2>(DVec2(1, 1), 2, PI / 4, -PI), 2 * PI,
         [](double t) { return trigJet({1, 1, 0}, {2, 0, 0}, {0, 2, 0}, PI / 4, -0.5, t); }, {1 - r2, -1, 0},
         {3, 1 + r2, 0}, 40, false},
        {"arc 3D", std::make_shared<TolvexArc3>(DVec3(0, 0, 1), DVec3(2, 0, 0), DVec3(1, 1, 0), 3, 0, 1.5 * PI),
         4.5 * PI, [](double t) { return trigJet({0, 0, 1}, {3, 0, 0}, {0, 3, 0}, 0, 1.0 / 3, t); }, {-3, -3, 1},
         {3, 3, 1}, 60, false},
        {"ellipse 2D", std::make_shared<TolvexEllipse2>(DVec2(0, 0), 2, 1, PI / 2, 0, PI / 2), PI / 2,
         [](double t) { return trigJet({0, 0, 0}, {0, 2, 0}, {-1, 0, 0}, 0, 1, t); }, {-1, 0, 0}, {0, 2, 0}, 20,
         false},
        {"ellipse 3D", std::make_shared<TolvexEllipse3>(DVec3(1, 2, 3), DVec3(0, 0, 1), DVec3(1, 0, 0), 3, 1, 0, 2 * PI),
         2 * PI, [](double t) { return trigJet({1, 2, 3}, {0, 0, 3}, {1, 0, 0}, 0, 1, t); }, {0, 2, 0}, {2, 2, 6}, 80,
         false},
        {"polyline 2D", std::make_shared<TolvexPolyline2>(std::vector<DVec2>{{0, 0}, {3, 0}, {3, 4}}), 7,
         [](double t) { return t < 3 ? straightJet({0, 0, 0}, {1, 0, 0}, 0, t) : straightJet({3, 0, 0}, {0, 1, 0}, 3, t); },
         {0, 0, 0}, {3, 4, 0}, 40, false},
        {"polyline 3D",
         std::make_shared<TolvexPolyline3>(std::vector<DVec3>{{0, 0, 0}, {0, 0, 2}, {1, 0, 2}, {1, -5, 2}, {0, -5, 2}}),
         9,
         [](double t) {
             if (t < 2) return straightJet({0, 0, 0}, {0, 0, 1}, 0, t);
             if (t < 3) return straightJet({0, 0, 2}, {1, 0, 0}, 2, t);
             if (t < 8) return straightJet({1, 0, 2}, {0, -1, 0}, 3, t);
             return straightJet({1, -5, 2}, {-1, 0, 0}, 8, t);
         },
         {0, -5, 0}, {1, 0, 2}, 80, false},
        {"cubic B-spline 2D with an interior knot",
         std::make_shared<TolvexBSpline2>(3, knots, std::vector<DVec2>{{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}},
                                          std::vector<double>{}),
         3, [=](double t) { return deBoorJet(3, knots, ctrl, t); }, {0, 0, 0}, {6, 3, 0}, 40, false},
        {"quadratic Bezier 3D",
         std::make_shared<TolvexBezier3>(std::vector<DVec3>{{0, 0, 0}, {1, 2, 1}, {3, 0, 2}}, std::vector<double>{}), 1,
         [](double t) { return deBoorJet(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 2, 1}, {3, 0, 2}}, t); }, {0, 0, 0},
         {3, 2, 2}, 20, false},
    };
}

TEST(StandInCurvesTest, EvaluationBoundsBoxesAndMeshPoints)
{
    for (const CurveCase& c : curveCases()) {
        const GeomMfd& m = *c.curve;
        EXPECT_EQ(m.getParMin(0), 0) << c.name;
        EXPECT_NEAR(m.getParMax(0), c.tMax, 1e-12) << c.name;
        EXPECT_EQ(m.getMeshResPoints(0), c.meshPoints) << c.name;
        for (double f : {0.0, 0.2, 1.0 / 3, 3.0 / 7, 0.5, 0.9, 1.0}) {
            const double t = f * c.tMax;
            expectSameJet(evaluate(m, t), c.expected(t), std::string(c.name) + " at " + std::to_string(t));
        }
        const std::shared_ptr<vngeom::Box> box = m.getFullCoordBox();
        ASSERT_TRUE(box) << c.name;
        ASSERT_EQ(box->getDim(), m.getSDim()) << c.name;
        for (int i = 0; i < m.getSDim(); ++i) {
            EXPECT_NEAR(box->getMinCoord()[i], c.boxLo[i], 1e-12) << c.name << " coord " << i;
            EXPECT_NEAR(box->getMaxCoord()[i], c.boxHi[i], 1e-12) << c.name << " coord " << i;
        }
        EXPECT_EQ(dynamic_cast<const IStraight*>(&m) != nullptr, c.straight) << c.name;
    }
}

TEST(StandInCurvesTest, BoxOfAPieceHoldsThePiece)
{
    for (const CurveCase& c : curveCases()) {
        const double t0 = 0.15 * c.tMax, t1 = 0.8 * c.tMax;
        const std::shared_ptr<vngeom::Box> box = c.curve->getCoordBoxForParBox(vngeom::Box(t0, t1));
        for (int k = 0; k <= 200; ++k) {
            const Jet j = evaluate(*c.curve, t0 + (t1 - t0) * k / 200);
            for (int i = 0; i < c.curve->getSDim(); ++i) {
                EXPECT_GE(j[0][i], box->getMinCoord()[i] - 1e-12) << c.name;
                EXPECT_LE(j[0][i], box->getMaxCoord()[i] + 1e-12) << c.name;
            }
        }
    }
}

TEST(StandInCurvesTest, FactoryCreatesEveryClassAndRecordsRoundTrip)
{
    tqtolvexgeom::TolvexSerialFactory factory;
    vnboost::any none;
    for (const CurveCase& c : curveCases()) {
        const auto& original = dynamic_cast<const vnbase::Serializable&>(*c.curve);
        const std::string id = original.getClassID();
        const std::shared_ptr<vnbase::Serializable> empty = factory.create(id, none);
        ASSERT_TRUE(empty) << id;
        EXPECT_EQ(empty->getClassID(), id);
        const std::vector<char> bytes = payloadOf(original);
        ISerialBinaryMemoryStream in(bytes);
        empty->deserialize(in);
        const auto& copy = dynamic_cast<const GeomMfd&>(*empty);
        EXPECT_EQ(copy.getCheckSum(), c.curve->getCheckSum()) << id;
        EXPECT_EQ(copy.getParMax(0), c.curve->getParMax(0)) << id;
        for (double f : {0.1, 0.6}) expectSameJet(evaluate(copy, f * c.tMax), evaluate(*c.curve, f * c.tMax), id);
    }
    EXPECT_EQ(factory.create("mesh", none), nullptr);
}

TEST(StandInCurvesTest, ChecksumsFollowTheValues)
{
    EXPECT_EQ(TolvexArc2({1, 1}, 2, 0, 1).getCheckSum(), TolvexArc2({1, 1}, 2, 0, 1).getCheckSum());
    EXPECT_NE(TolvexArc2({1, 1}, 2, 0, 1).getCheckSum(), TolvexArc2({1, 1}, 2, 0, 1.5).getCheckSum());
    EXPECT_NE(TolvexLine2({0, 0}, {1, 0}).getCheckSum(), TolvexPolyline2({{0, 0}, {1, 0}}).getCheckSum())
        << "the class id counts";
}

TEST(StandInCurvesTest, NewerRecordVersionIsRefused)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << std::string("TolvexLine2") << std::string("class") << 1 << std::vector<double>{0, 0, 2, 0};
    TolvexLine2 line({5, 5}, {6, 5});
    ISerialBinaryMemoryStream in(bytes);
    const vnbase::Exception e = thrownBy([&] { line.deserialize(in); });
    EXPECT_EQ(e.getMessage(0), "Incompatible_native_file_version");
    EXPECT_EQ(line.getParMax(0), 1) << "unchanged";
}

TEST(StandInCurvesTest, DegenerateInputsAreRefused)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"TolvexLine2", [] { TolvexLine2({1, 1}, {1, 1}); }},
        {"TolvexLine3", [] { TolvexLine3({1, 1, 1}, {1, 1, 1}); }},
        {"TolvexArc2", [] { TolvexArc2({0, 0}, 0, 0, 1); }},
        {"TolvexArc2", [] { TolvexArc2({0, 0}, 1, 0, 0); }},
        {"TolvexArc2", [] { TolvexArc2({0, 0}, 1, 0, 7); }},
        // A radius whose curvature 1 / r is not finite.
        {"TolvexArc2", [] { TolvexArc2({0, 0}, 5e-324, 0, 1); }},
        {"TolvexArc3", [] { TolvexArc3({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 5e-324, 0, 1); }},
        {"TolvexArc3", [] { TolvexArc3({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1, 0, 1); }},
        {"TolvexArc3", [] { TolvexArc3({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 1, 0, 1); }},
        {"TolvexEllipse2", [] { TolvexEllipse2({0, 0}, 0, 1, 0, 0, 1); }},
        {"TolvexEllipse2", [] { TolvexEllipse2({0, 0}, 1, 1, 0, 0, -1); }},
        {"TolvexEllipse3", [] { TolvexEllipse3({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 0, 1); }},
        {"TolvexPolyline2", [] { TolvexPolyline2({{0, 0}}); }},
        {"TolvexPolyline3", [] { TolvexPolyline3({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}); }},
    };
    for (const auto& [name, make] : cases) {
        const vnbase::Exception e = thrownBy(make);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << name;
        EXPECT_NE(e.getDetail(0).find(name), std::string::npos) << e.getDetail(0);
    }
}

// The transformed curve's points are the images of the original's at the same parameters.
template <typename Curve>
void expectImage(const Curve& original, const Curve& mapped, const vngeom::Transform& t, const char* name)
{
    for (double f : {0.0, 0.3, 0.7, 1.0}) {
        const Jet a = evaluate(original, f * original.getParMax(0));
        const Jet b = evaluate(mapped, f * mapped.getParMax(0));
        DVec3 p(a[0][0], a[0][1], a[0][2]);
        t.transformPoint(p);
        for (int i = 0; i < original.getSDim(); ++i) EXPECT_NEAR(b[0][i], p[i], 1e-12) << name << " at " << f;
    }
}

TEST(StandInCurvesTest, TransformationsMapThePoints)
{
    vngeom::Transform mirror(2);
    mirror.addMirror(DVec2(1, 0)).addTranslation(DVec2(3, 1)).addScale(2);
    const TolvexArc2 arc({1, 1}, 2, PI / 4, PI / 2);
    TolvexArc2 mappedArc = arc;
    mappedArc.transform(mirror);
    expectImage<GeomCurve2>(arc, mappedArc, mirror, "mirrored arc");
    EXPECT_DOUBLE_EQ(mappedArc.getParMax(0), 2 * arc.getParMax(0)) << "by arc length";
    EXPECT_LT(mappedArc.getRecord()[4], 0) << "the sweep flips";

    const TolvexEllipse2 ellipse({1, 0}, 2, 1, 0.3, 0.2, 2);
    TolvexEllipse2 mappedEllipse = ellipse;
    mappedEllipse.transform(mirror);
    expectImage<GeomCurve2>(ellipse, mappedEllipse, mirror, "mirrored ellipse");

    vngeom::Transform rotate(3);
    rotate.addRotation(0.7, DVec3(std::sqrt(0.5), std::sqrt(0.5), 0)).addTranslation(DVec3(0, 0, 5));
    const TolvexArc3 arc3({1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2, 0.5, 3);
    TolvexArc3 mappedArc3 = arc3;
    mappedArc3.transform(rotate);
    expectImage<GeomCurve3>(arc3, mappedArc3, rotate, "rotated arc");

    vngeom::Transform shear(2);
    Array<double, 2> factors(2, 1);
    factors[0] = 1, factors[1] = 3;
    shear.addScale(factors);
    const TolvexPolyline2 poly({{0, 0}, {1, 1}, {2, 0}});
    TolvexPolyline2 mappedPoly = poly;
    mappedPoly.transform(shear);
    expectImage<GeomCurve2>(poly, mappedPoly, shear, "stretched polyline");

    TolvexArc2 refused({0, 0}, 1, 0, 1);
    const vnbase::Exception e = thrownBy([&] { refused.transform(shear); });
    EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
    EXPECT_EQ(refused.getCheckSum(), TolvexArc2({0, 0}, 1, 0, 1).getCheckSum()) << "unchanged";
    const vnbase::Exception other = thrownBy([&] { refused.transform(rotate); });
    EXPECT_EQ(other.getMessage(0), "TOLVEX_assertion_failure");
}

TEST(StandInCurvesTest, ApproximationToleranceIsStored)
{
    TolvexLine3 line;
    line.setApproxRelTol(1e-4);
    EXPECT_EQ(line.getApproxRelTol(), 1e-4);
}

}  // namespace
