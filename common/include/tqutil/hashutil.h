#pragma once

#include "tqutil/tqutil_export.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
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
    // A probe's result, with the address of the slot's tuple (null when the table is full).
    struct Probe {
        int slot;
        bool absent;
        int* tuple;
        std::pair<int, bool> found() const { return {slot, absent}; }
    };
    template <unsigned N>
    Probe probe(const int* key) const;
    // lookup of the tuple lengths 0 and 5 and more, and of a set without a table.
    std::pair<int, bool> lookupOther(int* key) const;
    // insert(key) of the tuple lengths 0 and 5 and more, and of a set that grows first.
    std::pair<int, bool> insertOther(int* key);
    // insert(key) without growth; N as for byTupleLength.
    template <unsigned N>
    std::pair<int, bool> insertNoGrowth(int* key);
    [[noreturn]] static void throwFull();
    // Copies key into the free tuple of a slot and counts it.
    template <unsigned N>
    void store(const int* key, int* tuple);
    void countCollisions(unsigned steps) const
    {
        if (steps == 0)
            return;
        // A statistic: concurrent lookups may lose counts, but never race.
        std::atomic_ref<unsigned> count(collisions_);
        count.store(count.load(std::memory_order_relaxed) + steps, std::memory_order_relaxed);
    }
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

