/*
 * Carries the ends and style of an arrow as public values, given in full at construction and
 * refreshed through updatePart as the symbol's layout changes.
 */
#pragma once

#include "tqdrawedit/desymbolpart.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

// A straight arrow from start to end.
class TQDRAWEDIT_API DESymbolPartArrow : public DESymbolPart {
public:
    DESymbolPartArrow(int id, const vnvec::DVec2& start, const vnvec::DVec2& end, bool interior, bool aligned,
                      bool enabled, bool radial, float halfLength, const DESymbolData& parent);

    // The box spanned by start and end.
    DEBoundingBox calcBoundingBox(const PlaneScreenMap& map) const override;
    // Has no parameters for aligned, enabled or radial, so a caller that needs those changed must
    // set the fields itself.
    virtual void updatePart(const vnvec::DVec2& start, const vnvec::DVec2& end, bool interior, float halfLength);

    vnvec::DVec2 start;
    vnvec::DVec2 end;
    bool interior;
    bool aligned;
    bool enabled;
    float halfLength;
    bool radial;
};
