/*
 * Compares vnmath::invNormalCDF with reference quantiles, from far in the lower tail to close
 * below 1, and then checks the infinite ends at 0 and 1 and the NaN given for arguments outside
 * that range.
 */
#include "tqnutil/invnormalcdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct QuantileCase {
    double p;
    double x;
};

// Reference quantiles of the given doubles, to 17 digits.
TEST(InvNormalCDF, QuantilesToAboutOnePartIn1e15)
{
    const QuantileCase cases[] = {
        {0.5, 0.0},
        {0.975, 1.9599639845400542},
        {0.8413447460685429, 0.99999999999999991},
        {1e-10, -6.3613409024040562},
        {1e-300, -37.047096299361199},
        {1.0 - 1e-12, 7.0344869100478352},
        {0.3, -0.52440051270804078},
    };
    for (const auto& c : cases) {
        const double x = vnmath::invNormalCDF(c.p);
        // The tolerance is relative for quantiles larger than 1 in size and absolute below that:
        // about 7.4e-14 at -37.05, but 2e-15 at -0.52.
        EXPECT_NEAR(c.x, x, 2e-15 * std::max(1.0, std::abs(c.x))) << "p = " << c.p;
    }
    EXPECT_EQ(0.0, vnmath::invNormalCDF(0.5));
}

TEST(InvNormalCDF, EndsAndOutsideValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(-inf, vnmath::invNormalCDF(0.0));
    EXPECT_EQ(inf, vnmath::invNormalCDF(1.0));
    for (double p : {-0.1, 1.5, std::numeric_limits<double>::quiet_NaN(), inf}) {
        EXPECT_TRUE(std::isnan(vnmath::invNormalCDF(p))) << p;
    }
}

}  // namespace
