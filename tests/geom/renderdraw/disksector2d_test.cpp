/*
 * Checks a flat ring sector in the same spirit as a geometry query would use it: which directions
 * it covers, its box, corners and interior point, and whether a segment meets it. Angles are in
 * radians and counted from the sector's centre. The segment cases each isolate one way to touch or
 * to miss, so a failure points to a single boundary.
 */
#include "tqgeom/renderdrawgeom2dalgo.h"

#include "mathconstants.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using vngeom::DiskSector2D;
using vnvec::DVec2;


// Passes a point on the unit circle about the origin, so it gives the direction only for sectors
// centred there.
bool inDirection(const DiskSector2D& s, double angle) { return s.inAngleRange(std::cos(angle), std::sin(angle)); }

TEST(DiskSector2D, AngleRanges)
{
    const DiskSector2D ring({0, 0}, 2, 1, 0, 2 * PI);
    EXPECT_TRUE(ring.fullCircle);
    EXPECT_TRUE(ring.getCornerPoints().empty());
    for (double a = 0; a < 2 * PI; a += 0.3) EXPECT_TRUE(inDirection(ring, a)) << a;

    const DiskSector2D threeQuarters({0, 0}, 2, 1, 0, 1.5 * PI);
    for (double a : {0.0, 0.5, PI, 1.4 * PI, 1.5 * PI}) EXPECT_TRUE(inDirection(threeQuarters, a)) << a;
    for (double a : {1.6 * PI, 1.75 * PI, 1.95 * PI}) EXPECT_FALSE(inDirection(threeQuarters, a)) << a;
    // Three extra turns are removed, leaving 0.5 * PI. In the next line -0.25 * PI equals 1.75 *
    // PI, beyond the end at 1.5 * PI.
    EXPECT_TRUE(threeQuarters.containsAngle(0.5 * PI + 2 * PI * 3));
    EXPECT_FALSE(threeQuarters.containsAngle(-0.25 * PI));
    EXPECT_EQ(threeQuarters.getCornerPoints().size(), 4u);

    // Points are measured from the centre (1, 1): (2, 2) lies along the ray, the centre itself is
    // accepted, and (0, 0) lies in the opposite direction.
    const DiskSector2D ray({1, 1}, 2, 0, PI / 4, PI / 4);
    EXPECT_TRUE(ray.inAngleRange(2, 2));
    EXPECT_TRUE(ray.inAngleRange(1, 1));
    EXPECT_FALSE(ray.inAngleRange(0, 0));
    EXPECT_FALSE(ray.inAngleRange(1, 2));
}

TEST(DiskSector2D, BoxCornersAndInteriorPoint)
{
    const DiskSector2D quarter({0, 0}, 2, 1, 0, PI / 2);
    const vndatacarrier::BoundingBox2D& box = quarter.getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-6);
    EXPECT_NEAR(box.getMaxX(), 2, 1e-6);
    EXPECT_NEAR(box.getMinY(), 0, 1e-6);
    EXPECT_NEAR(box.getMaxY(), 2, 1e-6);
    // The tolerance above would allow a slightly positive bound, which would cut off points at x =
    // 0.
    EXPECT_LE(box.getMinX(), 0.f);
    const std::vector<DVec2> corners = quarter.getCornerPoints();
    ASSERT_EQ(corners.size(), 4u);
    // The end angle comes first, then the start angle, each with the outer radius before the inner
    // one.
    const std::vector<DVec2> expected = {{0, 2}, {0, 1}, {2, 0}, {1, 0}};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR((corners[k] - expected[k]).norm(), 0, 1e-12) << k;
    const DVec2 middle = quarter.getInteriorPoint();
    EXPECT_NEAR((middle - DVec2(1.5 / std::sqrt(2.0), 1.5 / std::sqrt(2.0))).norm(), 0, 1e-12);

    // An infinite outer radius has no middle, so a finite radius is needed: the expected point is
    // 2 from the centre at 45 degrees.
    const DiskSector2D unbounded({1, 0}, INF, 1, 0, PI / 2);
    EXPECT_NEAR((unbounded.getInteriorPoint() - DVec2(1 + std::sqrt(2.0), std::sqrt(2.0))).norm(), 0, 1e-12);

    EXPECT_TRUE(thrownBy([] { DiskSector2D({1}, 1, 0, 0, 1); }).is("Invalid_function_argument"));
}

TEST(DiskSector2D, SegmentsMeetingAndMissing)
{
    const DiskSector2D quarter({0, 0}, 1, 0.5, 0, PI / 2);
    const DiskSector2D narrow({0, 0}, 1, 0.6, 0, PI / 4);
    struct Case {
        const char* what;
        const DiskSector2D* sector;
        DVec2 p, q;
        bool meets;
    };
    // The outer-arc segment passes about 0.99 from the centre, just within radius 1. The narrow
    // one has both ends outside the angles and crosses the sides at radii of about 0.76 and 0.75.
    for (const Case& c : std::vector<Case>{
             {"end point inside", &quarter, {0.6, 0.3}, {3, 3}, true},
             {"only the outer arc", &quarter, {1.2, 0.2}, {0.2, 1.2}, true},
             {"only the radial sides", &narrow, {0.8, -0.1}, {0.5, 0.6}, true},
             {"passing above", &quarter, {-0.2, 1.1}, {1.1, 1.1}, false},
             {"crossing the circles outside the angles", &quarter, {-1.5, -0.1}, {1.5, -0.1}, false},
             {"inside the hole", &quarter, {0.1, 0.1}, {0.2, 0.3}, false},
         })
        EXPECT_EQ(c.sector->intersectsSegment(c.p, c.q), c.meets) << c.what;
}

}  // namespace
