// The cylinder sector region of the 3D picking and its element tests.
#include "renderdraw3dpicking.h"
#include "sectorangles.h"
#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using renderdraw3d::fail;
using renderdraw3d::widened;

// Gives the axis length 1, as the axial and radial sums below assume; the negated comparison
// refuses a NaN length as well as zero.
vnvec::DVec3 unitAxisOf(const vnvec::DVec3& axis)
{
    const double length = axis.norm();
    if (!(length > 0)) fail(__LINE__, "Invalid_function_argument");
    return axis * (1 / length);
}

// The unit direction of refDir's part across the unit axis; refused when refDir has length 0
// or lies along the axis (up to rounding).
vnvec::DVec3 acrossAxisOf(const vnvec::DVec3& refDir, const vnvec::DVec3& unitAxis)
{
    const double length = refDir.norm();
    // Subtracting the part along the axis leaves the part across it: refDir (1, 0, 1) with the
    // axis (0, 0, 1) gives (1, 0, 0).
    const vnvec::DVec3 across = refDir - dot(refDir, unitAxis) * unitAxis;
    const double acrossLength = across.norm();
    // The limit is relative to refDir's length, so scaling refDir does not change whether it is
    // accepted.
    if (!(length > 0) || !(acrossLength > 1e-12 * length)) fail(__LINE__, "Invalid_function_argument");
    return across * (1 / acrossLength);
}

// Does not check for length 0, which would give NaN; the callers pass rotated unit vectors, whose
// length is already near 1.
vnvec::DVec3 unitOf(const vnvec::DVec3& v) { return v * (1 / v.norm()); }

// Narrows to float and widens again, so cut segments reach the plane tests with the same precision
// as the polygon points from projected.
vnvec::DVec2 roundedPair(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// A convex polygon of points relative to the origin, clipped to an axial slab; two passes over
// a triangle give at most twelve points, repeats included.
struct SlabPolygon {
    std::array<vnvec::DVec3, 12> points;
    int size = 0;

    // There is no bounds check: a pass adds at most two points per input point, so 3 become 6 and
    // then 12, which fills the array. A third pass could overrun it.
    void add(const vnvec::DVec3& p) { points[size++] = p; }
};

// One pass: the part of in with z <= value (keepBelow) or z >= value, equality kept.
void clipPass(const SlabPolygon& in, const vnvec::DVec3& axis, double value, bool keepBelow, SlabPolygon& out)
{
    // Resetting the size first means out must be a different object from in.
    out.size = 0;
    for (int i = 0; i < in.size; ++i) {
        const vnvec::DVec3& ci = in.points[i];
        const vnvec::DVec3& cj = in.points[(i + 1) % in.size];
        const double zi = dot(axis, ci);
        const double zj = dot(axis, cj);
        if (keepBelow ? zi <= value : zi >= value) out.add(ci);
        // Adds the crossing after ci, which keeps the points in order around the polygon. An edge
        // from z = 0 to z = 2 cut at 1 adds its midpoint. The relative threshold skips edges
        // nearly parallel to the plane and edges of length 0, where the division would be unstable
        // or by zero; their endpoints are still judged by the test above.
        if (std::abs(zj - zi) > 1e-7 * (cj - ci).norm() && std::min(zi, zj) <= value && value <= std::max(zi, zj))
            out.add(ci + ((value - zi) / (zj - zi)) * (cj - ci));
    }
}

// The triangle relative to origin in the slab lo <= z <= hi, as a polygon that may be empty.
SlabPolygon slabPart(const vnvec::DVec3& origin, const vnvec::DVec3& axis, const float* p0, const float* p1,
                     const float* p2, double hi, double lo)
{
    SlabPolygon triangle;
    for (const float* p : {p0, p1, p2}) triangle.add(widened(p) - origin);
    SlabPolygon below;
    clipPass(triangle, axis, hi, true, below);
    SlabPolygon slab;
    clipPass(below, axis, lo, false, slab);
    return slab;
}

// The polygon's points in the frame a, b, rounded to single precision.
int projected(const SlabPolygon& polygon, const vnvec::DVec3& a, const vnvec::DVec3& b,
              std::array<std::array<float, 2>, 12>& flat)
{
    // Fills just the first size entries and leaves the others as they were, so callers must stop
    // at the returned count.
    for (int k = 0; k < polygon.size; ++k)
        flat[k] = {static_cast<float>(dot(a, polygon.points[k])), static_cast<float>(dot(b, polygon.points[k]))};
    return polygon.size;
}

vnvec::DVec2 pairOf(const std::array<float, 2>& p) { return {p[0], p[1]}; }

// Counts the edges that a ray from (x, y) towards greater x crosses; an odd count means inside.
// For the square from (0, 0) to (2, 2) and the point (1, 1), only the side at x = 2 counts. With n
// = 0 the result is false.
bool evenOddInside(const std::array<float, 2>* polygon, int n, double x, double y)
{
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const double xi = polygon[i][0], yi = polygon[i][1];
        const double xj = polygon[(i + 1) % n][0], yj = polygon[(i + 1) % n][1];
        // Comparing y strictly with both ends counts a corner at the ray's height consistently for
        // its two edges, and skips level edges, so yj - yi is not zero in the division.
        if ((y < yi) != (y < yj) && x < xi + (y - yi) / (yj - yi) * (xj - xi)) inside = !inside;
    }
    return inside;
}

