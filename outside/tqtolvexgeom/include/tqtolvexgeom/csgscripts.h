#pragma once

#include "tqtolvexgeom/tolvexgeomutil.h"

#include <functional>
#include <memory>
#include <vector>

class Geom;
namespace vnbase {
class Prop;
}

namespace tqtolvexgeom {

// Kernel results chosen by tests, and a view of the options that reach the kernel.
using CsgScript = std::function<std::shared_ptr<Geom>(std::vector<std::shared_ptr<Geom>>& objects, int sdim,
                                                      bool group, vnbase::Prop& opts, vnbase::Prop& out)>;
using SelfCsgScript = std::function<void(Geom& geom, vnbase::Prop& opts)>;

// The following calls of both csg operations, after recording themselves, return f's result (the
// CAD form passes sdim -1); a result whose history has not one parent per object is refused with
// "Internal_geometry_error".
TQTOLVEXGEOM_API void scriptCsg(CsgScript f);
// The following calls of selfCsg, after recording themselves, call g instead.
TQTOLVEXGEOM_API void scriptSelfCsg(SelfCsgScript g);
// Ends both scripts.
TQTOLVEXGEOM_API void clearScripts();

// The scripts set, empty when none.
CsgScript csgScript();
SelfCsgScript selfCsgScript();

}  // namespace tqtolvexgeom
