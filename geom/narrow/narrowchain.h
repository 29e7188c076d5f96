#pragma once

#include "tqgeom/domadj.h"

#include <utility>

namespace vngeom::narrowregion {

// (start, end) vertex of an edge run through in direction d; an edge without exactly two
// vertex entries is "TOLVEX_assertion_failure" from "narrowfaceregion".
std::pair<int, int> directedEdgeEnds(const DomAdj& adj, int edge, Direction d);

}  // namespace vngeom::narrowregion
