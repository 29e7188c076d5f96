#pragma once

#include "tqdrawedit/desymbolpart.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <cstdint>

// The glyph of a one-glyph constraint: basePos in plane coordinates, displ in screen units.
class TQDRAWEDIT_API DESymbolPartConstraint : public DESymbolPart {
public:
    enum class ConstraintType : std::int32_t {
        Coincident = 0,
        Concentric = 1,
        Parallel = 2,
        Perpendicular = 3,
        Position = 4,
        Tangent = 5,
    };

    DESymbolPartConstraint(int id, ConstraintType constraintType, const vnvec::DVec2& basePos,
                           const vnvec::DVec2& displ, const DESymbolData& parent);

    // The point basePos + displ / scale at basePos; empty when the scale is not a positive finite
    // number or the point is not finite.
    DEBoundingBox calcBoundingBox(const PlaneScreenMap& map) const override;
    virtual void updatePart(const vnvec::DVec2& basePos, const vnvec::DVec2& displ);

    ConstraintType constraintType;
    vnvec::DVec2 basePos;
    vnvec::DVec2 displ;
};
