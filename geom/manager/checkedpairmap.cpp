/*
 * Turns per-dimension pair lists into one entity map, testing each pair against the entity counts
 * first.
 */
#include "checkedpairmap.h"

#include "geommanagerfailures.h"

#include <cstddef>

namespace geommanager_detail {

std::shared_ptr<vngeom::GeomAssoc> checkedPairMap(std::vector<EntityPairs> pairs, const std::vector<int>& nIn,
                                                  const std::vector<int>& nOut)
{
    // The count vectors may be longer than pairs but not shorter, since the loop indexes both by
    // d.
    require(nIn.size() >= pairs.size() && nOut.size() >= pairs.size(), __LINE__);
    std::vector<std::vector<std::pair<int, int>>*> lists;
    for (std::size_t d = 0; d < pairs.size(); ++d) {
        require(nIn[d] >= 0 && nOut[d] >= 0, __LINE__);
        for (const auto& [in, out] : pairs[d])
            require(in >= 0 && in < nIn[d] && out >= 0 && out < nOut[d], __LINE__);
        // Points into the by-value parameter pairs, which stays alive and unresized through the
        // constructor call.
        lists.push_back(&pairs[d]);
    }
    return std::make_shared<vngeom::GeomAssoc>(lists, nIn, nOut);
}

}  // namespace geommanager_detail
