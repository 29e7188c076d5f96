#pragma once

#include "tqutil/tqutil_export.h"

namespace vnutil {

// Start-up of the base library, run once per process before any object is read: the global
// checks "report" and "simplify" ("off" 0, "on" 1, default "on"), the base library's serial
// factory and the plain record factory of the native model file. Later calls do nothing.
TQUTIL_API void initializeUtil();

}  // namespace vnutil
