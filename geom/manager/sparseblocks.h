#pragma once

#include "tqarray/sparse.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Cutting a sparse matrix into the blocks of a row and a column partition.
namespace geommanager_detail {

// Builder of one compressed-column block whose entry count per column is known: each column
// start serves as that column's cursor while entries are written.
class SparseData {
public:
    SparseData(int rowCount, const std::vector<int>& columnCounts);
    // The next entry of column; the column must have room left.
    void write(int column, std::uint64_t row, double value);
    // Turns the advanced cursors back into column starts.
    void shiftStarts();
    // The block, once shifted.
    std::shared_ptr<Sparse> toSparse() const;

private:
    std::vector<std::uint64_t> rows_;
    std::vector<std::uint64_t> starts_;
    std::vector<double> values_;
    int rowCount_;
    int columnCount_;
};

// ((row block, column block), block) for every block of the real matrix product with stored
// entries, in the order of a hash table; rowCounts and colCounts must add up to its size.
void splitSparseBlocks(const Sparse& product, const std::vector<int>& rowCounts, const std::vector<int>& colCounts,
                       std::vector<std::pair<std::pair<int, int>, std::shared_ptr<Sparse>>>& blocks);

// Removes every entry of column 0; the size stays.
void clearFirstColumn(Sparse& s);

}  // namespace geommanager_detail
