#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/prop.h"

#include <memory>
#include <utility>
#include <vector>

namespace vngeom {

// The objects that take part in pair creation: option "paircand" as a string ("all" sets
// every flag, any other string clears them) or as a list of names matched against the
// object names of "ns", which must hold one name per flag.
TQGEOM_API void getPairCandidates(const vnbase::Prop& options, std::vector<bool>& cand);

// Entity pairs of dimension dim between the parts of an assembly, grouped per pair of parts
// into patches connected through shared entities of dimension dim - 1 (one patch per pair of
// parts without adjacency), stored in out under "pairs" + dim as four int vectors: offsets
// and entities of the first sides, offsets and entities of the second sides. entPart[e].first
// is the part of entity e; pairs are oriented to the lower part first and reordered.
TQGEOM_API void setPairsInProp(int dim, std::vector<std::pair<int, int>>& pairs,
                               const std::vector<std::pair<int, int>>& entPart, const std::shared_ptr<DomAdj>& adj,
                               vnbase::Prop& out);

}  // namespace vngeom