// The segment p q relative to origin cut to the slab lo <= z <= hi: its high and low end; false
// when it misses the slab. A segment across the axis within 1e-7 is kept whole.
bool axialCut(const vnvec::DVec3& origin, const vnvec::DVec3& axis, const float* p, const float* q, double hi,
              double lo, vnvec::DVec3& high, vnvec::DVec3& low)
{
    high = widened(p) - origin;
    low = widened(q) - origin;
    double zHigh = dot(axis, high);
    double zLow = dot(axis, low);
    // The limits below are tested one end each, which works only when high has the greater axial
    // value.
    if (zLow > zHigh) {
        std::swap(high, low);
        std::swap(zHigh, zLow);
    }
    if (zLow > hi || zHigh < lo) return false;
    if (std::abs(zHigh - zLow) > 1e-7 * (high - low).norm()) {
        // Both cuts interpolate on the uncut segment, so its ends are copied before high is
        // overwritten. With z from 10 to 0, hi = 8 and lo = 2, the factors from the low end are
        // 0.8 and 0.2.
        const vnvec::DVec3 h = high;
        const vnvec::DVec3 l = low;
        if (zHigh > hi) high = l + ((hi - zLow) / (zHigh - zLow)) * (h - l);
        if (zLow < lo) low = l + ((lo - zLow) / (zHigh - zLow)) * (h - l);
    }
    return true;
}

}  // namespace

// Rodrigues' rotation formula, right-handed about the axis: a quarter turn about z takes x to y.
// The axis may have any length but zero; v keeps its length.
vnvec::DVec3 rotateAroundAxis(double angle, const vnvec::DVec3& axis, const vnvec::DVec3& v)
{
    const vnvec::DVec3 k = axis / axis.norm();
    const double c = std::cos(angle);
    return v * c + cross(k, v) * std::sin(angle) + k * (dot(k, v) * (1 - c));
}

// The last point is joined to the first, so the polygon need not repeat it; an empty polygon
// contains nothing.
bool pointInPolygon2D(const std::vector<std::array<float, 2>>& polygon, double x, double y)
{
    return evenOddInside(polygon.data(), static_cast<int>(polygon.size()), x, y);
}

// The initialisers read axis, then refDir, then startDir and endDir. Members are initialised in
// the order the class declares them, not in the order of this list, so that declaration order must
// be kept. Angles count from refDir around the axis, and section_ is the cross section in the
// plane frame refDir, cross(axis, refDir), with the axis at (0, 0).
CylinderSector3D::CylinderSector3D(const vnvec::DVec3& originPoint, const vnvec::DVec3& axisDir,
                                   const vnvec::DVec3& reference, double outer, double inner, double zMax,
                                   double zMin, double start, double end)
    : origin(originPoint), axis(unitAxisOf(axisDir)), refDir(acrossAxisOf(reference, axis)), outerRadius(outer),
      innerRadius(inner), axialMax(zMax), axialMin(zMin), startAngle(start), endAngle(end),
      startDir(unitOf(rotateAroundAxis(start, axis, refDir))), endDir(unitOf(rotateAroundAxis(end, axis, refDir))),
      startNormal(cross(axis, startDir)), endNormal(cross(axis, endDir)),
      fullTurn(end - start > renderdraw::sectorFullTurn), span(end - start),
      section_({0, 0}, outer, inner, start, end)
{
    buildBoundingBox();
}

