/*
 * Keeps one shared geometry helper in a static pointer that starts out null, and the two
 * conversions defined here do nothing but throw.
 */
#include "tqgeom/itolvexgeomutil.h"

#include "tqutil/exception.h"

std::shared_ptr<ITolvexGeomUtil> ITolvexGeomUtil::theTolvexGeomUtil;

std::shared_ptr<GeomMfd> ITolvexGeomUtil::toManifold(const std::shared_ptr<GeomMfd>&) const
{
    throw vnbase::Exception("itolvexgeomutil", __LINE__, "Unsupported_operation_on_this_type_of_object");
}

std::shared_ptr<Geom> ITolvexGeomUtil::embed2DIn3D(const std::shared_ptr<Geom2>&, vnbase::Prop&) const
{
    throw vnbase::Exception("itolvexgeomutil", __LINE__, "Unsupported_operation_on_this_type_of_object");
}

ITolvexGeomUtil::~ITolvexGeomUtil() = default;

std::shared_ptr<ITolvexGeomUtil> tolvexGeomUtil()
{
    // The copy shares ownership, so the helper tested below stays alive for the caller even if the
    // static pointer is reset.
    std::shared_ptr<ITolvexGeomUtil> util = ITolvexGeomUtil::theTolvexGeomUtil;
    if (!util) throw vnbase::Exception("itolvexgeomutil", 15, "Internal_geometry_error", "TolvexGeomUtil not available");
    return util;
}
