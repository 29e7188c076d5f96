#pragma once

#include "tqarray/shape.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <stdexcept>

// N-dimensional column-major array of at most M elements held inside the object itself.
// Copies take the extents and the contents.
template <typename T, std::size_t N, std::size_t M>
class StackArray : public tqarray_detail::ShapedElements<StackArray<T, N, M>, T, N> {
    using Base = tqarray_detail::ShapedElements<StackArray<T, N, M>, T, N>;
    using Base::shape_;

public:
    StackArray() = default;

    template <std::integral... D>
        requires(sizeof...(D) == N)
    explicit StackArray(D... extents)
    {
        resize(extents...);
    }

    // Throws std::length_error when the extents hold more than M elements.
    template <std::integral... D>
        requires(sizeof...(D) == N)
    void resize(D... extents)
    {
        const tqarray_detail::Shape<N> shape(extents...);
        if (shape.numel() > M)
            throw std::length_error("StackArray capacity exceeded");
        shape_ = shape;
    }

    static constexpr std::size_t capacity() { return M; }

    T* data() { return elements_.data(); }
    const T* data() const { return elements_.data(); }

private:
    std::array<T, M> elements_{};
};
