/*
 * Tests a hash set and a hash map keyed by unordered pairs of ints: (3, 1) and (1, 3) are the same
 * key, and iteration yields the smaller index first. Contents are compared through an ordered set,
 * so the tests do not depend on the order of iteration. Small starting sizes force the tables to
 * grow.
 */
#include "tqutil/sortedintpairhash.h"

#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Collects the pairs of a set or a map, checking on the way that each is sorted and listed once.
// Without the second check the ordered set would hide duplicates.
template <typename Container>
std::set<std::pair<int, int>> pairsOf(const Container& c)
{
    std::set<std::pair<int, int>> out;
    for (const std::pair<int, int>& p : c) {
        EXPECT_LE(p.first, p.second);
        EXPECT_TRUE(out.insert(p).second) << "pair listed twice";
    }
    return out;
}

}  // namespace

TEST(SortedIntPairHash, StoresPairsUnorderedAndIteratesThemSmallerFirst)
{
    SortedIntPairHash<int> set(4, true);
    EXPECT_TRUE(set.insert(3, 1));
    EXPECT_FALSE(set.insert(1, 3));
    EXPECT_TRUE(set.insert(2, 2));
    EXPECT_TRUE(set.insert(-5, 0));
    EXPECT_TRUE(set.contains(1, 3));
    EXPECT_TRUE(set.contains(3, 1));
    EXPECT_TRUE(set.contains(0, -5));
    EXPECT_FALSE(set.contains(1, 2));
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(pairsOf(set), (std::set<std::pair<int, int>>{{1, 3}, {2, 2}, {-5, 0}}));
    set.clear();
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(1, 3));
    EXPECT_TRUE(pairsOf(set).empty());
}

TEST(SortedIntPairHash, GrowsThroughThousandsOfPairsAgreeingWithAnOrderedSet)
{
    SortedIntPairHash<int> set(2, true);
    std::set<std::pair<int, int>> expected;
    std::mt19937 random(7);
    // The 401 indices form 80601 unordered pairs, so 5000 draws very likely include repeats, and
    // both results of insert get exercised.
    std::uniform_int_distribution<int> index(0, 400);
    for (int k = 0; k < 5000; ++k) {
        const int a = index(random), b = index(random);
        EXPECT_EQ(set.insert(a, b), expected.insert(std::minmax(a, b)).second);
    }
    EXPECT_EQ(set.size(), expected.size());
    EXPECT_EQ(pairsOf(set), expected);
}

TEST(SortedIntPairHash, AFixedTableRefusesWhenFull)
{
    // With false as second argument the table does not grow: created with size 1, it takes two
    // pairs and throws on the third.
    SortedIntPairHash<int> set(1, false);
    EXPECT_TRUE(set.insert(0, 1));
    EXPECT_TRUE(set.insert(0, 2));
    EXPECT_THROW(set.insert(0, 3), vnbase::Exception);
}

TEST(SortedIntPairHashMap, APresentPairKeepsItsValue)
{
    SortedIntPairHashMap<bool> map(4, true);
    const auto [value, added] = map.insert(3, 1, true);
    ASSERT_TRUE(added);
    EXPECT_TRUE(*value);
    // Inserting a present pair ignores the new value and returns a pointer to the stored one, so a
    // write through it changes the map.
    const auto [again, addedAgain] = map.insert(1, 3, false);
    EXPECT_FALSE(addedAgain);
    EXPECT_TRUE(*again);
    *again = false;
    ASSERT_NE(map.find(3, 1), nullptr);
    EXPECT_FALSE(*map.find(3, 1));
    EXPECT_EQ(map.find(1, 4), nullptr);
    const SortedIntPairHashMap<bool>& constant = map;
    EXPECT_TRUE(constant.contains(1, 3));
    EXPECT_FALSE(constant.contains(4, 1));
    EXPECT_EQ(constant.find(4, 1), nullptr);
    map.insert(7, 2, true);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(pairsOf(map), (std::set<std::pair<int, int>>{{1, 3}, {2, 7}}));
}

TEST(SortedIntPairHashMap, ValuesSurviveGrowth)
{
    SortedIntPairHashMap<std::vector<int>> map(2, true);
    // Keys go in larger first and are looked up smaller first, so this covers the sorting as well
    // as moving the vectors on growth.
    for (int k = 0; k < 3000; ++k) map.insert(k + 1, k, {k});
    for (int k = 0; k < 3000; ++k) {
        const std::vector<int>* value = map.find(k, k + 1);
        ASSERT_NE(value, nullptr) << k;
        EXPECT_EQ(*value, std::vector<int>{k});
    }
    EXPECT_EQ(pairsOf(map).size(), 3000u);
}
