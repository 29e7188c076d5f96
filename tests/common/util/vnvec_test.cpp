/*
 * Checks the small vector types of vnvec: arithmetic, planar predicates, intersections,
 * projection, triangle area and text output. Expected values are worked out by hand, with exact
 * comparison where the result is exact and a tolerance where rounding enters. Much of the weight
 * lies on boundaries: points on an edge, segments that touch, parallel lines, zero directions and
 * NaN. The intersection members store the point in the object they are called on and the position
 * along the first segment in t.
 */
#include "tqutil/vnvec.h"

#include "tqutil/nanutil.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

using vnvec::DVec2;
using vnvec::DVec3;
using vnvec::DVec4;

TEST(DVec, Arithmetic)
{
    const DVec2 a(1, 2), b(3, -1);
    EXPECT_EQ(a + b, DVec2(4, 1));
    EXPECT_EQ(a - b, DVec2(-2, 3));
    EXPECT_EQ(-a, DVec2(-1, -2));
    EXPECT_EQ(2 * a, a * 2);
    EXPECT_EQ(a / 2, DVec2(0.5, 1));
    EXPECT_DOUBLE_EQ(dot(a, b), 1);
    // In the plane the cross product is a single number: 1 * -1 - 2 * 3 = -7.
    EXPECT_DOUBLE_EQ(cross(a, b), -7);
    EXPECT_DOUBLE_EQ(DVec2(3, 4).norm(), 5);
    EXPECT_EQ(DVec2(), DVec2(0, 0));
    EXPECT_EQ(DVec4(), DVec4(0, 0, 0, 0));

    const DVec3 x(1, 0, 0), y(0, 1, 0);
    EXPECT_EQ(cross(x, y), DVec3(0, 0, 1));
    EXPECT_EQ(DVec3(1, 2, 3)[2], 3);
}

TEST(DVec2, InTriangleBoundaryAndOrientation)
{
    // Counterclockwise corners, with the slanted edge on x + y = 4: (2, 2) lies on it and (3, 3)
    // beyond it.
    const DVec2 a(0, 0), b(4, 0), c(0, 4);
    struct Case {
        DVec2 p;
        bool inside;
    };
    // Edges and corners count as inside, with no tolerance: a point 1e-12 below the bottom edge is
    // already out. A NaN coordinate gives false.
    const Case cases[] = {
        {{1, 1}, true},  {{2, 0}, true},     {{0, 0}, true},    {{4, 0}, true},   {{2, 2}, true},
        {{0, 2}, true},  {{3, 3}, false},    {{-0.1, 1}, false}, {{1, -1e-12}, false},
        {{vnGetNaN(), 1}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.p.inTriangle(a, b, c), k.inside) << k.p;
        // The same triangle given clockwise holds no point, not even its corners.
        EXPECT_FALSE(k.p.inTriangle(a, c, b)) << k.p;
    }
    // The half plane is the left side of the line from a to b, the line included, and it does not
    // stop at b: (7, 0) is still in.
    EXPECT_TRUE(DVec2(1, 0).inHalfPlane(a, b));
    EXPECT_TRUE(DVec2(7, 0).inHalfPlane(a, b));
    EXPECT_FALSE(DVec2(1, -0.5).inHalfPlane(a, b));
}

TEST(DVec2, OnSegment)
{
    const DVec2 a(0, 0), b(10, 0);
    struct Case {
        DVec2 p;
        double tol;
        bool on;
    };
    // The tolerance works in two ways. Across the segment it is a distance, so 0.09 passes and
    // 0.11 fails. Along the segment it is a fraction of the length: 0.1 of length 10 allows an
    // overshoot of 1, so x = -0.9 and 10.9 pass while -1.1 and 11.1 fail.
    const Case cases[] = {
        {{5, 0.09}, 0.1, true},  {{5, 0.11}, 0.1, false}, {{-0.9, 0}, 0.1, true}, {{-1.1, 0}, 0.1, false},
        {{10.9, 0}, 0.1, true},  {{11.1, 0}, 0.1, false}, {{5, 0}, 0, true},      {{10, 0}, 0, true},
        {{5, -0.09}, 0.1, true}, {{5, 1e-9}, 0, false},
    };
    for (const Case& k : cases) EXPECT_EQ(k.p.onSegment(a, b, k.tol), k.on) << k.p << " tol " << k.tol;
    // The distance tolerance is absolute: the same offset on a longer segment.
    EXPECT_TRUE(DVec2(500, 0.09).onSegment(a, DVec2(1000, 0), 0.1));
    // A segment of zero length holds no point, not even its own end and whatever the tolerance.
    EXPECT_FALSE(a.onSegment(a, a, 1));
}

