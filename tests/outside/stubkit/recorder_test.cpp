#include "stubkit/recorder.h"

#include "tqarray/array.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace {

class RecorderForms : public ::testing::Test {
protected:
    void SetUp() override { tqstub::clear(); }
    void TearDown() override { tqstub::clear(); }
};

TEST_F(RecorderForms, ArraysAreListsOfElementsOrOfRows)
{
    Array<int, 1> list(3);
    list(0) = 4;
    list(2) = -1;
    Array<double, 2> table(2, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) table(i, j) = 10 * i + j + 0.5;
    tqstub::record("op", list, table, Array<double, 2>(), Array<int, 1>());
    EXPECT_EQ(tqstub::calls(),
              std::vector<std::string>{"op([3: 4 0 -1], [2: [3: 0.5 1.5 2.5] [3: 10.5 11.5 12.5]], [0:], [0:])"});
}

TEST_F(RecorderForms, EveryFlagOfAFlagVectorIsWritten)
{
    std::vector<bool> flags(11, false);
    flags[0] = flags[9] = flags[10] = true;
    tqstub::record("op", flags, std::vector<bool>());
    EXPECT_EQ(tqstub::calls(), std::vector<std::string>{"op(\"10000000011\", \"\")"});
}

TEST_F(RecorderForms, UnsignedNumbersAreWrittenAsUnsigned)
{
    tqstub::record("op", std::numeric_limits<std::size_t>::max(), std::size_t{7}, -1);
    EXPECT_EQ(tqstub::calls(), std::vector<std::string>{"op(18446744073709551615, 7, -1)"});
}

}  // namespace
