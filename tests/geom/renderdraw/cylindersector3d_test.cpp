/*
 * Checks a cylinder sector's angle range, corners, bounding box and interior point, and its
 * contact tests against segments and triangles. Most cases build their sector through one helper
 * that fixes the frame to the z axis, so an angle in radians maps directly to cosine and sine.
 * Contact is tested in two stages: first against a solid cylinder given by its own radius and
 * heights, then against the full region with its hole and angular limits. The expected values sit
 * on or just beside a limit, so a changed tolerance or a strict comparison shows up here.
 */
#include "renderdrawtesting.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include "thrown.h"
#include "tqutil/nanutil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using vngeom::CylinderSector3D;
using P = std::array<float, 3>;

constexpr double pi = 3.141592653589793;

// About the z axis through the origin, reference direction x.
CylinderSector3D aboutZ(double outer, double inner, double zMax, double zMin, double start, double end)
{
    return {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, outer, inner, zMax, zMin, start, end};
}

// Expected values are ordered min, max for x, then y, then z. The comparison is exact after
// rounding to float: 1 + 1e-12 becomes 1, while -1e-12 stays a small negative number, so the
// widening of the box is only visible at bounds near zero.
void expectBox(const vndatacarrier::BoundingBox3D& b, const std::array<double, 6>& e, const std::string& what)
{
    const std::array<float, 6> got{b.getMinX(), b.getMaxX(), b.getMinY(), b.getMaxY(), b.getMinZ(), b.getMaxZ()};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], static_cast<float>(e[k])) << what << " bound " << k;
}

bool inRange(const CylinderSector3D& s, double angle)
{
    return s.inAngleRange(std::cos(angle), std::sin(angle), 0.3);
}

TEST(CylinderSector3D, AngleRangesCornersAndBoxes)
{
    const CylinderSector3D full = aboutZ(1, 0, 1, 0, 0, 2 * pi);
    EXPECT_TRUE(full.fullTurn);
    EXPECT_TRUE(full.getCornerPoints().empty());
    for (double a = 0; a < 2 * pi; a += 0.1) EXPECT_TRUE(inRange(full, a)) << a;
    expectBox(full.getBoundingBox(), {-1 - 1e-12, 1 + 1e-12, -1 - 1e-12, 1 + 1e-12, -1e-12, 1 + 1e-12}, "full");

    // A gap of 1e-11 must still count as a gap. The eight corners are two angles times two radii
    // times two heights; with inner radius 0 the inner ones fall on the axis and are counted all
    // the same.
    const CylinderSector3D almost = aboutZ(1, 0, 1, 0, 0, 2 * pi - 1e-11);
    EXPECT_FALSE(almost.fullTurn);
    EXPECT_EQ(almost.getCornerPoints().size(), 8u);

    // Equal start and end angles leave a single half-plane, not a full turn. The direction 0.3 +
    // pi lies on the same line through the axis, so a test of distance from that line alone would
    // wrongly accept it.
    const CylinderSector3D flat = aboutZ(1, 0, 1, 0, 0.3, 0.3);
    EXPECT_TRUE(inRange(flat, 0.3));
    EXPECT_FALSE(inRange(flat, 0.3 + pi));
    EXPECT_FALSE(inRange(flat, 0.31));
    EXPECT_FALSE(inRange(flat, 0.29));

    const CylinderSector3D threeQuarters = aboutZ(1, 0, 1, 0, 0, 3 * pi / 2);
    // Both end angles belong to the range, even though cosine and sine of 3 * pi / 2 are rounded.
    // The end is about 4.712, so 4.8 in the next loop is already outside.
    for (double a : {0.0, 0.5, pi / 2, pi, 4.5, 3 * pi / 2}) EXPECT_TRUE(inRange(threeQuarters, a)) << a;
    for (double a : {4.8, 7 * pi / 4, 6.2}) EXPECT_FALSE(inRange(threeQuarters, a)) << a;
    // A point on the axis has no angle and is accepted, here with a third argument of 5 although
    // zMax is 1.
    EXPECT_TRUE(threeQuarters.inAngleRange(0, 0, 5)) << "on the axis";
    EXPECT_TRUE(threeQuarters.containsAngle(-pi / 2 + 2 * pi));
    // -0.1 is the same direction as about 6.183, which lies past the end at 4.712.
    EXPECT_FALSE(threeQuarters.containsAngle(-0.1));
    EXPECT_FALSE(threeQuarters.containsAngle(vnGetInf())) << "no endless reduction";

    const CylinderSector3D quarter = aboutZ(1, 0, 1, 0, 0, pi / 2);
    expectBox(quarter.getBoundingBox(), {-1e-12, 1 + 1e-12, -1e-12, 1 + 1e-12, -1e-12, 1 + 1e-12}, "quarter");
    // The interior point is the middle of each range: angle pi / 4, radius 0.5 and height 0.5.
    const vnvec::DVec3 interior = quarter.getInteriorPoint();
    expectNear(interior.x(), std::cos(pi / 4) * 0.5, "x");
    expectNear(interior.y(), std::sin(pi / 4) * 0.5, "y");
    expectNear(interior.z(), 0.5, "z");

    const double inf = vnGetInf();
    // One infinite bound, be it the outer radius, zMax or zMin, is enough to make the box infinite
    // along x, y and z and to leave no corners.
    for (const CylinderSector3D& open : {aboutZ(inf, 0, 1, 0, 0, 1), aboutZ(1, 0, inf, 0, 0, 1), aboutZ(1, 0, 1, -inf, 0, 1)}) {
        expectBox(open.getBoundingBox(), {-inf, inf, -inf, inf, -inf, inf}, "open");
        EXPECT_TRUE(open.getCornerPoints().empty());
    }
}

