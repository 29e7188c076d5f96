#include "tqutil/hashutil.h"

#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The "Key value" lines that display() prints.
std::string hashutilDisplayed(const VnIntHashSet& set)
{
    testing::internal::CaptureStdout();
    set.display();
    return testing::internal::GetCapturedStdout();
}

std::string displayLine(const VnIntHashSet& set, const std::string& item)
{
    const std::string text = hashutilDisplayed(set);
    const std::size_t at = text.find(item + " ");
    if (at == std::string::npos)
        return "missing";
    const std::size_t begin = at + item.size() + 1;
    return text.substr(begin, text.find('\n', begin) - begin);
}

// Distinct tuples of the given length: a hundred of small values (many alike but for one
// component), then random values over the whole int range but the empty marker.
std::vector<std::vector<int>> distinctTuples(unsigned length, int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(INT_MIN + 1, INT_MAX);
    std::set<std::vector<int>> seen;
    std::vector<std::vector<int>> tuples;
    for (int i = 0; static_cast<int>(tuples.size()) < count; ++i) {
        std::vector<int> t(length);
        for (unsigned c = 0; c < length; ++c)
            t[c] = i < 100 ? (c == 0 ? i - 50 : (i >> c) % 5 - 2) : value(rng);
        if (seen.insert(t).second)
            tuples.push_back(t);
    }
    return tuples;
}

}  // namespace

TEST(HashSize, SmallestPowerOfTwoAboveOnePointFourTimes)
{
    const std::vector<std::pair<unsigned, unsigned>> cases = {
        {0, 2},   {1, 2},    {2, 4},   {3, 8},   {4, 8},   {5, 8},     {8, 16},
        {11, 16}, {16, 32},  {22, 32}, {23, 64}, {100, 256}, {1000, 2048}, {1533916891u, 0x80000000u},
    };
    for (const auto& [n, size] : cases)
        EXPECT_EQ(hashutil::getHashSize(n), size) << n;
}

TEST(HashSize, OverflowThrows)
{
    for (const unsigned n : {1533916892u, 0x80000000u, UINT_MAX}) {
        const vnbase::Exception e = thrownBy([n] { hashutil::getHashSize(n); });
        ASSERT_TRUE(e.is("Internal_numerical_error")) << n;
        EXPECT_EQ(e.getDetail(0), "Integer overflow");
        EXPECT_EQ(e.getFile(0), "hashutil.cpp");
    }
}

TEST(VnIntHashSet, GrowsAtThreshold)
{
    // (inserted so far, hash size): 16 slots hold 11, 32 hold 22, 64 hold 45.
    VnIntHashSet set(2, 7, 10, true, false);
    const std::vector<std::pair<int, unsigned>> sizes = {{0, 16}, {11, 16}, {12, 32}, {22, 32}, {23, 64}, {45, 64},
                                                         {46, 128}};
    int inserted = 0;
    for (const auto& [count, size] : sizes) {
        for (; inserted < count; ++inserted) {
            int key[2] = {inserted, -inserted};
            ASSERT_TRUE(set.insert(key).second);
        }
        EXPECT_EQ(set.getHashSize(), size) << count;
        EXPECT_EQ(set.getNInserted(), static_cast<unsigned>(count));
    }
    for (const unsigned n : {0u, 1u}) {
        VnIntHashSet tiny(1, 0, n, true, false);
        EXPECT_EQ(tiny.getHashSize(), 2u);
        int a = 1, b = 2;
        tiny.insert(&a);
        EXPECT_TRUE(tiny.needResize());
        tiny.insert(&b);
        EXPECT_EQ(tiny.getHashSize(), 4u);
    }
}

class TupleLengths : public testing::TestWithParam<unsigned> {};

