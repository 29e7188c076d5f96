#pragma once

#include "tqtolvexgeom/parttables.h"

#include <vector>

namespace tqtolvexgeom {

// A 3D edge without a curve and without polyline points, or on a straight curve or a spline of
// degree 1 with two control points.
bool isStraightEdge(const PartTables::Edge& edge);

// The unit normal of the face's surface at its parameter box's lower corner, turned to the face's
// up side.
vnvec::DVec3 upSideNormal(const PartTables::Face& face);

// One step of a face's boundary walk: the edge with its code in the face, run from vertex from to
// vertex to.
struct LoopStep {
    int edge;
    int code;
    int from;
    int to;
};

// The face's boundary as closed walks, each from the first unused step on, in the order the
// face's list gives the steps; an edge inside the face (code 2) is walked there and back. Empty
// when a listed edge is not straight, a code is not +1, -1 or 2, or a walk cannot be closed.
std::vector<std::vector<LoopStep>> straightBoundaryWalks(const PartTables& t, const PartTables::Face& face);

// The face's boundary as one closed walk from the start of its first listed edge; empty unless
// the face lists only straight edges with codes +1 and -1 that close one loop of at least three
// steps.
std::vector<LoopStep> straightBoundaryLoop(const PartTables& t, const PartTables::Face& face);

}  // namespace tqtolvexgeom
