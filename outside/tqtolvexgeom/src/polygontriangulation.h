#pragma once

#include "tqutil/vnvec.h"

#include <array>
#include <vector>

namespace tqtolvexgeom {

// Triangles covering a planar region given in plane coordinates. loops hold indices into points:
// the first the outer boundary counter-clockwise, any others holes clockwise inside it or slits
// (two points, the way there and back); a point may be shared by loops. Each hole is joined to
// the outer boundary at a shared point or by a bridge, then ears are clipped
// from the second point on, so a convex outer loop without holes gives the fan from its first
// point. Corners are appended counter-clockwise to corners[0], [1], [2]. A region whose loops
// cross, or whose triangles would not cover exactly its area, is refused with
// "Unsupported_operation_on_this_type_of_object".
void triangulatePolygon(const std::vector<vnvec::DVec2>& points, const std::vector<std::vector<int>>& loops,
                        std::array<std::vector<int>, 3>& corners);

// Twice the signed area the loop encloses, positive when it runs counter-clockwise.
double loopDoubleArea(const std::vector<vnvec::DVec2>& points, const std::vector<int>& loop);

}  // namespace tqtolvexgeom
