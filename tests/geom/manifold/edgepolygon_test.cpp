/*
 * Checks EdgePolygon, a chain of 2D or 3D curves addressed by one running parameter that adds up
 * the parameter lengths of its curves, each curve run along or against its own sense. The tests
 * build small chains from segments, arcs, splines and a curve that records where it is evaluated,
 * then compare results with values worked out by hand or with the curves' own answers. They cover
 * evaluation, projection, tangents, curvature, normals, sampling and joining into one spline, and
 * also pin which error is raised and how much work is done before it. Two tests start threads on a
 * shared chain, so that its first requests compete. The spline tests replace a global utility
 * object while they run and put the old one back.
 */
#include "testmanifolds.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/ibsplinecurve.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "mathconstants.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;
using Curves2 = EdgePolygon::Curves2;
using Curves3 = EdgePolygon::Curves3;
using Directions = EdgePolygon::Directions;

// Callers name T when they pass pointers to derived curves: a braced list of RecordingCurve2
// pointers would otherwise deduce a set of that type, which is not the set of GeomCurve2 pointers
// the constructor takes.
template <typename T>
vnvec::SmallSet<T, 1> setOf(std::initializer_list<T> values)
{
    vnvec::SmallSet<T, 1> set;
    for (const T& v : values) set.push_back(v);
    return set;
}

// The tests write 1 for a curve run along its parameter and -1 for one run against it. The cast
// checks nothing, so other integers would pass straight through.
Directions dirs(std::initializer_list<int> values)
{
    Directions set;
    for (int v : values) set.push_back(static_cast<vngeom::Direction>(v));
    return set;
}

// o + (t + t^3, t^2) over [0, length], recording the parameters it is evaluated at.
class RecordingCurve2 : public TestCurve2 {
public:
    // The curve's parameter runs from 0 to length, but this is not its geometric length: its speed
    // is 1 only at t = 0 and grows from there.
    explicit RecordingCurve2(double length, DVec2 o = {0, 0}) : o_(o) { bounds(0, length); }
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override
    {
        // Recorded for every order, before anything is written, so even a plain position request
        // leaves a trace.
        params.push_back(t);
        x[0] = o_[0] + t + t * t * t, x[1] = o_[1] + t * t;
        // Outputs above the requested order are not touched, so their pointers may be null. The
        // derivatives of all three orders are nonzero for t > 0, which makes a wrong sign on a
        // reversed curve visible.
        if (order >= 1) dx[0] = 1 + 3 * t * t, dx[1] = 2 * t;
        if (order >= 2) ddx[0] = 6 * t, ddx[1] = 2;
        if (order >= 3) dddx[0] = 6, dddx[1] = 0;
    }
    // Mutable because evalDeriv is const. Nothing guards the vector, so this curve must not be
    // evaluated from several threads; the tests that start threads use segments and arcs instead.
    mutable std::vector<double> params;

private:
    DVec2 o_;
};

std::shared_ptr<GeomCurve2> segment(DVec2 a, DVec2 b) { return std::make_shared<TolvexLine2>(a, b); }
std::shared_ptr<GeomCurve3> segment3(DVec3 a, DVec3 b) { return std::make_shared<TolvexLine3>(a, b); }

// Copies the lengths into a std::vector, so that they can be compared with a literal list in one
// expectation and printed on failure.
std::vector<double> lengthsOf(const EdgePolygon& p) { return {p.getArcLengths().begin(), p.getArcLengths().end()}; }

TEST(EdgePolygonTest, CumulativeLengths)
{
    const auto r1 = std::make_shared<RecordingCurve2>(1), r2 = std::make_shared<RecordingCurve2>(2),
               r3 = std::make_shared<RecordingCurve2>(3);
    // The chain takes the extent of the parameter range, 2.5, as the curve's length rather than
    // measuring the faster-moving curve, and running it against its sense leaves the length
    // positive.
    const EdgePolygon reversed(setOf<std::shared_ptr<GeomCurve2>>({std::make_shared<RecordingCurve2>(2.5)}), dirs({-1}),
                               0, 0);
    EXPECT_EQ(lengthsOf(reversed), (std::vector<double>{0, 2.5}));
    EXPECT_EQ(reversed.getArcLength(), 2.5);

    const EdgePolygon three(setOf<std::shared_ptr<GeomCurve2>>({r1, r2, r3}), dirs({1, -1, 1}), 0, 0);
    // There is one entry more than there are curves: curve i covers the range from entry i to
    // entry i + 1. Lengths 1, 2 and 3 add up to 0, 1, 3, 6, whatever the directions.
    EXPECT_EQ(lengthsOf(three), (std::vector<double>{0, 1, 3, 6}));
    EXPECT_EQ(three.getArcLength(), 6);
    EXPECT_EQ(three.getNEdgPol(), 3);

    const EdgePolygon single3(segment3({0, 0, 0}, {0, 3, 4}), 0, 0);
    EXPECT_EQ(single3.getSDim(), 3);
    EXPECT_EQ(lengthsOf(single3), (std::vector<double>{0, 5}));

    // The loop owns both objects and deletes each at the end of its pass. The checks inside are
    // EXPECT, not ASSERT, because an ASSERT would return early and leak them.
    for (const EdgePolygon* empty : {new EdgePolygon(Curves2(), Directions(), 0, 0), new EdgePolygon(Curves3(), Directions(), 0, 0)}) {
        // Even without curves the leading 0 is there, so the last entry can be read as the total
        // length.
        EXPECT_EQ(lengthsOf(*empty), std::vector<double>{0});
        EXPECT_EQ(empty->getNEdgPol(), 0);
        EXPECT_EQ(empty->getArcLength(), 0);
        delete empty;
    }
    const EdgePolygon none;
    EXPECT_EQ(none.getNEdgPol(), 0);
    EXPECT_EQ(none.getArcLength(), 0);
    // A default-constructed polygon has no dimension at all, reported as -1.
    EXPECT_EQ(none.getSDim(), -1);
}

