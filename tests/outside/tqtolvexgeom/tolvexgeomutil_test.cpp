/*
 * Checks the start-up of the geometry utilities, the B-spline curves they create and the
 * arc-length pieces they cut from curves. The utilities are fetched through tolvexGeomUtil and
 * cadGeomUtil, so each test calls initializeTolvexGeom first, and repeating that call adds nothing
 * but a line in the call list. Pieces of lines, arcs and polylines are compared with their source
 * point by point. Splines fitted to other curves are measured against lengths that LengthTable
 * integrates numerically.
 */
#include "tqtolvexgeom/initializetolvexgeom.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "curvetesting.h"
#include "mathconstants.h"
#include "stubkit/recorder.h"
#include "thrown.h"
#include "tqgeom/geomserialfactory.h"
#include "tqutil/prop.h"
#include "tqutil/serializable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

TEST(TolvexGeomStartUpTest, InstallsTheUtilitiesOnceAndRecordsEveryCall)
{
    tqstub::clear();
    // Factories may be registered before start-up, so the checks use this count as a base: two
    // more afterwards, with the first new one at this index.
    const std::size_t factoriesBefore = vnbase::Serializable::factories.size();
    initializeTolvexGeom();
    const auto util = tolvexGeomUtil();
    const auto cad = cadGeomUtil();
    EXPECT_NE(dynamic_cast<const tqtolvexgeom::TolvexGeomUtil*>(util.get()), nullptr);
    EXPECT_NE(dynamic_cast<const tqtolvexgeom::CadGeomUtil*>(cad.get()), nullptr);
    // The kernel's start-up first: its factory, then the stand-in's (this test must be the
    // process's first start-up).
    ASSERT_EQ(vnbase::Serializable::factories.size(), factoriesBefore + 2);
    EXPECT_NE(std::dynamic_pointer_cast<vngeom::GeomSerialFactory>(vnbase::Serializable::factories[factoriesBefore]),
              nullptr);
    EXPECT_EQ(vnbase::Prop::typeDescrGlobal("csgopts"), "Property \"csgopts\" must be:\nDecomposition options.\n");
    EXPECT_EQ(vnbase::Serializable::createEmpty("TolvexArc3")->getClassID(), "TolvexArc3");

    // A second start-up keeps the installed objects and adds no factory, yet it is recorded, so
    // the call list ends with two entries.
    initializeTolvexGeom();
    EXPECT_EQ(tolvexGeomUtil(), util);
    EXPECT_EQ(cadGeomUtil(), cad);
    EXPECT_EQ(vnbase::Serializable::factories.size(), factoriesBefore + 2);
    EXPECT_EQ(tqstub::calls(), (std::vector<std::string>{"::initializeTolvexGeom()", "::initializeTolvexGeom()"}));
}

TEST(TolvexGeomUtilTest, CreatedSplinesKeepKnotsAndControlPoints)
{
    initializeTolvexGeom();
    const auto util = tolvexGeomUtil();
    const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
    // With 8 knots at degree 3 there are 8 - 3 - 1 = 4 points, so the 2D curve reads the first 8
    // values and the 3D curve all 12. Point 1 is (1, 0.5) in 2D and (0.5, 2, 0.25) in 3D.
    const std::vector<double> ctrl{0, 0, 1, 0.5, 2, 0.25, 3, 1e-17, 9, 9, 9, 9};
    // The calls are wrapped in lambdas so that they run inside the loop, after the recorder is
    // cleared, and the call list then holds just the one line.
    const struct {
        std::function<std::shared_ptr<GeomMfd>()> call;
        const char* classId;
        std::string line;
    } cases[] = {
        {[&] { return util->createBSplineCurve2(3, 8, knots.data(), ctrl.data(), false); }, "TolvexBSpline2",
         "ITolvexGeomUtil::createBSplineCurve2(3, 8, [8: 0 0 0 0 1 1 1 1], [8: 0 0 1 0.5 2 0.25 3 1.0000000000000001e-17], "
         "false)"},
        {[&] { return util->createBSplineCurve3(3, 8, knots.data(), ctrl.data(), true); }, "TolvexBSpline3",
         "ITolvexGeomUtil::createBSplineCurve3(3, 8, [8: 0 0 0 0 1 1 1 1], [12: 0 0 1 0.5 2 0.25 3 1.0000000000000001e-17], "
         "true)"},
    };
    for (const auto& c : cases) {
        tqstub::clear();
        const std::shared_ptr<GeomMfd> curve = c.call();
        EXPECT_EQ(tqstub::calls(), std::vector<std::string>{c.line});
        EXPECT_EQ(dynamic_cast<const vnbase::Serializable&>(*curve).getClassID(), c.classId);
        const auto& spline = dynamic_cast<const IBSplineCurve&>(*curve);
        const int dim = curve->getSDim();
        EXPECT_FALSE(spline.isRational());
        EXPECT_EQ(spline.getDegree(), 3);
        EXPECT_EQ(spline.getKnots(), knots);
        ASSERT_EQ(spline.getNumCtrlPoints(), 4);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < dim; ++j) EXPECT_EQ(spline.getCtrlPointCoord(i, j), ctrl[i * dim + j]) << c.classId;
    }

    const std::vector<double> decreasing{0, 0, 0, 0, 2, 1, 1, 1};
    // In order: too few knots (2 - 3 - 1 is negative), no control points, and knots that fall from
    // 2 to 1. The first two are recorded with an empty point list, [0:], so recording has to cope
    // with a negative point count and a null pointer.
    const struct {
        std::function<void()> call;
        std::string line;
    } refused[] = {
        {[&] { util->createBSplineCurve2(3, 2, knots.data(), ctrl.data(), false); },
         "ITolvexGeomUtil::createBSplineCurve2(3, 2, [2: 0 0], [0:], false)"},
        {[&] { util->createBSplineCurve3(3, 8, knots.data(), nullptr, false); },
         "ITolvexGeomUtil::createBSplineCurve3(3, 8, [8: 0 0 0 0 1 1 1 1], [0:], false)"},
        {[&] { util->createBSplineCurve2(3, 8, decreasing.data(), ctrl.data(), false); },
         "ITolvexGeomUtil::createBSplineCurve2(3, 8, [8: 0 0 0 0 2 1 1 1], [8: 0 0 1 0.5 2 0.25 3 1.0000000000000001e-17], "
         "false)"},
    };
    for (const auto& c : refused) {
        tqstub::clear();
        EXPECT_EQ(thrownBy(c.call).getMessage(0), "Internal_geometry_error") << c.line;
        EXPECT_EQ(tqstub::calls(), std::vector<std::string>{c.line});
    }
}

