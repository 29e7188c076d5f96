#pragma once

#include "tqgeom_export.h"
#include "vnvec.h"

#include <vector>

namespace vngeom {

// Whether the segment p q meets the closed box given as xmin, xmax, ymin, ymax (four values).
TQGEOM_API bool segmentTouchesBox(const std::vector<double>& box, const vnvec::DVec2& p, const vnvec::DVec2& q);

}  // namespace vngeom
