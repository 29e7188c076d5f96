#pragma once

#include "tqpost/export.h"

namespace vnpost {

// Start-up hook of the post-processing library; the bridge calls it once per process. The first
// call registers the factory of the library's persistent objects.
TQPOST_API void initializePost();

}  // namespace vnpost
