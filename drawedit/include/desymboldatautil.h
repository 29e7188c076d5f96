#pragma once

#include "vnvec.h"

#include <cstdint>

namespace DESymbolDataUtil {

// The symbol type of each symbol class.
enum class DESymbolType : std::int32_t {
    Distance = 0,
    TotalEdgeLength = 1,
    Angle = 2,
    Position = 3,
    Radius = 4,
    Coincident = 5,
    Perpendicular = 6,
    Tangent = 7,
    Parallel = 8,
    Concentric = 9,
    EqualDistance = 10,
    EqualRadius = 11,
    Square = 12,
    Rectangle = 13,
    Circle = 14,
    Ellipse = 15,
};

// The circle or arc a symbol annotates; angles in radians, stored unnormalised.
struct CircleArc {
    vnvec::DVec2 center{0.0, 0.0};
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool ccw = true;
};

}  // namespace DESymbolDataUtil
