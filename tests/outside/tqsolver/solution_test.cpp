#include "tqsolver/solution.h"

#include <gtest/gtest.h>

// The bridge reads a solution's workspace as its serializable base.
TEST(Solution, SerializableBaseLiesAtOffsetZero)
{
    Solution solution;
    const vnbase::Serializable& base = solution;
    EXPECT_EQ(static_cast<const void*>(&base), static_cast<const void*>(&solution));
}
