#pragma once

#include "tqgeom/tqgeom_export.h"

// The vertex record of real 2D geometry, implemented by the geometry kernel.
class TQGEOM_API Geom2Vtx {
public:
    virtual ~Geom2Vtx() = 0;
    // Coordinate i: 0 x, 1 y.
    virtual double getCoord(int i) const = 0;
    virtual bool isIsolated() const = 0;
    // The region an isolated vertex lies in (finite voids negative).
    virtual int getIsolDom() const = 0;
    // The relative geometric tolerance.
    virtual double getRelTol() const = 0;
};
