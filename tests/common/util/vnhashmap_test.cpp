/*
 * Checks an open-addressing hash map slot by slot: which slot a key takes, how the table grows,
 * and what insert, find, add, clear, resize and iteration do with it. A key's hash, masked by the
 * table size, gives its home slot, and an occupied slot sends the key on by a step taken from the
 * same hash. LiteralTable repeats this probing in plain form, so that the long random tests can
 * compare the map with it slot for slot.
 */
#include "tqutil/vnhashmap.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using IntVec = std::vector<int>;
using IntPair = std::pair<int, int>;

// The slot that key takes as the first key of a map of 2048 slots: its home slot.
template <class Key>
unsigned int homeSlot(const Key& key)
{
    VnHashMap<int, Key> map(1000, false);
    return map.insert(key).first;
}

// A key {x} whose home slot in 2048 slots is slot.
IntVec keyAtHome(unsigned int slot)
{
    // Starts at 2 so that {1}, which the probe test inserts itself, is never returned as a
    // blocker.
    for (int x = 2;; ++x)
        if ((static_cast<unsigned>(VnHashFun()(IntVec{x})) & 2047u) == slot) return {x};
}

TEST(VnHashMapTest, IntegerMixValues)
{
    // Slots, and with them the iteration order, follow from these numbers. The vector rows fit a
    // start of 1 that is multiplied by 31 before an element's hash is added: {} is 1, {0} is 31 +
    // 0, {1} is 31 + 1355971511 = 1355971542.
    const VnHashFun hf;
    EXPECT_EQ(hf(0), 0);
    EXPECT_EQ(hf(1), 1355971511);
    EXPECT_EQ(hf(-1), 1353229455);
    EXPECT_EQ(hf(7), 1814290542);
    EXPECT_EQ(hf(IntVec{}), 1);
    EXPECT_EQ(hf(IntVec{0}), 31);
    EXPECT_EQ(hf(IntVec{1}), 1355971542);
    EXPECT_EQ(hf(IntPair(0, 0)), 0);
    EXPECT_EQ(hf(IntPair(1, 2)), 529878518);
    EXPECT_EQ(hf(IntPair(2, 1)), 1842576310);
    EXPECT_EQ(hf(0ull), 0);
    EXPECT_EQ(hf(1ull), 788691895);
}

TEST(VnHashMapTest, HomeSlotsOfEveryKeyKind)
{
    EXPECT_EQ(homeSlot(0), 0u);
    EXPECT_EQ(homeSlot(1), 1355971511u & 2047u);
    EXPECT_EQ(homeSlot(-1), 1353229455u & 2047u);
    EXPECT_EQ(homeSlot(IntVec{}), 1u);
    EXPECT_EQ(homeSlot(IntVec{0}), 31u);
    EXPECT_EQ(homeSlot(IntVec{1}), 982u);
    EXPECT_EQ(homeSlot(IntPair(0, 0)), 0u);
    EXPECT_EQ(homeSlot(IntPair(1, 2)), 529878518u & 2047u);
    EXPECT_EQ(homeSlot(IntPair(2, 1)), 1842576310u & 2047u);
    EXPECT_EQ(homeSlot(0ull), 0u);
    EXPECT_EQ(homeSlot(1ull), 788691895u & 2047u);
}

TEST(VnHashMapTest, ProbeSequencesThroughOccupiedSlots)
{
    // {1}: 982, 1973, 916, 1907.
    VnHashMap<int, IntVec> map(1000, true);
    // Fills the first three stops of {1}. Its step, (1355971542 >> 5) | 1, is 991 modulo 2048: 982
    // + 991 = 1973, then 2964 - 2048 = 916, then 1907.
    for (unsigned int slot : {982u, 1973u, 916u}) EXPECT_EQ(map.insert(keyAtHome(slot)).first, slot);
    const auto [slot, inserted] = map.insert(IntVec{1});
    EXPECT_TRUE(inserted);
    EXPECT_EQ(slot, 1907u);
    EXPECT_EQ(map.getNCollisions(), 3);
    EXPECT_EQ(map.findIndex(IntVec{1}), std::make_pair(1907u, false));

    // Step 1 from the home slots of {} and (0, 0).
    VnHashMap<int, IntVec> vectors(1000, true);
    vectors.insert(keyAtHome(1));
    EXPECT_EQ(vectors.insert(IntVec{}).first, 2u);
    VnHashMap<int, IntPair> pairs(1000, true);
    // Looks for another pair with home slot 0, so that (0, 0) is pushed on to slot 1.
    for (int b = 1;; ++b) {
        if ((static_cast<unsigned>(VnHashFun()(IntPair(0, b))) & 2047u) != 0) continue;
        pairs.insert(IntPair(0, b));
        break;
    }
    EXPECT_EQ(pairs.insert(IntPair(0, 0)).first, 1u);
}

