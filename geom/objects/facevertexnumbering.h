#pragma once

#include "tqgeom/domadj.h"
#include "tqutil/vnhashmap.h"

#include <utility>
#include <vector>

// The local numbers of a face's vertices (their positions in its vertex list, the last position
// for a repeated vertex): a dense table over the geometry's vertices when there are fewer than
// 20 times as many as the face has, else a hash map sized for the face.
class FaceVertexNumbering {
public:
    FaceVertexNumbering(int numGeomVtx, const vngeom::DomAdj::AdjList& faceVertices);
    // -1 for a vertex not on the face.
    int local(int vtx) const;
    // The local (start, end) vertex of an edge from its vertex list: the first entry starts
    // unless its code is negative; one entry gives it twice, none (-1, -1).
    std::pair<int, int> edgeEnds(const vngeom::DomAdj::AdjList& edgeVertices) const;

private:
    bool dense_;
    std::vector<int> table_;
    VnHashMap<int, int> map_;
};
