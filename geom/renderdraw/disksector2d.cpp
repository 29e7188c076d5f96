/*
 * Describes a plane region between two radii and two angles, in radians, around a centre, and
 * tests points and segments against it. The constructor computes the sines, cosines, corner points
 * and padded bounding box once, and the later tests read these stored values. A segment is tested
 * in steps: its ends against the ring, then the two straight sides, then the crossings with the
 * circles. Points on the boundary radii count as inside.
 */
#include "tqgeom/renderdrawgeom2dalgo.h"
#include "tqutil/nanutil.h"

#include "renderdraw2dsupport.h"
#include "sectorangles.h"

#include <algorithm>
#include <cmath>

namespace vngeom {

namespace {

vnvec::DVec2 centreOf(const std::vector<double>& centre)
{
    if (centre.size() < 2) renderdraw2d::fail2D(__LINE__, "Invalid_function_argument");
    return {centre[0], centre[1]};
}

vnvec::DVec2 polar(const vnvec::DVec2& c, double radius, double cosine, double sine)
{
    return {c.x() + radius * cosine, c.y() + radius * sine};
}

// The box of the points added, grown as they come.
struct SectorBox {
    double minX, maxX, minY, maxY;

    void add(const vnvec::DVec2& p)
    {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
};

}  // namespace

DiskSector2D::DiskSector2D(const std::vector<double>& centreValues, double outer, double inner, double start,
                           double end)
    : centre(centreOf(centreValues)), outerRadius(outer), innerRadius(inner), startAngle(start), endAngle(end),
      cosStart(std::cos(start)), sinStart(std::sin(start)), cosEnd(std::cos(end)), sinEnd(std::sin(end)),
      fullCircle(end - start > renderdraw::sectorFullTurn), span(end - start)
{
    outerEnd = polar(centre, outerRadius, cosEnd, sinEnd);
    outerStart = polar(centre, outerRadius, cosStart, sinStart);
    innerEnd = polar(centre, innerRadius, cosEnd, sinEnd);
    innerStart = polar(centre, innerRadius, cosStart, sinStart);
    // The box starts at the centre, so it includes the centre even when innerRadius is positive:
    // radii 2 and 4 from angle 0 to pi/2 give 0 to 4 both ways.
    SectorBox box{centre.x(), centre.x(), centre.y(), centre.y()};
    for (int quarter = 0; quarter < 4; ++quarter) {
        // A circle has its extremes at multiples of a quarter turn; those outside the angle range
        // are replaced by the corners.
        const double angle = quarter * renderdraw::sectorPi / 2;
        if (containsAngle(angle)) box.add(polar(centre, outerRadius, std::cos(angle), std::sin(angle)));
    }
    if (!fullCircle)
        for (const vnvec::DVec2& corner : getCornerPoints()) box.add(corner);
    boundingBox = {box.minX - 1e-12, box.maxX + 1e-12, box.minY - 1e-12, box.maxY + 1e-12};
}

bool DiskSector2D::containsAngle(double angle) const
{
    return renderdraw::angleInRange(angle, startAngle, endAngle);
}

std::vector<vnvec::DVec2> DiskSector2D::getCornerPoints() const
{
    if (fullCircle) return {};
    return {outerEnd, innerEnd, outerStart, innerStart};
}

vnvec::DVec2 DiskSector2D::getInteriorPoint() const
{
    const double angle = (startAngle + endAngle) / 2;
    // The mean of the radii would be infinite here, so a point just outside the inner circle
    // stands for the interior.
    const double radius = vnIsInf(outerRadius) ? innerRadius + 1 : (outerRadius + innerRadius) / 2;
    return polar(centre, radius, std::cos(angle), std::sin(angle));
}

bool DiskSector2D::inAngleRange(double x, double y) const
{
    if (fullCircle) return true;
    vnvec::DVec2 v(x - centre.x(), y - centre.y());
    const double length = v.norm();
    if (length != 0) v /= length;
    // Cross products with the start and end directions: the sines of the angles from them to v,
    // positive counterclockwise.
    const double sStart = v.y() * cosStart - v.x() * sinStart;
    const double sEnd = v.y() * cosEnd - v.x() * sinEnd;
    return renderdraw::directionInRange(span, sStart, sEnd, v.x() * cosStart + v.y() * sinStart);
}

bool DiskSector2D::inRing(const vnvec::DVec2& p) const
{
    const double d2 = (p - centre).norm2();
    return innerRadius * innerRadius <= d2 && d2 <= outerRadius * outerRadius && inAngleRange(p.x(), p.y());
}

// Whether the line of p q crosses the circle of the radius at a point of the segment that
// lies in the angle range.
bool DiskSector2D::circleCrossingHit(double radius, const vnvec::DVec2& p, const vnvec::DVec2& q) const
{
    const double a = q.y() - p.y();
    const double b = p.x() - q.x();
    // With the line as a x + b y = const, k is its offset from the centre times the segment
    // length. For p (-2, 3), q (2, 3) and centre (0, 0), k = -12 and m = 16, so the distance is 3.
    // Radius 5 gives e = 256 and crossings at x = -4 and 4, where t is -0.5 and 1.5, so neither
    // hits.
    const double k = q.y() * p.x() - q.x() * p.y() - centre.x() * a - centre.y() * b;
    const double m = a * a + b * b;
    const double e = radius * radius * m - k * k;
    // A segment of length 0 and a line that only touches the circle give no crossing.
    if (!(m > 0) || !(e > 0)) return false;
    const double root = std::sqrt(e);
    for (const double sign : {1.0, -1.0}) {
        const vnvec::DVec2 x(centre.x() + (a * k + sign * b * root) / m, centre.y() + (b * k - sign * a * root) / m);
        const double t = b != 0 ? (x.x() - p.x()) / (q.x() - p.x()) : (x.y() - p.y()) / (q.y() - p.y());
        if (inAngleRange(x.x(), x.y()) && t > -1e-10 && t < 1.0000000001) return true;
    }
    return false;
}

bool DiskSector2D::intersectsSegment(const vnvec::DVec2& p, const vnvec::DVec2& q) const
{
    if (inRing(p) || inRing(q)) return true;
    if (!fullCircle && (vnvec::DVec2::segmentsIntersectTol(p, q, innerStart, outerStart, 1e-10) ||
                        vnvec::DVec2::segmentsIntersectTol(p, q, innerEnd, outerEnd, 1e-10)))
        return true;
    // An inner radius of 0 leaves no circle to cross.
    return (innerRadius > 0 && circleCrossingHit(innerRadius, p, q)) || circleCrossingHit(outerRadius, p, q);
}

}  // namespace vngeom
