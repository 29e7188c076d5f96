/*
 * Answers snapping, projection and intersection queries for sketch edges, using the shape that
 * isStraight, isCircular and the geometry getters report. A query first fetches the edge as a Line
 * or a DeedgeArc, works on that local copy and returns false, or leaves the point alone, for
 * shapes it does not handle. Snap and intersect methods write their output arguments only when
 * they return true. The bounding box is the one piece of stored state here, and it changes only
 * when computeBoundingBox runs.
 */
#include "tqdrawedit/deedge.h"

#include "tqdrawedit/deutil.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;

namespace {

// Grows a box by every render vertex handed to it.
class BBoxCollector : public DERenderVerticesCollector {
public:
    explicit BBoxCollector(DEBoundingBox& box) : box_(&box) {}
    void addVertex(float x, float y) override { box_->expandWithPoint({x, y}); }

private:
    // Not owned; the box must outlive the collector.
    DEBoundingBox* box_;
};

// The left normal (-v.y, v.x).
DVec2 deedgeLeftNormal(const DVec2& v) { return {-v.y(), v.x()}; }

// The squared distance from p to the segment S + t d, t in [0, 1]; d is not zero.
double squaredSegmentDistance(const DVec2& p, const DVec2& start, const DVec2& d)
{
    const double l2 = d.norm2();
    const DVec2 q = p - start;
    // The cross product is |d| times the distance from the line, so c * c / l2 is that distance
    // squared without a root.
    const double c = q.y() * d.x() - d.y() * q.x();
    const double perp2 = c * c / l2;
    // t is not normalised: it runs from 0 at the start to l2 at the end. With start (0,0), d (2,0)
    // and p (3,1), perp2 is 1, t is 6 against l2 = 4, and the result is 1 + 2 * 2 / 4 = 2, the
    // squared distance to (2,0).
    const double t = dot(q, d);
    if (t < 0.0) return perp2 + t * t / l2;
    if (t > l2) return perp2 + (t - l2) * (t - l2) / l2;
    return perp2;
}

// Callers unpack this with structured bindings, so the order of the fields matters: start, end,
// then end minus start.
struct Line {
    DVec2 start;
    DVec2 end;
    DVec2 d;
};

Line lineOf(const DEEdge& edge)
{
    Line line;
    edge.getStartEnd(line.start, line.end);
    line.d = line.end - line.start;
    return line;
}

// Also unpacked by position. The arc runs anticlockwise from a0 to a1, both in radians, as onArc
// expects.
struct DeedgeArc {
    DVec2 centre;
    double radius = 0.0;
    double a0 = 0.0;
    double a1 = 0.0;
};

DeedgeArc deedgeArcOf(const DEEdge& edge)
{
    DeedgeArc arc;
    edge.getCircleData(arc.centre, arc.radius);
    edge.getCircleAngles(arc.a0, arc.a1);
    return arc;
}

}  // namespace

DEEdge::DEEdge(int id, DEEntityMarking marking) : DESketchPart(DEEntityType::EdgePart, id, marking) {}

DEBoundingBox DEEdge::getBoundingBox() const { return boundingBox; }

int DEEdge::getNumberOfRenderEdgePoints() const { return 2; }

void DEEdge::fillRenderEdgePoints(DERenderVerticesCollector& collector) const
{
    DVec2 start;
    DVec2 end;
    getStartEnd(start, end);
    collector.addVertex(static_cast<float>(start.x()), static_cast<float>(start.y()));
    collector.addVertex(static_cast<float>(end.x()), static_cast<float>(end.y()));
}

// Works on half of k, rounded down. The pieces join without a jump: n = 50 gives 1249 and n = 51
// gives 1250, after which each further n adds one segment instead of 25.
int DEEdge::nSplineRenderSegments(int k)
{
    const int n = k / 2;
    if (n <= 2) return 1;
    if (n <= 50) return 25 * n - 1;
    return n + 1199;
}

// Starts from an empty box, so nothing of the former shape survives. The limits come from the
// float render vertices, not from the exact geometry.
void DEEdge::computeBoundingBox()
{
    boundingBox = DEBoundingBox();
    BBoxCollector collector(boundingBox);
    fillRenderVertices(collector);
}

// v is measured from the centre and only its direction counts. Its angle is first moved into the
// full turn that begins at a0, so a single comparison with a1 is enough even when the arc crosses
// the angle pi.
bool DEEdge::onArc(const DVec2& v, double a0, double a1) { return DEUtil::angleInPeriod(v.x(), v.y(), a0) <= a1; }