namespace hashutil::detail {

// N = 0 stands for a tuple length of 5 or more, given as n.
template <unsigned N>
inline unsigned hashTuple(const int* key, unsigned n, unsigned m)
{
    if constexpr (N == 1) {
        return static_cast<unsigned>(key[0]);
    } else if constexpr (N != 0) {
        unsigned h = static_cast<unsigned>(key[0]);
        for (unsigned i = 1; i < N; ++i)
            h = h * m + static_cast<unsigned>(key[i]);
        return h;
    } else {
        // Powers of the multiplier rise with the index here, unlike the short tuples.
        unsigned h = static_cast<unsigned>(key[n - 1]);
        for (unsigned i = n - 1; i-- > 0;)
            h = static_cast<unsigned>(key[i]) + m * h;
        return h;
    }
}

template <unsigned N>
inline bool equalTuples(const int* a, const int* b, unsigned n)
{
    if constexpr (N == 0) {
        return std::memcmp(a, b, n * sizeof(int)) == 0;
    } else {
        for (unsigned i = 0; i < N; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
}

template <unsigned N>
inline void copyTuple(const int* from, int* to, unsigned n)
{
    if constexpr (N == 0) {
        std::memcpy(to, from, n * sizeof(int));
    } else {
        // Element by element: copy_n of a few ints becomes a call of memmove.
        for (unsigned i = 0; i < N; ++i)
            to[i] = from[i];
    }
}

}  // namespace hashutil::detail

// The set's addressing fields copied into locals: stores into tuples then cannot force them
// to be reloaded (an int store may alias the unsigned fields). N = 0: length at run time.
template <unsigned N>
struct VnIntHashSet::Slots {
    explicit Slots(const VnIntHashSet& set)
        : blocks(set.table_.data()),
          length(N == 0 ? set.tupleLength_ : N),
          shift(static_cast<unsigned>(set.blockShift_)),
          inBlock(set.tuplesPerBlock_ - 1),
          mask(set.mask_),
          multiplier(set.multiplier_)
    {
    }
    int* at(unsigned slot) const
    {
        return const_cast<int*>(blocks[slot >> shift].data()) + (slot & inBlock) * length;
    }
    unsigned hash(const int* key) const { return hashutil::detail::hashTuple<N>(key, length, multiplier); }
    static unsigned step(unsigned h) { return static_cast<unsigned>((static_cast<int>(h) >> 5) | 1); }
    // The slot after slot in a probe sequence of the given stride.
    unsigned next(unsigned slot, unsigned stride) const { return (slot + stride) & mask; }

    const std::vector<int>* blocks;
    unsigned length;
    unsigned shift;
    unsigned inBlock;
    unsigned mask;
    unsigned multiplier;
};

template <unsigned N>
inline void VnIntHashSet::store(const int* key, int* tuple)
{
    hashutil::detail::copyTuple<N>(key, tuple, N == 0 ? tupleLength_ : N);
    ++nInserted_;
}

template <unsigned N>
inline VnIntHashSet::Probe VnIntHashSet::probe(const int* key) const
{
    const Slots<N> slots(*this);
    const unsigned h = slots.hash(key);
    const unsigned stride = Slots<N>::step(h);
    unsigned slot = h & slots.mask;
    // The second slot does not depend on the first: fetched at once, a collision costs no
    // second wait for memory.
    __builtin_prefetch(slots.at(slots.next(slot, stride)));
    const unsigned size = hashSize_;
    for (unsigned steps = 0;; ++steps) {
        int* tuple = slots.at(slot);
        if (tuple[0] == emptyMarker) {
            countCollisions(steps);
            return {static_cast<int>(slot), true, tuple};
        }
        if (hashutil::detail::equalTuples<N>(tuple, key, slots.length)) {
            countCollisions(steps);
            return {static_cast<int>(slot), false, tuple};
        }
        if (steps + 1 == size) {
            // Every slot visited: the table is full and the tuple absent.
            countCollisions(size);
            return {-1, true, nullptr};
        }
        slot = slots.next(slot, stride);
    }
}

template <typename F>
inline decltype(auto) VnIntHashSet::byTupleLength(F&& f) const
{
    switch (tupleLength_) {
    case 1:
        return f(std::integral_constant<unsigned, 1>{});
    case 2:
        return f(std::integral_constant<unsigned, 2>{});
    case 3:
        return f(std::integral_constant<unsigned, 3>{});
    case 4:
        return f(std::integral_constant<unsigned, 4>{});
    default:
        return f(std::integral_constant<unsigned, 0>{});
    }
}

// Inline, so that a caller's loop of lookups keeps several table lines in flight at once.
inline std::pair<int, bool> VnIntHashSet::lookup(int* key) const
{
    // The caller's array may be shorter than the longer tuples of the cases that never run for
    // it: hide its size from the compiler, which would warn about them.
    __asm__("" : "+r"(key));
    return byTupleLength([&](auto n) {
        constexpr unsigned N = decltype(n)::value;
        if constexpr (N != 0) {
            if (hashSize_ != 0) {
                if (sortKeys_)
                    sortKey(key);
                return probe<N>(key).found();
            }
        }
        return lookupOther(key);
    });
}

template <unsigned N>
inline std::pair<int, bool> VnIntHashSet::insertNoGrowth(int* key)
{
    if (sortKeys_)
        sortKey(key);
    const Probe p = probe<N>(key);
    if (p.tuple == nullptr)
        throwFull();
    if (p.absent)
        store<N>(key, p.tuple);
    return p.found();
}

// Inline for the same reasons as lookup.
inline std::pair<int, bool> VnIntHashSet::insert(int* key)
{
    __asm__("" : "+r"(key));
    return byTupleLength([&](auto n) {
        constexpr unsigned N = decltype(n)::value;
        if constexpr (N != 0) {
            if (!(growable_ && needResize()))
                return insertNoGrowth<N>(key);
        }
        return insertOther(key);
    });
}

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

// A VnIntHashSet of fixed-length int keys with valuesPerKey values of T per table slot,
// value-initialised. With growth on, the table grows for twice the inserted keys when the set
// asks for it, every key keeping its values. Sorted keys are sorted in the caller's array. Value
// pointers stay valid until an insertion grows the table or resize.
template <typename T>
class VnIntHashMap {
public:
    VnIntHashMap(unsigned int tupleLength, unsigned int valuesPerKey, int hashBase, unsigned int size, bool grow,
                 bool sortKeys)
        : keys_(tupleLength, hashBase, size, false, sortKeys),
          valuesPerKey_(valuesPerKey),
          growable_(grow),
          values_(static_cast<std::size_t>(keys_.getHashSize()) * valuesPerKey)
    {
    }

    // (the key's values, whether it was new); a new key's values all become value, an existing
    // key's stay. A full table that cannot grow refuses a new key with "Internal_numerical_error".
    std::pair<T*, bool> insert(int* key, const T& value)
    {
        if (growable_ && keys_.needResize())
            resize(2 * keys_.getNInserted() > 2 ? 2 * keys_.getNInserted() : 2);
        const std::pair<int, bool> slot = keys_.insert(key);
        T* values = valuesAt(slot.first);
        if (slot.second)
            std::fill_n(values, valuesPerKey_, value);
        return {values, slot.second};
    }
    // The key's values; null when it is missing.
    T* lookup(int* key)
    {
        const std::pair<int, bool> slot = keys_.lookup(key);
        return slot.second ? nullptr : valuesAt(slot.first);
    }
    const T* lookup(int* key) const
    {
        const std::pair<int, bool> slot = keys_.lookup(key);
        return slot.second ? nullptr : valuesAt(slot.first);
    }

    unsigned int getNInserted() const { return keys_.getNInserted(); }
    unsigned int getHashSize() const { return keys_.getHashSize(); }
    bool needResize() const { return keys_.needResize(); }
    // The key set, for walking the stored keys by slot.
    const VnIntHashSet& keys() const { return keys_; }
    // Rebuilds the table for n keys (at least the inserted ones); every key keeps its values.
    void resize(unsigned int n)
    {
        const std::size_t slots = hashutil::getHashSize(n > 1 ? n : 1);
        std::vector<T> moved(slots * valuesPerKey_);
        keys_.rehash(n, [&](int from, int to) {
            std::move(valuesAt(from), valuesAt(from) + valuesPerKey_,
                      moved.data() + static_cast<std::size_t>(to) * valuesPerKey_);
        });
        values_.swap(moved);
    }

private:
    T* valuesAt(int slot) { return values_.data() + static_cast<std::size_t>(slot) * valuesPerKey_; }
    const T* valuesAt(int slot) const { return values_.data() + static_cast<std::size_t>(slot) * valuesPerKey_; }

    VnIntHashSet keys_;
    unsigned int valuesPerKey_;
    bool growable_;
    std::vector<T> values_;
};
