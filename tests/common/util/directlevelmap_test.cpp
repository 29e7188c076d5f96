#include "tqutil/directlevelmap.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DirectLevelMap, EntriesCountOnlyAtTheirLevel)
{
    DirectLevelMap<int> map(4, -1);
    EXPECT_FALSE(map.contains(2));
    EXPECT_TRUE(map.insert(2, 10));
    EXPECT_TRUE(map.contains(2));
    EXPECT_EQ(map.lookup(2), 10);
    // A present key refuses a second value.
    EXPECT_FALSE(map.insert(2, 11));
    EXPECT_EQ(map.lookup(2), 10);

    // A new level empties the map logically; lookup still reads the stored value.
    map.setLevel(0);
    EXPECT_EQ(map.getLevel(), 0);
    EXPECT_FALSE(map.contains(2));
    EXPECT_EQ(map.lookup(2), 10);
    EXPECT_TRUE(map.insert(2, 12));
    EXPECT_EQ(map.lookup(2), 12);
    map.setLevel(-1);
    EXPECT_FALSE(map.contains(2));

    // Keys outside the map are not contained.
    EXPECT_FALSE(map.contains(-1));
    EXPECT_FALSE(map.contains(4));
    map.resize(6);
    EXPECT_EQ(map.size(), 6u);
    EXPECT_FALSE(map.contains(5));
    EXPECT_TRUE(map.insert(5, 1));
    EXPECT_TRUE(map.contains(5));
}

TEST(DirectLevelMap, TheLowestLevelStartsEmpty)
{
    DirectLevelMap<int> map(2, std::numeric_limits<int>::min());
    EXPECT_FALSE(map.contains(0));
    EXPECT_TRUE(map.insert(0, 3));
    EXPECT_FALSE(map.insert(0, 4));
}
