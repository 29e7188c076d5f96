#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <cstdint>
#include <vector>

// The record of one vertex of a 3D geometry object, implemented by the library that supplies
// the vertices.
class TQGEOM_API Geom3Vtx {
public:
    virtual ~Geom3Vtx();
    // Coordinate index (0 x, 1 y, 2 z).
    virtual double getCoord(int index) const = 0;
    // The three coordinates.
    vnvec::DVec3 getPoint() const { return {getCoord(0), getCoord(1), getCoord(2)}; }
    // Whether the vertex lies on no edge.
    virtual bool isIsolated() const = 0;
    // The region an isolated vertex lies in: a domain, 0 the exterior, a negative number a finite void.
    virtual int getIsolDom() const = 0;
    // The faces an isolated vertex lies in.
    virtual void getIsolFac(std::vector<int>& faces) const = 0;
    // "Unsupported_operation_on_this_type_of_object" unless an implementation has tolerances.
    virtual double getRelTol() const;
    virtual double getAbsTol() const;

    // h = 3, then per coordinate h = 12787 h + 19 e + trunc(m 1e12) with x = m 2^e (frexp), wrapping
    // modulo 2^64: about 40 bits of each mantissa and the exponent count.
    std::int64_t calculateChecksum() const;
};
