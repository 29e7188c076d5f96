#pragma once

#include "tqdrawedit/tqdrawedit_export.h"

namespace vndrawedit {

// The error-log module "drawedit" of the library, registered on first use.
TQDRAWEDIT_API int ErrorLoggerId();

}  // namespace vndrawedit
