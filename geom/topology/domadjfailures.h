#pragma once

#include "tqutil/exception.h"

#include <set>
#include <string>

// The failures that the queries of DomAdj raise, all recorded under the source name "domadj".
namespace vngeom::domadj_detail {

inline constexpr const char* SOURCE = "domadj";

[[noreturn]] inline void internalError(int line, const std::string& detail)
{
    throw vnbase::Exception(SOURCE, line, "Internal_geometry_error", detail);
}

[[noreturn]] inline void assertionFailure(int line, const std::string& detail)
{
    throw vnbase::Exception(SOURCE, line, "TOLVEX_assertion_failure", detail);
}

inline bool contains(const std::set<int>& s, int x) { return s.find(x) != s.end(); }

}  // namespace vngeom::domadj_detail
