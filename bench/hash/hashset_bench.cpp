// VnIntHashSet against absl::flat_hash_set: inserting random pairs and triples into an empty
// growable set, and looking every stored tuple up again in another random order.
#include "tqutil/hashutil.h"

#include <absl/container/flat_hash_set.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <map>
#include <random>
#include <vector>

namespace {

template <unsigned N>
using Tuple = std::array<int, N>;

// The multiplier base of the geometry kernel's coordinate keys.
constexpr int hashBase = 10000;

// The tuples are plain int arrays, so their data can be passed on as a pointer, and std::array
// supplies the ordering and equality needed to find the distinct ones.
template <unsigned N>
struct Keys {
    std::vector<Tuple<N>> inserted;  // random, duplicates possible
    std::vector<Tuple<N>> probes;    // the distinct ones, in another random order
};

// Each N has its own static cache, filled once per n. The pair and triple benchmarks therefore
// never share keys, while both sides of one comparison do.
template <unsigned N>
const Keys<N>& keysFor(std::size_t n)
{
    static std::map<std::size_t, Keys<N>> cache;
    auto [at, fresh] = cache.try_emplace(n);
    if (!fresh)
        return at->second;
    std::mt19937 rng(static_cast<unsigned>(n * N));
    // INT_MIN is left out of the range, so no stored or probed tuple contains it.
    std::uniform_int_distribution<int> value(INT_MIN + 1, INT_MAX);
    Keys<N>& keys = at->second;
    keys.inserted.resize(n);
    for (Tuple<N>& t : keys.inserted)
        for (int& v : t)
            v = value(rng);
    keys.probes = keys.inserted;
    // Sorts lexicographically, which brings equal tuples together for std::unique. The shuffle
    // afterwards keeps the lookups from running in sorted order.
    std::sort(keys.probes.begin(), keys.probes.end());
    keys.probes.erase(std::unique(keys.probes.begin(), keys.probes.end()), keys.probes.end());
    std::shuffle(keys.probes.begin(), keys.probes.end(), rng);
    return keys;
}

template <typename Added>
void checkCount(benchmark::State& state, Added counted, std::size_t expected)
{
    if (static_cast<std::size_t>(counted) != expected)
        state.SkipWithError("the set's count differs from the number of distinct tuples");
}

// Returns how many tuples were new, which should equal the number of distinct ones. The set lives
// for one call, so its growth and destruction fall within the caller's timing.
template <unsigned N>
std::size_t insertTq(const std::vector<Tuple<N>>& keys)
{
    VnIntHashSet set(N, hashBase, 0, true, false);
    std::size_t added = 0;
    // key is a copy, so data() gives a pointer to non-const int and the shared input stays
    // unchanged whatever the set does with it.
    for (Tuple<N> key : keys)
        added += set.insert(key.data()).second ? 1 : 0;
    return added;
}

template <unsigned N>
std::size_t insertPeer(const std::vector<Tuple<N>>& keys)
{
    absl::flat_hash_set<Tuple<N>> set;
    std::size_t added = 0;
    for (const Tuple<N>& key : keys)
        added += set.insert(key).second ? 1 : 0;
    return added;
}

// The insert function is a template argument, so the call target is known at compile time and one
// body serves both sets.
template <unsigned N, std::size_t (*Insert)(const std::vector<Tuple<N>>&)>
void BM_insert(benchmark::State& state)
{
    const Keys<N>& keys = keysFor<N>(static_cast<std::size_t>(state.range(0)));
    std::size_t added = 0;
    for (auto _ : state) {
        added = Insert(keys.inserted);
        benchmark::DoNotOptimize(added);
    }
    checkCount(state, added, keys.probes.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.inserted.size()));
}

template <unsigned N>
void BM_lookupTq(benchmark::State& state)
{
    const Keys<N>& keys = keysFor<N>(static_cast<std::size_t>(state.range(0)));
    VnIntHashSet set(N, hashBase, 0, true, false);
    // Filled before the loop, duplicates included; those leave the set as it is.
    for (Tuple<N> key : keys.inserted)
        set.insert(key.data());
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (Tuple<N> key : keys.probes)
            found += set.lookup(key.data()).second ? 0 : 1;
        benchmark::DoNotOptimize(found);
    }
    checkCount(state, found, keys.probes.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.probes.size()));
}

template <unsigned N>
void BM_lookupPeer(benchmark::State& state)
{
    const Keys<N>& keys = keysFor<N>(static_cast<std::size_t>(state.range(0)));
    // The range constructor drops duplicates, so the set holds as many tuples as there are probes.
    absl::flat_hash_set<Tuple<N>> set(keys.inserted.begin(), keys.inserted.end());
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Tuple<N>& key : keys.probes)
            found += set.contains(key) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    // Each probe is a stored tuple, so a single miss makes the count too small and marks the run
    // as failed.
    checkCount(state, found, keys.probes.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.probes.size()));
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
}

}  // namespace

// N is given twice, for the keys and for the insert function, and the two must agree for the
// function's type to match.
BENCHMARK(BM_insert<2, insertTq<2>>)->Name("insert/pairs/tq")->Apply(sizes);
BENCHMARK(BM_insert<2, insertPeer<2>>)->Name("insert/pairs/peer")->Apply(sizes);
BENCHMARK(BM_insert<3, insertTq<3>>)->Name("insert/triples/tq")->Apply(sizes);
BENCHMARK(BM_insert<3, insertPeer<3>>)->Name("insert/triples/peer")->Apply(sizes);
BENCHMARK(BM_lookupTq<2>)->Name("lookup/pairs/tq")->Apply(sizes);
BENCHMARK(BM_lookupPeer<2>)->Name("lookup/pairs/peer")->Apply(sizes);
BENCHMARK(BM_lookupTq<3>)->Name("lookup/triples/tq")->Apply(sizes);
BENCHMARK(BM_lookupPeer<3>)->Name("lookup/triples/peer")->Apply(sizes);

BENCHMARK_MAIN();
