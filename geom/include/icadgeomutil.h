#pragma once

#include "tqgeom_export.h"

#include <memory>
#include <vector>

class Geom;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
}

// The CAD utilities that the outside kernel library implements and installs in theCadGeomUtil
// at its start-up.
class TQGEOM_API ICadGeomUtil {
public:
    // As ITolvexGeomUtil::csg, for objects that carry CAD representations.
    virtual std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>& objects, bool group, vnbase::Prop& opts,
                                      vnbase::Prop& out, vnutil::RunInfo& run) const = 0;
    virtual ~ICadGeomUtil();

    static std::shared_ptr<ICadGeomUtil> theCadGeomUtil;
};

// The installed utilities; throws "Internal_geometry_error" while none is installed.
TQGEOM_API std::shared_ptr<ICadGeomUtil> cadGeomUtil();
