#pragma once

#include "tqgeom_export.h"

// The mixin of virtual geometry objects, which present a real object through a virtual
// topology.
class TQGEOM_API GeomVirtual {
public:
    virtual ~GeomVirtual() = 0;
};
