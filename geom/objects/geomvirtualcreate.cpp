/*
 * Makes a virtual geometry that starts on an empty real part; any dimension other than 2 selects
 * the 3D class, while the part is requested with sdim unchanged.
 */
#include "tqgeom/geomvirtual.h"

#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geompart.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/itolvexgeomutil.h"

#include <memory>

std::shared_ptr<GeomVirtual> GeomVirtual::createGeomVirtual(int sdim)
{
    std::shared_ptr<GeomVirtual> geom;
    if (sdim == 2)
        geom = std::make_shared<Geom2Virtual>();
    else
        geom = std::make_shared<Geom3Virtual>();
    geom->initVirtual(std::dynamic_pointer_cast<GeomReal>(tolvexGeomUtil()->createEmptyPart(sdim)));
    return geom;
}
