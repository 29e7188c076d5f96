#pragma once

#include <cassert>

namespace vnvec {

// N ints, zero when default-constructed; a plain value.
template <int N>
class IVec {
    static_assert(N > 0);

public:
    static constexpr int size() { return N; }

    int& operator[](int i)
    {
        assert(i >= 0 && i < N);
        return v_[i];
    }
    int operator[](int i) const
    {
        assert(i >= 0 && i < N);
        return v_[i];
    }

    friend bool operator==(const IVec&, const IVec&) = default;

private:
    int v_[N]{};
};

}  // namespace vnvec
