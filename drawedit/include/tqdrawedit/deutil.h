#pragma once

#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <string>

// Plane routines of the sketch editor: angles of circular arcs, line and arc intersections,
// parallelism and the text of dimension values. Angles are radians counter-clockwise from x.
namespace DEUtil {

inline constexpr double TWO_PI = 6.283185307179586;
inline constexpr double HALF_PI = 1.5707963267948966;

// end becomes start + fmod(end - start, 2pi), then shifted by whole turns into
// [start, start + 2pi) when ccw, into (start - 2pi, start] otherwise.
TQDRAWEDIT_API void computeStartEndCirclePars(double& startAngle, double& endAngle, bool ccw);
// The whole-turn shift of angle nearest to the interval between a and b.
TQDRAWEDIT_API void moveToCircleInterval(double a, double b, double& angle);
// The counter-clockwise sweep from start to end, in [0, 2pi): end is taken by whole turns into
// [start, start + 2pi], and a full turn, which only an end at the start rounded up gives, is 0.
TQDRAWEDIT_API double sweepFromTo(double start, double end);
// A multiple of a quarter turn within 1e-11.
TQDRAWEDIT_API bool isAxisAligned(double angle);
// The lines p1 p2 and p3 p4; false and (0, 0) when the denominator is exactly 0.
TQDRAWEDIT_API bool lineIntersect(const vnvec::DVec2& p1, const vnvec::DVec2& p2, const vnvec::DVec2& p3,
                                  const vnvec::DVec2& p4, vnvec::DVec2& out);
// Within one degree, either direction; a zero vector is parallel to everything.
TQDRAWEDIT_API bool almostParallel(const vnvec::DVec2& d1, const vnvec::DVec2& d2);
// The sine of the angle between p1 p2 and p3 p4 below tol; a zero-length segment never is.
TQDRAWEDIT_API bool linesAreParallel(const vnvec::DVec2& p1, const vnvec::DVec2& p2, const vnvec::DVec2& p3,
                                     const vnvec::DVec2& p4, double tol);
// The arc meets the segment segStart + t segVector, t in [0, 1].
TQDRAWEDIT_API bool circularEdgeIntersectsLineSegment(vnvec::DVec2 centre, double radius, double startAngle,
                                                      double endAngle, const vnvec::DVec2& segStart,
                                                      const vnvec::DVec2& segVector);
// The two arcs meet; the point arguments are not used.
TQDRAWEDIT_API bool circularEdgeIntersectsCircularEdge(vnvec::DVec2 centre1, double radius1, double startAngle1,
                                                       double endAngle1, const vnvec::DVec2& point1a,
                                                       const vnvec::DVec2& point1b, vnvec::DVec2 centre2,
                                                       double radius2, double startAngle2, double endAngle2,
                                                       const vnvec::DVec2& point2a, const vnvec::DVec2& point2b);
// atan2(y, x) taken into [startAngle, startAngle + 2pi); within 1e-14 of the start it is the start.
TQDRAWEDIT_API double angleInPeriod(double x, double y, double startAngle);
// The value as %.5g writes it.
TQDRAWEDIT_API std::string formatDimensionValue(double value);

}  // namespace DEUtil
