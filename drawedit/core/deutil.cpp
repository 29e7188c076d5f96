/*
 * Collects the angle arithmetic and the line and arc intersection tests used by the drawing code.
 * Arcs are given by a start angle and an end angle not below it, in radians; angleInPeriod moves a
 * direction into the turn that begins at the start, after which one comparison with the end tells
 * whether it lies on the arc. Intersection tests first solve for the full line or circle and then
 * discard hits outside the segment or arc.
 */
#include "tqdrawedit/deutil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using vnvec::DVec2;

namespace DEUtil {

namespace {

// How far t lies outside [lo, hi].
double intervalGap(double lo, double hi, double t)
{
    if (t < lo) return lo - t;
    if (t > hi) return t - hi;
    return 0.0;
}

// Angle of p from the centre lies on the arc.
bool onArc(const DVec2& p, const DVec2& centre, double startAngle, double endAngle)
{
    return angleInPeriod(p.x() - centre.x(), p.y() - centre.y(), startAngle) <= endAngle;
}

// Whole turns taken off at once when the angle lies far from the target, so that the turn by
// turn loops stay short; angles near the target are left to them. The remainder is exact, so
// that no rounding of the turn count leaves the angle far away.
double jumpNear(double angle, double target)
{
    constexpr double FAR = 64 * TWO_PI;
    const double offset = angle - target;
    // The remainder lies within half a turn of zero, so an angle 100 turns and 1 radian past the
    // target becomes target + 1.
    if (std::fabs(offset) > FAR && std::isfinite(offset)) angle = target + std::remainder(offset, TWO_PI);
    return angle;
}

}  // namespace

void computeStartEndCirclePars(double& startAngle, double& endAngle, bool ccw)
{
    // Reduces the sweep to less than one turn, so the loops below add or remove at most a turn or
    // so. From 0 to -pi/2 anticlockwise ends at 3 pi/2; a difference of exactly one turn becomes
    // an empty sweep.
    endAngle = startAngle + std::fmod(endAngle - startAngle, TWO_PI);
    if (ccw)
        while (endAngle < startAngle) endAngle += TWO_PI;
    else
        while (endAngle > startAngle) endAngle -= TWO_PI;
}

// Shifts angle by whole turns until it lies between a and b, which may come in either order. If no
// shift lands inside, it ends at the one closest to the interval.
void moveToCircleInterval(double a, double b, double& angle)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    angle = jumpNear(angle, lo);
    for (const double step : {-TWO_PI, TWO_PI}) {
        for (;;) {
            const double candidate = angle + step;
            // Strictly smaller, so an angle already inside stays put and a tie cannot make the
            // loop swing back and forth.
            if (!(intervalGap(lo, hi, candidate) < intervalGap(lo, hi, angle))) break;
            angle = candidate;
        }
    }
}

double sweepFromTo(double start, double end)
{
    moveToCircleInterval(start, start + TWO_PI, end);
    const double sweep = end - start;
    // Keeps the sweep in [0, 2 pi), so a full turn counts as 0. From 3 pi/2 to pi/2 the end is
    // lifted to 5 pi/2 and the sweep is pi.
    return sweep >= TWO_PI ? 0.0 : sweep;
}

bool isAxisAligned(double angle)
{
    // Compares with the nearest multiple of a quarter turn.
    return std::fabs(std::floor(angle / HALF_PI + 0.5) * HALF_PI - angle) < 1e-11;
}

bool lineIntersect(const DVec2& p1, const DVec2& p2, const DVec2& p3, const DVec2& p4, DVec2& out)
{
    // Works on the endless lines through both pairs of points, so out may lie outside either
    // segment.
    const double den = (p1.x() - p2.x()) * (p3.y() - p4.y()) - (p1.y() - p2.y()) * (p3.x() - p4.x());
    if (den == 0.0) {
        out = DVec2(0.0, 0.0);
        return false;
    }
    const double a = p1.x() * p2.y() - p1.y() * p2.x();
    const double b = p3.x() * p4.y() - p3.y() * p4.x();
    out = DVec2((a * (p3.x() - p4.x()) - (p1.x() - p2.x()) * b) / den,
                (a * (p3.y() - p4.y()) - (p1.y() - p2.y()) * b) / den);
    return true;
}

