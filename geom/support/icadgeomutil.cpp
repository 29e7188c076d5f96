#include "icadgeomutil.h"

#include "exception.h"

std::shared_ptr<ICadGeomUtil> ICadGeomUtil::theCadGeomUtil;

ICadGeomUtil::~ICadGeomUtil() = default;

std::shared_ptr<ICadGeomUtil> cadGeomUtil()
{
    std::shared_ptr<ICadGeomUtil> util = ICadGeomUtil::theCadGeomUtil;
    if (!util) throw vnbase::Exception("icadgeomutil", 15, "Internal_geometry_error", "CadGeomUtil not available");
    return util;
}
