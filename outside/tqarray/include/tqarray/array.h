#pragma once

#include "tqarray/shape.h"
#include "tqarray/storage.h"

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <utility>

// N-dimensional column-major array with contiguous storage of its own, taken from the
// allocator switch of the binary that uses it. Copies are deep, moves take the storage.
// New storage is zero-initialised; an array without elements holds no storage and points
// at a shared empty buffer, so data() is never null.
template <typename T, std::size_t N>
class Array : public tqarray_detail::ShapedElements<Array<T, N>, T, N> {
    using Base = tqarray_detail::ShapedElements<Array<T, N>, T, N>;
    using Base::shape_;

public:
    Array() = default;

    template <std::integral... D>
        requires(sizeof...(D) == N)
    explicit Array(D... extents) : Base(tqarray_detail::Shape<N>(extents...)), data_(acquire(shape_.numel()))
    {
    }

    Array(const Array& other) : Base(other.shape_), data_(acquire(other.numel()))
    {
        std::copy_n(other.data_, numel(), data_);
    }

    Array(Array&& other) noexcept
        : Base(std::exchange(other.shape_, {})), data_(std::exchange(other.data_, emptyBuffer()))
    {
    }

    Array& operator=(const Array& other)
    {
        if (this != &other) {
            reshape(other.shape_);
            std::copy_n(other.data_, numel(), data_);
        }
        return *this;
    }

    Array& operator=(Array&& other) noexcept
    {
        if (this != &other) {
            release(data_, numel());
            shape_ = std::exchange(other.shape_, {});
            data_ = std::exchange(other.data_, emptyBuffer());
        }
        return *this;
    }

    ~Array() { release(data_, numel()); }

    // Keeps the storage, contents included, when the element count is unchanged.
    template <std::integral... D>
        requires(sizeof...(D) == N)
    void resize(D... extents)
    {
        reshape(tqarray_detail::Shape<N>(extents...));
    }

    using Base::numel;

    T* data() { return data_; }
    const T* data() const { return data_; }

private:
    static T* emptyBuffer()
    {
        static T empty{};
        return &empty;
    }

    static T* acquire(std::size_t count)
    {
        if (count == 0)
            return emptyBuffer();
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        void* block = tqarray_detail::allocateBytes(count * sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        T* elements = static_cast<T*>(block);
        std::uninitialized_value_construct_n(elements, count);
        return elements;
    }

    static void release(T* elements, std::size_t count)
    {
        if (count == 0)
            return;
        std::destroy_n(elements, count);
        tqarray_detail::freeBytes(elements);
    }

    void reshape(const tqarray_detail::Shape<N>& shape)
    {
        if (shape.numel() != numel()) {
            T* fresh = acquire(shape.numel());
            release(data_, numel());
            data_ = fresh;
        }
        shape_ = shape;
    }

    T* data_ = emptyBuffer();
};
