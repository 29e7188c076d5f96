/*
 * Turns sparse matrices and exceptions into short strings that tests compare with literals, and
 * builds small matrices from triplets. A mismatch shows up as readable text in the failed
 * comparison.
 */
#pragma once

#include "tqarray/sparse.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// "MxN" and the entries "(row,col)=value" ordered by row, then column.
inline std::string show(const Sparse& s)
{
    std::vector<std::tuple<int, int, double>> entries;
    std::vector<double> values(s.getNnz());
    // Values are fetched in storage order, so the same k indexes both the value and its row.
    s.getReal(values.data());
    for (std::uint64_t c = 0; c < s.getN(); ++c)
        for (std::uint64_t k = s.colStartData()[c]; k < s.colStartData()[c + 1]; ++k)
            entries.emplace_back(static_cast<int>(s.rowIndexData()[k]), static_cast<int>(c), values[k]);
    // Storage runs column by column; sorting gives the row order.
    std::sort(entries.begin(), entries.end());
    std::ostringstream out;
    out << s.getM() << "x" << s.getN();
    for (const auto& [r, c, v] : entries)
        out << " (" << r << "," << c << ")=" << v;
    return out.str();
}

inline Sparse triplets(const std::vector<unsigned long>& rows, const std::vector<unsigned long>& cols,
                const std::vector<double>& values, unsigned long m, unsigned long n)
{
    Sparse s;
    return s.vectorTripletToSparse(rows, cols, values, m, n);
}

// The key of a one-level failure recorded under source.
inline std::string key(const vnbase::Exception& e, const std::string& source = "geomassoc")
{
    // An unexpected depth or source returns the full exception text, which then fails the
    // comparison visibly.
    if (e.getDepth() != 1 || e.getFile(0) != source)
        return "not one " + source + " level: " + e.toString();
    return e.getMessage(0);
}
