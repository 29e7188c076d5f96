/*
 * Drives VnIntHashMap through insert, lookup and resize with int-array keys. insert hands back a
 * pointer to the key's values and a flag saying whether the key was new; the tests write through
 * that pointer and read back with lookup.
 */
#include "tqutil/hashutil.h"

#include <gtest/gtest.h>

#include <vector>

TEST(VnIntHashMap, GrowsPastItsFirstTableKeepingEveryValue)
{
    VnIntHashMap<double> map(4, 2, 10000000, 16, true, false);
    const unsigned firstSize = map.getHashSize();
    EXPECT_EQ(map.getNInserted(), 0u);
    constexpr int n = 3000;
    for (int k = 0; k < n; ++k) {
        int key[4] = {k, 2 * k, -k - 1, 7};
        const auto [values, added] = map.insert(key, 0.5 * k);
        ASSERT_TRUE(added) << k;
        EXPECT_EQ(values[0], 0.5 * k);
        // The inserted value fills just the first of the two slots, so the second is set through
        // the returned pointer.
        values[1] = -k;
    }
    EXPECT_EQ(map.getNInserted(), static_cast<unsigned>(n));
    EXPECT_GT(map.getHashSize(), firstSize);
    for (int k = 0; k < n; ++k) {
        int key[4] = {k, 2 * k, -k - 1, 7};
        const double* values = map.lookup(key);
        ASSERT_NE(values, nullptr) << k;
        EXPECT_EQ(values[0], 0.5 * k);
        EXPECT_EQ(values[1], -k);
    }

    // An existing key keeps its values, a missing one is null.
    int again[4] = {5, 10, -6, 7};
    const auto [values, added] = map.insert(again, 99.0);
    EXPECT_FALSE(added);
    EXPECT_EQ(values[0], 2.5);
    // Differs from the stored key in its last int alone, so a match on the first three must not
    // count.
    int missing[4] = {5, 10, -6, 8};
    EXPECT_EQ(map.lookup(missing), nullptr);
    const VnIntHashMap<double>& constant = map;
    EXPECT_EQ(constant.lookup(missing), nullptr);
    EXPECT_EQ(*constant.lookup(again), 2.5);

    // An explicit resize keeps the values too.
    map.resize(8 * n);
    EXPECT_EQ(*map.lookup(again), 2.5);
    EXPECT_EQ(map.getNInserted(), static_cast<unsigned>(n));
}

TEST(VnIntHashMap, SortedKeysAndValuesOfAClass)
{
    VnIntHashMap<std::vector<int>> map(2, 1, 1000, 4, true, true);
    int ab[2] = {7, 3};
    // Sorting turns {7, 3} into {3, 7}, the same key as ba below, whose {9} is therefore dropped.
    map.insert(ab, {1}).first->push_back(2);
    int ba[2] = {3, 7};
    const auto [values, added] = map.insert(ba, {9});
    EXPECT_FALSE(added);
    EXPECT_EQ(*values, (std::vector<int>{1, 2}));
    // The caller's key is sorted in place.
    EXPECT_EQ(ab[0], 3);
}

TEST(VnIntHashMap, AFixedTableRefusesWhenFull)
{
    VnIntHashMap<int> map(1, 1, 1, 2, false, false);
    int k = 0;
    for (; k < static_cast<int>(map.getHashSize()); ++k) {
        int key[1] = {k};
        map.insert(key, k);
    }
    EXPECT_TRUE(map.needResize());
    // After the loop k equals the table size, a key not yet present.
    int key[1] = {k};
    EXPECT_ANY_THROW(map.insert(key, k));
}
