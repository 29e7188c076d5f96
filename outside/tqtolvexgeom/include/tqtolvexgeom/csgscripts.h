#pragma once

#include "tqtolvexgeom/tolvexgeomutil.h"

#include <functional>
#include <memory>
#include <vector>

class AssocHistory;
class Geom;
namespace vnbase {
class Prop;
}

namespace tqtolvexgeom {

// Kernel results chosen by tests, and a view of the options that reach the kernel.
using CsgScript = std::function<std::shared_ptr<Geom>(std::vector<std::shared_ptr<Geom>>& objects, int sdim,
                                                      bool group, vnbase::Prop& opts, vnbase::Prop& out)>;
using SelfCsgScript = std::function<void(Geom& geom, vnbase::Prop& opts)>;
using ReimportScript = std::function<std::vector<std::shared_ptr<AssocHistory>>(
    const std::vector<std::shared_ptr<Geom>>& newGeoms, const std::vector<std::shared_ptr<Geom>>& oldGeoms,
    const std::vector<std::vector<int>>& newIds, const std::vector<std::vector<int>>& oldIds)>;

// The following calls of both csg operations, after recording themselves, return f's result (the
// CAD form passes sdim -1); a result whose history has not one parent per object is refused with
// "Internal_geometry_error".
TQTOLVEXGEOM_API void scriptCsg(CsgScript f);
// The following calls of selfCsg, after recording themselves, call g instead.
TQTOLVEXGEOM_API void scriptSelfCsg(SelfCsgScript g);
// The following calls of calcReimportAssoc, after recording themselves, return f's histories.
TQTOLVEXGEOM_API void scriptReimport(ReimportScript f);
// Ends every script.
TQTOLVEXGEOM_API void clearScripts();

// The scripts set, empty when none.
CsgScript csgScript();
SelfCsgScript selfCsgScript();
ReimportScript reimportScript();

}  // namespace tqtolvexgeom
