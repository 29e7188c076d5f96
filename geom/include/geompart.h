#pragma once

#include "tqgeom_export.h"

class Geom;

// The mixin of parts, single bodies of real geometry that the kernel edits as a whole; the
// view is a base subobject of the object.
class TQGEOM_API GeomPart {
public:
    virtual ~GeomPart() = 0;
    virtual Geom& geomPart() = 0;
    virtual const Geom& geomPart() const = 0;
};
