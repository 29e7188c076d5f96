#pragma once

#include "tqutil/tqutil_export.h"

namespace vnutil {

// Processor time of the process in seconds.
TQUTIL_API double getCPUTime();
// Seconds since the epoch, microsecond resolution; 0 when the clock cannot be read.
TQUTIL_API double getWallTime();

}  // namespace vnutil
