/*
 * Checks open and closed cubic spline interpolation through points in 2D and 3D by the properties
 * of the resulting curve. A fixture lays out the points, sizes the output and work buffers, and
 * must be run before its results are read. It then rebuilds each Bezier segment from two
 * neighbouring points and the two control points between them, and scales derivatives by the
 * segment's parameter interval. On top of this, shared checks compare the derivatives across
 * joints and at the open ends, while single tests compare against controls worked out by hand.
 */
#include "tqutil/commongeomutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Points and outputs interleaved in one buffer each (coordinate k of point i at i * dim + k),
// work arrays of exactly the documented sizes.
struct BezierSpline {
    // Coordinates taken from each point; the input rows may hold more, so the same 3D sets also
    // serve the 2D runs.
    int dim;
    int nPts;      // distinct points
    bool closed;
    std::vector<double> pts, params, c1, c2;
    std::vector<const double*> ptr;
    std::vector<double*> c1ptr, c2ptr;

    // The outputs start at -7, a marker that shows later whether the interpolation wrote to them.
    // The pointer arrays refer to this object's own vectors, so those must not be resized after
    // construction, and a copied object would still point into the buffers of the source.
    BezierSpline(int dim_, const std::vector<std::vector<double>>& points, bool closed_)
        : dim(dim_), nPts(static_cast<int>(points.size())), closed(closed_)
    {
        for (const std::vector<double>& p : points) pts.insert(pts.end(), p.begin(), p.begin() + dim);
        if (closed) pts.insert(pts.end(), pts.begin(), pts.begin() + dim);
        const int nSeg = segments();
        // A closed curve has one more parameter than distinct points, for the return to point 0.
        params.assign(closed ? nPts + 1 : nPts, -7.0);
        // At least one segment's worth is allocated, so that a single open point, which has 0
        // segments, still gives the coordinate pointers a buffer to refer to.
        c1.assign(std::max(nSeg, 1) * dim, -7.0);
        c2.assign(std::max(nSeg, 1) * dim, -7.0);
        for (int k = 0; k < dim; ++k) {
            ptr.push_back(pts.data() + k);
            c1ptr.push_back(c1.data() + k);
            c2ptr.push_back(c2.data() + k);
        }
    }

    // Closing adds the segment from the last point back to the first: 4 points give 3 open
    // segments or 4 closed ones.
    int segments() const { return closed ? nPts : nPts - 1; }

    // A null tangent leaves that end with a vanishing second derivative. The closed branch has no
    // ends and ignores both arguments.
    void run(const double* startTangent = nullptr, const double* endTangent = nullptr)
    {
        const int n = nPts;
        if (closed) {
            // The periodic solver gets n entries in each work array plus a correction array; the
            // open one gets n - 1 inverse lengths, one per segment.
            std::vector<double> diag(n), invLen(n), invLen2(n), rhs(n), corr(n);
            vnutil::bezierSplineInterpolatePeriodic(dim, n, dim, ptr.data(), params.data(), c1ptr.data(),
                                                    c2ptr.data(), diag.data(), invLen.data(), invLen2.data(),
                                                    rhs.data(), corr.data());
        } else {
            // The clamp matters for n = 0, where n - 1 would turn into a huge unsigned size.
            const std::size_t segs = std::max(n - 1, 0);
            std::vector<double> diag(n), invLen(segs), invLen2(segs), rhs(n);
            vnutil::bezierSplineInterpolate(dim, n, dim, ptr.data(), startTangent, endTangent, params.data(),
                                            c1ptr.data(), c2ptr.data(), diag.data(), invLen.data(), invLen2.data(),
                                            rhs.data());
        }
    }

    // The modulo makes point nPts the same as point 0, which the last segment of a closed curve
    // ends at.
    double point(int i, int k) const { return pts[(i % nPts) * dim + k]; }

    // Derivative of the given order (0 to 2) with respect to the curve parameter, coordinate k,
    // segment seg at local parameter s in [0, 1].
    double deriv(int seg, double s, int order, int k) const
    {
        const double b0 = point(seg, k), b1 = c1[seg * dim + k], b2 = c2[seg * dim + k], b3 = point(seg + 1, k);
        // Dividing by h once per order turns derivatives by s into derivatives by the curve
        // parameter. Without it, joints between segments of unequal length would not compare.
        const double h = params[seg + 1] - params[seg];
        const double r = 1 - s;
        if (order == 0) return r * r * r * b0 + 3 * r * r * s * b1 + 3 * r * s * s * b2 + s * s * s * b3;
        if (order == 1) return 3 * (r * r * (b1 - b0) + 2 * r * s * (b2 - b1) + s * s * (b3 - b2)) / h;
        return 6 * (r * (b2 - 2 * b1 + b0) + s * (b3 - 2 * b2 + b1)) / (h * h);
    }

