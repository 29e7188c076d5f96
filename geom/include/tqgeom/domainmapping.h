#pragma once

#include "tqgeom/tqgeom_export.h"

#include <utility>
#include <vector>

namespace vngeom {

// The new domain numbering after the boundaries between the domain pairs are deleted and the
// domains with removed[d] set are removed. Domains run from -nVoid (voids) over 0 (the
// exterior) to nDom; map[nVoid + d] becomes the new index of old domain d: regions touching
// the exterior become exterior, regions holding a void or a removed domain voids -V..-1, the
// others domains 1, 2, ... in the order of their lowest old index. pairs is emptied.
TQGEOM_API void findDomainMapping(std::vector<std::pair<int, int>>& pairs, const std::vector<bool>& removed,
                                  int nVoid, int nDom, std::vector<int>& map);

}  // namespace vngeom