TEST(EdgePolygonTest, FailedPolygonRethrowsItsFailureWithOneLevelMore)
{
    // This failure has a depth of one. The polygon built from it holds no curves and hands the
    // failure on when it is used.
    const vnbase::Exception cause("somewhere", 7, "Curve_failed");
    const EdgePolygon failed(cause);
    EXPECT_EQ(failed.getNEdgPol(), 0);
    EXPECT_EQ(failed.getResTol(), -1);
    EXPECT_EQ(failed.getAbsTol(), -1);

    const Circle2 circle(0, 0, 1);
    const Helix3 helix(1, 1);
    DVec3 p3[1], v;
    DVec2 p2[1];
    double s[1] = {0}, d[1], t[1];
    Array<double, 1> params(1), curvature;
    std::vector<DVec3> samples;
    // These calls exist for chains of either dimension, so the stored failure is what they report.
    // The buffers above only have to be valid arguments; no result is read from them.
    const std::vector<std::function<void()>> bothDimensions = {
        [&] { failed.getArcLength(); },
        [&] { failed.edgeChainEval(1, s, 0, p3, nullptr, nullptr, nullptr); },
        [&] { failed.evalCurvature(params, curvature); },
        [&] { failed.getTangents(v, v); },
        [&] { failed.edgeProject(1, p3, s, d, 1e-6); },
        [&] { failed.edgeChainProject(1, p3, 0, s, d, 1e-6); },
        [&] { failed.getSamplePoints(samples); },
        [&] { failed.isCircular(); },
        [&] { failed.getSpannedDimension(1e-6); },
        [&] { failed.getNormal(v, 1e-6); },
    };
    for (const auto& call : bothDimensions)
        for (int repeat = 0; repeat < 2; ++repeat) {
            // Each call is made twice because the added level must go onto a copy. If it were
            // added to the stored failure, the second call would show a depth of 3.
            const vnbase::Exception e = thrownBy(call);
            // Level 0 is the newest message and level 1 the original cause. The depth has to be
            // certain before level 1 is read, hence ASSERT.
            ASSERT_EQ(e.getDepth(), 2);
            EXPECT_EQ(e.getMessage(0), "Failed_to_generate_edge_polygon");
            EXPECT_EQ(e.getFile(0), "edgepolygon");
            EXPECT_EQ(e.getMessage(1), "Curve_failed");
            EXPECT_EQ(e.getFile(1), "somewhere");
        }
    EXPECT_EQ(cause.getDepth(), 1) << "the stored failure stays as it was";

    // These forms need a chain of one particular dimension. On a failed polygon they report the
    // assertion at level 0, not the stored failure.
    const std::vector<std::function<void()>> oneDimension = {
        [&] { failed.edgeChainEval(1, s, 0, p2, nullptr, nullptr, nullptr); },
        [&] { failed.edgeProject(1, p2, s, d, 1e-6); },
        [&] { failed.edgeChainProject(1, p2, 0, s, d, 1e-6); },
        [&] { failed.edgeChainProject(1, s, circle, vngeom::DirAlong, 0, t); },
        [&] { failed.edgeChainProject(1, s, helix, vngeom::DirAlong, 0, t); },
        [&] { failed.getSingleSplineApprox2(); },
    };
    for (const auto& call : oneDimension) EXPECT_EQ(thrownBy(call).getMessage(0), "TOLVEX_assertion_failure");
}

TEST(EdgePolygonTest, EvaluationMapsChainParametersOntoTheCurves)
{
    for (int second : {1, -1}) {
        const auto c0 = std::make_shared<RecordingCurve2>(1), c1 = std::make_shared<RecordingCurve2>(2);
        const EdgePolygon chain(setOf<std::shared_ptr<GeomCurve2>>({c0, c1}), dirs({1, second}), 0, 0);
        // The first value lies exactly on the joint and goes to the first curve. The second lies
        // 0.5 into the second curve, which covers 1 to 3.
        const double s[2] = {1, 1.5};
        DVec2 x[2], d1[2], d2[2], d3[2];
        chain.edgeChainEval(2, s, 3, x, d1, d2, d3);
        EXPECT_EQ(c0->params, std::vector<double>{1});
        // Run along, t = 1.5 - 1 = 0.5. Run against, t = 3 - 1.5 = 1.5, measured back from the end
        // of the curve's range.
        const double t = second == 1 ? 0.5 : 1.5;
        EXPECT_EQ(c1->params, std::vector<double>{t});
        double cx[2], cd1[2], cd2[2], cd3[2];
        // This direct call also appends to c1->params, so it has to come after the check of the
        // recorded parameters.
        c1->evalDeriv(3, cx, cd1, cd2, cd3, t);
        EXPECT_EQ(x[1], DVec2(cx[0], cx[1]));
        // Against the curve, t = 3 - s, so each differentiation by s brings a factor of -1. At t =
        // 1.5 the curve's first derivative (7.75, 3) becomes (-7.75, -3), while the second, (9,
        // 2), stays.
        EXPECT_EQ(d1[1], DVec2(cd1[0], cd1[1]) * second);
        EXPECT_EQ(d2[1], DVec2(cd2[0], cd2[1])) << "even orders keep their sign";
        EXPECT_EQ(d3[1], DVec2(cd3[0], cd3[1]) * second);

        // The same 2D chain also answers in 3D vectors; the derivative gets z = 0 just as the
        // point does.
        DVec3 y[2], e1[2];
        chain.edgeChainEval(2, s, 1, y, e1, nullptr, nullptr);
        EXPECT_EQ(y[1], DVec3(x[1].x(), x[1].y(), 0)) << "z = 0 from the 3D form";
        EXPECT_EQ(e1[1], DVec3(d1[1].x(), d1[1].y(), 0));
    }
}

