#pragma once

#include "exception.h"

#include "tqarray/sparse.h"

#include <vector>

// The failures of the association maps, recorded under the source name "geomassoc", and the
// one way they build a matrix from triplets.
namespace vngeom::geomassoc_detail {

inline constexpr const char* SOURCE = "geomassoc";

[[noreturn]] inline void fail(int line, const char* key) { throw vnbase::Exception(SOURCE, line, key); }

// "TOLVEX_assertion_failure" unless the precondition holds.
inline void require(bool holds, int line)
{
    if (!holds)
        fail(line, "TOLVEX_assertion_failure");
}

// An m x n matrix of the triplets; negative sizes break the caller's contract.
inline Sparse fromTriplets(const std::vector<unsigned long>& rows, const std::vector<unsigned long>& cols,
                           const std::vector<double>& values, int m, int n)
{
    require(m >= 0 && n >= 0, __LINE__);
    Sparse s;
    s.vectorTripletToSparse(rows, cols, values, static_cast<unsigned long>(m), static_cast<unsigned long>(n));
    return s;
}

}  // namespace vngeom::geomassoc_detail
