#pragma once

#include "tqgeom/tqgeom_export.h"

// Marks a native curve as a straight line segment.
class TQGEOM_API IStraight {
public:
    virtual ~IStraight();

    // Nothing in the system calls it.
    virtual void straightReserved() const = 0;
};