TEST(CylinderSector3D, RefusesDegenerateDirectionsAndOrthogonalisesTheReference)
{
    struct Directions {
        vnvec::DVec3 axis, ref;
    };
    // A zero axis or zero reference has no direction, and a reference parallel or opposite to the
    // axis has nothing left once its axial part is removed.
    for (const Directions& d : std::vector<Directions>{
             {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, 0, 0}}, {{0, 0, 1}, {0, 0, -2}}, {{1, 1, 1}, {2, 2, 2}}})
        expectKey(thrownBy([&] { CylinderSector3D({0, 0, 0}, d.axis, d.ref, 1, 0, 1, 0, 0, 1); }),
                  "Invalid_function_argument");
    // The axis is scaled to length 1. The reference (3, 0, 3) loses its axial part, leaving (3, 0,
    // 0), and is then scaled to (1, 0, 0).
    const CylinderSector3D s({0, 0, 0}, {0, 0, 2}, {3, 0, 3}, 1, 0, 1, 0, 0, 1);
    for (int k = 0; k < 3; ++k) {
        expectNear(s.axis[k], k == 2 ? 1 : 0, "axis");
        expectNear(s.refDir[k], k == 0 ? 1 : 0, "reference");
    }
}

TEST(CylinderSector3D, SolidCylinderTestsCutToTheSlab)
{
    // The trailing arguments 1, 5, 2 below are radius, upper height and lower height. They replace
    // the sector's own bounds: its heights run from 0 to 1, yet contact is expected between 2 and
    // 5.
    const CylinderSector3D s = aboutZ(1, 0, 1, 0, 0, pi / 2);
    const vnvec::DVec3 u(0, 0, 1), e1(1, 0, 0), e2(0, 1, 0);
    struct Segment {
        std::string what;
        P p, q;
        bool touches;
    };
    // The slanted segment has x equal to z, so the slab from 2 to 5 keeps only x from 2 to 5,
    // outside radius 1. Without that cut its end at the origin would count as a touch. Height 5
    // itself still touches, 5.01 does not.
    const std::vector<Segment> segments = {
        {"parallel at 0.5", {0.5, 0, -10}, {0.5, 0, 10}, true},
        {"parallel at 2", {2, 0, -10}, {2, 0, 10}, false},
        {"slanted, cut from x 5 to 2", {10, 0, 10}, {0, 0, 0}, false},
        {"across the axis at hi", {-3, 0.5, 5}, {3, 0.5, 5}, true},
        {"across the axis above hi", {-3, 0.5, 5.01f}, {3, 0.5, 5.01f}, false},
    };
    for (const Segment& g : segments)
        EXPECT_EQ(s.segmentTouchesSolidCylinder(e1, e2, u, g.p.data(), g.q.data(), 1, 5, 2), g.touches) << g.what;

    double z = 0;
    // The points are about 0.71 and 1.27 from the axis, against a radius of 1. On success z
    // receives the height along u.
    const P inside{0.5, 0.5, 3}, outside{0.9, 0.9, 3};
    EXPECT_TRUE(s.inSolidCylinder(u, inside.data(), 1, 5, 2, z));
    EXPECT_EQ(z, 3);
    EXPECT_FALSE(s.inSolidCylinder(u, outside.data(), 1, 5, 2, z));

    // No corner or side of this triangle comes within 1 of the axis; the closest side passes about
    // 3.2 away. Contact is found only because the axis pierces the inside of the triangle at a
    // height within the slab.
    const P a{5, -5, 3}, b{5, 5, 3.5f}, c{-10, 0, 3.2f};
    EXPECT_TRUE(s.triangleTouchesSolidCylinder(e1, e2, u, a.data(), b.data(), c.data(), 1, 5, 2)) << "surrounds";
    const P d{5, -5, 6}, f{5, 5, 6.5f}, g{-10, 0, 6.2f};
    EXPECT_FALSE(s.triangleTouchesSolidCylinder(e1, e2, u, d.data(), f.data(), g.data(), 1, 5, 2)) << "above";
    const P h{1.5, -5, 3}, i{1.5, 5, 3}, j{5, 0, 3};
    EXPECT_FALSE(s.triangleTouchesSolidCylinder(e1, e2, u, h.data(), i.data(), j.data(), 1, 5, 2)) << "beside";
}

