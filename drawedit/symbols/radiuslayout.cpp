#include "radiuslayout.h"

#include "dimensionlayout.h"
#include "symbolpartplacement.h"
#include "tqdrawedit/deutil.h"

#include <algorithm>
#include <cmath>

using DESymbolDataUtil::CircleArc;
using vnvec::DVec2;

namespace {

// The arc whose angles the drags measure with: the stored angles when they already lie within
// one turn in the arc's sense, the normalised copies otherwise.
CircleArc layoutArc(const CircleArc& arc)
{
    const double sweep = arc.ccw ? arc.endAngle - arc.startAngle : arc.startAngle - arc.endAngle;
    if (sweep >= 0.0 && sweep <= DEUtil::TWO_PI) return arc;
    CircleArc normalised = arc;
    DEUtil::computeStartEndCirclePars(normalised.startAngle, normalised.endAngle, arc.ccw);
    return normalised;
}

// NaN counts as the upper bound.
double atMostOne(double value) { return std::isnan(value) ? 1.0 : std::min(value, 1.0); }

}  // namespace

void placeRadiusParts(DESymbolData& symbol, int arrowSlot, const CircleArc& arc, double lr, double aDispl,
                      const std::string& text, bool labelFlag1, bool labelFlag2)
{
    const double m = DEUtil::calculateMidAngleAfterDisplacement(layoutArc(arc), aDispl);
    const DVec2 v = arc.radius * DVec2(std::cos(m), std::sin(m));
    placeArrow(symbol, arrowSlot, arc.center, arc.center + v, true, 0.0f, false, true);
    placeTextLabel(symbol, arrowSlot + 1, text, arc.center + lr * v, labelFlag1, labelFlag2);
}

void dragRadiusArrow(const CircleArc& arc, const DVec2& p, double& aDispl, bool& modified)
{
    const double u = std::max(atMostOne(arc.getRelativeAngle(p)), 0.0);
    storeIfChanged(aDispl, u - 0.5, modified);
}

void dragRadiusLabel(const CircleArc& arc, const DVec2& p, double& lr, double& aDispl, bool& modified)
{
    storeIfChanged(lr, atMostOne(arc.getRelativeRadius(p)), modified);
    dragRadiusArrow(arc, p, aDispl, modified);
}
