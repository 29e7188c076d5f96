#pragma once

#include "tqgeom/geomassoc.h"

#include <memory>
#include <utility>
#include <vector>

namespace geommanager_detail {

using EntityPairs = std::vector<std::pair<int, int>>;

// The map whose block (d, d) holds +1 at (output, input) for each pair (input, output) of
// pairs[d], nIn[d] x nOut[d] entities as the map counts them; a negative count or a pair
// outside the counts is "TOLVEX_assertion_failure" (source "geommanager") before anything is
// built.
std::shared_ptr<vngeom::GeomAssoc> checkedPairMap(std::vector<EntityPairs> pairs, const std::vector<int>& nIn,
                                                  const std::vector<int>& nOut);

}  // namespace geommanager_detail
