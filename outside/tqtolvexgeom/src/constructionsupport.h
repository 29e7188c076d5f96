#pragma once

#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <string>

namespace vnbase {
class Prop;
}

namespace tqtolvexgeom {

// The refusals of the kernel's constructions, with the source "tolvexgeomutil".
[[noreturn]] inline void refuseConstruction(int line, const std::string& op, const std::string& why)
{
    throw vnbase::Exception("tolvexgeomutil", line, "Unsupported_operation_on_this_type_of_object", op + ": " + why);
}

[[noreturn]] inline void badConstructionInput(int line, const std::string& op, const std::string& why)
{
    throw vnbase::Exception("tolvexgeomutil", line, "Internal_geometry_error", op + ": " + why);
}

// A work plane: origin + x u + y w, u and w orthonormal.
struct PlaneFrame {
    vnvec::DVec3 origin, u, w;

    vnvec::DVec3 point(double x, double y) const { return origin + u * x + w * y; }
    vnvec::DVec3 vector(double x, double y) const { return u * x + w * y; }
};

// The 3 x 3 work plane (origin, x point, y point) under "wrkpln", else "wrkp"; collinear points
// and another size: "Internal_geometry_error".
PlaneFrame workPlaneFrame(const vnbase::Prop& opts, const std::string& op);

}  // namespace tqtolvexgeom