TEST_P(TupleLengths, EveryTupleFoundAcrossGrowth)
{
    const unsigned length = GetParam();
    auto tuples = distinctTuples(length, 3000, 17 + length);
    VnIntHashSet set(length, 1000, 1, true, false);
    for (std::size_t i = 0; i < tuples.size(); ++i) {
        std::vector<int> key = tuples[i];
        const auto [slot, added] = set.insert(key.data());
        ASSERT_TRUE(added) << i;
        EXPECT_TRUE(std::equal(key.begin(), key.end(), set.getTupleAddress(slot)));
    }
    EXPECT_EQ(set.getNInserted(), tuples.size());
    for (auto& t : tuples) {
        const auto [slot, absent] = set.lookup(t.data());
        ASSERT_FALSE(absent);
        EXPECT_TRUE(std::equal(t.begin(), t.end(), set.getTupleAddress(slot)));
        const auto again = set.insert(t.data());
        EXPECT_EQ(again, std::make_pair(slot, false));
    }
    for (auto& t : distinctTuples(length, 200, 99 + length)) {
        if (std::find(tuples.begin(), tuples.end(), t) != tuples.end())
            continue;  // the first hundred are the same in both lists
        const auto [slot, absent] = set.lookup(t.data());
        EXPECT_TRUE(absent);
        EXPECT_EQ(set.getTupleAddress(slot)[0], VnIntHashSet::emptyMarker);
        EXPECT_FALSE(set.contains(t.data()));
    }
    EXPECT_EQ(set.getNInserted(), tuples.size());
}

INSTANTIATE_TEST_SUITE_P(Lengths, TupleLengths, testing::Values(1u, 2u, 3u, 4u, 5u, 7u, 9u));

TEST(VnIntHashSet, SortedKeysAreWrittenBack)
{
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
        {{3, 1, 2}, {2, 3, 1}},
        {{2, 1}, {1, 2}},
        {{4, -1, 3, 0}, {0, 3, 4, -1}},
        {{9, 8, 7, 6, 5, 4}, {5, 7, 9, 4, 6, 8}},
    };
    for (auto [inserted, probe] : cases) {
        std::vector<int> sorted = inserted;
        std::sort(sorted.begin(), sorted.end());
        VnIntHashSet set(static_cast<unsigned>(inserted.size()), 10000, 10, true, true);
        const int slot = set.insert(inserted.data()).first;
        const auto found = set.lookup(probe.data());
        EXPECT_EQ(found, std::make_pair(slot, false));
        EXPECT_EQ(inserted, sorted);
        EXPECT_EQ(probe, sorted);
    }
    VnIntHashSet unsorted(2, 10000, 10, true, false);
    int a[2] = {1, 2};
    int b[2] = {2, 1};
    EXPECT_TRUE(unsorted.insert(a).second);
    EXPECT_TRUE(unsorted.insert(b).second);
    EXPECT_EQ(b[0], 2);
}

TEST(VnIntHashSet, SlotPlacementAndProbing)
{
    // Single ints hash to themselves; the probe step is (h >> 5) | 1 with an arithmetic shift.
    VnIntHashSet set(10, false);
    ASSERT_EQ(set.getHashSize(), 16u);
    const std::vector<std::pair<int, int>> placed = {
        {3, 3}, {19, 4}, {35, 5}, {67, 6}, {-13, 2}, {-29, 1}, {15, 15}, {31, 0},
    };
    for (auto [key, slot] : placed)
        EXPECT_EQ(set.insert(&key).first, slot) << key;
    // 19 steps 3 -> 4; 35: 3, 4 -> 5; 67 (step 3): 3 -> 6; -13 (step -1): 3 -> 2;
    // -29 (step -1): 3, 2 -> 1; 31: 15 -> 0.
    EXPECT_EQ(displayLine(set, "Collisions"), "8");

    // Base 10000 gives the multiplier 10001: (1, 2) hashes to 10003, (1, 2, 3, 4, 5) to
    // 1 + 2m + 3m^2 + 4m^3 + 5m^4 = 712845199 (mod 2^32).
    VnIntHashSet pairs(2, 10000, 10000, false, false);
    ASSERT_EQ(pairs.getHashSize(), 16384u);
    int pair[2] = {1, 2};
    EXPECT_EQ(pairs.lookup(pair).first, 10003);
    VnIntHashSet fives(5, 10000, 10000, false, false);
    int five[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(fives.insert(five).first, 712845199 & 16383);
}

TEST(VnIntHashSet, MultiplierFromBase)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {10000, "10001"}, {10001, "10003"}, {-3, "-3"}, {-4, "-3"}, {0, "1"}, {INT_MAX, "-2147483647"},
    };
    for (const auto& [base, multiplier] : cases)
        EXPECT_EQ(displayLine(VnIntHashSet(2, base, 4, false, false), "Base"), multiplier) << base;
}

