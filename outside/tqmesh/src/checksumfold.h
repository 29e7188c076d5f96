#pragma once

// The 64-bit FNV-1a fold of the mesh library's checksums, value by value in little-endian bytes.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace tqmesh {

class ChecksumFold {
public:
    void add(std::uint32_t value) { addBytes(value, 4); }
    void add(int value) { add(static_cast<std::uint32_t>(value)); }
    void add(double value) { addBytes(std::bit_cast<std::uint64_t>(value), 8); }
    void addCount(std::size_t n) { add(static_cast<std::uint32_t>(n)); }

    // The row's length, then its values.
    template <typename T>
    void addRow(const std::vector<T>& row)
    {
        addCount(row.size());
        for (const T value : row) add(value);
    }

    // The row count, then each row.
    template <typename T>
    void addRows(const std::vector<std::vector<T>>& rows)
    {
        addCount(rows.size());
        for (const auto& row : rows) addRow(row);
    }

    void addText(const std::string& text)
    {
        addCount(text.size());
        for (const char c : text) addBytes(static_cast<unsigned char>(c), 1);
    }

    std::uint64_t value() const { return hash_; }

private:
    void addBytes(std::uint64_t bits, int n)
    {
        for (int k = 0; k < n; ++k) {
            hash_ ^= (bits >> (8 * k)) & 0xffu;
            hash_ *= 1099511628211ull;
        }
    }

    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace tqmesh