    // Sum of the straight chords between neighbouring points, including the closing one, and not
    // the arc length of the curve.
    double length() const
    {
        double total = 0;
        for (int i = 0; i < segments(); ++i) {
            double s = 0;
            for (int k = 0; k < dim; ++k) s += std::pow(point(i + 1, k) - point(i, k), 2);
            total += std::sqrt(s);
        }
        return total;
    }

    // First and second derivatives agree at every joint.
    void expectC2() const
    {
        const int nSeg = segments();
        // An open curve starts at joint 1, as its first point has no segment before it, so a
        // single segment checks nothing. A closed curve starts at joint 0, where before becomes
        // nSeg - 1 and the seam is tested like the other joints. Positions need no check here,
        // because both sides use the same point.
        for (int j = closed ? 0 : 1; j < nSeg; ++j) {
            const int before = (j + nSeg - 1) % nSeg;
            for (int k = 0; k < dim; ++k)
                for (int order = 1; order <= 2; ++order)
                    EXPECT_NEAR(deriv(before, 1, order, k), deriv(j, 0, order, k), 1e-9)
                        << "joint " << j << " order " << order << " k " << k;
        }
    }

    // The end derivative is the length times the unit tangent, or the second derivative vanishes.
    void expectEnd(bool atStart, const double* tangent) const
    {
        const int seg = atStart ? 0 : segments() - 1;
        const double s = atStart ? 0 : 1;
        double tn = 0;
        // The norm covers the first dim components: {1, 2, -1} is scaled by the root of 5 in 2D
        // and of 6 in 3D.
        if (tangent)
            for (int k = 0; k < dim; ++k) tn += tangent[k] * tangent[k];
        for (int k = 0; k < dim; ++k) {
            if (tangent)
                EXPECT_NEAR(deriv(seg, s, 1, k), length() * tangent[k] / std::sqrt(tn), 1e-10) << k;
            else
                EXPECT_NEAR(deriv(seg, s, 2, k), 0, 1e-9) << k;
        }
    }
};

// Two, three and six points: no inner joint, one, and several with uneven chords.
const std::vector<std::vector<std::vector<double>>> openSets = {
    {{0, 0, 0}, {1, 0, 1}},
    {{0, 0, 0}, {1, 1, 0}, {3, 1, 1}},
    {{0, 0, 0}, {1, 0.3, 1}, {2, 2, 0.5}, {3.5, 2, 0}, {4, 0, -1}, {6, 1, 0}},
};

}  // namespace

// Every combination of end conditions in 2D and 3D: C2 at the inner points, the end conditions
// met, chord-length parameters.
TEST(BezierSpline, OpenIsC2WithEndConditions)
{
    const double startT[] = {1, 2, -1}, endT[] = {0, -3, 1};
    for (int dim : {2, 3}) {
        for (const auto& points : openSets) {
            for (const double* st : {static_cast<const double*>(nullptr), startT}) {
                for (const double* et : {static_cast<const double*>(nullptr), endT}) {
                    SCOPED_TRACE(testing::Message() << "dim " << dim << " n " << points.size() << " start "
                                                    << (st != nullptr) << " end " << (et != nullptr));
                    BezierSpline s(dim, points, false);
                    s.run(st, et);
                    s.expectC2();
                    s.expectEnd(true, st);
                    s.expectEnd(false, et);
                    // The ends must be exactly 0 and 1, without rounding error, so these two are
                    // compared without a tolerance.
                    EXPECT_EQ(s.params.front(), 0);
                    EXPECT_EQ(s.params.back(), 1);
                    const double l = s.length();
                    double partial = 0;
                    // Inner parameters are the chord length so far over the total. For (0, 0), (1,
                    // 1), (3, 1) the chords are 1.414 and 2, so the middle one is 1.414 / 3.414 =
                    // 0.414.
                    for (int i = 1; i + 1 < s.nPts; ++i) {
                        double d = 0;
                        for (int k = 0; k < dim; ++k) d += std::pow(s.point(i, k) - s.point(i - 1, k), 2);
                        partial += std::sqrt(d);
                        EXPECT_NEAR(s.params[i], partial / l, 1e-15);
                    }
                }
            }
        }
    }
}

TEST(BezierSpline, StraightLinesAtThirds)
{
    // Evenly spaced points on a line with free ends give a straight curve at constant speed, so
    // the controls divide each chord into thirds. Both coordinates share the expected values
    // because x equals y.
    BezierSpline s(2, {{0, 0}, {1, 1}, {2, 2}}, false);
    s.run();
    const double expected1[] = {1.0 / 3, 4.0 / 3}, expected2[] = {2.0 / 3, 5.0 / 3};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(s.c1[i * 2 + k], expected1[i], 1e-15);
            EXPECT_NEAR(s.c2[i * 2 + k], expected2[i], 1e-15);
        }

    // The chord is (3, 4); a third of it is added to the first point and subtracted from the
    // second.
    BezierSpline two(2, {{1, 1}, {4, 5}}, false);
    two.run();
    EXPECT_NEAR(two.c1[0], 2, 1e-15);
    EXPECT_NEAR(two.c1[1], 1 + 4.0 / 3, 1e-15);
    EXPECT_NEAR(two.c2[0], 3, 1e-15);
    EXPECT_NEAR(two.c2[1], 5 - 4.0 / 3, 1e-15);
}