// An arc-length piece of a stand-in curve that its class keeps exactly.
struct ExactPiece {
    const char* name;
    std::shared_ptr<GeomMfd> curve;
    // Parameters on the source curve; t0 > t1 asks for the piece run backwards.
    double t0, t1;
    const char* classId;
};

// The piece of curve from t0 to t1 through the installed utilities.
std::shared_ptr<GeomMfd> arcLengthPiece(const GeomMfd& curve, double t0, double t1, int n, double tol)
{
    // The overloads take different curve types, so the type is tested at run time. A curve of
    // neither type ends in std::bad_cast from the reference cast below.
    if (const auto* c2 = dynamic_cast<const GeomCurve2*>(&curve))
        return tolvexGeomUtil()->approxArcLengthSplineCurve(*c2, t0, t1, n, tol, false);
    return tolvexGeomUtil()->approxArcLengthSplineCurve(dynamic_cast<const GeomCurve3&>(curve), t0, t1, n, tol, false);
}

TEST(TolvexGeomUtilTest, ArcLengthPiecesOfLinesArcsAndPolylinesAreExact)
{
    initializeTolvexGeom();
    const auto arc2 = std::make_shared<TolvexArc2>(vnvec::DVec2(1, 1), 2, PI / 4, -PI);
    const auto arc3 = std::make_shared<TolvexArc3>(vnvec::DVec3(0, 0, 1), vnvec::DVec3(2, 0, 0), vnvec::DVec3(1, 1, 0),
                                                   3, 0, 1.5 * PI);
    const auto poly2 = std::make_shared<TolvexPolyline2>(std::vector<vnvec::DVec2>{{0, 0}, {3, 0}, {3, 4}, {5, 4}});
    const auto poly3 = std::make_shared<TolvexPolyline3>(std::vector<vnvec::DVec3>{{0, 0, 0}, {0, 0, 2}, {1, 0, 2}});
    const ExactPiece cases[] = {
        {"line 2D", std::make_shared<TolvexLine2>(vnvec::DVec2(1, 2), vnvec::DVec2(4, 6)), 1, 4, "TolvexLine2"},
        {"reversed line 2D", std::make_shared<TolvexLine2>(vnvec::DVec2(1, 2), vnvec::DVec2(4, 6)), 4.5, 0.5, "TolvexLine2"},
        {"line 3D", std::make_shared<TolvexLine3>(vnvec::DVec3(0, 0, 1), vnvec::DVec3(2, 3, 7)), 2, 6, "TolvexLine3"},
        {"clockwise arc", arc2, 0.5, 3, "TolvexArc2"},
        {"reversed clockwise arc", arc2, 5, 1, "TolvexArc2"},
        {"arc 3D", arc3, 1, 12, "TolvexArc3"},
        {"reversed arc 3D", arc3, 9, 0, "TolvexArc3"},
        {"polyline over two joints", poly2, 1, 8, "TolvexPolyline2"},
        {"reversed polyline from a joint", poly2, 7, 0.5, "TolvexPolyline2"},
        {"polyline 3D", poly3, 0, 3, "TolvexPolyline3"},
    };
    for (const ExactPiece& c : cases) {
        const std::shared_ptr<GeomMfd> piece = arcLengthPiece(*c.curve, c.t0, c.t1, 3, 1e-6);
        ASSERT_TRUE(piece) << c.name;
        EXPECT_EQ(dynamic_cast<const vnbase::Serializable&>(*piece).getClassID(), c.classId) << c.name;
        // The source curves are parametrized by arc length, so a parameter of the piece is the
        // distance from t0. The line cut from 4.5 back to 0.5 has len 4 and dir -1: f = 0.2
        // compares 0.8 on the piece with 3.7 on the line.
        const double len = std::fabs(c.t1 - c.t0), dir = c.t1 > c.t0 ? 1 : -1;
        EXPECT_NEAR(piece->getParMin(0), 0, 1e-15) << c.name;
        EXPECT_NEAR(piece->getParMax(0), len, 1e-12) << c.name;
        // The inner fractions miss the polyline joints: between 1 and 8, with joints at 3 and 7,
        // they fall on 2.4, 4.5 and 6.25.
        for (double f : {0.0, 0.2, 0.5, 0.75, 1.0}) {
            const Jet got = evaluate(*piece, f * len), expected = evaluate(*c.curve, c.t0 + dir * f * len);
            EXPECT_LT((pointOf(got) - pointOf(expected)).norm(), 1e-12) << c.name << " at " << f;
            // Polyline joints lie at the ends, where the one-sided derivatives differ.
            if (f > 0 && f < 1) {
                // A reversed piece runs the other way, so its first derivative is that of the
                // source with the sign changed.
                EXPECT_LT((pointOf(got, 1) - pointOf(expected, 1) * dir).norm(), 1e-12) << c.name << " at " << f;
            }
        }
    }
}

