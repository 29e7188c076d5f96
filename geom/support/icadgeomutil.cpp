/*
 * Keeps one shared CAD geometry helper in a static pointer that starts out null; fetching it while
 * null throws, as does the conversion defined here, so callers need no null check.
 */
#include "tqgeom/icadgeomutil.h"

#include "tqutil/exception.h"

std::shared_ptr<ICadGeomUtil> ICadGeomUtil::theCadGeomUtil;

std::shared_ptr<Geom3> ICadGeomUtil::createCadRep(const std::shared_ptr<Geom3Real>&) const
{
    throw vnbase::Exception("icadgeomutil", __LINE__, "Unsupported_operation_on_this_type_of_object");
}

ICadGeomUtil::~ICadGeomUtil() = default;

std::shared_ptr<ICadGeomUtil> cadGeomUtil()
{
    std::shared_ptr<ICadGeomUtil> util = ICadGeomUtil::theCadGeomUtil;
    if (!util) throw vnbase::Exception("icadgeomutil", 15, "Internal_geometry_error", "CadGeomUtil not available");
    return util;
}
