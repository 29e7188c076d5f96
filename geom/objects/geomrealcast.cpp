/*
 * Casts a general geometry to its real-geometry interface, going through the 2D or 3D cast by
 * space dimension. The two general casts first reject virtual objects and dimensions other than 2
 * and 3 with an exception, so after that check a dimension that is not 2 must be 3.
 */
#include "tqgeom/geomreal.h"

#include "../base/basefailures.h"

#include "tqgeom/geom2real.h"
#include "tqgeom/geom3real.h"
#include "tqutil/exception.h"

using namespace base_detail;

namespace {

void requireRealKind(const Geom& geom)
{
    const int sdim = geom.getSDim();
    if ((sdim != 2 && sdim != 3) || geom.isVirtualGeom())
        throw vnbase::Exception(GEOMREAL_SOURCE, __LINE__, "Internal_geometry_error", "Real geometry object expected");
}

}  // namespace

const GeomReal& geomreal_cast(const Geom& geom)
{
    requireRealKind(geom);
    if (geom.getSDim() == 2)
        return geom2real_cast(geom);
    return geom3real_cast(geom);
}

std::shared_ptr<GeomReal> geomreal_cast(const std::shared_ptr<Geom>& geom)
{
    // Must come before requireRealKind, which takes a reference and so needs an object.
    if (!geom)
        throw vnbase::Exception(GEOMREAL_SOURCE, __LINE__, "Internal_geometry_error", "Real geometry object expected");
    requireRealKind(*geom);
    if (geom->getSDim() == 2)
        return geom2real_cast(geom);
    return geom3real_cast(geom);
}

GeomReal* geomreal_cast(Geom2Real& geom) { return &geom; }

GeomReal* geomreal_cast(Geom3Real& geom) { return &geom; }