// Arc lengths along a curve from a towards b, tabulated by the composite Simpson rule on 20000
// intervals.
class LengthTable {
public:
    // b may lie below a: the step h_ is then negative and the parameter walks down, while the
    // absolute value keeps the lengths growing. Each pass covers two steps, so entry k belongs to
    // parameter a + 2 * k * h_, and the table has 10001 entries.
    LengthTable(const GeomMfd& curve, double a, double b) : a_(a), h_((b - a) / N)
    {
        auto speed = [&](double t) { return pointOf(evaluate(curve, t), 1).norm(); };
        lengths_.push_back(0);
        for (int k = 0; k < N; k += 2) {
            const double t = a + k * h_;
            lengths_.push_back(lengths_.back() + std::fabs(h_) / 3 * (speed(t) + 4 * speed(t + h_) + speed(t + 2 * h_)));
        }
    }
    double total() const { return lengths_.back(); }
    // The parameter at arc length s, interpolated linearly between the table points.
    double paramAt(double s) const
    {
        // k is the first entry beyond s, capped at the last one so that s equal to the total
        // length still falls in an interval. s must not be negative, since k - 1 needs an entry
        // below it.
        const std::size_t k = std::min<std::size_t>(
            std::upper_bound(lengths_.begin(), lengths_.end(), s) - lengths_.begin(), lengths_.size() - 1);
        const double f = (s - lengths_[k - 1]) / (lengths_[k] - lengths_[k - 1]);
        // The factor 2 is there because neighbouring entries lie two steps apart. From a = 0.2 to
        // b = 3.2 the step is 0.00015, so k = 5 and f = 0.5 give 0.2 + 0.0003 * 4.5 = 0.20135.
        return a_ + 2 * h_ * (k - 1 + f);
    }

private:
    static constexpr int N = 20000;
    double a_;
    double h_;
    std::vector<double> lengths_;
};