bool DEEdge::snapPoint(const DVec2& p, double tol, DVec2& dir, double& dist2) const
{
    if (isStraight()) {
        const auto [s, e, d] = lineOf(*this);
        const double l2 = d.norm2();
        if (l2 == 0.0) return false;
        const DVec2 q = p - s;
        const double c = q.y() * d.x() - d.y() * q.x();
        // The tolerance applies to the endless line, while dist2 is measured to the segment. A
        // point in line with the edge but far past its end therefore still snaps, with a large
        // dist2 for the caller to weigh.
        if (!(tol * tol > c * c / l2)) return false;
        dir = d / std::sqrt(l2);
        dist2 = squaredSegmentDistance(p, s, d);
        return true;
    }
    if (isCircular()) {
        const auto [m, r, a0, a1] = deedgeArcOf(*this);
        const double distance = (p - m).norm();
        const double e = std::fabs(distance - r);
        // At the centre itself no tangent direction exists, and the division below would be by
        // zero.
        if (!(tol > e) || distance == 0.0) return false;
        const auto [s, end, chord] = lineOf(*this);
        // The radius vector p - m turned a quarter turn anticlockwise, which is the tangent
        // direction there.
        dir = DVec2(m.y() - p.y(), p.x() - m.x()) / distance;
        // When p faces the missing part of the circle, the nearest point is one of the two ends.
        dist2 = onArc(p - m, a0, a1) ? e * e : std::min((end - p).norm2(), (s - p).norm2());
        return true;
    }
    return false;
}

bool DEEdge::snapParallelLineSegment(const DVec2& a, const DVec2& b, double tol, DVec2& dir, double& dist2) const
{
    if (!isStraight()) return false;
    const auto [s, e, d] = lineOf(*this);
    const DVec2 u = b - a;
    const double l2 = d.norm2();
    const double c = cross(d, u);
    // Here tol bounds the sine of the angle, since |c| is |d| |u| times that sine. If either
    // segment has no length both sides are 0 and the strict comparison fails, which also protects
    // the division below.
    if (!(tol * tol * l2 * u.norm2() > c * c)) return false;
    const DVec2 unit = d / std::sqrt(l2);
    // dir runs the same way as a to b, whichever way the edge was drawn.
    dir = dot(u, d) > 0.0 ? unit : -unit;
    dist2 = squaredSegmentDistance(a, s, d);
    return true;
}

bool DEEdge::snapTangentLineSegment(const DVec2& a, const DVec2& b, double tol, DVec2& result) const
{
    if (!isCircular()) return false;
    const auto [m, r, a0, a1] = deedgeArcOf(*this);
    const double lu = (b - a).norm();
    if (lu == 0.0) return false;
    const DVec2 u = (b - a) / lu;
    const DVec2 c = m - a;
    const double c2 = c.norm2();
    if (c2 == 0.0) return false;
    // Signed distance of the centre from the line a to b, positive when the centre lies to the
    // left. A tangent has h near r or near -r, and side keeps which.
    const double h = u.x() * c.y() - u.y() * c.x();
    double side = 0.0;
    if (tol > std::fabs(h - r))
        side = 1.0;
    else if (tol > std::fabs(h + r))
        side = -1.0;
    else
        return false;
    // The square of the tangent length from a; it is negative when a lies inside the circle, where
    // no tangent starts.
    const double power = c2 - r * r;
    if (power < 0.0) return false;
    // t leads from a to the touching point, split into a part along c and a part across it. With c
    // (5,0), r 3 and side 1, power is 16, k is 0.64 and w is 0.48, so t is (3.2, -2.4): length 4,
    // and 3 away from the centre.
    const double k = power / c2;
    const double w = side * r * std::sqrt(power) / c2;
    const DVec2 t = k * c + w * DVec2(c.y(), -c.x());
    const double along = dot(u, t);
    // The exact touching point must still fit the segment given: within tol of its ends lengthwise
    // and within tol of its line sideways.
    if (along < -tol || along > lu + tol || std::fabs(u.y() * t.x() - u.x() * t.y()) > tol) return false;
    if (!onArc(t - c, a0, a1)) return false;
    result = a + t;
    return true;
}

