#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <vector>

namespace vnvec {

// Growable vector of flags in 32-bit words: flag k is bit k mod 32 of word k / 32. Bits past
// the last flag are always clear.
class TqBoolVector {
public:
    TqBoolVector() = default;
    explicit TqBoolVector(int n) { resize(n); }

    int size() const { return size_; }

    // Flags added by the resize read false.
    void resize(int n)
    {
        assert(n >= 0);
        words_.resize((static_cast<std::size_t>(n) + 31) / 32, 0u);
        size_ = n;
        clearTail();
    }

    bool test(int k) const
    {
        assert(k >= 0 && k < size_);
        return (words_[k >> 5] >> (k & 31)) & 1u;
    }
    void set(int k)
    {
        assert(k >= 0 && k < size_);
        words_[k >> 5] |= 1u << (k & 31);
    }
    void clear(int k)
    {
        assert(k >= 0 && k < size_);
        words_[k >> 5] &= ~(1u << (k & 31));
    }

    void clearAll() { std::fill(words_.begin(), words_.end(), 0u); }
    void setAll()
    {
        std::fill(words_.begin(), words_.end(), ~0u);
        clearTail();
    }

    // The number of set flags.
    int count() const
    {
        int n = 0;
        for (std::uint32_t w : words_) n += std::popcount(w);
        return n;
    }

    const std::vector<std::uint32_t>& words() const { return words_; }

    friend bool operator==(const TqBoolVector&, const TqBoolVector&) = default;

private:
    void clearTail()
    {
        if (size_ % 32 != 0) words_.back() &= (1u << (size_ % 32)) - 1u;
    }

    std::vector<std::uint32_t> words_;
    int size_ = 0;
};

}  // namespace vnvec
