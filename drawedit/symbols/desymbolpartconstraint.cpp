/*
 * Holds a constraint glyph anchored in the plane with an offset in screen units. Its box is the
 * single point where the offset lands at the map's current scale, so it changes with the zoom.
 */
#include "tqdrawedit/desymbolpartconstraint.h"

#include "tqdrawedit/planescreenmap.h"

#include <cmath>

DESymbolPartConstraint::DESymbolPartConstraint(int id, ConstraintType constraintType, const vnvec::DVec2& basePos,
                                               const vnvec::DVec2& displ, const DESymbolData& parent)
    : DESymbolPart(id, DEEntityType::ConstraintPart, parent),
      constraintType(constraintType),
      basePos(basePos),
      displ(displ)
{
}

DEBoundingBox DESymbolPartConstraint::calcBoundingBox(const PlaneScreenMap& map) const
{
    const float scale = map.getPixelScale(static_cast<float>(basePos.x()), static_cast<float>(basePos.y()));
    // Written as a negation so that a NaN scale is refused too.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return {};
    const float planePerScreen = 1.0f / scale;
    // At scale 4 an offset of (8, 0) moves the glyph by 2 plane units.
    const vnvec::DVec2 glyph = basePos + displ * static_cast<double>(planePerScreen);
    // A tiny scale can overflow the division or the product.
    if (!std::isfinite(glyph.x()) || !std::isfinite(glyph.y())) return {};
    return {glyph.x(), glyph.x(), glyph.y(), glyph.y()};
}

void DESymbolPartConstraint::updatePart(const vnvec::DVec2& basePos, const vnvec::DVec2& displ)
{
    this->basePos = basePos;
    this->displ = displ;
}
