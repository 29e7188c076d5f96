#pragma once

#include "tqutil/exception.h"

#include "tqarray/sparse.h"

#include <vector>

// The failures of the association code, one level each under the source name of its file.
namespace vngeom::assoc_detail {

struct Failures {
    const char* source;

    [[noreturn]] void fail(int line, const char* key) const { throw vnbase::Exception(source, line, key); }

    // "TOLVEX_assertion_failure" unless the precondition holds.
    void require(bool holds, int line) const
    {
        if (!holds)
            fail(line, "TOLVEX_assertion_failure");
    }
};

inline constexpr Failures geomassocFailures{"geomassoc"};
inline constexpr Failures assochistoryFailures{"assochistory"};
inline constexpr Failures assocadjinfoFailures{"assocadjinfo"};

// An m x n matrix of the triplets; negative sizes break the caller's contract.
inline Sparse fromTriplets(const std::vector<unsigned long>& rows, const std::vector<unsigned long>& cols,
                           const std::vector<double>& values, int m, int n)
{
    geomassocFailures.require(m >= 0 && n >= 0, __LINE__);
    Sparse s;
    s.vectorTripletToSparse(rows, cols, values, static_cast<unsigned long>(m), static_cast<unsigned long>(n));
    return s;
}

}  // namespace vngeom::assoc_detail
