#pragma once

// Tables of rows of any lengths in the records of the stand-ins: the row count, then each row as
// its vector record.
#include "tqutil/serialstream.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tqstub {

template <typename T>
void writeRows(OSerialStream& out, const std::vector<std::vector<T>>& rows)
{
    out << static_cast<int>(rows.size());
    for (const auto& row : rows) out << row;
}

// A count the stream cannot vouch for (each row takes at least its length) grows the table
// row by row instead of sizing it first.
template <typename T>
std::vector<std::vector<T>> readRows(ISerialStream& in)
{
    int n = 0;
    in >> n;
    if (n < 0) throw std::length_error("vector::resize");
    std::vector<std::vector<T>> rows;
    if (in.checkAvailable(static_cast<std::uint64_t>(n), sizeof(int))) rows.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) in >> rows.emplace_back();
    return rows;
}

}  // namespace tqstub
