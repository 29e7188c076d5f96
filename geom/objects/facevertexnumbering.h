#pragma once

#include "domadj.h"
#include "vnhashmap.h"

#include <vector>

// The local numbers of a face's vertices (their positions in its vertex list, the last position
// for a repeated vertex): a dense table over the geometry's vertices when there are fewer than
// 20 times as many as the face has, else a hash map sized for the face.
class FaceVertexNumbering {
public:
    FaceVertexNumbering(int numGeomVtx, const vngeom::DomAdj::AdjList& faceVertices);
    // -1 for a vertex not on the face.
    int local(int vtx) const;

private:
    bool dense_;
    std::vector<int> table_;
    VnHashMap<int, int> map_;
};
