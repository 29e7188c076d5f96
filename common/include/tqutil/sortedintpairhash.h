#pragma once

#include "tqutil/hashutil.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace sortedintpair {

// Multiplier base of the pair hashes: h = smaller * m + larger.
inline constexpr int hashBase = 1000003;

// Walks the stored pairs of a key set of int pairs in slot order, each as (smaller, larger).
class PairIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::pair<int, int>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = value_type;

    PairIterator(const VnIntHashSet& keys, unsigned slot) : keys_(&keys), slot_(slot) { skipEmpty(); }

    value_type operator*() const
    {
        const int* tuple = keys_->getTupleAddress(static_cast<int>(slot_));
        return {tuple[0], tuple[1]};
    }
    PairIterator& operator++()
    {
        ++slot_;
        skipEmpty();
        return *this;
    }
    PairIterator operator++(int)
    {
        PairIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const PairIterator& a, const PairIterator& b) { return a.slot_ == b.slot_; }

private:
    void skipEmpty()
    {
        const unsigned end = keys_->getHashSize();
        while (slot_ < end && keys_->getTupleAddress(static_cast<int>(slot_))[0] == VnIntHashSet::emptyMarker)
            ++slot_;
    }

    const VnIntHashSet* keys_;
    unsigned slot_;
};

inline PairIterator beginOf(const VnIntHashSet& keys) { return {keys, 0}; }
inline PairIterator endOf(const VnIntHashSet& keys) { return {keys, keys.getHashSize()}; }

}  // namespace sortedintpair

// Open-addressing hash set of unordered pairs of ints above INT_MIN, each stored as (smaller,
// larger). size is the expected number of pairs; with grow the table grows past it, without
// grow a full table refuses a new pair with "Internal_numerical_error". Iteration runs in slot
// order, which changes when the table grows.
template <typename Int>
class SortedIntPairHash {
    static_assert(std::is_same_v<Int, int>, "pairs of int only");

public:
    SortedIntPairHash(unsigned int size, bool grow) : keys_(2, sortedintpair::hashBase, size, grow, true) {}

    // True when the pair was new.
    bool insert(Int a, Int b)
    {
        int key[2] = {a, b};
        return keys_.insert(key).second;
    }
    bool contains(Int a, Int b) const
    {
        int key[2] = {a, b};
        return keys_.contains(key);
    }
    // Empties the set; the table keeps its size.
    void clear() { keys_.reset(); }
    std::size_t size() const { return keys_.getNInserted(); }

    sortedintpair::PairIterator begin() const { return sortedintpair::beginOf(keys_); }
    sortedintpair::PairIterator end() const { return sortedintpair::endOf(keys_); }

private:
    VnIntHashSet keys_;
};

// Open-addressing hash map from an unordered pair of ints above INT_MIN to a T, the pair stored
// as (smaller, larger). Sizing, growth and iteration over the key pairs as SortedIntPairHash.
// Value pointers stay valid until an insertion grows the table.
template <typename T>
class SortedIntPairHashMap {
public:
    SortedIntPairHashMap(unsigned int size, bool grow) : map_(2, 1, sortedintpair::hashBase, size, grow, true) {}

    // (the pair's value, whether the pair was new); a present pair keeps its value.
    std::pair<T*, bool> insert(int a, int b, const T& value)
    {
        int key[2] = {a, b};
        const std::pair<Slot*, bool> found = map_.insert(key, Slot{value});
        return {&found.first->value, found.second};
    }
    // The pair's value, null when the pair is absent.
    T* find(int a, int b) { return valueOf(map_, a, b); }
    const T* find(int a, int b) const { return valueOf(map_, a, b); }
    bool contains(int a, int b) const { return find(a, b) != nullptr; }
    std::size_t size() const { return map_.getNInserted(); }

    sortedintpair::PairIterator begin() const { return sortedintpair::beginOf(map_.keys()); }
    sortedintpair::PairIterator end() const { return sortedintpair::endOf(map_.keys()); }

private:
    // A value in a class of its own: the map hands out T* also for T = bool.
    struct Slot {
        T value{};
    };

    template <typename Map>
    static auto valueOf(Map& map, int a, int b)
    {
        int key[2] = {a, b};
        auto* slot = map.lookup(key);
        return slot == nullptr ? nullptr : &slot->value;
    }

    VnIntHashMap<Slot> map_;
};