bool linesAreParallel(const DVec2& p1, const DVec2& p2, const DVec2& p3, const DVec2& p4, double tol)
{
    const double lu = (p2 - p1).norm();
    const double lv = (p4 - p3).norm();
    if (lu == 0.0 || lv == 0.0) return false;
    // For unit vectors the cross product is the sine of the angle between them, so tol is a sine
    // and opposite directions also count as parallel.
    return std::fabs(cross((p2 - p1) / lu, (p4 - p3) / lv)) < tol;
}

bool almostParallel(const DVec2& d1, const DVec2& d2)
{
    static const double sinOneDegree = std::sin(M_PI / 180.0);
    // Decided here because linesAreParallel answers false for a zero-length direction, while this
    // function counts it as parallel to anything.
    if (d1.norm2() == 0.0 || d2.norm2() == 0.0) return true;
    return linesAreParallel({0.0, 0.0}, d1, {0.0, 0.0}, d2, sinOneDegree);
}

bool circularEdgeIntersectsLineSegment(DVec2 centre, double radius, double startAngle, double endAngle,
                                       const DVec2& segStart, const DVec2& segVector)
{
    const DVec2 w = centre - segStart;
    const double dd = segVector.norm2();
    if (dd == 0.0) return false;
    // Solves for t where segStart + t * segVector is at distance radius from the centre. For
    // centre (0,0), radius 1, start (-2,0) and vector (4,0), b is 0.5 and disc 0.0625, giving t =
    // 0.75 and 0.25, the points x = 1 and x = -1.
    const double b = dot(segVector, w) / dd;
    const double c = (radius * radius - w.norm2()) / dd;
    const double disc = b * b + c;
    if (disc < 0.0) return false;
    const double s = std::sqrt(disc);
    for (const double t : {b + s, b - s}) {
        if (t < 0.0 || t > 1.0) continue;
        if (angleInPeriod(t * segVector.x() - w.x(), t * segVector.y() - w.y(), startAngle) <= endAngle) return true;
    }
    return false;
}

bool circularEdgeIntersectsCircularEdge(DVec2 centre1, double radius1, double startAngle1, double endAngle1,
                                        const DVec2&, const DVec2&, DVec2 centre2, double radius2,
                                        double startAngle2, double endAngle2, const DVec2&, const DVec2&)
{
    const DVec2 d = centre2 - centre1;
    const double dist = d.norm();
    // Circles too far apart cannot meet, and nearly concentric ones give no usable direction
    // between the centres. One circle lying inside the other is caught below by a negative h2.
    if (1e-10 * (radius1 + radius2) > dist || dist > radius1 + radius2 || dist == 0.0) return false;
    const DVec2 u = d / dist;
    // a is the distance from centre1 to the chord joining the crossings, and h2 the square of half
    // that chord: radii 5 and 5 at distance 6 give 3 and 16.
    const double a = (radius1 * radius1 - radius2 * radius2 + dist * dist) * 0.5 / dist;
    const double h2 = radius1 * radius1 - a * a;
    if (h2 < 0.0) return false;
    const DVec2 m = centre1 + a * u;
    const DVec2 offset = std::sqrt(h2) * DVec2(u.y(), -u.x());
    for (const DVec2& p : {m + offset, m - offset})
        if (onArc(p, centre1, startAngle1, endAngle1) && onArc(p, centre2, startAngle2, endAngle2)) return true;
    return false;
}

double angleInPeriod(double x, double y, double startAngle)
{
    double theta = std::atan2(y, x);
    // An angle that rounding puts just below the start would be lifted by a whole turn and land
    // beyond the arc's end, so it is set to the start exactly.
    if (std::fabs(theta - startAngle) < 1e-14) theta = startAngle;
    // Beyond 1e15 whole turns no longer resolve; such a start has no period to map into.
    if (!(std::fabs(startAngle) < 1e15) || std::isnan(theta)) return theta;
    theta = jumpNear(theta, startAngle);
    while (theta < startAngle) theta += TWO_PI;
    while (theta >= startAngle + TWO_PI) theta -= TWO_PI;
    return theta;
}

std::string formatDimensionValue(double value)
{
    char text[32];
    // Five significant digits: 1234.56 becomes 1234.6, and 123456 becomes 1.2346e+05. Such text
    // fits the buffer easily.
    std::snprintf(text, sizeof text, "%.5g", value);
    return text;
}

}  // namespace DEUtil