TEST(VnHashMapTest, FindOnAnEmptyMapAnswersSlotZero)
{
    const VnHashMap<int, IntVec> tableless(0, true);
    EXPECT_EQ(tableless.findIndex(IntVec{1}), std::make_pair(0u, true));
    VnHashMap<int, IntVec> sized(1000, true);
    // The home slot of {1} is 982, yet the empty map answers 0: the slot in this answer does not
    // tell where an insertion would go.
    EXPECT_EQ(sized.findIndex(IntVec{1}), std::make_pair(0u, true));
    EXPECT_EQ(sized.find(IntVec{1}), nullptr);
}

TEST(VnHashMapTest, ReinsertionKeepsTheValueAndStillGrows)
{
    VnHashMap<std::shared_ptr<std::string>, IntVec> map(0, true);
    const auto first = std::make_shared<std::string>("first");
    const auto [slot, inserted] = map.insert(IntVec{4, 5}, first);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(map.insert(IntVec{4, 5}, std::make_shared<std::string>("second")), std::make_pair(slot, false));
    EXPECT_EQ(*map.valueAt(slot), "first");
    map.insert(IntVec{6});
    // At its limit of 2 keys in 4 slots, the map grows before it finds the present key.
    ASSERT_EQ(map.getHashSize(), 4u);
    EXPECT_FALSE(map.insert(IntVec{6}).second);
    EXPECT_EQ(map.getHashSize(), 8u);
    EXPECT_EQ(map.getNInserted(), 2u);
    // Growth re-inserts the entries, so the old slot number may no longer hold and the key is
    // looked up again.
    ASSERT_NE(map.find(IntVec{4, 5}), nullptr);
    EXPECT_EQ(*map.find(IntVec{4, 5}), first);
    // A key inserted without a value holds the default one.
    EXPECT_EQ(map.valueAt(map.insert(IntVec{7}).first), nullptr);
}

TEST(VnHashMapTest, GrowthSequence)
{
    VnHashMap<int, int> small(0, true);
    EXPECT_EQ(small.getHashSize(), 0u);
    // The table grows on the insertion that finds it at its limit: 4 slots take two keys and 8
    // take five, so the sixth key brings 16.
    const unsigned int sizes[] = {4, 4, 8, 8, 8, 16};
    for (int k = 0; k < 6; ++k) {
        small.insert(k, 10 * k);
        EXPECT_EQ(small.getHashSize(), sizes[k]) << "after key " << k;
    }
    VnHashMap<int, unsigned long long> large(1000, true);
    EXPECT_EQ(large.getHashSize(), 2048u);
    // 1454 keys fill 2048 slots up to the limit. The next key, 1 << 40, is larger than 1453 * 7919
    // and therefore new, and it doubles the table.
    for (int k = 0; k < 1454; ++k) large.insert(static_cast<unsigned long long>(k) * 7919, k);
    EXPECT_EQ(large.getHashSize(), 2048u);
    large.insert(1ull << 40, -1);
    EXPECT_EQ(large.getHashSize(), 4096u);
    EXPECT_EQ(large.getNInserted(), 1455u);
    for (int k = 0; k < 1454; ++k) {
        const int* value = large.find(static_cast<unsigned long long>(k) * 7919);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, k);
    }
    EXPECT_EQ(*large.find(1ull << 40), -1);
}

TEST(VnHashMapTest, ClearReleasesEntriesAndKeepsTheTable)
{
    const auto value = std::make_shared<int>(3);
    VnHashMap<std::shared_ptr<int>, IntPair> map(0, true);
    for (int k = 0; k < 40; ++k) map.insert(IntPair(k, k % 3), value);
    const unsigned int size = map.getHashSize();
    const int collisions = map.getNCollisions();
    map.clear();
    // Down from 41 references to the local one, so clear() must let go of the stored values and
    // not just mark the slots free.
    EXPECT_EQ(value.use_count(), 1);
    EXPECT_EQ(map.getNInserted(), 0u);
    EXPECT_EQ(map.getHashSize(), size);
    EXPECT_EQ(map.begin(), map.end());
    for (int k = 0; k < 40; ++k) map.insert(IntPair(k, k % 3), value);
    EXPECT_EQ(map.getHashSize(), size);
    EXPECT_GE(map.getNCollisions(), collisions);
    EXPECT_EQ(value.use_count(), 41);
}

