/*
 * Builds a Geom3Virtual over an empty real part of the given dimension, which a caller can replace
 * through initVirtual; dimension 2 ends in an exception.
 */
#include "geomvirtual.h"

#include "exception.h"
#include "geom3virtual.h"
#include "geompart.h"
#include "geomreal.h"
#include "itolvexgeomutil.h"

#include <memory>

std::shared_ptr<GeomVirtual> GeomVirtual::createGeomVirtual(int sdim)
{
    if (sdim == 2)
        throw vnbase::Exception("geomvirtual", __LINE__, "Not_yet_implemented");
    std::shared_ptr<GeomVirtual> geom = std::make_shared<Geom3Virtual>();
    geom->initVirtual(std::dynamic_pointer_cast<GeomReal>(tolvexGeomUtil()->createEmptyPart(sdim)));
    return geom;
}