bool CylinderSector3D::containsAngle(double angle) const
{
    return renderdraw::angleInRange(angle, startAngle, endAngle);
}

// Collects the extremes of the outer rim and the corners, then pads them twice: slightly for
// boundingBox, more widely for nearBox_. The inner arc needs no extremes of its own, because the
// outer arc at the same angle reaches further.
void CylinderSector3D::buildBoundingBox()
{
    // Infinite sizes are handled first because infinity times a zero direction component would
    // give NaN. nearMargin_ is not set on this path, so nearFrame returns on the same condition
    // before reading it.
    if (vnIsInf(outerRadius) || vnIsInf(axialMax) || vnIsInf(axialMin)) {
        const double inf = vnGetInf();
        boundingBox = {-inf, inf, -inf, inf, -inf, inf};
        nearBox_ = {-inf, inf, -inf, inf, -inf, inf};
        return;
    }
    const vnvec::DVec3 top = origin + axialMax * axis;
    const vnvec::DVec3 bottom = origin + axialMin * axis;
    const vnvec::DVec3 v = cross(axis, refDir);
    std::array<std::pair<double, double>, 3> range;
    for (int k = 0; k < 3; ++k) range[k] = {vnGetInf(), -vnGetInf()};
    const auto add = [&](int k, double value) {
        range[k] = {std::min(range[k].first, value), std::max(range[k].second, value)};
    };
    for (int k = 0; k < 3; ++k) {
        // Coordinate k of a rim point at angle t is refDir[k] cos t + v[k] sin t times the radius,
        // which peaks at this angle and is least half a turn on. With the axis z and refDir x, k =
        // 1 gives the angle pi/2 and a reach of outerRadius.
        const double furthest = std::atan2(v[k], refDir[k]);
        const double reach = outerRadius * std::sqrt(refDir[k] * refDir[k] + v[k] * v[k]);
        for (const double sign : {1.0, -1.0})
            if (containsAngle(sign > 0 ? furthest : furthest + renderdraw::sectorPi)) {
                add(k, top[k] + sign * reach);
                add(k, bottom[k] + sign * reach);
            }
    }
    // When a peak lies outside the angle range, the extreme is at a corner instead.
    for (const vnvec::DVec3& corner : getCornerPoints())
        for (int k = 0; k < 3; ++k) add(k, corner[k]);
    boundingBox = {range[0].first - 1e-12, range[0].second + 1e-12, range[1].first - 1e-12,
                   range[1].second + 1e-12, range[2].first - 1e-12, range[2].second + 1e-12};
    double reach = 0;
    for (int k = 0; k < 3; ++k)
        reach = std::max({reach, std::abs(range[k].first - origin[k]), std::abs(range[k].second - origin[k])});
    // The margin grows with the size of the region, since the element tests round to single
    // precision: a reach of 100 gives about 0.001. The constant keeps it above zero for tiny
    // regions.
    const double margin = 1e-5 * reach + 1e-9;
    nearMargin_ = margin;
    for (int k = 0; k < 3; ++k) {
        nearBox_[2 * k] = range[k].first - margin;
        nearBox_[2 * k + 1] = range[k].second + margin;
    }
}

// Eight points, the four at axialMax first. A full turn has no flat sides and so no corners; an
// infinite size also gives an empty list.
std::vector<vnvec::DVec3> CylinderSector3D::getCornerPoints() const
{
    if (fullTurn || vnIsInf(outerRadius) || vnIsInf(axialMax) || vnIsInf(axialMin)) return {};
    std::vector<vnvec::DVec3> corners;
    for (const double z : {axialMax, axialMin}) {
        const vnvec::DVec3 c = origin + z * axis;
        corners.insert(corners.end(), {c + outerRadius * startDir, c + outerRadius * endDir,
                                       c + innerRadius * startDir, c + innerRadius * endDir});
    }
    return corners;
}