TEST(VnIntHashSet, GrowthReinsertsInOldSlotOrder)
{
    // In 16 slots: 51 takes 3, 99 (step 3) goes to 6, 35 (step 1) to 4. In 32 slots 35 and 99
    // share home 3; 35 wins it because its old slot comes first, though 99 was inserted earlier.
    VnIntHashSet set(10, false);
    for (int key : {51, 99, 35})
        set.insert(&key);
    std::vector<std::pair<int, int>> moves;
    set.rehash(22, [&](int from, int to) { moves.emplace_back(from, to); });
    EXPECT_EQ(set.getHashSize(), 32u);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{3, 19}, {4, 3}, {6, 6}}));
    for (auto [key, slot] : std::vector<std::pair<int, int>>{{51, 19}, {35, 3}, {99, 6}})
        EXPECT_EQ(set.lookup(&key), std::make_pair(slot, false)) << key;

    VnIntHashSet resized(10, false);
    for (int key : {51, 99, 35})
        resized.insert(&key);
    resized.resize(22);
    int key = 35;
    EXPECT_EQ(resized.lookup(&key).first, 3);
}

TEST(VnIntHashSet, SlotApiKeepsCallerValuesInStep)
{
    // The caller's protocol: lookup, insert into the reported slot, grow with rehash moving
    // the per-slot values.
    VnIntHashSet set(3, 31, 2, true, false);
    std::vector<int> values(set.getHashSize(), -1);
    const auto tuples = distinctTuples(3, 500, 5);
    for (std::size_t i = 0; i < tuples.size(); ++i) {
        std::vector<int> key = tuples[i];
        auto [slot, absent] = set.lookup(key.data());
        ASSERT_TRUE(absent);
        if (set.needResize()) {
            std::vector<int> moved(hashutil::getHashSize(2 * set.getNInserted()), -1);
            set.rehash(2 * set.getNInserted(), [&](int from, int to) { moved[to] = values[from]; });
            ASSERT_EQ(moved.size(), set.getHashSize());
            values.swap(moved);
            slot = set.insert(key.data()).first;
        } else {
            set.insert(key.data(), slot);
        }
        values[slot] = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < tuples.size(); ++i) {
        std::vector<int> key = tuples[i];
        const auto [slot, absent] = set.lookup(key.data());
        ASSERT_FALSE(absent);
        EXPECT_EQ(values[slot], static_cast<int>(i));
    }
}

TEST(VnIntHashSet, PresentTupleAtThresholdStillGrows)
{
    VnIntHashSet set(1, 0, 0, true, false);
    int key = 5;
    EXPECT_EQ(set.insert(&key), std::make_pair(5 & 1, true));
    const auto again = set.insert(&key);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(set.getHashSize(), 4u);
    EXPECT_EQ(set.getNInserted(), 1u);
}

TEST(VnIntHashSet, EmptyTupleIsStoredOnce)
{
    for (const bool growable : {false, true}) {
        VnIntHashSet set(0, 3, 0, growable, false);
        EXPECT_EQ(set.lookup(nullptr), std::make_pair(0, true));
        EXPECT_EQ(set.insert(nullptr), std::make_pair(0, true));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(set.insert(nullptr), std::make_pair(0, false)) << growable;
        EXPECT_EQ(set.lookup(nullptr), std::make_pair(0, false));
        EXPECT_EQ(set.getNInserted(), 1u);
    }
}

TEST(VnIntHashSet, ClearResetAndPlaceholder)
{
    VnIntHashSet set(10, false);
    for (int key : {3, 19, 35})
        set.insert(&key);
    set.reset();
    EXPECT_EQ(set.getHashSize(), 16u);
    EXPECT_EQ(set.getNInserted(), 0u);
    int key = 19;
    EXPECT_TRUE(set.lookup(&key).second);
    EXPECT_EQ(hashutilDisplayed(set), "HashSize 16\nBase 0\nInserted 0\nCollisions 3\n");
    set.clear();
    EXPECT_EQ(set.getHashSize(), 2u);
    EXPECT_EQ(displayLine(set, "Collisions"), "3");

    VnIntHashSet placeholder;
    EXPECT_EQ(placeholder.getHashSize(), 0u);
    EXPECT_EQ(placeholder.lookup(&key), std::make_pair(-1, true));
    placeholder = VnIntHashSet(2, 5, 4, true, false);
    int pair[2] = {1, 1};
    EXPECT_TRUE(placeholder.insert(pair).second);
    EXPECT_EQ(placeholder.getHashSize(), 8u);
}

