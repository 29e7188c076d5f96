/*
 * Holds a circular arrow and finds its bounding box from the centre, the two end points and those
 * axis extremes of the circle that the sweep passes. updatePart replaces the geometry and keeps
 * the style flags and style angle.
 */
#include "tqdrawedit/desymbolpartcircarrow.h"

#include "tqdrawedit/deutil.h"

#include <cmath>

using vnvec::DVec2;

namespace {

// The point of the circle at the axis angle k pi/2, k a whole number.
DVec2 axisExtreme(const DVec2& center, double radius, double k)
{
    // Zero for a finite radius but NaN for an infinite or NaN one.
    const double zero = 0.0 * radius;
    // fmod keeps the sign of k, hence the added 4: k = -1 gives -1, then 3, and selects the lowest
    // point; k = 4 gives 0 again.
    const double quadrant = std::fmod(std::fmod(k, 4.0) + 4.0, 4.0);
    switch (static_cast<int>(quadrant)) {
    case 0:
        return center + DVec2(radius, zero);
    case 1:
        return center + DVec2(zero, radius);
    case 2:
        return center + DVec2(-radius, zero);
    default:
        return center + DVec2(zero, -radius);
    }
}

}  // namespace

DESymbolPartCircArrow::DESymbolPartCircArrow(int id, double startAngle, double endAngle, double radius,
                                             const vnvec::DVec2& center, bool interior, bool styleFlag1,
                                             bool styleFlag2, double styleAngle, const DESymbolData& parent)
    : DESymbolPart(id, DEEntityType::CircularArrowPart, parent),
      startAngle(startAngle),
      endAngle(endAngle),
      radius(radius),
      center(center),
      interior(interior),
      styleFlag1(styleFlag1),
      styleFlag2(styleFlag2),
      styleAngle(styleAngle)
{
}

DEBoundingBox DESymbolPartCircArrow::calcBoundingBox(const PlaneScreenMap&) const
{
    DEBoundingBox box;
    box.expandWithPoint(center);
    box.expandWithPoint(center + radius * DVec2(std::cos(startAngle), std::sin(startAngle)));
    box.expandWithPoint(center + radius * DVec2(std::cos(endAngle), std::sin(endAngle)));
    // Without finite, ascending angles the box stays at the centre and the two computed end
    // points.
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle) || endAngle < startAngle) return box;
    // A full turn reaches the four extremes wherever it starts.
    if (endAngle - startAngle >= DEUtil::TWO_PI) {
        for (int k = 0; k < 4; ++k) box.expandWithPoint(axisExtreme(center, radius, k));
        return box;
    }
    // At most five quarter turns lie in a sweep below one turn; one more on each side absorbs the
    // rounding of the division.
    const double first = std::floor(startAngle / DEUtil::HALF_PI) - 1.0;
    // For angles 0.1 to 3.2, first is -1 and k runs from -1 to 5; only k = 1 (1.571) and k = 2
    // (3.142) pass the test below and widen the box.
    for (int i = 0; i <= 6; ++i) {
        const double k = first + i;
        const double angle = k * DEUtil::HALF_PI;
        if (angle >= startAngle && angle <= endAngle) box.expandWithPoint(axisExtreme(center, radius, k));
    }
    return box;
}

void DESymbolPartCircArrow::updatePart(double startAngle, double endAngle, double radius, const vnvec::DVec2& center,
                                       bool interior)
{
    this->startAngle = startAngle;
    this->endAngle = endAngle;
    this->radius = radius;
    this->center = center;
    this->interior = interior;
}
