#pragma once

#include "tqutil_export.h"

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace hashutil {

// Table size for n entries: 2 for n < 2, else the smallest power of two above n * 1.4.
// Throws "Internal_numerical_error" ("Integer overflow") when that does not fit 32 bits.
TQUTIL_API unsigned int getHashSize(unsigned int n);

}  // namespace hashutil

// Open-addressing hash set of fixed-length int tuples, addressed by slot. Callers may keep
// per-slot values beside it; slot placement, probing and re-insertion order are stable, so
// such values can be carried over when the table is rebuilt (see rehash).
// The table is a list of blocks of at most 65536 ints. A slot is empty when the first int
// of its tuple is emptyMarker; stored tuples never start with it.
class TQUTIL_API VnIntHashSet {
public:
    static constexpr int emptyMarker = static_cast<int>(0x80000000u);

    // Placeholder without a table, to be assigned from a constructed set.
    VnIntHashSet();
    // Tuples of tupleLength ints hashed with the odd multiplier made from base.
    VnIntHashSet(unsigned int tupleLength, int base, unsigned int size, bool growable, bool sortKeys);
    // Single ints.
    VnIntHashSet(unsigned int size, bool growable);
    VnIntHashSet(const VnIntHashSet&) = default;
    VnIntHashSet(VnIntHashSet&&) noexcept = default;
    VnIntHashSet& operator=(const VnIntHashSet&) = default;
    VnIntHashSet& operator=(VnIntHashSet&&) noexcept = default;
    ~VnIntHashSet();

    // (slot, absent): the slot holding the tuple or the empty slot it would take; slot -1
    // when there is no table or it is full. Sorts the caller's key in place when sort keys
    // is on. Safe to call from several threads at once.
    std::pair<int, bool> lookup(int* key) const;
    bool contains(int* key) const { return !lookup(key).second; }
    // (slot, added); a growable set at its threshold grows first. A full table refuses a new
    // tuple with "Internal_numerical_error".
    std::pair<int, bool> insert(int* key);
    // Stores the key in a slot that lookup reported absent (no sort, no check); a growable
    // set at its threshold, and slot -1, fall back to insert(key).
    void insert(int* key, int slot);

    bool needResize() const { return nInserted_ >= resizeThreshold_; }
    // Rebuilds for n entries and re-inserts every stored tuple in old slot order.
    void resize(unsigned int n);
    // Rebuilds an empty table for n entries.
    void resizeNoRehash(unsigned int n);
    // resize(n) that reports every re-inserted tuple as onMoved(oldSlot, newSlot). The set is
    // unchanged when the new table cannot be built.
    template <typename OnMoved>
    void rehash(unsigned int n, OnMoved&& onMoved);
    void swapTable(std::vector<std::vector<int>>& other) { table_.swap(other); }
    void clear() { resizeNoRehash(0); }
    void reset();

    unsigned int getHashSize() const { return hashSize_; }
    unsigned int getNInserted() const { return nInserted_; }
    int* getTupleAddress(int slot) { return const_cast<int*>(tupleAt(static_cast<unsigned>(slot))); }
    const int* getTupleAddress(int slot) const { return tupleAt(static_cast<unsigned>(slot)); }
    void setSortKeys(bool sortKeys) { sortKeys_ = sortKeys; }

    std::size_t getSizeInMemory() const;
    // HashSize, Base, Inserted and Collisions, one per line, to std::cout.
    void display() const;

private:
    using Blocks = std::vector<std::vector<int>>;
    struct IgnoreMoves {
        void operator()(int, int) const {}
    };

    const int* tupleAt(unsigned slot) const
    {
        return table_[slot >> blockShift_].data() + (slot & (tuplesPerBlock_ - 1)) * tupleLength_;
    }
    void setBlockLayout();
    void sortKey(int* key) const;
    // Calls f with std::integral_constant<unsigned, N>: N = tuple length for 1 to 4, else 0.
    template <typename F>
    decltype(auto) byTupleLength(F&& f) const;
    template <unsigned N>
    std::pair<int, bool> probe(const int* key) const;
    template <unsigned N>
    void store(const int* key, unsigned slot);
    void countCollisions(unsigned steps) const;
    // Stores the tuples of an old block in the new table, as insert would, without comparing
    // them: they are distinct and fit below the threshold. newSlots (if not null) gets the new
    // slot of each old slot of the block, -1 for an empty one.
    void reinsertBlock(const std::vector<int>& block, int* newSlots);
    template <unsigned N>
    struct Slots;
    // Hands dropped blocks to the spares for later tables; leaves blocks empty.
    static void releaseBlocks(Blocks& blocks);

    Blocks table_;
    unsigned int tupleLength_ = 0;
    bool sortKeys_ = false;
    bool growable_ = false;
    unsigned int multiplier_ = 0;
    unsigned int hashSize_ = 0;
    unsigned int tuplesPerBlock_ = 0;
    unsigned int mask_ = 0;
    int blockShift_ = 0;
    unsigned int resizeThreshold_ = 0;
    unsigned int nInserted_ = 0;
    // Probe steps of lookups and inserts, through relaxed atomic references.
    mutable unsigned int collisions_ = 0;
};

template <typename OnMoved>
void VnIntHashSet::rehash(unsigned int n, OnMoved&& onMoved)
{
    Blocks old;
    old.swap(table_);
    const unsigned oldCount = nInserted_;
    try {
        resizeNoRehash(n);
    } catch (...) {
        table_.swap(old);
        throw;
    }
    if (tupleLength_ == 0) {
        // The one empty tuple has no ints to walk; it keeps slot 0.
        if (oldCount != 0) {
            insert(nullptr);
            onMoved(0, 0);
        }
    } else if (oldCount < resizeThreshold_) {
        // Everything fits without growing again: the direct path.
        constexpr bool reportMoves = !std::is_same_v<std::remove_cvref_t<OnMoved>, IgnoreMoves>;
        std::vector<int> newSlots(reportMoves && !old.empty() ? old[0].size() / tupleLength_ : 0);
        for (std::size_t b = 0; b < old.size(); ++b) {
            reinsertBlock(old[b], reportMoves ? newSlots.data() : nullptr);
            if constexpr (reportMoves) {
                const unsigned nTuples = static_cast<unsigned>(old[b].size() / tupleLength_);
                for (unsigned i = 0; i < nTuples; ++i)
                    if (newSlots[i] >= 0)
                        onMoved(static_cast<int>((b << blockShift_) + i), newSlots[i]);
            }
        }
    } else {
        for (std::size_t b = 0; b < old.size(); ++b) {
            const unsigned nTuples = static_cast<unsigned>(old[b].size() / tupleLength_);
            for (unsigned i = 0; i < nTuples; ++i) {
                const unsigned oldSlot = static_cast<unsigned>(b << blockShift_) + i;
                int* tuple = old[b].data() + static_cast<std::size_t>(i) * tupleLength_;
                if (tuple[0] != emptyMarker)
                    onMoved(static_cast<int>(oldSlot), insert(tuple).first);
            }
        }
    }
    releaseBlocks(old);
}
