#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

namespace vnvec {

// Ordered small vector with room for N elements inline. Elements keep insertion order and may
// repeat. Appending at full capacity moves them to heap storage of max(2 x capacity, count + 1);
// reserve(c) above the capacity moves them to heap storage of exactly c elements; clear() keeps
// the storage. Copies copy the elements.
template <typename T, int N>
class SmallSet {
    static_assert(N > 0);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    SmallSet() = default;
    SmallSet(const SmallSet& other) { copyFrom(other); }
    SmallSet(SmallSet&& other) noexcept { takeFrom(other); }
    ~SmallSet() { freeHeap(); }

    SmallSet& operator=(const SmallSet& other)
    {
        if (this != &other) {
            count_ = 0;
            copyFrom(other);
        }
        return *this;
    }
    SmallSet& operator=(SmallSet&& other) noexcept
    {
        if (this != &other) {
            freeHeap();
            data_ = inline_.data();
            capacity_ = N;
            takeFrom(other);
        }
        return *this;
    }

    int size() const { return count_; }
    int capacity() const { return capacity_; }
    bool empty() const { return count_ == 0; }

    void push_back(const T& value)
    {
        if (count_ == capacity_) {
            T copy = value;  // value may lie in the storage that moves
            moveTo(std::max(2 * capacity_, count_ + 1));
            data_[count_++] = std::move(copy);
        } else {
            data_[count_++] = value;
        }
    }
    void reserve(int capacity)
    {
        if (capacity > capacity_) moveTo(capacity);
    }
    void clear() { count_ = 0; }
    // Drops the last element; the storage stays.
    void pop_back()
    {
        assert(count_ > 0);
        --count_;
    }

    T& operator[](int i)
    {
        assert(i >= 0 && i < count_);
        return data_[i];
    }
    const T& operator[](int i) const
    {
        assert(i >= 0 && i < count_);
        return data_[i];
    }
    T& back() { return (*this)[count_ - 1]; }
    const T& back() const { return (*this)[count_ - 1]; }

    T* data() { return data_; }
    const T* data() const { return data_; }
    iterator begin() { return data_; }
    iterator end() { return data_ + count_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + count_; }

    friend bool operator==(const SmallSet& a, const SmallSet& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool onHeap() const { return data_ != inline_.data(); }
    void freeHeap()
    {
        if (onHeap()) delete[] data_;
    }
    void moveTo(int capacity)
    {
        T* storage = new T[capacity];
        std::move(data_, data_ + count_, storage);
        freeHeap();
        data_ = storage;
        capacity_ = capacity;
    }
    // Expects an empty set.
    void copyFrom(const SmallSet& other)
    {
        reserve(other.count_);
        std::copy(other.begin(), other.end(), data_);
        count_ = other.count_;
    }
    // Expects an empty set on inline storage; leaves other empty on its inline storage.
    void takeFrom(SmallSet& other)
    {
        if (other.onHeap()) {
            data_ = other.data_;
            capacity_ = other.capacity_;
            other.data_ = other.inline_.data();
            other.capacity_ = N;
        } else {
            std::move(other.begin(), other.end(), data_);
        }
        count_ = other.count_;
        other.count_ = 0;
    }

    int count_ = 0;
    int capacity_ = N;
    // Left as default construction leaves it (unset for scalars): only the first count_ are read.
    std::array<T, N> inline_;
    T* data_ = inline_.data();
};

}  // namespace vnvec
