#pragma once

#include "tqutil/exception.h"

#include <string>

// The failures of the geometry manager, one level each under the source name "geommanager".
namespace geommanager_detail {

inline constexpr const char* source = "geommanager";

[[noreturn]] inline void fail(int line, const char* key, const std::string& detail)
{
    throw vnbase::Exception(source, line, key, detail);
}

[[noreturn]] inline void fail(int line, const char* key) { throw vnbase::Exception(source, line, key); }

[[noreturn]] inline void assertionFailure(int line) { throw vnbase::Exception(source, line, "TOLVEX_assertion_failure"); }

// "TOLVEX_assertion_failure" unless the invariant holds.
inline void require(bool holds, int line)
{
    if (!holds)
        assertionFailure(line);
}

// "TOLVEX_assertion_failure" unless every pointer of the list holds an object.
template <typename Pointers>
void requireEvery(const Pointers& pointers, int line)
{
    for (const auto& p : pointers)
        require(p != nullptr, line);
}

}  // namespace geommanager_detail
