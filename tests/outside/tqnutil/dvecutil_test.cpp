/*
 * Checks that createDVec3 takes the three values of a 1 by 3 array as x, y, z and throws
 * std::invalid_argument for a square or an empty array.
 */
#include "tqnutil/dvecutil.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DVecUtilTest, ThreeValuesInStorageOrder)
{
    Array<double, 2> row(1, 3);
    row(0, 0) = 1;
    row(0, 1) = 2;
    row(0, 2) = 3;
    EXPECT_EQ(dvecutil::createDVec3(row), vnvec::DVec3(1, 2, 3));
    Array<double, 2> square(2, 2);
    EXPECT_THROW(dvecutil::createDVec3(square), std::invalid_argument);
    EXPECT_THROW(dvecutil::createDVec3(Array<double, 2>()), std::invalid_argument);
}

}  // namespace
