#pragma once

#include "tqdatacarrier/fwd.h"
#include "tqutil/vnvec.h"

#include <span>

namespace vngeom::renderdraw3d {

// The direction from p, of height half, of a ray that leaves the cube of half side half around p
// through its top face clear of the triangle edges of the listed sheets as they appear from p:
// the centre of the part of the top face that is found by halving it at most 30 times towards
// the quadrant touched by the fewest projected edges. The sheets are valid carrier numbers.
vnvec::DVec3 clearRayDirection(const vndatacarrier::RenderDrawGeom3D& carrier, std::span<const int> sheets,
                               const vnvec::DVec3& p, double half);

}  // namespace vngeom::renderdraw3d