TEST(VnIntHashSet, CopiesAreIndependent)
{
    VnIntHashSet set(2, 10, 4, true, false);
    int a[2] = {1, 2};
    set.insert(a);
    VnIntHashSet copy = set;
    int b[2] = {3, 4};
    copy.insert(b);
    EXPECT_TRUE(copy.contains(a));
    EXPECT_FALSE(set.contains(b));
    EXPECT_EQ(set.getNInserted(), 1u);
}

TEST(VnIntHashSet, FailedRebuildLeavesSetUnchanged)
{
    VnIntHashSet set(3, 7, 10, true, false);
    int key[3] = {1, 2, 3};
    const int slot = set.insert(key).first;
    EXPECT_THROW(set.resizeNoRehash(0x80000000u), vnbase::Exception);
    EXPECT_THROW(set.resize(0x80000000u), vnbase::Exception);
    EXPECT_THROW(VnIntHashSet(1, 0, 0x80000000u, true, false), vnbase::Exception);
    EXPECT_EQ(set.getHashSize(), 16u);
    EXPECT_EQ(set.getNInserted(), 1u);
    EXPECT_EQ(set.lookup(key), std::make_pair(slot, false));
}

TEST(VnIntHashSet, BlocksHoldAtMost65536Ints)
{
    // 262144 slots of 3 ints: 16 blocks of 16384 tuples.
    VnIntHashSet set(3, 7, 100000, false, false);
    ASSERT_EQ(set.getHashSize(), 262144u);
    const std::size_t ints = 262144u * 3u;
    EXPECT_GE(set.getSizeInMemory(), ints * sizeof(int));
    EXPECT_LT(set.getSizeInMemory(), ints * sizeof(int) + 16 * 64);
    EXPECT_EQ(set.getTupleAddress(16383), set.getTupleAddress(16382) + 3);
    for (const int slot : {0, 16383, 16384, 262143})
        EXPECT_EQ(set.getTupleAddress(slot)[0], VnIntHashSet::emptyMarker) << slot;
}

TEST(VnIntHashSet, FullFixedTableRefusesNewTuples)
{
    // A fixed set of 2 slots filled through the slot interface, which never grows.
    for (const unsigned length : {1u, 2u, 3u, 5u}) {
        VnIntHashSet set(length, 7, 0, false, false);
        ASSERT_EQ(set.getHashSize(), 2u);
        std::vector<std::vector<int>> stored = {std::vector<int>(length, 1), std::vector<int>(length, 2)};
        for (auto& key : stored) {
            const auto [slot, absent] = set.lookup(key.data());
            ASSERT_TRUE(absent);
            set.insert(key.data(), slot);
        }
        std::vector<int> other(length, 3);
        EXPECT_EQ(set.lookup(other.data()), std::make_pair(-1, true)) << length;
        EXPECT_FALSE(set.contains(other.data()));
        const vnbase::Exception e = thrownBy([&] { set.insert(other.data()); });
        EXPECT_TRUE(e.is("Internal_numerical_error")) << length;
        EXPECT_THROW(set.insert(other.data(), -1), vnbase::Exception);
        EXPECT_EQ(set.getNInserted(), 2u);
        for (auto& key : stored)
            EXPECT_EQ(set.insert(key.data()).second, false);
    }
}

