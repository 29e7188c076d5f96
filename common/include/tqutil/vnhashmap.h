#pragma once

#include "tqutil/exception.h"
#include "tqutil/hashutil.h"
#include "tqutil/largetable.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// Hash of the keys of VnHashMap. All arithmetic wraps modulo 2^32 (2^64 for 64-bit keys); right
// shifts of signed values are arithmetic.
class VnHashFun {
public:
    // Integer mix, a non-negative 31-bit value.
    int operator()(int x) const
    {
        std::uint32_t m = static_cast<std::uint32_t>(x) * 4097u;
        m ^= shiftRight(m, 22);
        m *= 17u;
        m ^= shiftRight(m, 9);
        m *= 1025u;
        m ^= shiftRight(m, 2);
        m *= 129u;
        return static_cast<int>((m ^ shiftRight(m, 12)) & 0x7fffffffu);
    }
    int operator()(const std::vector<int>& key) const
    {
        std::uint32_t h = 1;
        for (int x : key) h = 31u * h + static_cast<std::uint32_t>((*this)(x));
        return static_cast<int>(h);
    }
    // |hf(a) * 69069 + hf(b) * 362437|
    int operator()(const std::pair<int, int>& key) const
    {
        const std::uint32_t h = static_cast<std::uint32_t>((*this)(key.first)) * 69069u +
                                static_cast<std::uint32_t>((*this)(key.second)) * 362437u;
        return static_cast<int>(absolute(h));
    }
    // The integer mix on 64 bits with logical shifts, low 31 bits.
    int operator()(unsigned long long x) const
    {
        x *= 4097ull;
        x ^= x >> 22;
        x *= 17ull;
        x ^= x >> 9;
        x *= 1025ull;
        x ^= x >> 2;
        x *= 129ull;
        return static_cast<int>((x ^ (x >> 12)) & 0x7fffffffull);
    }

    // |h| of the signed 32-bit value with the bits h; -2^31 stays itself.
    static std::uint32_t absolute(std::uint32_t h) { return static_cast<std::int32_t>(h) < 0 ? 0u - h : h; }

private:
    // Arithmetic right shift of the signed value with the bits m.
    static std::uint32_t shiftRight(std::uint32_t m, int n)
    {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(m) >> n);
    }
};

// Key equality of VnHashMap; vectors compare their lengths first.
class VnHashComp {
public:
    bool operator()(int a, int b) const { return a == b; }
    bool operator()(unsigned long long a, unsigned long long b) const { return a == b; }
    bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const
    {
        return a.first == b.first && a.second == b.second;
    }
    bool operator()(const std::vector<int>& a, const std::vector<int>& b) const
    {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
};

// Open-addressing hash map: one table of a power-of-two size, an odd probe step derived from
// the hash, growth by rebuilding into a larger table, no removal of single keys. Slots returned
// by insert and findIndex stay valid until the next insertion or resize. Not for concurrent
// writers; lookups may run side by side while nothing inserts.
// The occupancy of the slots is kept apart from the entries, one byte per slot that also holds
// seven bits of the key's hash: a probe passes a used slot of another hash without reading its
// entry, and growth and iteration walk the bytes.
template <class Value, class Key, class Fun = VnHashFun, class Comp = VnHashComp>
class VnHashMap {
public:
    // A free entry holds a default key and value.
    struct TableEntry {
        Key key{};
        Value value{};
    };

    // Iteration over the used slots in ascending slot order. Dereferencing yields a copy of the
    // slot's key and value held by the iterator.
    class Iterator {
    public:
        Iterator(const VnHashMap* map, unsigned int index) : map_(map), index_(index) { skipFree(); }

        const std::pair<Key, Value>& operator*()
        {
            const TableEntry& entry = map_->table_[index_];
            current_.first = entry.key;
            current_.second = entry.value;
            return current_;
        }
        const std::pair<Key, Value>* operator->() { return &**this; }
        Iterator& operator++()
        {
            if (index_ < map_->hashSize_) {
                ++index_;
                skipFree();
            }
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b)
        {
            return a.map_ == b.map_ && a.index_ == b.index_;
        }
        unsigned int index() const { return index_; }