TEST(EdgePolygonTest, ParametersOutsideTheChainAreRefusedBeforeEvaluating)
{
    // Each call gives three new curves of length 1 with empty records, so one case cannot see the
    // evaluations of another.
    const auto make = [] {
        return std::vector<std::shared_ptr<RecordingCurve2>>{std::make_shared<RecordingCurve2>(1),
                                                             std::make_shared<RecordingCurve2>(1),
                                                             std::make_shared<RecordingCurve2>(1)};
    };
    const struct {
        const char* name;
        int curves;
        std::vector<double> s;
        // Expected even when the call is refused. A last value outside the window stops the call
        // before any evaluation, so 0.5 followed by 3.002 records nothing. An earlier value beyond
        // the end is refused only when its turn comes: with 1.5, 3.0005, 3.0005 the second curve
        // has already been evaluated at 0.5.
        std::vector<std::vector<double>> evaluated;  // parameters per curve
        bool refused;
    } cases[] = {
        {"just beyond the end as the last parameter", 3, {0.5, 3.0005}, {{0.5}, {}, {1.0005}}, false},
        {"just beyond the end before another one", 3, {1.5, 3.0005, 3.0005}, {{}, {0.5}, {}}, true},
        {"beyond the window", 3, {0.5, 3.002}, {{}, {}, {}}, true},
        {"just below the start", 3, {-0.0005}, {{-0.0005}, {}, {}}, false},
        {"a joint belongs to the curve ending there", 3, {1, 2}, {{1}, {1}, {}}, false},
        {"NaN", 3, {0.5, NAN}, {{}, {}, {}}, true},
        {"one curve anywhere beyond the end", 1, {1.0005, 0.5}, {{1.0005, 0.5}}, false},
    };
    for (const auto& c : cases) {
        const auto curves = make();
        Curves2 set;
        for (int i = 0; i < c.curves; ++i) set.push_back(curves[i]);
        // The tolerance 0.001 sets the window at the end of three curves: 3.0005 is accepted and
        // 3.002 is not. An accepted value is not clamped but reaches the last curve as 3.0005 - 2
        // = 1.0005.
        const EdgePolygon chain(set, c.curves == 1 ? dirs({1}) : dirs({1, 1, 1}), 0.001, 0);
        std::vector<DVec2> x(c.s.size());
        auto call = [&] { chain.edgeChainEval(static_cast<int>(c.s.size()), c.s.data(), 0, x.data(), nullptr, nullptr, nullptr); };
        if (c.refused) {
            const vnbase::Exception e = thrownBy(call);
            EXPECT_EQ(e.getMessage(0), "Arc-length_value_not_valid") << c.name;
            // The parameter count is asserted first, because the next line reads parameter 0.
            ASSERT_EQ(e.nParams(0), 1) << c.name;
            EXPECT_EQ(e.getParamFirst(0, 0), "Arc-length") << c.name;
        } else {
            EXPECT_NO_THROW(call()) << c.name;
        }
        // Runs for refused calls too, as the records show how far the evaluation got. The sizes
        // are asserted before the loop indexes into them.
        for (int i = 0; i < c.curves; ++i) {
            ASSERT_EQ(curves[i]->params.size(), c.evaluated[i].size()) << c.name << " curve " << i;
            for (std::size_t k = 0; k < c.evaluated[i].size(); ++k)
                EXPECT_NEAR(curves[i]->params[k], c.evaluated[i][k], 1e-12) << c.name << " curve " << i;
        }
    }

    const EdgePolygon empty(Curves2(), Directions(), 1, 0);
    DVec3 x;
    // No parameter is asked for here, yet the call still throws: a chain without curves is refused
    // whatever the count.
    const vnbase::Exception e = thrownBy([&] { empty.edgeChainEval(0, nullptr, 0, &x, nullptr, nullptr, nullptr); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getDetail(0), "Accessing invalid edge polygon.");

    const EdgePolygon chain3(segment3({0, 0, 0}, {1, 0, 0}), 0, 0);
    DVec2 y;
    const double s = 0.5;
    // A 3D chain cannot answer in 2D vectors, whereas a 2D chain can answer in 3D.
    EXPECT_EQ(thrownBy([&] { chain3.edgeChainEval(1, &s, 0, &y, nullptr, nullptr, nullptr); }).getMessage(0),
              "TOLVEX_assertion_failure");

    // Orders beyond 0 to 3 are refused before any curve is evaluated.
    const auto curves = make();
    const EdgePolygon chain(setOf<std::shared_ptr<GeomCurve2>>({curves[0]}), dirs({1}), 0.001, 0);
    DVec2 out[5];
    DVec3 out3[5];
    // The orders sit just outside either end of the permitted range. All output pointers are valid
    // and distinct, so only the order can be the reason for the refusal.
    for (int order : {4, -1}) {
        EXPECT_EQ(thrownBy([&] { chain.edgeChainEval(1, &s, order, out, out + 1, out + 2, out + 3); }).getMessage(0),
                  "Internal_geometry_error")
            << order;
        EXPECT_EQ(thrownBy([&] { chain.edgeChainEval(1, &s, order, out3, out3 + 1, out3 + 2, out3 + 3); })
                      .getMessage(0),
                  "Internal_geometry_error")
            << order;
    }
    EXPECT_TRUE(curves[0]->params.empty());
}

TEST(EdgePolygonTest, CurvatureAndEndTangents)
{
    // A quarter circle of radius 2 has length PI and ends at (0, 2), where the segment begins.
    // Parameters below PI therefore give curvature 1/2 and those above it 0.
    const EdgePolygon chain(setOf<std::shared_ptr<GeomCurve2>>(
                                {std::make_shared<TolvexArc2>(DVec2(0, 0), 2, 0, PI / 2), segment({0, 2}, {-3, 2})}),
                            dirs({1, 1}), 0, 0);
    // The output starts with 7 entries to show that evalCurvature resizes it to the number of
    // parameters.
    Array<double, 1> s(3), curvature(7);
    s[0] = 0.2, s[1] = PI - 0.1, s[2] = PI + 1;
    chain.evalCurvature(s, curvature);
    ASSERT_EQ(curvature.numel(), 3u);
    EXPECT_NEAR(curvature[0], 0.5, 1e-12);
    EXPECT_NEAR(curvature[1], 0.5, 1e-12);
    EXPECT_EQ(curvature[2], 0);

    const EdgePolygon straight(segment3({0, 0, 0}, {1, 0, 0}), 0, 0);
    // The first segment ends at (1, 0, 0) and the second, run against its sense, starts at (5, 0,
    // 2): the ends of neighbouring curves need not meet.
    const EdgePolygon reversed(setOf<std::shared_ptr<GeomCurve3>>({segment3({0, 0, 0}, {1, 0, 0}), segment3({5, 0, 0}, {5, 0, 2})}),
                               dirs({1, -1}), 0, 0);
    // Both tangents point out of the chain. The start gives the negated running direction, (-1, 0,
    // 0), and the end gives the running direction itself, which is (0, 0, -1) for a segment along
    // +z that is run backwards.
    const struct {
        const EdgePolygon& polygon;
        DVec3 start, end;
    } cases[] = {{straight, {-1, 0, 0}, {1, 0, 0}}, {reversed, {-1, 0, 0}, {0, 0, -1}}};
    for (const auto& c : cases) {
        // The first requests race; every one sees the same cached values.
        std::vector<std::pair<DVec3, DVec3>> seen(4);
        std::vector<std::thread> threads;
        // Each thread writes only its own element, and the vector is not resized while they run,
        // so the references stay valid. All threads are joined before the results are read.
        for (auto& out : seen) threads.emplace_back([&] { c.polygon.getTangents(out.first, out.second); });
        for (auto& thread : threads) thread.join();
        for (const auto& [start, end] : seen) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
        }
    }
}

