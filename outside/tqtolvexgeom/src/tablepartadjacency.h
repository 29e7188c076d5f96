#pragma once

#include "tqgeom/adjacencygraph.h"
#include "tqtolvexgeom/parttables.h"

#include <memory>
#include <vector>

namespace tqtolvexgeom {

// One graph per column of dimPairs from the tables, appended to graphs after emptying it: +1
// entries sorted and unique, then -1 entries, then entries of value 2; a pair (d1 > d2) as the
// transpose of (d2, d1). Without ext finite voids become the exterior 0. A dimension outside
// 0 .. sdim, or rows of different lengths, raise "Illegal_domain_type_in_adjacency_algorithm"
// with the graphs before it kept.
void tableAdjacency(const PartTables& tables, const std::vector<std::vector<int>>& dimPairs, bool ext,
                    std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs);

}  // namespace tqtolvexgeom