// One routine serves both axes: acrossAxis is the coordinate that stays constant along the
// segment, 0 for a vertical segment and 1 for a horizontal one. On success across is corrected to
// the exact tangent; for a centre at 10, radius 4 and tol 0.5, an across of 13.9 becomes 14.
bool DEEdge::snapTangentAxisSegment(int acrossAxis, double along0, double along1, double& across, double& along,
                                    double tol) const
{
    if (!isCircular()) return false;
    const auto [m, r, a0, a1] = deedgeArcOf(*this);
    const int alongAxis = 1 - acrossAxis;
    double side = 0.0;
    if (tol > std::fabs(m[acrossAxis] + r - across))
        side = r;
    else if (tol > std::fabs(m[acrossAxis] - r - across))
        side = -r;
    else
        return false;
    if (m[alongAxis] < std::min(along0, along1) - tol || m[alongAxis] > std::max(along0, along1) + tol) return false;
    // The vector from the centre to the touching point, which may fall on the part of the circle
    // the arc leaves out.
    DVec2 direction(0.0, 0.0);
    direction[acrossAxis] = side;
    if (!onArc(direction, a0, a1)) return false;
    across = m[acrossAxis] + side;
    along = m[alongAxis];
    return true;
}

bool DEEdge::snapTangentVerticalSegment(double y0, double y1, double& x, double& y, double tol) const
{
    return snapTangentAxisSegment(0, y0, y1, x, y, tol);
}

bool DEEdge::snapTangentHorizontalSegment(double x0, double x1, double& y, double& x, double tol) const
{
    return snapTangentAxisSegment(1, x0, x1, y, x, tol);
}

bool DEEdge::snapTangentCircle(const DVec2& c, double& r, DVec2& touch, double tol) const
{
    if (isStraight()) {
        const auto [s, e, d] = lineOf(*this);
        const double length = d.norm();
        if (length == 0.0) return false;
        const DVec2 u = d / length;
        const DVec2 q = c - s;
        const double h = q.y() * u.x() - q.x() * u.y();
        // h carries the side of the line on which c lies, so r is compared with both h and -h.
        if (!(tol > std::fabs(h - r) || tol > std::fabs(r + h))) return false;
        const double t = dot(q, u);
        // The foot of the perpendicular must lie on the edge itself; no tolerance is added at the
        // ends.
        if (t < 0.0 || t > length) return false;
        // Moves from c straight back to the line: for an edge along the x axis and c at (2,3), h
        // is 3 and touch is (2,0).
        touch = c + h * DVec2(u.y(), -u.x());
        r = std::fabs(h);
        return true;
    }
    if (isCircular()) {
        const auto [m, radius, a0, a1] = deedgeArcOf(*this);
        const DVec2 v = m - c;
        const double distance = v.norm();
        if (distance == 0.0) return false;
        double side = 1.0;
        double touching = 0.0;
        // The radius that makes the circle touch is either radius + distance, with the arc's
        // circle inside and the contact on its far side, or |distance - radius|, with the contact
        // on the side facing c. For radius 2 and distance 5 these are 7 and 3.
        if (std::fabs(radius + distance - r) <= tol) {
            side = -1.0;
            touching = radius + distance;
        } else {
            touching = std::fabs(distance - radius);
            // A zero value means c lies on the arc's circle, where the touching circle would
            // shrink to a point.
            if (touching == 0.0 || std::fabs(touching - r) > tol) return false;
        }
        const DVec2 w = side * v / distance;
        if (!onArc(-w, a0, a1)) return false;
        touch = m - radius * w;
        r = touching;
        return true;
    }
    return false;
}

// Projects onto the endless line or the full circle, so the result may lie beyond the edge's ends.
// A zero-length line, or a point at the circle's centre, leaves p unchanged.
void DEEdge::projectPoint(DVec2& p) const
{
    if (isStraight()) {
        const auto [s, e, d] = lineOf(*this);
        const double l2 = d.norm2();
        if (l2 > 0.0) p = s + (dot(p - s, d) / l2) * d;
    } else if (isCircular()) {
        const auto [m, r, a0, a1] = deedgeArcOf(*this);
        const double distance = (p - m).norm();
        if (distance > 0.0) p = m + r * (p - m) / distance;
    }
}

