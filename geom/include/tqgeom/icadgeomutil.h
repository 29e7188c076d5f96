#pragma once

#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <vector>

class AssocHistory;
class Geom;
class Geom3;
class Geom3Real;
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
    // The histories of the new geometries from the old ones, their parent indices positions in
    // oldIds: one per new geometry, or none when no CAD association is found.
    virtual void calcReimportAssoc(const std::vector<std::shared_ptr<Geom>>& newGeoms,
                                   const std::vector<std::shared_ptr<Geom>>& oldGeoms,
                                   const std::vector<std::vector<int>>& newIds,
                                   const std::vector<std::vector<int>>& oldIds,
                                   std::vector<std::shared_ptr<AssocHistory>>& result) const = 0;
    // The real geometry with a CAD representation, which answers makeManifoldBodies; refused with
    // "Unsupported_operation_on_this_type_of_object" here.
    virtual std::shared_ptr<Geom3> createCadRep(const std::shared_ptr<Geom3Real>& real) const;
    virtual ~ICadGeomUtil();

    static std::shared_ptr<ICadGeomUtil> theCadGeomUtil;
};

// The installed utilities; throws "Internal_geometry_error" while none is installed.
TQGEOM_API std::shared_ptr<ICadGeomUtil> cadGeomUtil();