TEST(EdgePolygonTest, ProjectionOntoTheChain)
{
    // Two parallel segments 2 apart; the second run against its parameter in the second chain.
    const auto lower = segment({0, 0}, {1, 0}), upper = segment({0, 2}, {1, 2});
    const EdgePolygon along(setOf({lower, upper}), dirs({1, 1}), 0, 0);
    const EdgePolygon against(setOf({lower, upper}), dirs({1, -1}), 0, 0);
    const EdgePolygon single(segment({0, 0}, {3, 0}), 0, 0);
    const EdgePolygon singleAgainst(setOf({segment({0, 0}, {3, 0})}), dirs({-1}), 0, 0);
    // The second curve covers 1 to 2 of the chain. A foot at x = 0.25 on it gives 1 + 0.25 = 1.25
    // run along and 2 - 0.25 = 1.75 run against. On the single reversed curve of length 3, x = 1
    // gives 3 - 1 = 2.
    const struct {
        const char* name;
        const EdgePolygon& polygon;
        DVec2 point;
        double s, dist;
    } cases[] = {
        {"equidistant: the first curve wins", along, {0.5, 1}, 0.5, 1},
        {"the second curve along", along, {0.25, 1.9}, 1.25, 0.1},
        {"the second curve against", against, {0.25, 1.9}, 1.75, 0.1},
        {"one curve", single, {1, 0.5}, 1, 0.5},
        {"one curve against", singleAgainst, {1, 0.5}, 2, 0.5},
    };
    for (const auto& c : cases) {
        double s = -1, dist = -1;
        c.polygon.edgeProject(1, &c.point, &s, &dist, 1e-9);
        EXPECT_NEAR(s, c.s, 1e-9) << c.name;
        EXPECT_NEAR(dist, c.dist, 1e-9) << c.name;
        const DVec3 p3(c.point.x(), c.point.y(), 7);
        c.polygon.edgeProject(1, &p3, &s, &dist, 1e-9);
        EXPECT_NEAR(s, c.s, 1e-9) << c.name << ": z dropped";
        // Reset so that the next check cannot pass on the value left by the projection before it.
        s = -1;
        // The chain form takes a starting parameter; 0.01 off the expected foot puts it on the
        // right curve and near the answer.
        c.polygon.edgeChainProject(1, &c.point, c.s + 0.01, &s, &dist, 1e-9);
        EXPECT_NEAR(s, c.s, 1e-9) << c.name << " as a chain";
    }

    // A chain of points along the reversed single curve, from a start near s0.
    const DVec2 pts[3] = {{2.5, 0.1}, {1.5, 0.1}, {0.5, 0.1}};
    double s[3], dist[3];
    singleAgainst.edgeChainProject(3, pts, 0.4, s, dist, 1e-9);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s[k], 0.5 + k, 1e-9) << k;

    const EdgePolygon none(Curves2(), Directions(), 0, 0);
    // With no curve to project onto, the parameter keeps the caller's value and the distance is
    // set to INF, so the distance is what tells a caller that nothing was found.
    double untouched[1] = {42}, far[1] = {0};
    none.edgeChainProject(1, pts, 0, untouched, far, 1e-9);
    EXPECT_EQ(untouched[0], 42);
    EXPECT_EQ(far[0], INF);
}

