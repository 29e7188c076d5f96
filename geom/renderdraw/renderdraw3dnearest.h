#pragma once

#include "tqdatacarrier/sheet3d.h"
#include "tqutil/vnvec.h"

namespace vngeom::renderdraw3d {

// Whether some closest-point candidate of the valid sheet's triangles lies within the squared
// distance r2 of c, as findClosestPoint measures the candidates.
bool sheetMeetsBall(const vndatacarrier::Sheet3D& sheet, const vnvec::DVec3& c, double r2);

}  // namespace vngeom::renderdraw3d
