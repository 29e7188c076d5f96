#pragma once

#include "tqgeom/tqgeom_export.h"

#include <memory>

class GeomSurf;
namespace vngeom {
class Box;
}

// The record of one face of real 3D geometry, implemented by the library that supplies the
// faces. Regions in the extended numbering: domains from 1, 0 the exterior, negative numbers
// finite voids.
class TQGEOM_API Geom3Fac {
public:
    Geom3Fac() = default;
    Geom3Fac(const Geom3Fac&) = delete;
    Geom3Fac& operator=(const Geom3Fac&) = delete;
    virtual ~Geom3Fac();

    virtual int getUpDom() const = 0;
    virtual int getDownDom() const = 0;
    // +1 when the surface normal points to the up side, else -1.
    virtual int getSense() const = 0;
    virtual std::shared_ptr<GeomSurf> getSurface() const = 0;
    // The surface owned by the record.
    virtual const GeomSurf* getRawSurface() const = 0;
    // The face's box in the surface's parameters.
    virtual std::shared_ptr<vngeom::Box> getParBox() const = 0;

    std::shared_ptr<GeomSurf> getSurf() const { return getSurface(); }
};