TEST(TolvexGeomUtilTest, ArcLengthSplinesStayWithinTheTolerance)
{
    initializeTolvexGeom();
    const auto ellipse = std::make_shared<TolvexEllipse2>(vnvec::DVec2(0, 1), 2, 1, 0.3, 0.2, 3);
    const auto spline = std::make_shared<TolvexBSpline3>(
        3, std::vector<double>{0, 0, 0, 0, 1, 3, 3, 3, 3},
        std::vector<vnvec::DVec3>{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 0}, {6, 0, 2}}, std::vector<double>{});
    const struct {
        const char* name;
        std::shared_ptr<GeomMfd> curve;
        double t0, t1, tol;
    } cases[] = {
        {"elliptic arc", ellipse, 0.2, 3.2, 1e-6},
        {"reversed elliptic arc", ellipse, 2.5, 0.5, 1e-4},
        {"cubic B-spline 3D", spline, 0.5, 3, 1e-6},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<GeomMfd> piece = arcLengthPiece(*c.curve, c.t0, c.t1, 1, c.tol);
        const auto* form = dynamic_cast<const IBSplineCurve*>(piece.get());
        ASSERT_NE(form, nullptr) << c.name;
        EXPECT_EQ(form->getDegree(), 3) << c.name;
        // For the reversed arc t0 is larger than t1, and the table then measures lengths from t0
        // downwards, in the direction of the piece.
        const LengthTable curveLengths(*c.curve, c.t0, c.t1);
        const LengthTable pieceLengths(*piece, 0, piece->getParMax(0));
        EXPECT_EQ(piece->getParMin(0), 0) << c.name;
        EXPECT_NEAR(piece->getParMax(0), curveLengths.total(), c.tol) << c.name;
        EXPECT_NEAR(pieceLengths.total(), curveLengths.total(), c.tol) << c.name;
        EXPECT_LT((pointOf(evaluate(*piece, 0)) - pointOf(evaluate(*c.curve, c.t0))).norm(), 1e-12) << c.name;
        EXPECT_LT((pointOf(evaluate(*piece, piece->getParMax(0))) - pointOf(evaluate(*c.curve, c.t1))).norm(), 1e-12)
            << c.name;
        // The point at arc length s of the piece is the curve point at arc length s.
        for (double f : {0.1, 0.37, 0.5, 0.81}) {
            const double s = f * piece->getParMax(0);
            // Parameter and arc length of the piece have to agree along the way and not just at
            // its end. The check after it compares positions.
            EXPECT_NEAR(pieceLengths.paramAt(s), s, c.tol) << c.name << " at " << f;
            EXPECT_LT((pointOf(evaluate(*piece, s)) - pointOf(evaluate(*c.curve, curveLengths.paramAt(s)))).norm(), c.tol)
                << c.name << " at " << f;
        }
    }
}

TEST(TolvexGeomUtilTest, ArcLengthSplineRefusals)
{
    initializeTolvexGeom();
    const TolvexEllipse2 ellipse({0, 0}, 2, 1, 0, 0, 1);
    const TolvexLine2 line({0, 0}, {1, 0});
    // Lengths and samplings that are not finite end at once.
    const TolvexEllipse2 huge({0, 0}, 1e308, 1e308, 0, 0, 3);
    const double inf = std::numeric_limits<double>::infinity();
    // In order: zero tolerance, a length that overflows, infinite tolerance, infinite end, NaN
    // start, and an empty range on the ellipse and on the line. The last case shows that curves
    // with exact pieces refuse an empty range too.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { tolvexGeomUtil()->approxArcLengthSplineCurve(ellipse, 0, 1, 2, 0, false); },
             [&] { tolvexGeomUtil()->approxArcLengthSplineCurve(huge, 0, 3, 2, 1e-6, false); },
             [&] { tolvexGeomUtil()->approxArcLengthSplineCurve(ellipse, 0, 1, 2, inf, false); },
             [&] { tolvexGeomUtil()->approxArcLengthSplineCurve(ellipse, 0, inf, 2, 1e-6, false); },
             [&] { tolvexGeomUtil()->approxArcLengthSplineCurve(ellipse, std::nan(""), 1, 2, 1e-6, false); },
             [&] { tolvexGeomUtil()->approxArcLengthSplineCurve(ellipse, 0.5, 0.5, 2, 1e-6, false); },
             [&] { tolvexGeomUtil()->approxArcLengthSplineCurve(line, 0.5, 0.5, 2, 1e-6, false); },
         })
        EXPECT_EQ(thrownBy(call).getMessage(0), "Internal_geometry_error");
}

TEST(TolvexGeomUtilTest, ArmedFailuresFireOnceAfterTheCallIsRecorded)
{
    initializeTolvexGeom();
    const auto util = tolvexGeomUtil();
    const double knots[] = {0, 0, 1, 1};
    const double ctrl[] = {0, 0, 0, 1, 1, 1};
    tqstub::clear();
    tqstub::failOn("ITolvexGeomUtil::createBSplineCurve3", "vnbase");
    auto call = [&] { util->createBSplineCurve3(1, 4, knots, ctrl, false); };
    EXPECT_EQ(thrownBy(call).getMessage(0), "Stub_failure");
    // The failing call used up the armed failure, so the identical call now succeeds. Both are in
    // the call list, which makes two entries.
    EXPECT_NE(util->createBSplineCurve3(1, 4, knots, ctrl, false), nullptr);
    EXPECT_EQ(tqstub::calls().size(), 2u);

    // The second argument picks the kind of exception: here std::runtime_error instead of the
    // vnbase::Exception above.
    tqstub::failOn("ITolvexGeomUtil::createBSplineCurve2", "std");
    EXPECT_THROW(util->createBSplineCurve2(1, 4, knots, ctrl, false), std::runtime_error);
}

}  // namespace
