#pragma once

#include "tqutil/exception.h"

// The failures of face-collapse analysis, one level each under the source name
// "virtcollapsefactopo".
namespace collapse_detail {

inline constexpr const char* source = "virtcollapsefactopo";

[[noreturn]] inline void assertionFailure(int line) { throw vnbase::Exception(source, line, "TOLVEX_assertion_failure"); }

// "TOLVEX_assertion_failure" unless the invariant holds.
inline void require(bool holds, int line)
{
    if (!holds)
        assertionFailure(line);
}

}  // namespace collapse_detail