// The axial part of v needs no removal, because both normals and startDir are perpendicular to the
// axis. A point at the origin has no direction, so it is passed on as the zero vector without
// dividing.
bool CylinderSector3D::inAngleRange(double x, double y, double z) const
{
    if (fullTurn) return true;
    vnvec::DVec3 v = vnvec::DVec3(x, y, z) - origin;
    const double length = v.norm();
    if (length != 0) v /= length;
    return renderdraw::directionInRange(span, dot(startNormal, v), dot(endNormal, v), dot(startDir, v));
}

vnvec::DVec3 CylinderSector3D::getInteriorPoint() const
{
    const vnvec::DVec3 d = unitOf(rotateAroundAxis((startAngle + endAngle) / 2, axis, refDir));
    return origin + ((axialMax + axialMin) / 2) * axis + ((outerRadius + innerRadius) / 2) * d;
}

// Ignores the angle range and innerRadius. along must have length 1, because the squared distance
// from the axis is found by Pythagoras: an offset (3, 4, 5) along z gives 50 - 25 = 25, which just
// meets radius 5. z is set even when the result is false.
bool CylinderSector3D::inSolidCylinder(const vnvec::DVec3& along, const float* q, double radius, double hi, double lo,
                                       double& z) const
{
    const vnvec::DVec3 d = widened(q) - origin;
    z = dot(along, d);
    return lo <= z && z <= hi && d.norm2() - z * z <= radius * radius;
}

// Cuts the segment to the slab first, then drops the axial part and measures from the axis, now
// the point (0, 0). Without the cut, a part beyond the ends could count as a touch.
bool CylinderSector3D::segmentTouchesSolidCylinder(const vnvec::DVec3& e1, const vnvec::DVec3& e2,
                                                   const vnvec::DVec3& along, const float* p, const float* q,
                                                   double radius, double hi, double lo) const
{
    vnvec::DVec3 high, low;
    if (!axialCut(origin, along, p, q, hi, lo, high, low)) return false;
    return squaredDistanceToSegment({0, 0}, roundedPair(dot(e1, high), dot(e2, high)),
                                    roundedPair(dot(e1, low), dot(e2, low))) <= radius * radius;
}

// reference and crossDir become the x and y of section_, whose angle zero points along x, so
// reference must be the direction the sector's angles count from.
bool CylinderSector3D::intersectsSegment(const vnvec::DVec3& reference, const vnvec::DVec3& crossDir,
                                         const vnvec::DVec3& along, const float* p, const float* q) const
{
    vnvec::DVec3 high, low;
    if (!axialCut(origin, along, p, q, axialMax, axialMin, high, low)) return false;
    return section_.intersectsSegment(roundedPair(dot(reference, high), dot(crossDir, high)),
                                      roundedPair(dot(reference, low), dot(crossDir, low)));
}

bool CylinderSector3D::triangleTouchesSolidCylinder(const vnvec::DVec3& a, const vnvec::DVec3& b,
                                                    const vnvec::DVec3& along, const float* p0, const float* p1,
                                                    const float* p2, double radius, double hi, double lo) const
{
    std::array<std::array<float, 2>, 12> flat;
    const int n = projected(slabPart(origin, along, p0, p1, p2, hi, lo), a, b, flat);
    for (int k = 0; k < n; ++k)
        if (squaredDistanceToSegment({0, 0}, pairOf(flat[k]), pairOf(flat[(k + 1) % n])) <= radius * radius)
            return true;
    // A triangle that the axis pierces far from its edges fails the distance tests above and is
    // found here.
    return evenOddInside(flat.data(), n, 0, 0);
}

// A coarse test before the exact one: false rules the triangle out, while true only means that it
// may meet the region.
bool CylinderSector3D::nearTriangle(const float* p0, const float* p1, const float* p2) const
{
    for (int k = 0; k < 3; ++k)
        if (std::max({p0[k], p1[k], p2[k]}) < nearBox_[2 * k] || std::min({p0[k], p1[k], p2[k]}) > nearBox_[2 * k + 1])
            return false;
    return true;
}