// Each point onto every curve of the chain by the curve's own projection, the earlier curve at
// equal distance: what the chain gives for curves of any kind.
void projectedByTheCurves(const EdgePolygon& polygon, const std::vector<DVec2>& points, std::vector<double>& s,
                          std::vector<double>& dist)
{
    const auto& lengths = polygon.getArcLengths();
    // With INF as the initial distance, the first curve that returns a finite distance replaces
    // it.
    s.assign(points.size(), -1);
    dist.assign(points.size(), INF);
    for (int i = 0; i < polygon.getNEdgPol(); ++i) {
        for (std::size_t k = 0; k < points.size(); ++k) {
            double t, e;
            polygon.getCurves2()[i]->curveProjectMany(1, &points[k], &t, &e, 1e-12, INF, true, false);
            // The strict comparison keeps the earlier curve on a tie. A single curve's answer is
            // taken whatever its distance. Converting t to s assumes that each curve's own
            // parameter starts at 0.
            if (polygon.getNEdgPol() == 1 || e < dist[k])
                dist[k] = e, s[k] = polygon.getDirections()[i] == vngeom::DirAgainst ? lengths[i + 1] - t : lengths[i] + t;
        }
    }
}

TEST(EdgePolygonTest, SegmentsAndArcsProjectAsTheirCurvesDo)
{
    // Segments and arcs of both senses, run along and against, with a curve of no closed form
    // among them; a full circle; an arc of three quarters.
    const auto cubicPiece = std::make_shared<RecordingCurve2>(0.5, DVec2(3, -1));
    // The curves are projected onto one by one, so the chain may jump. The first segment ends at
    // (1, -1), but the arc after it is run against its sense and starts at (1, 1).
    const EdgePolygon mixed(setOf<std::shared_ptr<GeomCurve2>>({segment({-2, -1}, {1, -1}),
                                                                 std::make_shared<TolvexArc2>(DVec2(1, 0), 1, -PI / 2, PI),
                                                                 segment({1, 1}, {-2, 1}),
                                                                 std::make_shared<TolvexArc2>(DVec2(-2, 2), 1, 1.5 * PI, -PI / 2),
                                                                 cubicPiece}),
                            dirs({1, -1, 1, -1, 1}), 0, 0);
    // The negative sweep makes this a clockwise circle, with both ends of the chain at the same
    // point.
    const EdgePolygon circle(std::make_shared<TolvexArc2>(DVec2(0.5, 0.5), 1.5, 0.3, -2 * PI), 0, 0);
    const EdgePolygon threeQuarters(std::make_shared<TolvexArc2>(DVec2(0, 0), 2, 0.3, 1.5 * PI), 0, 0);
    const DVec2 centres[] = {{1, 0}, {-2, 2}, {0.5, 0.5}, {0, 0}};
    // The fixed seed makes a run repeatable, so the index printed by a failing check leads back to
    // the same point.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coordinate(-3.5, 4.5);
    std::vector<DVec2> points;
    while (points.size() < 3000) {
        const DVec2 p(coordinate(rng), coordinate(rng));
        // Every point of an arc is nearest to its centre: no one answer there.
        if (std::none_of(std::begin(centres), std::end(centres), [&](const DVec2& c) { return (p - c).norm() < 0.05; }))
            points.push_back(p);
    }
    for (const EdgePolygon* polygon : {&mixed, &circle, &threeQuarters}) {
        std::vector<double> s(points.size()), dist(points.size()), sCurves, distCurves;
        polygon->edgeProject(static_cast<int>(points.size()), points.data(), s.data(), dist.data(), 1e-12);
        projectedByTheCurves(*polygon, points, sCurves, distCurves);
        for (std::size_t k = 0; k < points.size(); ++k) {
            // The distance is held to 1e-9 but the foot only to 1e-6: near the nearest point the
            // distance hardly changes, so a small shift of the foot barely shows in it.
            ASSERT_NEAR(dist[k], distCurves[k], 1e-9) << k;
            // The same foot point (on a closed curve the parameter may sit at either end).
            DVec2 foot, footCurves;
            polygon->edgeChainEval(1, &s[k], 0, &foot, nullptr, nullptr, nullptr);
            polygon->edgeChainEval(1, &sCurves[k], 0, &footCurves, nullptr, nullptr, nullptr);
            ASSERT_NEAR((foot - footCurves).norm(), 0, 1e-6) << k;
            // On the full circle, s = 0 and s = 3 PI are the same point, so only the foot can be
            // compared there. The other two chains have to agree in the parameter as well.
            if (polygon != &circle) {
                ASSERT_NEAR(s[k], sCurves[k], 1e-6) << k;
            }
        }
    }
    // The curve of no closed form was projected by its own projection.
    EXPECT_FALSE(cubicPiece->params.empty());

    // First projections on a fresh chain racing each other all see the same closed forms.
    const EdgePolygon fresh(setOf<std::shared_ptr<GeomCurve2>>({segment({0, 0}, {2, 0}),
                                                                std::make_shared<TolvexArc2>(DVec2(2, 1), 1, -PI / 2, PI)}),
                            dirs({1, 1}), 0, 0);
    // Each thread has one buffer of its own, with the parameters in the first half and the
    // distances in the second.
    std::vector<std::vector<double>> seen(4, std::vector<double>(2 * points.size()));
    std::vector<std::thread> threads;
    for (auto& out : seen)
        threads.emplace_back([&] {
            fresh.edgeProject(static_cast<int>(points.size()), points.data(), out.data(), out.data() + points.size(), 1e-12);
        });
    for (auto& thread : threads) thread.join();
    // Exact equality is intended: every thread must compute from identical data, not merely reach
    // close results.
    for (const auto& out : seen) EXPECT_EQ(out, seen[0]);

    // A point that is not a number meets the curves' own projection, as on any chain.
    const DVec2 nan(std::nan(""), 0);
    double s = 0, dist = 0;
    // The expected message is taken from the curve itself, so the test requires the same failure
    // without fixing its wording.
    const std::string expected =
        thrownBy([&] { circle.getCurves2()[0]->curveProjectMany(1, &nan, &s, &dist, 1e-9, INF, true, false); })
            .getMessage(0);
    EXPECT_EQ(thrownBy([&] { circle.edgeProject(1, &nan, &s, &dist, 1e-9); }).getMessage(0), expected);
}

