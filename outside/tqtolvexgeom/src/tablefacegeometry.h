#pragma once

#include "tqtolvexgeom/parttables.h"

namespace tqtolvexgeom {

// A 3D edge without a curve and without polyline points, or on a straight curve.
bool isStraightEdge(const PartTables::Edge& edge);

// The unit normal of the face's surface at its parameter box's lower corner, turned to the face's
// up side.
vnvec::DVec3 upSideNormal(const PartTables::Face& face);

}  // namespace tqtolvexgeom
