/*
 * Measures points against a circle arc, as fractions of its radius and sweep, and streams or
 * prints the arc.
 */
#include "tqdrawedit/desymboldatautil.h"

#include "tqdrawedit/deutil.h"
#include "tqutil/serialstream.h"

#include <cmath>

namespace DESymbolDataUtil {

// 1 on the circle and 0 at the centre; a radius that is zero, negative or NaN gives 0 instead of a
// division.
double CircleArc::getRelativeRadius(const vnvec::DVec2& p) const
{
    return radius > 0.0 ? (p - center).norm() / radius : 0.0;
}

double CircleArc::getRelativeAngle(const vnvec::DVec2& p) const
{
    double angle = std::atan2(p.y() - center.y(), p.x() - center.x());
    // The helpers change their arguments, so they work on copies and the arc keeps its stored
    // angles.
    double s = startAngle;
    double e = endAngle;
    DEUtil::computeStartEndCirclePars(s, e, ccw);
    DEUtil::moveToCircleInterval(s, e, angle);
    // An empty sweep would divide by zero.
    if (s == e) return 0.0;
    return (angle - s) / (e - s);
}

OSerialStream& operator<<(OSerialStream& out, const CircleArc& arc)
{
    return out << arc.center << arc.radius << arc.startAngle << arc.endAngle << arc.ccw;
}

ISerialStream& operator>>(ISerialStream& in, CircleArc& arc)
{
    return in >> arc.center >> arc.radius >> arc.startAngle >> arc.endAngle >> arc.ccw;
}

std::ostream& operator<<(std::ostream& os, const CircleArc& arc)
{
    return os << "c:" << arc.center << " r:" << arc.radius << " sa:" << arc.startAngle << " ea:" << arc.endAngle
              << " ccw:" << arc.ccw;
}

}  // namespace DESymbolDataUtil

// displacement is a fraction of the sweep, counted from its middle: angles 0 and 2 with 0.25 give
// 1 + 0.5 = 1.5.
double DEUtil::calculateMidAngleAfterDisplacement(const DESymbolDataUtil::CircleArc& arc, double displacement)
{
    return (arc.startAngle + arc.endAngle) / 2 + displacement * (arc.endAngle - arc.startAngle);
}
