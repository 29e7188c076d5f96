#include "itolvexgeomutil.h"

#include "exception.h"

std::shared_ptr<ITolvexGeomUtil> ITolvexGeomUtil::theTolvexGeomUtil;

ITolvexGeomUtil::~ITolvexGeomUtil() = default;

std::shared_ptr<ITolvexGeomUtil> tolvexGeomUtil()
{
    std::shared_ptr<ITolvexGeomUtil> util = ITolvexGeomUtil::theTolvexGeomUtil;
    if (!util) throw vnbase::Exception("itolvexgeomutil", 15, "Internal_geometry_error", "TolvexGeomUtil not available");
    return util;
}
