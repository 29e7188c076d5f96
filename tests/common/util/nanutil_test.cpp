/*
 * Checks the NaN and infinity tests on single numbers, complex numbers and whole vectors, then a
 * cubic zero finder and a sign function. The vector cases vary length and position of the bad
 * value, and one compares a call from ordinary code with a call from inside an OpenMP region.
 */
#include "tqutil/nanutil.h"

#include "tqutil/equationutil.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <omp.h>

TEST(NanUtil, SingleValues)
{
    const double sNaN = std::numeric_limits<double>::signaling_NaN();
    EXPECT_TRUE(vnIsNaN(-vnGetNaN()));
    EXPECT_TRUE(vnIsNaN(sNaN));
    EXPECT_TRUE(vnIsInf(-INFINITY));
    EXPECT_FALSE(vnIsInf(vnGetNaN()));
    EXPECT_FALSE(vnIsNaNorInf(std::numeric_limits<double>::max()));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(vnGetNaN()), 0x7FF8000000000000ULL);
    EXPECT_EQ(vnGetInf(), INFINITY);

    using C = std::complex<double>;
    // A NaN in either part wins: the number then counts as NaN and not as infinite.
    EXPECT_FALSE(vnIsInf(C(INFINITY, vnGetNaN())));
    EXPECT_TRUE(vnIsNaN(C(INFINITY, vnGetNaN())));
    EXPECT_TRUE(vnIsInf(C(1, -INFINITY)));
    // Both parts are finite, but their sum, 2e308, exceeds the largest double, about 1.8e308, and
    // true is expected.
    EXPECT_TRUE(vnIsNaNorInf(C(1e308, 1e308)));
    EXPECT_FALSE(vnIsNaNorInf(C(1, 2)));
}

TEST(NanUtil, AnyNaNorInfGroups)
{
    EXPECT_FALSE(anyNaNorInf(std::vector<double>{}));
    std::vector<double> eight(7, 1.0);
    eight.push_back(vnGetNaN());
    EXPECT_TRUE(anyNaNorInf(eight));
    // Large finite values can also give true: eight times 1e308 overflows when summed, while seven
    // times 1e307 is 7e307 and still fits.
    EXPECT_TRUE(anyNaNorInf(std::vector<double>(8, 1e308)));
    EXPECT_FALSE(anyNaNorInf(std::vector<double>(7, 1e307)));
    std::vector<double> tail(11, 1.0);
    tail.back() = -INFINITY;
    EXPECT_TRUE(anyNaNorInf(tail));

    std::vector<std::complex<double>> complexValues(20, {1, 1});
    EXPECT_FALSE(anyNaNorInf(complexValues));
    complexValues[13] = {0, INFINITY};
    EXPECT_TRUE(anyNaNorInf(complexValues));
}

TEST(NanUtil, SerialAndParallelAgree)
{
    std::vector<double> values(10001, 0.5);
    EXPECT_FALSE(anyNaNorInf(values));
    values.back() = INFINITY;
    omp_set_num_threads(4);
    const bool parallel = anyNaNorInf(values);
    bool serial = false;
#pragma omp parallel num_threads(2)
    {
#pragma omp single
        // One thread writes the shared flag, so there is no race, and the region has ended before
        // it is read.
        serial = anyNaNorInf(values);
    }
    EXPECT_TRUE(parallel);
    EXPECT_TRUE(serial);
    values.back() = 0;
    values[123] = vnGetNaN();
    EXPECT_TRUE(anyNaNorInf(values.data(), values.size()));
}

TEST(EquationUtil, HermiteZero)
{
    using vnutil::EquationUtil;
    // The arguments are value and slope at 0, then value and slope at 1. Here P(t) = -1 + 6t^2 -
    // 4t^3, which is 0 at 0.5.
    EXPECT_DOUBLE_EQ(EquationUtil::findZeroCubicPolyHermite01(-1, 0, 1, 0), 0.5);
    EXPECT_EQ(EquationUtil::findZeroCubicPolyHermite01(0, 1, 1, 1), 0);
    EXPECT_EQ(EquationUtil::findZeroCubicPolyHermite01(1, 0, 0, 0), 1);
    // P runs from 1 to 2 and has no zero in the interval; the expected result is then 0, so 0
    // alone does not prove a root.
    EXPECT_EQ(EquationUtil::findZeroCubicPolyHermite01(1, 0, 2, 0), 0);
    // P(t) = t - 0.3 (linear): Newton hits the zero.
    const double t = EquationUtil::findZeroCubicPolyHermite01(-0.3, 1, 0.7, 1);
    EXPECT_NEAR(t, 0.3, 1e-15);

    EXPECT_EQ(EquationUtil::sign(-0.0), 0);
    EXPECT_EQ(EquationUtil::sign(vnGetNaN()), -1);
    EXPECT_EQ(EquationUtil::sign(2), 1);
}