// (3 - x, 0) for x in [0, 3]: runs against the x axis.
std::shared_ptr<GeomCurve2> backwards() { return segment({3, 0}, {0, 0}); }

TEST(EdgePolygonTest, ChainPointsOntoAnotherCurve)
{
    // The chain runs along +x at height 0.1 over a target running along -x, so chain parameter s
    // has its foot at t = 3 - s.
    const EdgePolygon chain(segment({0, 0.1}, {3, 0.1}), 0, 1e-6);
    const auto target = backwards();
    // The sense counts only when the chain parameters do not decrease, with repeats allowed. 0, 2,
    // 1 goes back, so DirAlong is not enforced and each point gets its own foot 3, 1, 2.
    const struct {
        const char* name;
        std::vector<double> s;
        vngeom::Direction dir;
        std::vector<double> t;
    } found[] = {
        {"non-decreasing, against", {0, 1, 1, 2}, vngeom::DirAgainst, {3, 2, 2, 1}},
        {"not monotonic: free", {0, 2, 1}, vngeom::DirAlong, {3, 1, 2}},
        {"one point", {1}, vngeom::DirAlong, {2}},
    };
    for (const auto& c : found) {
        std::vector<double> t(c.s.size());
        chain.edgeChainProject(static_cast<int>(c.s.size()), c.s.data(), *target, c.dir, 3, t.data());
        for (std::size_t k = 0; k < t.size(); ++k) EXPECT_NEAR(t[k], c.t[k], 1e-9) << c.name << " " << k;
    }
    // Along the chain the target's parameter may not fall: it stays at its start.
    const std::vector<double> s{0, 1, 2};
    std::vector<double> t(3);
    // The nearest feet would be 3, 2, 1, which falls while s rises. DirAlong forbids that, so only
    // the order of the results is checked, not nearness.
    chain.edgeChainProject(3, s.data(), *target, vngeom::DirAlong, 3, t.data());
    EXPECT_GE(t[1], t[0]);
    EXPECT_GE(t[2], t[1]);

    // On a closed target the sense is free: a clockwise circle under a counter-clockwise arc.
    const EdgePolygon arc(std::make_shared<TolvexArc2>(DVec2(0, 0), 1, 0.5, 2), 0, 1e-6);
    const Circle2 clockwise(0, 0, 1, -1);
    // These parameters lie at angles 0.7, 1.3 and 1.9 on the arc. The clockwise circle reaches an
    // angle a at 2 PI - a, so the results fall although DirAlong is passed. The start, 2 PI - 0.7,
    // is the first answer.
    const std::vector<double> along{0.2, 0.8, 1.4};
    std::vector<double> u(3);
    arc.edgeChainProject(3, along.data(), clockwise, vngeom::DirAlong, 2 * PI - 0.7, u.data());
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(u[k], 2 * PI - 0.5 - along[k], 1e-6) << k;

    const EdgePolygon chain3(segment3({0, 0, 0}, {1, 0, 0}), 0, 0);
    double t3;
    const double s3 = 0.5;
    // The chain and the target curve must have the same dimension; both mixed pairings are
    // refused.
    EXPECT_EQ(thrownBy([&] { chain.edgeChainProject(1, &s3, Helix3(1, 1), vngeom::DirAlong, 0, &t3); }).getMessage(0),
              "TOLVEX_assertion_failure");
    EXPECT_EQ(thrownBy([&] { chain3.edgeChainProject(1, &s3, clockwise, vngeom::DirAlong, 0, &t3); }).getMessage(0),
              "TOLVEX_assertion_failure");
}

