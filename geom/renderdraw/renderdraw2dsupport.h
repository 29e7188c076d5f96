#pragma once

#include "exception.h"

// What the 2D render-draw algorithms share: their failure source.
namespace vngeom::renderdraw2d {

inline constexpr const char* source = "renderdrawgeom2dalgo";

[[noreturn]] inline void fail2D(int line, const char* key) { throw vnbase::Exception(source, line, key); }

}  // namespace vngeom::renderdraw2d
