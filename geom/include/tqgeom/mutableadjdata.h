#pragma once

#include "vnvec/smallset.h"

#include <array>
#include <utility>
#include <vector>

namespace vngeom {

// The adjacency of one topology as a replay of virtual sub-operations sees it, copied from a
// DomAdj (void regions merged) and changed by each sub-operation into that after it. Per entity
// the list of (adjacent entity, sense); the face lists hold the face first.
struct MutableAdjData {
    using Lists = std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>;

    // Vertices, edges, faces.
    std::array<int, 3> numEnt{};
    Lists vertexEdges;
    Lists vertexFaces;
    Lists edgeVertices;
    Lists edgeFaces;
};

}  // namespace vngeom