TEST(DVec2, SegmentAndLineIntersection)
{
    const DVec2 a(0, 0), b(1, 0);
    // These start values cannot result from the calls below, so a later check can tell whether a
    // miss wrote to p or t.
    DVec2 p(7, 7);
    double t = -1;
    ASSERT_TRUE(p.segmentIntersect(a, b, DVec2(0.5, -1), DVec2(0.5, 1), t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_EQ(p, DVec2(0.5, 0));
    // The free function of the same name yields t without the point.
    ASSERT_TRUE(segmentIntersect(a, b, DVec2(0.25, 1), DVec2(0.25, -1), t));
    EXPECT_DOUBLE_EQ(t, 0.25);

    // Touching at the end of a to b.
    ASSERT_TRUE(p.segmentIntersect(a, b, DVec2(1, -1), DVec2(1, 1), t));
    EXPECT_DOUBLE_EQ(t, 1);

    // Beyond the end of a to b: the segments miss, the lines do not; a miss writes nothing.
    p = DVec2(7, 7);
    t = -1;
    EXPECT_FALSE(p.segmentIntersect(a, b, DVec2(1.5, -1), DVec2(1.5, 1), t));
    EXPECT_FALSE(segmentIntersect(a, b, DVec2(1.5, -1), DVec2(1.5, 1), t));
    EXPECT_EQ(p, DVec2(7, 7));
    EXPECT_EQ(t, -1);
    ASSERT_TRUE(p.lineIntersect(a, b, DVec2(1.5, -1), DVec2(1.5, 1), t));
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_EQ(p, DVec2(1.5, 0));
    // Beyond the end of c to d.
    EXPECT_FALSE(p.segmentIntersect(a, b, DVec2(0.5, 1), DVec2(0.5, 2), t));
    // The segment from c to d starts at y = 1 and goes up, but its line extended backwards meets a
    // to b at (0.5, 0).
    ASSERT_TRUE(p.lineIntersect(a, b, DVec2(0.5, 1), DVec2(0.5, 2), t));
    EXPECT_DOUBLE_EQ(t, 0.5);

    // Parallel: no intersection, unless they start at the same point.
    EXPECT_FALSE(p.segmentIntersect(a, b, DVec2(0, 1), DVec2(1, 1), t));
    EXPECT_FALSE(p.lineIntersect(a, b, DVec2(0, 1), DVec2(1, 1), t));
    // Lying on the same line counts as parallel too, since the start points differ.
    EXPECT_FALSE(p.lineIntersect(a, b, DVec2(0.5, 0), DVec2(2, 0), t));
    // With c equal to a, the result is t = 0 and p = a for the same segment, a longer one and one
    // shrunk to a point.
    for (const DVec2& d : {b, DVec2(3, 0), DVec2(0, 0)}) {
        p = DVec2(7, 7);
        t = -1;
        ASSERT_TRUE(p.segmentIntersect(a, b, a, d, t)) << d;
        EXPECT_EQ(t, 0);
        EXPECT_EQ(p, a);
        t = -1;
        EXPECT_TRUE(p.lineIntersect(a, b, a, d, t));
        EXPECT_EQ(t, 0);
    }
}

TEST(DVec2, SegmentsIntersectWithTolerance)
{
    const DVec2 a(0, 0), b(1, 0);
    struct Case {
        DVec2 c, d;
        double tol;
        bool meet;
    };
    // Unlike the exact intersection above, overlapping collinear segments count as meeting here,
    // and a gap up to tol is bridged.
    const Case cases[] = {
        {{0.5, -1}, {0.5, 1}, 1e-9, true},    // crossing
        {{1.05, -1}, {1.05, 1}, 0.1, true},   // just beyond the end, within tol
        {{1.2, -1}, {1.2, 1}, 0.1, false},    // too far beyond
        {{0.5, 0.05}, {0.5, 1}, 0.1, true},   // c just off a to b
        {{0.5, 0.2}, {0.5, 1}, 0.1, false},   //
        {{0.5, 0}, {2, 0}, 1e-9, true},       // collinear overlapping
        {{-1, 0}, {2, 0}, 1e-9, true},        // collinear, a to b inside c to d
        {{1.5, 0}, {2, 0}, 1e-9, false},      // collinear disjoint
        {{0, 0.05}, {1, 0.05}, 0.1, true},    // parallel within tol
        {{0, 0.5}, {1, 0.5}, 0.1, false},     // parallel apart
        {{0.2, 0.001}, {0.8, -0.001}, 0.01, true},  // nearly parallel, overlapping
    };
    for (const Case& k : cases)
        EXPECT_EQ(DVec2::segmentsIntersectTol(a, b, k.c, k.d, k.tol), k.meet) << k.c << " " << k.d;
}

TEST(DVec2, OrthoProjectionOntoLine)
{
    DVec2 p;
    // The second argument is a direction, not a second point: the line runs through (1, 1) along
    // the x axis, so (5, 3) drops to (5, 1).
    p.orthoProjectionOntoLine(DVec2(1, 1), DVec2(2, 0), DVec2(5, 3));
    EXPECT_EQ(p, DVec2(5, 1));
    const DVec2 origin(1, 2), dir(3, -4), q(-2, 7);
    p.orthoProjectionOntoLine(origin, dir, q);
    // Two conditions together fix the projection: the offset from q is perpendicular to the
    // direction, and p lies on the line. The direction need not have unit length.
    EXPECT_NEAR(dot(q - p, dir), 0, 1e-12);
    EXPECT_NEAR(cross(p - origin, dir), 0, 1e-12);
    // A zero direction defines no line, and the result is NaN instead of an exception.
    p.orthoProjectionOntoLine(origin, DVec2(), q);
    EXPECT_TRUE(vnIsNaN(p.x()));
}

TEST(DVec3, TriangleAreaAndCrossNorm)
{
    EXPECT_DOUBLE_EQ(vnvec::triangleArea(DVec3(0, 0, 0), DVec3(2, 0, 0), DVec3(0, 3, 0)), 3);
    EXPECT_DOUBLE_EQ(vnvec::triangleArea(DVec3(1, 1, 1), DVec3(1, 3, 1), DVec3(1, 1, 4)), 3);
    EXPECT_EQ(vnvec::triangleArea(DVec3(0, 0, 0), DVec3(1, 1, 1), DVec3(2, 2, 2)), 0);
    // The cross product is (10, -11, 4), hence the squares 100, 121 and 16.
    EXPECT_DOUBLE_EQ(vnvec::crossNorm(DVec3(1, 2, 3), DVec3(-2, 0, 5)), std::sqrt(100.0 + 121 + 16));
}

TEST(DVec, TextOutput)
{
    auto print = [](const auto& v, bool fixed) {
        std::ostringstream os;
        // Format flags set on the stream must reach every component, not just the first one
        // written.
        if (fixed) os << std::fixed << std::setprecision(2);
        os << v;
        return os.str();
    };
    EXPECT_EQ(print(DVec2(1, 2), false), "[1 2]");
    EXPECT_EQ(print(DVec2(-0.5, 1e20), false), "[-0.5 1e+20]");
    EXPECT_EQ(print(DVec3(1, 2, 3), false), "[1 2 3]");
    EXPECT_EQ(print(DVec4(1, 2, 3, 4), false), "[1 2 3 4]");
    EXPECT_EQ(print(DVec4(1, 2, 3, 4), true), "[1.00 2.00 3.00 4.00]");
}