TEST(CylinderSector3D, RegionMeetsSegmentsAndTriangles)
{
    const CylinderSector3D s = aboutZ(1, 0.2, 1, 0, 0, pi / 2);
    const vnvec::DVec3 cross = vnvec::cross(s.axis, s.refDir);
    struct Segment {
        std::string what;
        P p, q;
        bool meets;
    };
    // The hole case runs about 0.07 from the axis, less than the inner radius 0.2. The last
    // segment has both ends outside and lies in the sector from x = 0 to about 0.87.
    const std::vector<Segment> segments = {
        {"through the sector", {0.5, 0.5, -1}, {0.5, 0.5, 2}, true},
        {"in the wrong quadrant", {-0.5, 0.5, -1}, {-0.5, 0.5, 2}, false},
        {"through the hole only", {0.05, 0.05, -1}, {0.05, 0.05, 2}, false},
        {"below the slab", {0.5, 0.5, -2}, {0.5, 0.5, -0.1f}, false},
        {"across the sector", {-1, 0.5, 0.5}, {2, 0.5, 0.5}, true},
    };
    for (const Segment& g : segments)
        EXPECT_EQ(s.intersectsSegment(s.refDir, cross, s.axis, g.p.data(), g.q.data()), g.meets) << g.what;

    // The sides all pass outside the unit circle, so edge tests alone would miss this contact.
    const P a{-10, -10, 0.5}, b{30, -10, 0.5}, c{-10, 30, 0.5};
    EXPECT_TRUE(s.intersectsTriangle(a.data(), b.data(), c.data())) << "holds the cross-section";
    const P d{-10, -10, 1.5}, e{30, -10, 1.5}, f{-10, 30, 1.5};
    EXPECT_FALSE(s.intersectsTriangle(d.data(), e.data(), f.data())) << "above";
    const P g{-3, 0.5, 0.5}, h{-2, 0.5, 0.5}, i{-2, 1, 0.5};
    EXPECT_FALSE(s.intersectsTriangle(g.data(), h.data(), i.data())) << "beside";
    // The corners lie below and above the slab; the sides rising from the first corner cross it at
    // radii between about 0.7 and 0.8.
    const P j{0.5, 0.5, -1}, k{0.6f, 0.5, 2}, l{0.5, 0.6f, 2};
    EXPECT_TRUE(s.intersectsTriangle(j.data(), k.data(), l.data())) << "standing in it";
}

TEST(CylinderSector3D, RotationAndPolygonHelpers)
{
    // The axis has length 5 but the result has length 1, so only the axis direction matters.
    const vnvec::DVec3 r = vngeom::rotateAroundAxis(pi / 2, {0, 0, 5}, {1, 0, 0});
    expectNear(r.x(), 0, "x");
    expectNear(r.y(), 1, "y");
    expectNear(r.z(), 0, "z");
    EXPECT_FALSE(vngeom::pointInPolygon2D({}, 0, 0));
    // The first corner is not repeated at the end; the closing side is implied.
    const std::vector<std::array<float, 2>> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(vngeom::pointInPolygon2D(square, 0.5, 0.5));
    EXPECT_FALSE(vngeom::pointInPolygon2D(square, 1.5, 0.5));
}

}  // namespace
