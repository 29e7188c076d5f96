#pragma once

#include "tqutil/tqutil_export.h"

#include <string>

namespace vnbase {

// Opens the image library "libGraphicsMagick.so" by name, resolves the functions the base
// library calls and initialises it with path, once: true then and whenever it is already
// loaded (the path is not looked at again). A failed load leaves nothing behind and throws the
// loader's "Failed_to_load_library" or "Symbol_not_found"; a later call tries again.
TQUTIL_API bool loadGraphicsMagick(const std::string& path);

}  // namespace vnbase