TEST(BezierSpline, TwoPointsWithBothTangents)
{
    BezierSpline s(2, {{0, 0}, {3, 4}}, false);
    const double st[] = {0, 2}, et[] = {10, 0};
    s.run(st, et);
    // Length 5: the derivatives are (0, 5) and (5, 0), a third of each.
    EXPECT_NEAR(s.c1[0], 0, 1e-15);
    // The first control lies a third of the start derivative after the first point, the second a
    // third of the end derivative before the last, hence 3 - 5 / 3 below.
    EXPECT_NEAR(s.c1[1], 5.0 / 3, 1e-15);
    EXPECT_NEAR(s.c2[0], 3 - 5.0 / 3, 1e-15);
    EXPECT_NEAR(s.c2[1], 4, 1e-15);
}

TEST(BezierSpline, OnlyTheTangentDirectionCounts)
{
    const std::vector<std::vector<double>> pts = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    // The second tangent is the first times 50.
    const double unit[] = {0.6, 0.8}, scaled[] = {30, 40}, endT[] = {1, 0};
    BezierSpline a(2, pts, false), b(2, pts, false);
    a.run(unit, endT);
    b.run(scaled, endT);
    for (std::size_t i = 0; i < a.c1.size(); ++i) {
        EXPECT_NEAR(a.c1[i], b.c1[i], 1e-14);
        EXPECT_NEAR(a.c2[i], b.c2[i], 1e-14);
    }
}

TEST(BezierSpline, ClosedIsC2AllAround)
{
    // With two points the closed curve goes out and back in two segments, the smallest periodic
    // case.
    const std::vector<std::vector<std::vector<double>>> sets = {
        {{0, 0, 0}, {2, 1, 1}},
        {{0, 0, 0}, {3, 0, 1}, {1, 2, 0}},
        {{0, 0, 0}, {2, -0.5, 1}, {3, 1, 2}, {2.5, 3, 0}, {-1, 2, -1}},
    };
    for (int dim : {2, 3})
        for (const auto& pts : sets) {
            SCOPED_TRACE(testing::Message() << "dim " << dim << " n " << pts.size());
            BezierSpline s(dim, pts, true);
            s.run();
            s.expectC2();
            EXPECT_EQ(s.params.front(), 0);
            EXPECT_EQ(s.params.back(), 1);
            // Segment i starts at point i and ends at point i + 1 (point 0 for the last).
            for (int i = 0; i < s.segments(); ++i)
                for (int k = 0; k < dim; ++k) EXPECT_NEAR(s.deriv(i, 1, 0, k), s.point(i + 1, k), 1e-15);
        }
}

TEST(BezierSpline, ClosedCircleIsSymmetric)
{
    // The four chords are equal, so the parameters advance evenly and the symmetry of the points
    // carries over to the controls.
    BezierSpline s(2, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, true);
    s.run();
    s.expectC2();
    // Each segment is the previous one turned by 90 degrees; the derivative at a point is
    // tangent to the circle.
    for (int i = 0; i < 4; ++i) {
        // A quarter turn maps (x, y) to (-y, x); the modulo also compares the last segment with
        // the first.
        const int next = (i + 1) % 4;
        EXPECT_NEAR(s.c1[next * 2], -s.c1[i * 2 + 1], 1e-14) << i;
        EXPECT_NEAR(s.c1[next * 2 + 1], s.c1[i * 2], 1e-14) << i;
        EXPECT_NEAR(s.c2[next * 2], -s.c2[i * 2 + 1], 1e-14) << i;
        EXPECT_NEAR(s.c2[next * 2 + 1], s.c2[i * 2], 1e-14) << i;
        EXPECT_NEAR(s.deriv(i, 0, 1, 0) * s.point(i, 0) + s.deriv(i, 0, 1, 1) * s.point(i, 1), 0, 1e-12) << i;
    }
}

// A surviving -7 proves that nothing was written. The closed case holds two parameters, nPts + 1,
// and one segment of two coordinates.
TEST(BezierSpline, FewerThanTwoPointsWriteNothing)
{
    BezierSpline open(2, {{1, 2}}, false);
    open.run();
    EXPECT_EQ(open.params, std::vector<double>{-7.0});
    BezierSpline closed(2, {{1, 2}}, true);
    closed.run();
    EXPECT_EQ(closed.params, (std::vector<double>{-7.0, -7.0}));
    EXPECT_EQ(closed.c1, (std::vector<double>{-7.0, -7.0}));
}
