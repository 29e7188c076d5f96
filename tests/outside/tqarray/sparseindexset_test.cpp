/*
 * Tests that SparseIndexSet lists each index once in the order added, grows past its starting
 * range, and is usable again after clear.
 */
#include "vnvec/sparseindexset.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SparseIndexSet, ListsInInsertionOrderGrowsAndClearsExactlyItsMembers)
{
    vnvec::SparseIndexSet<4> set(8);
    EXPECT_TRUE(set.add(5));
    EXPECT_TRUE(set.add(1));
    EXPECT_FALSE(set.add(5));
    // Beyond the range: the bits grow.
    EXPECT_TRUE(set.add(40));
    EXPECT_FALSE(set.contains(39));
    // Indices below zero or past the grown range answer false instead of failing.
    EXPECT_FALSE(set.contains(-1));
    EXPECT_FALSE(set.contains(1000));
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{5, 1, 40}));
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(set[2], 40);
    set.clear();
    EXPECT_TRUE(set.empty());
    for (int i : {1, 5, 40}) EXPECT_FALSE(set.contains(i)) << i;
    EXPECT_TRUE(set.add(40));
    set.reserveRange(100);
    EXPECT_TRUE(set.add(99));
    EXPECT_TRUE(set.contains(40));
}
