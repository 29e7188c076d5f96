#pragma once

#include "vnvec/smallset.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cassert>

namespace vnvec {

// A set of non-negative indices: the list of its members in insertion order plus one membership
// bit per index of its range, which grows to take a larger index. Clearing touches only the bits
// of the listed members.
template <int N>
class SparseIndexSet {
public:
    explicit SparseIndexSet(int range = 0) : bits_(range) {}

    // True when the index was absent and is now listed.
    bool add(int index)
    {
        assert(index >= 0);
        if (index >= bits_.size()) bits_.resize(std::max(index + 1, 2 * bits_.size()));
        if (bits_.test(index)) return false;
        bits_.set(index);
        members_.push_back(index);
        return true;
    }
    bool contains(int index) const { return index >= 0 && index < bits_.size() && bits_.test(index); }
    void clear()
    {
        for (int index : members_) bits_.clear(index);
        members_.clear();
    }
    // Widens the range to at least range indices; members stay.
    void reserveRange(int range)
    {
        if (range > bits_.size()) bits_.resize(range);
    }

    int size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    int operator[](int i) const { return members_[i]; }
    const int* begin() const { return members_.begin(); }
    const int* end() const { return members_.end(); }

private:
    SmallSet<int, N> members_;
    TqBoolVector bits_;
};

}  // namespace vnvec
