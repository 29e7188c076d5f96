#pragma once

#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

// The host's snapping of whole points to a point set of its own.
class TQDRAWEDIT_API IPointSnapper {
public:
    // Moves point onto a point of the set within tolerance; whether it did.
    virtual bool snap(vnvec::DVec2& point, double tolerance) = 0;
    virtual ~IPointSnapper();
};

// The host's grid: each operation moves one coordinate onto the nearest grid value within
// the tolerance and reports whether it did.
class TQDRAWEDIT_API IAxisSnapper {
public:
    virtual ~IAxisSnapper();
    virtual bool snapX(double& coordinate, double tolerance) = 0;
    virtual bool snapY(double& coordinate, double tolerance) = 0;
};
