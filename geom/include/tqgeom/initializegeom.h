#pragma once

#include "tqgeom/tqgeom_export.h"

namespace vngeom {

// Start-up of the geometry kernel, run once per process before the first geometry operation:
// the array library's start-up, the global checks of the option and result keys of the
// geometry operations, and the kernel's serial factory after those already registered. Later
// calls do nothing, also when the first one failed part way.
TQGEOM_API void initializeGeom();

}  // namespace vngeom
