#include "tqarray/array.h"
#include "tqarray/stackarray.h"
#include "tqarray/vector.h"

#include <gtest/gtest.h>

#include <complex>
#include <stdexcept>
#include <utility>

namespace {

TEST(ArrayTest, ElementsAreColumnMajorAndContiguous)
{
    Array<int, 3> a(2, 3, 4);
    EXPECT_EQ(a.numel(), 24u);
    EXPECT_EQ(a.stride(0), 1u);
    EXPECT_EQ(a.stride(1), 2u);
    EXPECT_EQ(a.stride(2), 6u);
    for (std::size_t k = 0; k < 4; ++k)
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t i = 0; i < 2; ++i)
                a(i, j, k) = static_cast<int>(i + 10 * j + 100 * k);
    // Element (i, j, k) sits at i + j*d0 + k*d0*d1.
    const struct { int i, j, k; std::size_t linear; } cases[] = {
        {0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 2}, {1, 2, 0, 5}, {0, 0, 1, 6}, {1, 2, 3, 23},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(&a(c.i, c.j, c.k), a.data() + c.linear);
        EXPECT_EQ(a[c.linear], c.i + 10 * c.j + 100 * c.k);
    }
}

TEST(ArrayTest, NewStorageIsZeroAndEmptyArraysStillHaveData)
{
    Array<std::complex<double>, 2> c(3, 2);
    for (std::size_t n = 0; n < c.numel(); ++n)
        EXPECT_EQ(c[n], std::complex<double>());

    const Array<double, 1> none;
    const Array<double, 2> zeroCols(5, 0);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(zeroCols.empty());
    EXPECT_EQ(zeroCols.dim(0), 5u);
    EXPECT_NE(none.data(), nullptr);
    EXPECT_NE(zeroCols.data(), nullptr);
}

TEST(ArrayTest, ResizeKeepsStorageExactlyWhenTheCountIsUnchanged)
{
    Array<double, 2> a(2, 3);
    for (std::size_t n = 0; n < 6; ++n)
        a[n] = static_cast<double>(n + 1);
    const double* before = a.data();

    a.resize(3, 2);
    EXPECT_EQ(a.data(), before);
    EXPECT_EQ(a.dim(0), 3u);
    EXPECT_EQ(a.stride(1), 3u);
    EXPECT_EQ(a(2, 1), 6.0);

    a.resize(6, 1);
    EXPECT_EQ(a.data(), before);

    a.resize(4, 4);
    EXPECT_EQ(a.numel(), 16u);
    a.fill(7.0);
    EXPECT_EQ(a(3, 3), 7.0);

    a.resize(0, 4);
    EXPECT_TRUE(a.empty());
    EXPECT_NE(a.data(), nullptr);
}

TEST(ArrayTest, CopiesAreDeepAndMovesTakeTheStorage)
{
    Array<double, 1> a(3);
    a.fill(1.5);
    Array<double, 1> copy(a);
    copy[0] = 9.0;
    EXPECT_EQ(a[0], 1.5);
    EXPECT_NE(copy.data(), a.data());

    Array<double, 1> assigned(7);
    assigned = a;
    EXPECT_EQ(assigned.numel(), 3u);
    EXPECT_EQ(assigned[2], 1.5);
    const Array<double, 1>& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned[2], 1.5);

    const double* storage = a.data();
    Array<double, 1> moved(std::move(a));
    EXPECT_EQ(moved.data(), storage);
    EXPECT_TRUE(a.empty());

    Array<double, 1> target(2);
    target = std::move(moved);
    EXPECT_EQ(target.data(), storage);
    EXPECT_EQ(target.numel(), 3u);
    EXPECT_TRUE(moved.empty());
}

TEST(StackArrayTest, HoldsUpToItsCapacityInsideTheObject)
{
    StackArray<double, 1, 6> x(4);
    EXPECT_EQ(x.numel(), 4u);
    const auto* object = reinterpret_cast<const char*>(&x);
    const auto* first = reinterpret_cast<const char*>(x.data());
    EXPECT_TRUE(first >= object && first < object + sizeof(x));

    for (std::size_t i = 0; i < 4; ++i)
        x(i) = static_cast<double>(i);
    StackArray<double, 1, 6> y(6);
    y = x;
    EXPECT_EQ(y.numel(), 4u);
    EXPECT_EQ(y[3], 3.0);

    x.resize(6);
    EXPECT_EQ(x[2], 2.0);
    EXPECT_THROW(x.resize(7), std::length_error);
    EXPECT_EQ(x.numel(), 6u);
    EXPECT_THROW((StackArray<int, 2, 6>(3, 3)), std::length_error);

    StackArray<int, 2, 6> m(2, 3);
    m(1, 2) = 5;
    EXPECT_EQ(m[5], 5);
}

TEST(VectorTest, CopiesShareAndRealVectorsHaveNoImaginaryPart)
{
    const Vector none;
    EXPECT_EQ(none.size(), 0u);
    EXPECT_FALSE(none.isInitialised());

    Vector real(3, false);
    EXPECT_EQ(real.getiArr(), nullptr);
    real.getdArr()[1] = 2.0;
    const Vector shared = real;
    EXPECT_EQ(shared.get(1), std::complex<double>(2.0, 0.0));

    Vector complex(2, true);
    complex.getdArr()[0] = 1.0;
    complex.getiArr()[0] = -1.0;
    EXPECT_TRUE(complex.isComplex());
    EXPECT_EQ(complex.get(0), std::complex<double>(1.0, -1.0));
}

}  // namespace