bool CylinderSector3D::nearCornerBox(const std::array<float, 6>& corners) const
{
    for (int k = 0; k < 3; ++k)
        if (corners[3 + k] < nearBox_[2 * k] || corners[k] > nearBox_[2 * k + 1]) return false;
    return true;
}

// Bounds the points in the cylinder's own frame, which is tighter than nearBox_ when the axis is
// tilted. The bounds also hold for the convex hull of the points, so corners are enough. sides
// widens the margin for large elements.
bool CylinderSector3D::nearFrame(const vnvec::DVec3* points, int count, double sides) const
{
    if (vnIsInf(outerRadius) || vnIsInf(axialMax) || vnIsInf(axialMin)) return true;
    const vnvec::DVec3 across = cross(axis, refDir);
    std::array<double, 3> lo{vnGetInf(), vnGetInf(), vnGetInf()};
    std::array<double, 3> hi{-vnGetInf(), -vnGetInf(), -vnGetInf()};
    for (int c = 0; c < count; ++c) {
        const vnvec::DVec3 q = points[c] - origin;
        const std::array<double, 3> f{dot(refDir, q), dot(across, q), dot(axis, q)};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], f[k]);
            hi[k] = std::max(hi[k], f[k]);
        }
    }
    const double m = nearMargin_ + 1e-6 * sides;
    const double r = outerRadius + m;
    return !(lo[0] > r || hi[0] < -r || lo[1] > r || hi[1] < -r || lo[2] > axialMax + m || hi[2] < axialMin - m);
}

bool CylinderSector3D::nearFrameBox(const std::array<float, 6>& corners) const
{
    std::array<vnvec::DVec3, 8> points;
    // The three bits of c choose least or greatest per coordinate: c = 5 takes the greatest x,
    // least y and greatest z.
    for (int c = 0; c < 8; ++c)
        points[c] = {corners[(c & 1) ? 3 : 0], corners[(c & 2) ? 4 : 1], corners[(c & 4) ? 5 : 2]};
    double sides = 0;
    for (int k = 0; k < 3; ++k) sides += static_cast<double>(corners[3 + k]) - corners[k];
    return nearFrame(points.data(), 8, sides);
}

bool CylinderSector3D::nearFrameTriangle(const float* p0, const float* p1, const float* p2) const
{
    const std::array<vnvec::DVec3, 3> points{widened(p0), widened(p1), widened(p2)};
    double sides = 0;
    for (int k = 0; k < 3; ++k)
        sides += static_cast<double>(std::max({p0[k], p1[k], p2[k]})) - std::min({p0[k], p1[k], p2[k]});
    return nearFrame(points.data(), 3, sides);
}

// Cuts the triangle to the slab, flattens it along the axis and compares it with the ring section
// in three steps: a polygon point in the section, an edge meeting it, or the section lying inside
// the polygon.
bool CylinderSector3D::intersectsTriangle(const float* p0, const float* p1, const float* p2) const
{
    std::array<std::array<float, 2>, 12> flat;
    const int n = projected(slabPart(origin, axis, p0, p1, p2, axialMax, axialMin), refDir, cross(axis, refDir), flat);
    for (int k = 0; k < n; ++k) {
        const vnvec::DVec2 q = pairOf(flat[k]);
        const double r2 = q.norm2();
        if (innerRadius * innerRadius <= r2 && r2 <= outerRadius * outerRadius && section_.inAngleRange(q.x(), q.y()))
            return true;
    }
    for (int k = 0; k + 1 < n; ++k)
        if (section_.intersectsSegment(pairOf(flat[k]), pairOf(flat[k + 1]))) return true;
    // The closing edge is tested apart, and only from two points on, as a single point has no
    // edge.
    if (n >= 2 && section_.intersectsSegment(pairOf(flat[n - 1]), pairOf(flat[0]))) return true;
    // With no point or edge meeting the section, the polygon either misses it or surrounds it, so
    // one interior point decides.
    const vnvec::DVec2 interior = section_.getInteriorPoint();
    return evenOddInside(flat.data(), n, interior.x(), interior.y());
}

}  // namespace vngeom