TEST(VnIntHashSet, ConcurrentLookupsFindEveryTuple)
{
    const auto tuples = distinctTuples(3, 20000, 5);
    VnIntHashSet set(3, 1000, 1, true, false);
    for (auto key : tuples)
        set.insert(key.data());
    const unsigned before = std::stoul(displayLine(set, "Collisions"));
    for (auto key : tuples)
        set.lookup(key.data());
    const unsigned serial = std::stoul(displayLine(set, "Collisions")) - before;
    ASSERT_GT(serial, 0u);
    int missing = 0;
#pragma omp parallel for num_threads(4) reduction(+ : missing)
    for (int i = 0; i < static_cast<int>(tuples.size()); ++i) {
        std::vector<int> key = tuples[i];
        missing += set.lookup(key.data()).second ? 1 : 0;
    }
    EXPECT_EQ(missing, 0);
    // Concurrent lookups may lose counts, never invent them.
    EXPECT_LE(std::stoul(displayLine(set, "Collisions")) - before - serial, serial);
}

// Large tables hand their blocks on to later tables: a later table of the same shape must
// start empty and report the same memory, whichever thread built the earlier one.
TEST(VnIntHashSet, LargeTablesStartEmptyAfterEarlierOnes)
{
    const auto fillAndDrop = [](unsigned length) {
        VnIntHashSet set(length, 10000, 100000, false, false);
        std::vector<int> key(length);
        for (int i = 0; i < 60000; ++i) {
            std::fill(key.begin(), key.end(), i);
            set.insert(key.data());
        }
    };
    for (unsigned length : {1u, 2u, 3u, 5u}) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(fillAndDrop, length);
        for (std::thread& thread : threads)
            thread.join();
        VnIntHashSet set(length, 10000, 100000, false, false);
        const std::size_t ints = std::size_t{set.getHashSize()} * length;
        bool empty = true;
        for (unsigned slot = 0; slot < set.getHashSize(); ++slot)
            empty = empty && set.getTupleAddress(static_cast<int>(slot))[0] == VnIntHashSet::emptyMarker;
        EXPECT_TRUE(empty) << length;
        const std::size_t blocks = (set.getHashSize() - 1) / (65536 / std::bit_ceil(length)) + 1;
        EXPECT_EQ(set.getSizeInMemory(), blocks * sizeof(std::vector<int>) + ints * sizeof(int)) << length;
    }
}

TEST(VnIntHashSet, GrowthPlacesTuplesAsInsertingThemInOldSlotOrder)
{
    // Growth places the old tuples without probing for equal ones; the result must be the table,
    // slot for slot, and the collision count that inserting them one by one would give.
    for (unsigned length : {1u, 2u, 3u, 5u}) {
        const auto tuples = distinctTuples(length, 30000, 41 + length);
        VnIntHashSet set(length, 10000, 0, true, false);
        for (std::vector<int> key : tuples)
            set.insert(key.data());
        const unsigned n = 2 * set.getNInserted();
        const unsigned long before = std::stoul(displayLine(set, "Collisions"));

        VnIntHashSet expected(length, 10000, n, false, false);
        std::vector<std::pair<int, int>> expectedMoves;
        for (unsigned slot = 0; slot < set.getHashSize(); ++slot) {
            std::vector<int> key(set.getTupleAddress(static_cast<int>(slot)),
                                 set.getTupleAddress(static_cast<int>(slot)) + length);
            if (key[0] != VnIntHashSet::emptyMarker)
                expectedMoves.emplace_back(static_cast<int>(slot), expected.insert(key.data()).first);
        }

        VnIntHashSet resized = set;
        resized.resize(n);
        VnIntHashSet rehashed = set;
        std::vector<std::pair<int, int>> moves;
        rehashed.rehash(n, [&](int from, int to) { moves.emplace_back(from, to); });
        EXPECT_EQ(moves, expectedMoves) << length;
        for (const VnIntHashSet* grown : {&resized, &rehashed}) {
            ASSERT_EQ(grown->getHashSize(), expected.getHashSize());
            EXPECT_EQ(grown->getNInserted(), expected.getNInserted());
            bool same = true;
            for (unsigned slot = 0; slot < expected.getHashSize(); ++slot)
                same = same && std::equal(expected.getTupleAddress(static_cast<int>(slot)),
                                          expected.getTupleAddress(static_cast<int>(slot)) + length,
                                          grown->getTupleAddress(static_cast<int>(slot)));
            EXPECT_TRUE(same) << length;
            EXPECT_EQ(std::stoul(displayLine(*grown, "Collisions")) - before,
                      std::stoul(displayLine(expected, "Collisions")))
                << length;
        }
    }
}