    private:
        // The free bytes are read eight at a time (loaded little-endian): the lowest byte that
        // is not zero is the first used slot.
        void skipFree()
        {
            const unsigned int size = map_->hashSize_;
            const std::uint8_t* used = map_->used_.data();
            if (index_ > size) index_ = size;
            for (; index_ + 8 <= size; index_ += 8) {
                std::uint64_t word;
                std::memcpy(&word, used + index_, 8);
                if (word != 0) {
                    index_ += static_cast<unsigned int>(std::countr_zero(word)) / 8;
                    return;
                }
            }
            while (index_ < size && used[index_] == freeSlot) ++index_;
        }

        const VnHashMap* map_;
        unsigned int index_;
        std::pair<Key, Value> current_;
    };

    // With expectedCount 0 and growth on, no table exists until the first insertion.
    explicit VnHashMap(unsigned int expectedCount = 0, bool growable = true) : growable_(growable)
    {
        if (expectedCount != 0 || !growable) resizeNoRehash(expectedCount);
    }

    // Empties the map and sizes the table for expectedCount keys.
    void resizeNoRehash(unsigned int expectedCount)
    {
        const unsigned int n = hashutil::getHashSize(expectedCount);
        if (nInserted_ == 0 && n == hashSize_ && table_.size() == hashSize_) return;
        // The bytes first: entries that then fail to grow leave a map unchanged but for spare bytes.
        used_.resize(n);
        table_.resize(n);
        setSize(n);
        clear();
    }

    // Sizes the table for expectedCount keys and inserts every key again, in old slot order.
    // A failure leaves the map as it was.
    void resize(unsigned int expectedCount)
    {
        VnHashMap fresh(0, growable_);
        fresh.nCollisions_ = nCollisions_;
        fresh.resizeNoRehash(expectedCount);
        // Keys move when the new table takes them all without growing or filling up; otherwise
        // they are copied, so that a failure part way loses nothing.
        const bool fits = growable_ ? nInserted_ <= fresh.growLimit_ : nInserted_ <= fresh.hashSize_;
        if (fits) {
            moveInto(fresh);
        } else {
            for (std::size_t old = 0; old < table_.size(); ++old) {
                if (used_[old] == freeSlot) continue;
                const auto [slot, inserted] = fresh.insert(table_[old].key);
                if (inserted) fresh.table_[slot].value = table_[old].value;
            }
        }
        swap(fresh);
    }

    // (slot, inserted now). A growable map at its limit grows first, even for a present key.
    // A new key in a full table raises "TOLVEX_assertion_failure".
    std::pair<unsigned int, bool> insert(const Key& key) { return insertKey(key); }
    std::pair<unsigned int, bool> insert(Key&& key) { return insertKey(std::move(key)); }
    // As insert(key); the value is stored only for a key inserted now.
    std::pair<unsigned int, bool> insert(const Key& key, const Value& value)
    {
        const auto result = insertKey(key);
        if (result.second) table_[result.first].value = value;
        return result;
    }
    // Adds w to the key's value; an absent key is inserted with the value w.
    void add(const Key& key, const Value& w)
    {
        const auto [slot, inserted] = insert(key, w);
        if (!inserted) table_[slot].value += w;
    }

    // (slot, absent); (0, absent) on an empty map. An absent key of a full table reports the
    // slot hashSize.
    std::pair<unsigned int, bool> findIndex(const Key& key) const
    {
        if (nInserted_ == 0) return {0u, true};
        const Probe p = probe(key);
        return {p.slot, !p.found};
    }
    Value* find(const Key& key)
    {
        if (nInserted_ == 0) return nullptr;
        const Probe p = probe(key);
        return p.found ? &table_[p.slot].value : nullptr;
    }
    const Value* find(const Key& key) const { return const_cast<VnHashMap*>(this)->find(key); }
    // The value of a slot that insert or findIndex has just returned; not checked.
    Value& valueAt(unsigned int slot) { return table_[slot].value; }
    const Value& valueAt(unsigned int slot) const { return table_[slot].value; }

