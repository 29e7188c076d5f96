#pragma once

#include "tqdrawedit/desymbolpart.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

// An arrow along the arc of centre and radius from startAngle to endAngle (radians).
class TQDRAWEDIT_API DESymbolPartCircArrow : public DESymbolPart {
public:
    DESymbolPartCircArrow(int id, double startAngle, double endAngle, double radius, const vnvec::DVec2& center,
                          bool interior, bool styleFlag1, bool styleFlag2, double styleAngle,
                          const DESymbolData& parent);

    // The centre, both arc ends and every axis extreme k pi/2 in [startAngle, endAngle].
    DEBoundingBox calcBoundingBox(const PlaneScreenMap& map) const override;
    virtual void updatePart(double startAngle, double endAngle, double radius, const vnvec::DVec2& center,
                            bool interior);

    double startAngle;
    double endAngle;
    double radius;
    vnvec::DVec2 center;
    bool interior;
    bool styleFlag1;
    bool styleFlag2;
    double styleAngle;
};
