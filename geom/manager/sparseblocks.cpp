/*
 * Cuts a real compressed-column matrix into one smaller matrix per pair of row block and column
 * block that holds stored entries. Two identical walks over the entries do the work: the first
 * counts the entries per column of each block, the second writes them into builders sized from
 * those counts. Hash tables keyed by (row block, column block) link the walks. A finished builder
 * has its column cursors shifted back before it is turned into a matrix.
 */
#include "sparseblocks.h"

#include "geommanagerfailures.h"
#include "tqutil/vnhashmap.h"

#include <algorithm>
#include <cstddef>

namespace geommanager_detail {

namespace {

// Where each index of a partition lies: its block and its place inside.
struct SparsePartition {
    // Counts {2, 0, 1} give block {0, 0, 2} and local {0, 1, 0}; a block of size zero takes up no
    // index and so never appears in a key.
    explicit SparsePartition(const std::vector<int>& counts)
    {
        for (std::size_t b = 0; b < counts.size(); ++b) {
            require(counts[b] >= 0, __LINE__);
            for (int k = 0; k < counts[b]; ++k) {
                block.push_back(static_cast<int>(b));
                local.push_back(k);
            }
        }
    }
    std::vector<int> block;
    std::vector<int> local;
};

// Expected keys of a table over a by b blocks.
unsigned int sparseBlockKeys(std::size_t a, std::size_t b)
{
    // The product is the smaller bound when one side has a single block: 1 by 4 gives 4, while 3
    // by 4 gives 7 of the 12 possible.
    return static_cast<unsigned int>(std::min(a + b, a * b));
}

// Calls visit(key, local column, local row, value) for every stored entry, column by column;
// the key of a run of entries in one row block is looked up once by lookup(key).
template <typename Lookup, typename Visit>
void forEachBlockEntry(const Sparse& product, const SparsePartition& rows, const SparsePartition& cols,
                       Lookup lookup, Visit visit)
{
    const std::uint64_t* start = product.colStartData();
    const std::uint64_t* rowIndex = product.rowIndexData();
    const double* values = product.realData();
    for (std::uint64_t c = 0; c < product.getN(); ++c) {
        const int columnBlock = cols.block[c];
        // No block has index -1, so the first entry of each column triggers a lookup and visit
        // never runs with a target left from the previous column. Rows out of block order merely
        // cause repeated lookups.
        int rowBlock = -1;
        for (std::uint64_t k = start[c]; k < start[c + 1]; ++k) {
            const std::uint64_t r = rowIndex[k];
            if (rows.block[r] != rowBlock) {
                rowBlock = rows.block[r];
                lookup(std::pair<int, int>(rowBlock, columnBlock));
            }
            visit(cols.local[c], static_cast<std::uint64_t>(rows.local[r]), values[k]);
        }
    }
}

}  // namespace

SparseData::SparseData(int rowCount, const std::vector<int>& columnCounts)
    : starts_(columnCounts.size() + 1, 0), rowCount_(rowCount), columnCount_(static_cast<int>(columnCounts.size()))
{
    // Running sums: counts {2, 0, 1} give starts {0, 2, 2, 3}, and the last one is the total
    // number of entries.
    for (std::size_t c = 0; c < columnCounts.size(); ++c)
        starts_[c + 1] = starts_[c] + static_cast<std::uint64_t>(columnCounts[c]);
    rows_.resize(starts_.back());
    values_.resize(starts_.back());
}

void SparseData::write(int column, std::uint64_t row, double value)
{
    std::uint64_t& at = starts_[static_cast<std::size_t>(column)];
    rows_[at] = row;
    values_[at] = value;
    ++at;
}

void SparseData::shiftStarts()
{
    // After all writes {0, 2, 2, 3} has become {2, 2, 3, 3}: each cursor stands at the start of
    // the next column. Moving from the back reads each value before it is overwritten and restores
    // {0, 2, 2, 3}.
    for (std::size_t c = starts_.size() - 1; c > 0; --c)
        starts_[c] = starts_[c - 1];
    starts_[0] = 0;
}

std::shared_ptr<Sparse> SparseData::toSparse() const
{
    auto block = std::make_shared<Sparse>();
    block->setCsc(static_cast<std::uint64_t>(rowCount_), static_cast<std::uint64_t>(columnCount_), starts_, rows_,
                  values_);
    return block;
}

void splitSparseBlocks(const Sparse& product, const std::vector<int>& rowCounts, const std::vector<int>& colCounts,
                       std::vector<std::pair<std::pair<int, int>, std::shared_ptr<Sparse>>>& blocks)
{
    const SparsePartition rows(rowCounts);
    const SparsePartition cols(colCounts);
    // The walks index the partitions by row and column without a check of their own, so both sizes
    // have to match here first.
    require(product.isReal() && rows.block.size() == product.getM() && cols.block.size() == product.getN(), __LINE__);

    VnHashMap<std::shared_ptr<std::vector<int>>, std::pair<int, int>> counts(
        sparseBlockKeys(rowCounts.size(), colCounts.size()));
    std::vector<int>* columnCounts = nullptr;
    forEachBlockEntry(
        product, rows, cols,
        [&](const std::pair<int, int>& key) {
            std::shared_ptr<std::vector<int>>* found = counts.find(key);
            if (!found) {
                const auto [slot, inserted] = counts.insert(
                    key, std::make_shared<std::vector<int>>(static_cast<std::size_t>(colCounts[key.second]), 0));
                require(inserted, __LINE__);
                found = &counts.valueAt(slot);
            }
            // Points at the vector itself, not at the table slot, so it stays good when later
            // insertions move the slots.
            columnCounts = found->get();
        },
        [&](int column, std::uint64_t, double) { ++(*columnCounts)[static_cast<std::size_t>(column)]; });

    VnHashMap<std::shared_ptr<SparseData>, std::pair<int, int>> builders(counts.getNInserted());
    SparseData* builder = nullptr;
    forEachBlockEntry(
        product, rows, cols,
        [&](const std::pair<int, int>& key) {
            std::shared_ptr<SparseData>* found = builders.find(key);
            if (!found) {
                // The first walk met the same keys, so the count lookup finds an entry here.
                const auto [slot, inserted] =
                    builders.insert(key, std::make_shared<SparseData>(rowCounts[key.first], **counts.find(key)));
                require(inserted, __LINE__);
                found = &builders.valueAt(slot);
            }
            builder = found->get();
        },
        [&](int column, std::uint64_t row, double value) { builder->write(column, row, value); });

    // Results are appended; what blocks already holds stays in front.
    for (auto it = builders.begin(); it != builders.end(); ++it) {
        it->second->shiftStarts();
        blocks.emplace_back(it->first, it->second->toSparse());
    }
}

void clearFirstColumn(Sparse& s)
{
    std::vector<int> mask(s.getN(), 0);
    // A matrix without columns has an empty mask, on which front() would be undefined.
    if (!mask.empty())
        mask.front() = 1;
    s.clearColumns(mask);
}

}  // namespace geommanager_detail