    // Frees every used entry; the table keeps its size.
    void clear()
    {
        for (std::size_t slot = 0; nInserted_ > 0 && slot < table_.size(); ++slot) {
            if (used_[slot] == freeSlot) continue;
            table_[slot] = TableEntry{};
            used_[slot] = freeSlot;
            --nInserted_;
        }
        nInserted_ = 0;
    }

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, hashSize_); }

    unsigned int getHashSize() const { return hashSize_; }
    unsigned int getNInserted() const { return nInserted_; }
    // Extra probe steps taken by insertions since construction.
    int getNCollisions() const { return nCollisions_; }

private:
    struct Probe {
        unsigned int slot;
        bool found;
        int steps;
        std::uint8_t mark;
    };

    void setSize(unsigned int n)
    {
        hashSize_ = n;
        hashMask_ = static_cast<int>(n - 1);
        growLimit_ = static_cast<unsigned int>(n * 0.71);
    }

    // Occupancy bytes: free, or the high bit with seven bits of the hash.
    static constexpr std::uint8_t freeSlot = 0;
    static std::uint8_t usedMark(std::uint32_t a) { return static_cast<std::uint8_t>(0x80u | ((a >> 16) & 0x7fu)); }

    // The odd step of the probe sequence of a = homeHash(key).
    static std::uint32_t probeStep(std::uint32_t a) { return static_cast<std::uint32_t>((static_cast<std::int32_t>(a) >> 5) | 1); }

    std::uint32_t homeHash(const Key& key) const { return VnHashFun::absolute(static_cast<std::uint32_t>(hash_(key))); }

    // The lookup's walk along the probe sequence to the key or the first free slot; every slot
    // is visited once, so a full table without the key ends with the slot hashSize.
    Probe probe(const Key& key) const { return probe(key, homeHash(key)); }
    // a = homeHash(key). Only a table without a free slot needs the walk bounded.
    Probe probe(const Key& key, std::uint32_t a) const
    {
        if (nInserted_ < hashSize_) [[likely]] return walk<false>(key, a);
        return walk<true>(key, a);
    }
    // The walk of probe; bounded, it stops after hashSize slots.
    template <bool bounded>
    Probe walk(const Key& key, std::uint32_t a) const
    {
        const std::uint32_t mask = static_cast<std::uint32_t>(hashMask_);
        const std::uint32_t step = probeStep(a);
        const std::uint8_t mark = usedMark(a);
        const std::uint8_t* used = used_.data();
        const TableEntry* entries = table_.data();
        std::uint32_t slot = a & mask;
        // The home entry is fetched while its byte is read.
        __builtin_prefetch(entries + slot);
        for (int steps = 0; !bounded || static_cast<unsigned int>(steps) < hashSize_; ++steps) {
            const std::uint8_t u = used[slot];
            if (u == freeSlot) return {slot, false, steps, mark};
            if (u == mark && equal_(entries[slot].key, key)) return {slot, true, steps, mark};
            slot = (slot + step) & mask;
        }
        return {hashSize_, false, static_cast<int>(hashSize_), mark};
    }

    // Out of line: the insertion paths stay small where they are inlined.
    [[gnu::noinline]] void grow() { resize(nInserted_ == 0 ? 2 : 2 * nInserted_); }

    template <class K>
    std::pair<unsigned int, bool> insertKey(K&& key)
    {
        if (growable_ && nInserted_ >= growLimit_) [[unlikely]] grow();
        return insertHashed(std::forward<K>(key), homeHash(key));
    }

    // As insertKey without growth; a = homeHash(key).
    template <class K>
    std::pair<unsigned int, bool> insertHashed(K&& key, std::uint32_t a)
    {
        // Bounded: the test for a free slot would cost insertion more than it saves.
        const Probe p = walk<true>(key, a);
        nCollisions_ += p.steps;
        if (p.found) return {p.slot, false};
        if (p.slot == hashSize_)
            throw vnbase::Exception("vnhashmap", __LINE__, "TOLVEX_assertion_failure", "Hash table full");
        table_[p.slot].key = std::forward<K>(key);
        used_[p.slot] = p.mark;
        ++nInserted_;
        return {p.slot, true};
    }

    // Moves every entry, in slot order, into target, an empty table that takes them all without
    // growing. The keys are distinct, so each takes the first free slot of its probe sequence,
    // as insertion would give it. The used slots are found from their bytes, a group at a time;
    // the keys of a group are hashed, and their home slots in the target fetched, before the
    // first of them is placed, so that the placements do not wait for memory one by one.
    void moveInto(VnHashMap& target)
    {
        // The target's fields in locals: stores into entries cannot force them to be reloaded.
        const std::uint32_t mask = static_cast<std::uint32_t>(target.hashMask_);
        std::uint8_t* used = target.used_.data();
        TableEntry* entries = target.table_.data();
        int steps = 0;
        unsigned int moved = 0;
        std::uint32_t hashes[usedGroup];
        // Tables are a power of two in size: every group is of the same size.
        const std::size_t group = std::min<std::size_t>(usedGroup, hashSize_);
        for (std::size_t first = 0; first < hashSize_; first += group) {
            const std::uint64_t usedHere = usedBits(first);
            if (usedHere == 0) continue;
            // Free slots too, with their default keys: a loop without branches, which the
            // compiler may turn into vector operations.
            for (std::size_t i = 0; i < group; ++i) hashes[i] = homeHash(table_[first + i].key);
            for (std::uint64_t bits = usedHere; bits != 0; bits &= bits - 1) {
                const std::uint32_t home = hashes[std::countr_zero(bits)] & mask;
                __builtin_prefetch(used + home, 1);
                __builtin_prefetch(entries + home, 1);
            }
            for (std::uint64_t bits = usedHere; bits != 0; bits &= bits - 1) {
                const int i = std::countr_zero(bits);
                const std::uint32_t a = hashes[i];
                const std::uint32_t step = probeStep(a);
                std::uint32_t slot = a & mask;
                for (; used[slot] != freeSlot; ++steps) slot = (slot + step) & mask;
                used[slot] = usedMark(a);
                TableEntry& entry = table_[first + static_cast<std::size_t>(i)];
                entries[slot].key = std::move(entry.key);
                entries[slot].value = std::move(entry.value);
                ++moved;
            }
        }
        target.nCollisions_ += steps;
        target.nInserted_ += moved;
    }

    static constexpr std::size_t usedGroup = 64;

    // One bit per used slot of the usedGroup slots from first (fewer at the end of the table).
    std::uint64_t usedBits(std::size_t first) const
    {
        const std::size_t count = std::min<std::size_t>(usedGroup, hashSize_ - first);
        const std::uint8_t* used = used_.data() + first;
        std::uint64_t bits = 0;
        std::size_t i = 0;
        // The high bits of eight bytes (loaded little-endian) gathered into one byte, in slot order.
        for (; i + 8 <= count; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, used + i, 8);
            bits |= (((word & 0x8080808080808080ull) * 0x0002040810204081ull) >> 56) << i;
        }
        for (; i < count; ++i) bits |= static_cast<std::uint64_t>(used[i] != freeSlot) << i;
        return bits;
    }

    void swap(VnHashMap& other)
    {
        table_.swap(other.table_);
        used_.swap(other.used_);
        std::swap(growable_, other.growable_);
        std::swap(hashSize_, other.hashSize_);
        std::swap(hashMask_, other.hashMask_);
        std::swap(growLimit_, other.growLimit_);
        std::swap(nInserted_, other.nInserted_);
        std::swap(nCollisions_, other.nCollisions_);
    }

    std::vector<TableEntry, largetable::Allocator<TableEntry>> table_;
    // One occupancy byte per entry of table_.
    std::vector<std::uint8_t, largetable::Allocator<std::uint8_t>> used_;
    bool growable_;
    unsigned int hashSize_ = 0;
    int hashMask_ = -1;
    unsigned int growLimit_ = 0;
    unsigned int nInserted_ = 0;
    int nCollisions_ = 0;
    [[no_unique_address]] Fun hash_;
    [[no_unique_address]] Comp equal_;
};
