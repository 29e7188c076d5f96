/*
 * Computes plane geometry on DVec2 (intersections, side tests, projection), areas of DVec3
 * triangles and the printed form of vectors. The segment and line intersections share one solver
 * built on cross products, while the tolerant test solves for itself and falls back on onSegment
 * when the segments are nearly parallel.
 */
#include "tqutil/vnvec.h"

#include <cmath>

namespace vnvec {

namespace {

// The parameter t on a to b where the lines through a, b and c, d meet: 0 when a equals c,
// none when the lines are nearly parallel. When withinSegments, both parameters must lie in [0, 1].
bool meetLines(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d, bool withinSegments, double& t)
{
    // Settled before the division, so a shared start counts as a meeting even for parallel lines
    // or segments of no length.
    if (a == c) {
        t = 0;
        return true;
    }
    const DVec2 r = b - a;
    const DVec2 s = d - c;
    const DVec2 w = a - c;
    const double den = cross(s, r);
    if (std::abs(den) <= 1e-8 * w.norm()) return false;
    const double invDen = 1.0 / den;
    // At the meeting point w + ta * r equals u * s. Crossing with s removes u and gives ta;
    // crossing with r removes ta and gives u below.
    const double ta = -cross(s, w) * invDen;
    if (withinSegments) {
        // Negated so that a NaN parameter is refused too.
        if (!(ta >= 0 && ta <= 1)) return false;
        const double u = cross(w, r) / den;
        if (!(u >= 0 && u <= 1)) return false;
    }
    t = ta;
    return true;
}

// Writes t and self only on success; a caller's values survive a miss.
bool intersectInto(DVec2& self, const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d,
                   bool withinSegments, double& t)
{
    double ta = 0;
    if (!meetLines(a, b, c, d, withinSegments, ta)) return false;
    t = ta;
    self = a + ta * (b - a);
    return true;
}

}  // namespace

bool DVec2::inHalfPlane(const DVec2& a, const DVec2& b) const { return cross(b - a, *this - a) >= 0; }

// Points on an edge count as inside. The corners must run in the direction inHalfPlane accepts:
// listed the other way round, interior points fail.
bool DVec2::inTriangle(const DVec2& a, const DVec2& b, const DVec2& c) const
{
    return inHalfPlane(a, b) && inHalfPlane(b, c) && inHalfPlane(c, a);
}

bool DVec2::onSegment(const DVec2& a, const DVec2& b, double tol) const
{
    const DVec2 d = b - a;
    const DVec2 w = *this - a;
    const double dd = dot(d, d);
    const double off = cross(w, d);
    // off is the distance from the line times the length of d, so comparing squares needs no root.
    if (off * off > tol * tol * dd) return false;
    if (dd == 0) return false;
    const double s = dot(w, d) / dd;
    // Here tol is a fraction of the length, not a distance: with length 10 and tol 0.01, a point
    // may lie 0.1 past an end but only 0.01 beside the line.
    return s >= -tol && s <= 1 + tol;
}

bool DVec2::segmentIntersect(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d, double& t)
{
    return intersectInto(*this, a, b, c, d, true, t);
}

bool DVec2::lineIntersect(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d, double& t)
{
    return intersectInto(*this, a, b, c, d, false, t);
}

bool DVec2::segmentsIntersectTol(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d, double tol)
{
    const DVec2 r = b - a;
    const DVec2 s = d - c;
    const DVec2 e = c - a;
    const double den = cross(r, s);
    // Holds when the sine of the angle between the segments exceeds tol; a segment of no length
    // fails it and goes to the end point tests.
    if (den * den > dot(r, r) * dot(s, s) * tol * tol) {
        const double t = cross(e, s) / den;
        const double u = cross(e, r) / den;
        return t >= -tol && t <= 1 + tol && u >= -tol && u <= 1 + tol;
    }
    return c.onSegment(a, b, tol) || d.onSegment(a, b, tol) || a.onSegment(c, d, tol) || b.onSegment(c, d, tol);
}

// dir need not have unit length, since its squared length is divided out, but it must not be zero.
void DVec2::orthoProjectionOntoLine(const DVec2& p, const DVec2& dir, const DVec2& q)
{
    *this = p + (dot(q - p, dir) / dot(dir, dir)) * dir;
}

double crossNorm(const DVec3& u, const DVec3& v) { return cross(u, v).norm(); }

double triangleArea(const DVec3& a, const DVec3& b, const DVec3& c) { return 0.5 * crossNorm(b - a, c - a); }

namespace {

template <typename V>
std::ostream& printComponents(std::ostream& os, const V& v)
{
    os << '[';
    for (int i = 0; i < V::size(); ++i) {
        if (i > 0) os << ' ';
        os << v[i];
    }
    return os << ']';
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const DVec2& v) { return printComponents(os, v); }
std::ostream& operator<<(std::ostream& os, const DVec3& v) { return printComponents(os, v); }
std::ostream& operator<<(std::ostream& os, const DVec4& v) { return printComponents(os, v); }

}  // namespace vnvec

bool segmentIntersect(const vnvec::DVec2& a, const vnvec::DVec2& b, const vnvec::DVec2& c, const vnvec::DVec2& d,
                      double& t)
{
    vnvec::DVec2 ignored;
    return ignored.segmentIntersect(a, b, c, d, t);
}