TEST(VnHashMapTest, IterationVisitsUsedSlotsInAscendingOrder)
{
    VnHashMap<int, IntVec> map(0, true);
    std::set<IntVec> keys;
    for (int k = 0; k < 100; ++k) {
        keys.insert({k, -k});
        map.insert({k, -k}, k);
    }
    std::set<IntVec> seen;
    unsigned int last = 0;
    bool first = true;
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Slot 0 is a valid index and last starts at 0, hence the exception for the first visit.
        // Strictly rising indices rule out a second visit to a slot, and the set comparison below
        // rules out a missed key.
        EXPECT_TRUE(first || it.index() > last);
        first = false;
        last = it.index();
        const auto& [key, value] = *it;
        EXPECT_EQ(map.findIndex(key), std::make_pair(it.index(), false));
        EXPECT_EQ(key, (IntVec{value, -value}));
        seen.insert(key);
    }
    EXPECT_EQ(seen, keys);
    auto end = map.end();
    EXPECT_EQ(++end, map.end());
}

// A reference table walked literally: slots of keys, placed along the probe sequences.
class LiteralTable {
public:
    explicit LiteralTable(unsigned int size) : slots_(size) {}
    // Walks from the home slot until it meets a free slot or the key itself. The mask needs a
    // power-of-two size, and the table must hold a free slot or the key, or the loop would not
    // end.
    unsigned int place(int key)
    {
        const std::uint32_t a = VnHashFun::absolute(static_cast<std::uint32_t>(VnHashFun()(key)));
        const std::uint32_t mask = static_cast<std::uint32_t>(slots_.size() - 1);
        // The lowest bit makes the step odd, and an odd step reaches every slot of a power-of-two
        // table before it repeats one.
        const std::uint32_t step = static_cast<std::uint32_t>((static_cast<std::int32_t>(a) >> 5) | 1);
        std::uint32_t slot = a & mask;
        // A repeated key adds its steps again; the map's collision count has to do the same for
        // the totals to agree.
        for (; slots_[slot] && *slots_[slot] != key; ++steps_) slot = (slot + step) & mask;
        slots_[slot] = key;
        return slot;
    }
    // A table of the new size holding the keys re-inserted in old slot order.
    LiteralTable grown(unsigned int size) const
    {
        LiteralTable table(size);
        table.steps_ = steps_;
        // The order decides which of two colliding keys gets the earlier slot, so it must match
        // the map's own. Steps taken here add to the total carried over.
        for (const auto& key : slots_)
            if (key) table.place(*key);
        return table;
    }
    const std::vector<std::optional<int>>& slots() const { return slots_; }
    // Probe steps past the first slot, over every placement so far.
    int steps() const { return steps_; }

private:
    std::vector<std::optional<int>> slots_;
    int steps_ = 0;
};

// Slots, collisions, growth, sums and iteration of 150 000 random keys (a third repeated)
// against the literal table and std::map.
TEST(VnHashMapTest, ManyKeysTakeTheSlotsOfTheLiteralProbeSequences)
{
    std::mt19937 rng(3);
    VnHashMap<int, int> map(0, true);
    LiteralTable literal(2);
    std::map<int, int> counts;
    std::vector<int> keys;
    for (int k = 0; k < 150000; ++k) {
        // Every third key repeats an earlier one; the first such k is 2, when two keys are already
        // there.
        const int key = k % 3 == 2 ? keys[rng() % keys.size()] : static_cast<int>(rng());
        keys.push_back(key);
        const auto [slot, inserted] = map.insert(key, 1);
        if (!inserted) ++map.valueAt(slot);
        // Has to come between the insertion and place(): the map can grow even for a present key,
        // and slots are comparable only between tables of equal size.
        if (map.getHashSize() != literal.slots().size()) literal = literal.grown(map.getHashSize());
        ASSERT_EQ(slot, literal.place(key)) << "key " << k;
        ++counts[key];
    }
    EXPECT_EQ(map.getNInserted(), counts.size());
    EXPECT_EQ(map.getNCollisions(), literal.steps());
    std::size_t visited = 0;
    for (auto it = map.begin(); it != map.end(); ++it, ++visited) {
        // An empty optional equals no key, so a visit to a free slot fails here.
        ASSERT_EQ(literal.slots()[it.index()], it->first);
        EXPECT_EQ(it->second, counts[it->first]);
    }
    EXPECT_EQ(visited, counts.size());
    for (int k = 0; k < 1000; ++k) {
        const int absent = static_cast<int>(rng());
        // A random key may be present by chance, so counts decides. count() is used because
        // operator[] would add the key.
        EXPECT_EQ(map.find(absent) != nullptr, counts.count(absent) == 1);
    }
}

