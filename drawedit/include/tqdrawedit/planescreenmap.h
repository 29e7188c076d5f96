#pragma once

#include "tqdrawedit/tqdrawedit_export.h"

// The host's map between the sketch plane and the screen.
class TQDRAWEDIT_API PlaneScreenMap {
public:
    virtual ~PlaneScreenMap();
    // Screen pixels per plane length unit at the plane point (x, y); strictly positive.
    virtual float getPixelScale(float x, float y) const = 0;
};
