/*
 * Maps N-dimensional indices to positions in a flat buffer and gives array classes their element
 * access on top of that mapping. The shape is computed once from the extents; indexed access turns
 * the indices into a linear offset through it, then asks the derived class for its buffer. The
 * base holds the shape but no elements, so the derived class must keep shape and buffer in step.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <concepts>
#include <cstddef>

namespace tqarray_detail {

// Extents and column-major strides of an N-dimensional array: dimension 0 has stride 1,
// element (i, j, k) lies at i + j*d0 + k*d0*d1.
template <std::size_t N>
class Shape {
    static_assert(N >= 1, "an array has at least one dimension");

public:
    // Leaves extents and strides all zero, so numel() is 0; Array gives a moved-from object this
    // state.
    Shape() = default;

    template <std::integral... D>
        requires(sizeof...(D) == N)
    explicit Shape(D... extents) : dims_{static_cast<std::size_t>(extents)...}
    {
        strides_[0] = 1;
        // Extents (2, 3, 4) give strides 1, 2, 6, and numel() is then 6 * 4 = 24. An extent of 0
        // makes numel() 0 wherever it stands.
        for (std::size_t k = 1; k < N; ++k)
            strides_[k] = strides_[k - 1] * dims_[k - 1];
    }

    std::size_t dim(std::size_t k) const { return dims_[k]; }
    const std::array<std::size_t, N>& dims() const { return dims_; }
    std::size_t stride(std::size_t k) const { return strides_[k]; }
    std::size_t numel() const { return strides_[N - 1] * dims_[N - 1]; }

    template <std::integral... I>
        requires(sizeof...(I) == N)
    std::size_t offset(I... indices) const
    {
        const std::array<std::size_t, N> at{static_cast<std::size_t>(indices)...};
        std::size_t linear = 0;
        for (std::size_t k = 0; k < N; ++k) {
            // Checked per dimension, since a bad index can still give an offset inside the buffer:
            // with extents (2, 3), (2, 0) would land on offset 2, the place of (0, 1). With NDEBUG
            // defined the check is gone.
            assert(at[k] < dims_[k] && "array index out of range");
            linear += at[k] * strides_[k];
        }
        return linear;
    }

private:
    std::array<std::size_t, N> dims_{};
    std::array<std::size_t, N> strides_{};
};

// The element access shared by the array classes; Derived supplies data().
template <typename Derived, typename T, std::size_t N>
class ShapedElements {
public:
    std::size_t dim(std::size_t k) const { return shape_.dim(k); }
    const std::array<std::size_t, N>& dims() const { return shape_.dims(); }
    std::size_t stride(std::size_t k) const { return shape_.stride(k); }
    std::size_t numel() const { return shape_.numel(); }
    bool empty() const { return numel() == 0; }

    template <std::integral... I>
        requires(sizeof...(I) == N)
    T& operator()(I... indices)
    {
        return elements()[shape_.offset(indices...)];
    }

    template <std::integral... I>
        requires(sizeof...(I) == N)
    const T& operator()(I... indices) const
    {
        return elements()[shape_.offset(indices...)];
    }

    T& operator[](std::size_t linear)
    {
        assert(linear < numel() && "array index out of range");
        return elements()[linear];
    }

    const T& operator[](std::size_t linear) const
    {
        assert(linear < numel() && "array index out of range");
        return elements()[linear];
    }

    void fill(const T& value) { std::fill_n(elements(), numel(), value); }

protected:
    ShapedElements() = default;
    explicit ShapedElements(const Shape<N>& shape) : shape_(shape) {}

    Shape<N> shape_;

private:
    // The cast is valid only when Derived is the class that inherits from this base with itself as
    // the argument.
    T* elements() { return static_cast<Derived*>(this)->data(); }
    const T* elements() const { return static_cast<const Derived*>(this)->data(); }
};

}  // namespace tqarray_detail
