#pragma once

#include "tqnutil/export.h"

namespace vnmath {

// The standard normal quantile: x with Phi(x) = p. p = 0 gives -infinity, p = 1 +infinity;
// any other p outside (0, 1), and NaN, give NaN.
TQNUTIL_API double invNormalCDF(double p);

}  // namespace vnmath