// The edge is extended to its whole line or circle, so q may lie outside the edge. For circular
// edges q is also an input: its value on entry selects between two crossings.
bool DEEdge::intersectLine(const DVec2& p, const DVec2& direction, DVec2& q) const
{
    const double length = direction.norm();
    if (length == 0.0) return false;
    const DVec2 dir = direction / length;
    if (isStraight()) {
        const auto [s, e, d] = lineOf(*this);
        const double den = dir.x() * d.y() - d.x() * dir.y();
        if (den == 0.0) return false;
        const double t = ((s.x() - p.x()) * dir.y() + (p.y() - s.y()) * dir.x()) / den;
        q = s + t * d;
        return true;
    }
    if (isCircular()) {
        const auto [m, r, a0, a1] = deedgeArcOf(*this);
        // b is where the line passes closest to the centre, and the crossings lie evenly on both
        // sides of it. With p (0,0), direction (1,0), centre (5,0) and r 2 they are at 3 and 7; a
        // q at x = 6 is past b = 5 and picks 7.
        const double b = dot(dir, m - p);
        const double disc = b * b + r * r - (m - p).norm2();
        if (disc < 0.0) return false;
        const double w = dot(q - p, dir);
        const double s = w > b ? b + std::sqrt(disc) : b - std::sqrt(disc);
        q = p + s * dir;
        return true;
    }
    return false;
}

bool DEEdge::intersectCircle(const DVec2& c, double rho, DVec2& q) const
{
    if (isStraight()) {
        const auto [s, e, d] = lineOf(*this);
        const double length = d.norm();
        if (length == 0.0) return false;
        const DVec2 u = d / length;
        const double b = dot(c - s, u);
        const double disc = b * b + rho * rho - (c - s).norm2();
        if (disc < 0.0) return false;
        // As in intersectLine, the incoming q selects the crossing on its own side of the middle.
        const double w = dot(q - s, u);
        const double t = w > b ? b + std::sqrt(disc) : b - std::sqrt(disc);
        q = s + t * u;
        return true;
    }
    if (isCircular()) {
        const auto [m, r, a0, a1] = deedgeArcOf(*this);
        const DVec2 v = m - c;
        const double v2 = v.norm2();
        if (!(v2 > 0.0)) return false;
        // The crossing is built from m in units of v, k along it and the root of rest to its left.
        // With c (0,0), rho 5, m (6,0) and r 5, k is -0.5 and rest is 16/36, which gives q =
        // (3,4).
        const double k = (rho * rho - r * r) * 0.5 / v2 - 0.5;
        const double rest = r * r / v2 - k * k;
        if (rest < 0.0) return false;
        q = m + k * v + std::sqrt(rest) * deedgeLeftNormal(v);
        return true;
    }
    return false;
}

bool DEEdge::intersectsBox(double xmin, double xmax, double ymin, double ymax) const
{
    if (isStraight()) {
        const auto [s, e, d] = lineOf(*this);
        // Both ends beyond the same side rule out a crossing. After this test it is enough to ask
        // whether the endless line meets the box.
        if ((s.x() > xmax && e.x() > xmax) || (s.x() < xmin && e.x() < xmin) || (s.y() > ymax && e.y() > ymax) ||
            (s.y() < ymin && e.y() < ymin))
            return false;
        const double cx = (xmin + xmax) * 0.5;
        const double cy = (ymin + ymax) * 0.5;
        const double hx = (xmax - xmin) * 0.5;
        const double hy = (ymax - ymin) * 0.5;
        const double n = std::fabs(d.x() * (s.y() - cy) - d.y() * (s.x() - cx));
        // n is the line's distance from the box centre times |d|; the right-hand sides are the
        // same measure for the two half diagonals. The line meets the box if it comes no farther
        // out than one of the corners.
        return n <= std::fabs(d.x() * hy - d.y() * hx) || n <= std::fabs(d.x() * hy + d.y() * hx);
    }
    if (isCircular()) {
        const DVec2 s = lineOf(*this).start;
        // This also settles an arc lying wholly inside the box, which crosses none of the four
        // sides tested below.
        if (s.x() >= xmin && s.x() <= xmax && s.y() >= ymin && s.y() <= ymax) return true;
        const auto [m, r, a0, a1] = deedgeArcOf(*this);
        if (m.x() - r > xmax || m.x() + r < xmin || m.y() - r > ymax || m.y() + r < ymin) return false;
        const DVec2 lowerLeft(xmin, ymin);
        const DVec2 upperRight(xmax, ymax);
        return DEUtil::circularEdgeIntersectsLineSegment(m, r, a0, a1, lowerLeft, {xmax - xmin, 0.0}) ||
               DEUtil::circularEdgeIntersectsLineSegment(m, r, a0, a1, lowerLeft, {0.0, ymax - ymin}) ||
               DEUtil::circularEdgeIntersectsLineSegment(m, r, a0, a1, upperRight, {xmin - xmax, 0.0}) ||
               DEUtil::circularEdgeIntersectsLineSegment(m, r, a0, a1, upperRight, {0.0, ymin - ymax});
    }
    return false;
}
