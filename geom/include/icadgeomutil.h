#pragma once

#include "tqgeom_export.h"

#include <memory>

// The CAD utilities that the outside kernel library implements and installs in theCadGeomUtil
// at its start-up.
class TQGEOM_API ICadGeomUtil {
public:
    virtual ~ICadGeomUtil();

    static std::shared_ptr<ICadGeomUtil> theCadGeomUtil;
};

// The installed utilities; throws "Internal_geometry_error" while none is installed.
TQGEOM_API std::shared_ptr<ICadGeomUtil> cadGeomUtil();
