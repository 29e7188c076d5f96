#pragma once

#include "tqarray/array.h"
#include "tqnutil/export.h"
#include "tqutil/vnvec.h"

namespace dvecutil {

// The three values of a in storage order; any other element count throws std::invalid_argument.
TQNUTIL_API vnvec::DVec3 createDVec3(const Array<double, 2>& a);

}  // namespace dvecutil
