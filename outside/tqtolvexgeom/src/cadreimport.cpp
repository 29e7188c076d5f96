/*
 * Answers a reimport association request with whatever an installed script returns, after
 * recording the call and checking the number of histories.
 */
#include "tqtolvexgeom/csgscripts.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "stubkit/recorder.h"
#include "tqutil/exception.h"

#include <string>
#include <utility>
#include <vector>

namespace tqtolvexgeom {

// Without a script, or with one that returns nothing, result ends up empty. That is accepted
// whatever the number of new geometries.
void CadGeomUtil::calcReimportAssoc(const std::vector<std::shared_ptr<Geom>>& newGeoms,
                                    const std::vector<std::shared_ptr<Geom>>& oldGeoms,
                                    const std::vector<std::vector<int>>& newIds,
                                    const std::vector<std::vector<int>>& oldIds,
                                    std::vector<std::shared_ptr<AssocHistory>>& result) const
{
    tqstub::record("ICadGeomUtil::calcReimportAssoc", newGeoms, oldGeoms, newIds, oldIds);
    const ReimportScript script = reimportScript();
    std::vector<std::shared_ptr<AssocHistory>> histories;
    if (script)
        histories = script(newGeoms, oldGeoms, newIds, oldIds);
    // A list that is not empty must have one history per new geometry: 2 histories for 3
    // geometries throw.
    if (!histories.empty() && histories.size() != newGeoms.size())
        throw vnbase::Exception("cadreimport", __LINE__, "Internal_geometry_error",
                                "scripted reimport: " + std::to_string(histories.size()) + " histories for " +
                                    std::to_string(newGeoms.size()) + " geometries");
    // Assigned last, so a failed check leaves the caller's vector untouched.
    result = std::move(histories);
}

}  // namespace tqtolvexgeom
