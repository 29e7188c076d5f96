#pragma once

#include "tqutil/exception.h"

// The source names under which the bases fail, shared by each base's own source and the source
// in objects/ that holds its casts and members on the concrete kinds.
namespace base_detail {

inline constexpr const char* GEOMASSEMBLY_SOURCE = "geomassembly";
inline constexpr const char* GEOMPART_SOURCE = "geompart";
inline constexpr const char* GEOMREAL_SOURCE = "geomreal";
inline constexpr const char* geomVirtualSource = "geomvirtual";

[[noreturn]] inline void refused(int line)
{
    throw vnbase::Exception(GEOMASSEMBLY_SOURCE, line, "Internal_geometry_error");
}

}  // namespace base_detail
