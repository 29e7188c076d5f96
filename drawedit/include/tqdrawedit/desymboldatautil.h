#pragma once

#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <cstdint>
#include <ostream>

class OSerialStream;
class ISerialStream;

namespace DESymbolDataUtil {

// The symbol type of each symbol class; exported, as the symbol class template is instantiated with it.
enum class TQDRAWEDIT_API DESymbolType : std::int32_t {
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
struct TQDRAWEDIT_API CircleArc {
    // The distance of p from the centre over the radius; 0 unless the radius is positive.
    double getRelativeRadius(const vnvec::DVec2& p) const;
    // The angular position of p along the normalised arc: 0 at the start, 1 at the end, below 0
    // on the start side and above 1 on the end side; 0 when the arc has no sweep.
    double getRelativeAngle(const vnvec::DVec2& p) const;

    vnvec::DVec2 center{0.0, 0.0};
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool ccw = true;
};

// center, radius, startAngle, endAngle, ccw.
TQDRAWEDIT_API OSerialStream& operator<<(OSerialStream& out, const CircleArc& arc);
TQDRAWEDIT_API ISerialStream& operator>>(ISerialStream& in, CircleArc& arc);
// "c:[x y] r:<radius> sa:<start> ea:<end> ccw:<0|1>".
TQDRAWEDIT_API std::ostream& operator<<(std::ostream& os, const CircleArc& arc);

}  // namespace DESymbolDataUtil

namespace DEUtil {

// The arc's mid angle moved by displacement times its sweep; a routine of DEUtil that sits with
// the arc it reads.
TQDRAWEDIT_API double calculateMidAngleAfterDisplacement(const DESymbolDataUtil::CircleArc& arc,
                                                         double displacement);

}  // namespace DEUtil