TEST(EdgePolygonTest, SamplePointsAndShape)
{
    const auto quarter = std::make_shared<TolvexArc2>(DVec2(0, 0), 5, 0, PI / 2);
    const auto nextQuarter = std::make_shared<TolvexArc2>(DVec2(0, 0), 5, PI / 2, PI / 2);
    const EdgePolygon circular(quarter, 0, 0);
    const EdgePolygon halfCircle(setOf<std::shared_ptr<GeomCurve2>>({quarter, nextQuarter}), dirs({1, -1}), 0, 0);
    const EdgePolygon straight(segment({0, 0}, {4, 3}), 0, 0);
    const EdgePolygon corner(setOf({segment({0, 0}, {1, 0}), segment({1, 0}, {1, 1})}), dirs({1, 1}), 0, 0);
    const EdgePolygon spatial(segment3({0, 0, 0}, {1, 1, 1}), 0, 0);

    // The vector starts with one point to show that results are added behind existing content: 1 +
    // 2 curves * 4 points = 9. The loop below starts at 1 to pass over it.
    std::vector<DVec3> points{{9, 9, 9}};
    halfCircle.getSamplePoints(points);
    ASSERT_EQ(points.size(), 9u) << "appended, four per curve";
    for (std::size_t k = 1; k < points.size(); ++k) {
        EXPECT_NEAR(std::hypot(points[k].x(), points[k].y()), 5, 1e-12);
        EXPECT_EQ(points[k].z(), 0);
    }

    // Two arcs of one circle still count as circular when the second is run against its sense. The
    // corner's segments are straight one by one but together span a plane, hence 2, while a
    // segment in space still spans 1.
    const struct {
        const char* name;
        const EdgePolygon& polygon;
        bool circular;
        int spanned;
    } cases[] = {
        {"quarter circle", circular, true, 2},
        {"half circle of two quarters", halfCircle, true, 2},
        {"segment", straight, false, 1},
        {"corner", corner, false, 2},
        {"segment in space", spatial, false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.polygon.isCircular(), c.circular) << c.name;
        EXPECT_EQ(c.polygon.getSpannedDimension(1e-9), c.spanned) << c.name;
    }
}

TEST(EdgePolygonTest, NormalOfAPlanarChain)
{
    // The zigzag's point at L/2 is (2, 0, 0), on the line of its ends; at 0.245 L it is not.
    const EdgePolygon zigzag(std::make_shared<TolvexPolyline3>(
                                 std::vector<DVec3>{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, -1, 0}, {4, 0, 0}}),
                             0, 0);
    const EdgePolygon closed(std::make_shared<TolvexArc3>(DVec3(1, 1, 1), DVec3(1, 0, 0), DVec3(0, 0, 1), 2, 0, 2 * PI), 0, 0);
    const EdgePolygon arc(std::make_shared<TolvexArc3>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 1, 0, PI), 0, 0);
    const EdgePolygon line(segment3({0, 0, 0}, {1, 2, 3}), 0, 0);
    const EdgePolygon plane2(segment({0, 0}, {1, 0}), 0, 0);
    // The normal is not of unit length: it equals (point - start) x (end - start). For the half
    // circle that is (-1, 1, 0) x (-2, 0, 0) = (0, 0, 2). The zigzag's point at 0.245 L is (0.98,
    // 0.98, 0), which gives z = -0.98 * 4. On the closed circle end - start vanishes, so the
    // vector is zero, yet the call still returns true.
    const struct {
        const char* name;
        const EdgePolygon& polygon;
        bool found;
        DVec3 normal;
    } cases[] = {
        {"the retry at 0.245 L", zigzag, true, DVec3(0, 0, -0.98 * 4)},
        {"closed: the zero vector", closed, true, DVec3(0, 0, 0)},
        {"half circle", arc, true, DVec3(0, 0, 2)},
        {"straight", line, false, DVec3(7, 7, 7)},
        {"2D chain", plane2, false, DVec3(7, 7, 7)},
    };
    for (const auto& c : cases) {
        // The sevens show that the output is left as it was when no normal is found.
        DVec3 normal(7, 7, 7);
        EXPECT_EQ(c.polygon.getNormal(normal, 1e-6), c.found) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(normal[i], c.normal[i], 1e-12) << c.name << " " << i;
    }
}

