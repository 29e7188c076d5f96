#pragma once

#include "tqdrawedit/desymbolpart.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <array>

// The two leader lines of a dimension, from the measured geometry to the arrow. Never pickable.
class TQDRAWEDIT_API DESymbolPartLeaderLines : public DESymbolPart {
public:
    using Points = std::array<vnvec::DVec2, 2>;

    // Sets Unpickable.
    DESymbolPartLeaderLines(int id, const Points& startPoints, const Points& endPoints, const Points& directions,
                            bool lineFlag, const DESymbolData& parent);

    // The box of the four start and end points; the directions add nothing.
    DEBoundingBox calcBoundingBox(const PlaneScreenMap& map) const override;
    virtual void updatePart(const Points& startPoints, const Points& endPoints, const Points& directions);

    Points startPoints;
    Points endPoints;
    Points directions;
    bool lineFlag;
};