// Iteration from the smallest tables on, with used slots among the last few, visits the slots
// of the literal table in ascending order.
TEST(VnHashMapTest, IterationMatchesTheLiteralTableAtEverySize)
{
    std::mt19937 rng(5);
    VnHashMap<int, int> map(0, true);
    LiteralTable literal(2);
    for (int k = 1; k <= 5000; ++k) {
        const int key = static_cast<int>(rng());
        map.insert(key, k);
        if (map.getHashSize() != literal.slots().size()) literal = literal.grown(map.getHashSize());
        literal.place(key);
        // The full comparison runs after each of the first 64 keys and then at multiples of 97.
        // The skip stands behind place() so that the literal table keeps up with the map.
        if (k > 64 && k % 97 != 0) continue;
        std::vector<unsigned int> expected;
        for (unsigned int slot = 0; slot < literal.slots().size(); ++slot)
            if (literal.slots()[slot]) expected.push_back(slot);
        std::vector<unsigned int> visited;
        for (auto it = map.begin(); it != map.end(); ++it) visited.push_back(it.index());
        ASSERT_EQ(visited, expected) << "after key " << k;
    }
}

TEST(VnHashMapTest, AddSumsIntoTheValue)
{
    VnHashMap<int, int> map(0, true);
    map.add(5, 2);
    // A present key gets the amount on top, 2 + 3 = 5, where insert would have kept the 2.
    map.add(5, 3);
    map.add(-6, 1);
    EXPECT_EQ(*map.find(5), 5);
    EXPECT_EQ(*map.find(-6), 1);
    EXPECT_EQ(map.getNInserted(), 2u);
}

TEST(VnHashMapTest, AFullTableRefusesNewKeys)
{
    VnHashMap<int, int> map(1, false);
    ASSERT_EQ(map.getHashSize(), 2u);
    map.insert(10, 1);
    map.insert(20, 2);
    const vnbase::Exception e = thrownBy([&] { map.insert(30, 3); });
    EXPECT_EQ(e.getMessages().front(), "TOLVEX_assertion_failure");
    EXPECT_FALSE(map.insert(20, 5).second);
    EXPECT_EQ(map.getNInserted(), 2u);
    // With no free slot left the answer is the table size, 2, which is not a valid index.
    EXPECT_EQ(map.findIndex(30), std::make_pair(2u, true));
    EXPECT_EQ(map.find(30), nullptr);
    EXPECT_EQ(*map.find(20), 2);
}

TEST(VnHashMapTest, AFailedResizeKeepsTheTable)
{
    VnHashMap<int, int> fixed(2, false);
    for (int k = 0; k < 4; ++k) fixed.insert(k, k);
    ASSERT_EQ(fixed.getHashSize(), 4u);
    // Two slots cannot take four keys.
    EXPECT_EQ(thrownBy([&] { fixed.resize(1); }).getMessages().front(), "TOLVEX_assertion_failure");
    EXPECT_EQ(thrownBy([&] { fixed.resize(1u << 31); }).getMessages().front(), "Internal_numerical_error");
    // The old table has to survive both refusals with its size and its entries.
    EXPECT_EQ(fixed.getHashSize(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(*fixed.find(k), k);
    // A growable map grows on while it re-inserts into a table too small.
    VnHashMap<int, int> growing(0, true);
    for (int k = 0; k < 20; ++k) growing.insert(k, k);
    growing.resize(1);
    EXPECT_EQ(growing.getNInserted(), 20u);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(*growing.find(k), k);
}

TEST(VnHashMapTest, TheBaseLibraryInstanceStoresVectorValues)
{
    // The value type comes first among the template arguments but the key comes first in insert:
    // here the vector is the key and the pair is the value.
    VnHashMap<IntPair, IntVec, VnHashFun, VnHashComp> ids(0, true);
    ids.insert(IntVec{1, 2, 3}, IntPair(4, 5));
    EXPECT_EQ(*ids.find(IntVec{1, 2, 3}), IntPair(4, 5));
    EXPECT_EQ(ids.find(IntVec{1, 2}), nullptr);
}

}  // namespace