// Replaces the process-wide geometry utility for the length of one test. Restoring it matters
// because tests that run later in the same process would otherwise inherit the replacement.
class SingleSplineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = ITolvexGeomUtil::theTolvexGeomUtil;
        ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<tqtolvexgeom::TolvexGeomUtil>();
    }
    void TearDown() override { ITolvexGeomUtil::theTolvexGeomUtil = saved_; }

private:
    std::shared_ptr<ITolvexGeomUtil> saved_;
};

std::shared_ptr<GeomCurve2> cubic(double end, std::vector<DVec2> ctrl)
{
    // One cubic span over [0, end]: fourfold knots at both ends make it start and end on its outer
    // control points, so ctrl needs exactly four entries (4 + 3 + 1 = 8 knots). The empty last
    // vector means no weights.
    return std::make_shared<TolvexBSpline2>(3, std::vector<double>{0, 0, 0, 0, end, end, end, end}, ctrl,
                                            std::vector<double>{});
}

TEST_F(SingleSplineTest, CubicSplinesJoinIntoOne)
{
    const auto first = cubic(1, {{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    const auto second = cubic(2, {{3, 0}, {4, -1}, {5, -1}, {6, 0}});
    const EdgePolygon chain(setOf({first, second}), dirs({1, -1}), 0, 0);
    const std::shared_ptr<GeomCurve2> joined = chain.getSingleSplineApprox2();
    // The cast to a reference throws if the result is not a spline. The reference does not own the
    // curve, so joined has to stay alive while spline is used.
    const auto& spline = dynamic_cast<const IBSplineCurve&>(*joined);
    // The second curve's range 0 to 2 is shifted by 1 and ends at 3. The joint knot 1 appears
    // three times and the two curves share one control point there: 4 + 4 - 1 = 7 points and 7 + 3
    // + 1 = 11 knots.
    EXPECT_EQ(spline.getKnots(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 3, 3, 3, 3}));
    ASSERT_EQ(spline.getNumCtrlPoints(), 7);
    // The control points follow in the order in which each curve stores them, with the -1 on the
    // second curve making no difference.
    const std::vector<DVec2> expected{{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, -1}, {5, -1}, {6, 0}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DVec2(spline.getCtrlPointCoord(i, 0), spline.getCtrlPointCoord(i, 1)), expected[i]) << i;

    // The joint's control point is the midpoint of the ends met there.
    const EdgePolygon gap(setOf({first, cubic(1, {{5, 2}, {6, 2}, {7, 2}, {8, 2}})}), dirs({1, 1}), 0, 0);
    const std::shared_ptr<GeomCurve2> gapCurve = gap.getSingleSplineApprox2();
    const auto& gapped = dynamic_cast<const IBSplineCurve&>(*gapCurve);
    EXPECT_EQ(gapped.getCtrlPointCoord(3, 0), 4);
    EXPECT_EQ(gapped.getCtrlPointCoord(3, 1), 1);

    const EdgePolygon one(first, 0, 0);
    // Compares pointers: a chain of one spline returns the same object, not an equal copy.
    EXPECT_EQ(one.getSingleSplineApprox2(), first) << "the curve itself";
}

TEST_F(SingleSplineTest, OtherChainsAreRefused)
{
    const auto good = cubic(1, {{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    // Each entry breaks one condition: it has weights, is of degree 2, starts at 0.5 instead of 0,
    // lacks the fourfold first knot, or is not a spline. All of them start at (3, 0), where the
    // good curve ends, so a gap cannot be the cause.
    const std::shared_ptr<GeomCurve2> refused[] = {
        std::make_shared<TolvexBSpline2>(3, std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
                                         std::vector<DVec2>{{3, 0}, {4, 1}, {5, 1}, {6, 0}}, std::vector<double>{1, 2, 2, 1}),
        std::make_shared<TolvexBSpline2>(2, std::vector<double>{0, 0, 0, 1, 1, 1}, std::vector<DVec2>{{3, 0}, {4, 1}, {5, 0}},
                                         std::vector<double>{}),
        std::make_shared<TolvexBSpline2>(3, std::vector<double>{0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1},
                                         std::vector<DVec2>{{3, 0}, {4, 1}, {5, 1}, {6, 0}}, std::vector<double>{}),
        std::make_shared<TolvexBSpline2>(3, std::vector<double>{-1, 0, 0, 0, 1, 1, 1, 1},
                                         std::vector<DVec2>{{3, 0}, {4, 1}, {5, 1}, {6, 0}}, std::vector<double>{}),
        segment({3, 0}, {4, 0}),
    };
    for (const auto& other : refused) {
        // The acceptable curve comes first, so the refusal shows that the later curves of a chain
        // are examined too.
        const EdgePolygon chain(setOf({good, other}), dirs({1, 1}), 0, 0);
        EXPECT_EQ(thrownBy([&] { chain.getSingleSplineApprox2(); }).getMessage(0), "TOLVEX_assertion_failure");
    }
    const EdgePolygon none(Curves2(), Directions(), 0, 0);
    EXPECT_EQ(thrownBy([&] { none.getSingleSplineApprox2(); }).getMessage(0), "TOLVEX_assertion_failure");
    const EdgePolygon spatial(segment3({0, 0, 0}, {1, 0, 0}), 0, 0);
    EXPECT_EQ(thrownBy([&] { spatial.getSingleSplineApprox2(); }).getMessage(0), "TOLVEX_assertion_failure");
}

}  // namespace
