// VnHashMap<int, int> (the vote tables of association refinement) against absl::flat_hash_map:
// inserting random keys into an empty growable map, looking every stored key up again in
// another random order, and accumulating a count per key over keys that repeat.
#include "tqutil/vnhashmap.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

struct Keys {
    std::vector<int> inserted;  // random, duplicates possible
    std::vector<int> probes;    // the distinct ones, in another random order
    std::vector<int> repeated;  // n keys drawn from n / 8 distinct ones
};

// Makes the keys for n once and then returns the cached ones, so both sides and repeated calls use
// the same data. The reference stays valid when other sizes are added, because std::map does not
// move its elements.
const Keys& keysFor(std::size_t n)
{
    static std::map<std::size_t, Keys> cache;
    auto [at, fresh] = cache.try_emplace(n);
    if (!fresh)
        return at->second;
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_int_distribution<int> value(INT_MIN, INT_MAX);
    Keys& keys = at->second;
    keys.inserted.resize(n);
    for (int& v : keys.inserted)
        v = value(rng);
    // The number of distinct keys is what the insert and lookup counts are checked against. Among
    // 10^7 draws from 2^32 values about 11600 repeats are expected, so n itself would not do.
    keys.probes = keys.inserted;
    // std::unique drops only adjacent duplicates, hence the sort; the shuffle then removes the
    // sorted order, which would make the probes a special case.
    std::sort(keys.probes.begin(), keys.probes.end());
    keys.probes.erase(std::unique(keys.probes.begin(), keys.probes.end()), keys.probes.end());
    std::shuffle(keys.probes.begin(), keys.probes.end(), rng);
    // Draws from the first n / 8 entries of inserted: for n = 100000 these are 12500 keys, each
    // used 8 times on average. n must be at least 8, or the upper bound wraps around.
    std::uniform_int_distribution<std::size_t> pick(0, n / 8 - 1);
    keys.repeated.resize(n);
    for (int& v : keys.repeated)
        v = keys.inserted[pick(rng)];
    return keys;
}

void expectCount(benchmark::State& state, std::size_t counted, std::size_t expected)
{
    if (counted != expected)
        state.SkipWithError("the two sides differ");
}

// Tq and Peer offer the same static functions over their own map, so each benchmark template below
// is written once and runs the same steps on both.
struct Tq {
    using Map = VnHashMap<int, int>;
    static bool insert(Map& map, int key) { return map.insert(key, 1).second; }
    static bool contains(const Map& map, int key) { return map.find(key) != nullptr; }
    // A key that is not there yet has to end up with count 1, as in Peer, where operator[] starts
    // a new value at 0.
    static void add(Map& map, int key) { map.add(key, 1); }
    template <typename F>
    static void forEach(const Map& map, F f)
    {
        for (auto it = map.begin(); it != map.end(); ++it)
            f(it->first, it->second);
    }
};

struct Peer {
    using Map = absl::flat_hash_map<int, int>;
    static bool insert(Map& map, int key) { return map.try_emplace(key, 1).second; }
    static bool contains(const Map& map, int key) { return map.contains(key); }
    static void add(Map& map, int key) { map[key] += 1; }
    template <typename F>
    static void forEach(const Map& map, F f)
    {
        for (const auto& [key, value] : map)
            f(key, value);
    }
};

template <typename Side>
void BM_insert(benchmark::State& state)
{
    const Keys& keys = keysFor(static_cast<std::size_t>(state.range(0)));
    std::size_t added = 0;
    for (auto _ : state) {
        // The map is made and destroyed inside the loop, so growth from empty and the release of
        // its memory are part of the time.
        typename Side::Map map;
        added = 0;
        for (int key : keys.inserted)
            added += Side::insert(map, key) ? 1 : 0;
        benchmark::DoNotOptimize(added);
    }
    // added is reset in each iteration, so this checks the last one.
    expectCount(state, added, keys.probes.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.inserted.size()));
}

template <typename Side>
void BM_lookup(benchmark::State& state)
{
    const Keys& keys = keysFor(static_cast<std::size_t>(state.range(0)));
    typename Side::Map map;
    for (int key : keys.inserted)
        Side::insert(map, key);
    std::size_t found = 0;
    // The map was filled before the timing, and every probe is a stored key, so this measures hits
    // and no misses.
    for (auto _ : state) {
        found = 0;
        for (int key : keys.probes)
            found += Side::contains(map, key) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    expectCount(state, found, keys.probes.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.probes.size()));
}

template <typename Side>
void BM_accumulate(benchmark::State& state)
{
    const Keys& keys = keysFor(static_cast<std::size_t>(state.range(0)));
    std::uint64_t checksum = 0;
    for (auto _ : state) {
        typename Side::Map map;
        for (int key : keys.repeated)
            Side::add(map, key);
        // The same for both sides whatever the order: the counts add up to n, the weighted sum too.
        checksum = 0;
        // A key 4 counted three times gives 3 * 5 = 15, the same as adding 5 at each occurrence.
        // Setting the lowest bit keeps key 0 from vanishing from the sum, and the unsigned cast
        // keeps negative keys from being sign-extended. The walk over the map is timed too.
        Side::forEach(map, [&checksum](int key, int count) {
            checksum += static_cast<std::uint64_t>(count) * (static_cast<std::uint32_t>(key) | 1u);
        });
        benchmark::DoNotOptimize(checksum);
    }
    // The same sum taken straight from the input, without a map, so each side is checked against
    // the data and not against the other side.
    std::uint64_t expected = 0;
    for (int key : keys.repeated)
        expected += static_cast<std::uint32_t>(key) | 1u;
    if (checksum != expected)
        state.SkipWithError("the two sides differ");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.repeated.size()));
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_insert<Tq>)->Name("map/insert/tq")->Apply(sizes);
BENCHMARK(BM_insert<Peer>)->Name("map/insert/peer")->Apply(sizes);
BENCHMARK(BM_lookup<Tq>)->Name("map/lookup/tq")->Apply(sizes);
BENCHMARK(BM_lookup<Peer>)->Name("map/lookup/peer")->Apply(sizes);
BENCHMARK(BM_accumulate<Tq>)->Name("map/accumulate/tq")->Apply(sizes);
BENCHMARK(BM_accumulate<Peer>)->Name("map/accumulate/peer")->Apply(sizes);

BENCHMARK_MAIN();
