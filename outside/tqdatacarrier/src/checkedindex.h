#pragma once

#include "tqutil/exception.h"

#include <cstddef>
#include <string>

namespace vndatacarrier::detail {

// i as an index below n; "TOLVEX_assertion_failure" of the source and line otherwise.
inline std::size_t checkedIndex(long long i, std::size_t n, const char* source, int line)
{
    if (i < 0 || static_cast<unsigned long long>(i) >= n)
        throw vnbase::Exception(source, line, "TOLVEX_assertion_failure",
                                "Index " + std::to_string(i) + " outside 0 .. " + std::to_string(n));
    return static_cast<std::size_t>(i);
}

// The element i of entities; "TOLVEX_assertion_failure" of the source and line outside them.
template <typename T>
auto& checkedAt(T& entities, long long i, const char* source, int line)
{
    return entities[checkedIndex(i, entities.size(), source, line)];
}

// n as a size; "TOLVEX_assertion_failure" of the source and line when it is negative.
inline std::size_t checkedCount(int n, const char* source, int line)
{
    if (n < 0) throw vnbase::Exception(source, line, "TOLVEX_assertion_failure", "Negative count " + std::to_string(n));
    return static_cast<std::size_t>(n);
}

}  // namespace vndatacarrier::detail
