#pragma once

#include "tqarray/array.h"
#include "tqgeom/geomsurf.h"

#include <utility>
#include <vector>

namespace vngeom {

// How a face passes one of its edges: up when in the direction of the face's manifold sense,
// down when against it, both for an edge passed both ways (a seam).
struct UpDown {
    int up = 0;
    int down = 0;
};

// One face in its parameter plane, filled by Geom3::getFacParRep. Local vertex and edge numbers
// follow the face's vertex and edge lists of the adjacency. Valid while the face's topology and
// parametrisation are unchanged.
struct FacParRep {
    // 2 x vertices: the (u, v) of each local vertex.
    Array<double, 2> vtxPar;
    // Per local vertex SingularNone, or the collapsed side of the surface it lies on.
    std::vector<SingularVertexType> vtxSingular;
    // Per local edge the local (start, end) vertex; the same twice for an edge of one vertex,
    // (-1, -1) for an edge without vertices.
    std::vector<std::pair<int, int>> edgVtx;
    std::vector<UpDown> edgUpDown;
    // The geometry's vertex and edge numbers of the local ones.
    std::vector<int> vtxInd;
    std::vector<int> edgInd;
    // The face's parameter box (Geom3::getFacParBox).
    Array<double, 2> parBox;
};

}  // namespace vngeom
