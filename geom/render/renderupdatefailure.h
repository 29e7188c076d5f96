#pragma once

#include "tqutil/exception.h"

// Failures of the render update of virtual geometry and its face re-triangulation.
inline constexpr const char* renderUpdateSource = "geom3virtual_render";

[[noreturn]] inline void renderUpdateFailure(int line, const char* key)
{
    throw vnbase::Exception(renderUpdateSource, line, key);
}

[[noreturn]] inline void renderUpdateAssertion(int line) { renderUpdateFailure(line, "TOLVEX_assertion_failure"); }
