// vnbase::Prop against std::unordered_map<std::string, std::any>: reading and writing a
// double or a string by its exact name in a set of 100 entries, names in random order; and
// filling a new set with 10, 100 or 1000 names not yet in it (the set made and dropped in the
// timing, as every inserted entry is dropped with its set).
#include "tqutil/prop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <random>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

constexpr int entryCount = 100;
constexpr int accessCount = 1000;

// Option-like names of different lengths and few shared prefixes.
std::vector<std::string> entryNames()
{
    const char* words[] = {"mesh", "tol", "maxiter", "order", "scale", "solver", "step", "size", "angle", "repair"};
    std::vector<std::string> names;
    for (const char* first : words)
        for (const char* second : words)
            names.push_back(std::string(first) + second);
    names.resize(entryCount);
    return names;
}

// The names of accessCount accesses, each entry as often, in random order.
std::vector<std::string> accessOrder(const std::vector<std::string>& names)
{
    std::vector<std::string> order;
    for (int i = 0; i < accessCount; ++i)
        order.push_back(names[i % names.size()]);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    return order;
}

// The value written by the n-th write: a double, or a text as long as an option value.
template <typename T>
T valueOf(double n)
{
    if constexpr (std::is_same_v<T, double>)
        return n;
    else
        return "value-" + std::to_string(static_cast<long long>(n));
}

template <typename T>
struct Peer {
    std::unordered_map<std::string, std::any> entries;

    void set(const std::string& name, const T& value) { entries[name] = value; }
    // A copy, as the property set gives.
    T get(const std::string& name) const
    {
        const auto found = entries.find(name);
        if (found == entries.end())
            throw std::out_of_range(name);
        return std::any_cast<const T&>(found->second);
    }
};

template <typename T>
struct Tq {
    vnbase::Prop prop;

    void set(const std::string& name, const T& value) { prop.set(name, value); }
    T get(const std::string& name) const { return prop.get<T>(name); }
};

// What a read contributes to the sum both sides compare.
double weight(double value) { return value; }
double weight(const std::string& value) { return static_cast<double>(value.size()); }

template <typename Set>
Set filled(const std::vector<std::string>& names)
{
    Set set;
    for (std::size_t i = 0; i < names.size(); ++i)
        set.set(names[i], valueOf<std::remove_cvref_t<decltype(set.get(names[i]))>>(static_cast<double>(i)));
    return set;
}

template <typename Set>
void BM_get(benchmark::State& state)
{
    const std::vector<std::string> names = entryNames();
    const std::vector<std::string> order = accessOrder(names);
    const Set set = filled<Set>(names);
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (const std::string& name : order)
            sum += weight(set.get(name));
        benchmark::DoNotOptimize(sum);
    }
    double expected = 0;
    for (const std::string& name : order)
        expected += weight(valueOf<std::remove_cvref_t<decltype(set.get(name))>>(
            static_cast<double>(std::find(names.begin(), names.end(), name) - names.begin())));
    if (sum != expected)
        state.SkipWithError("the values read differ");
    state.SetItemsProcessed(state.iterations() * accessCount);
}

template <typename Set>
void BM_set(benchmark::State& state)
{
    using T = std::remove_cvref_t<decltype(std::declval<const Set&>().get(""))>;
    const std::vector<std::string> names = entryNames();
    const std::vector<std::string> order = accessOrder(names);
    // The values of one round of writes, made before the timing.
    std::vector<T> values;
    for (std::size_t i = 0; i < order.size(); ++i)
        values.push_back(valueOf<T>(static_cast<double>(i)));
    Set set = filled<Set>(names);
    for (auto _ : state) {
        for (std::size_t i = 0; i < order.size(); ++i)
            set.set(order[i], values[i]);
        benchmark::ClobberMemory();
    }
    // Each entry holds the value of its last write.
    for (const std::string& name : names) {
        const auto last = std::find(order.rbegin(), order.rend(), name);
        if (set.get(name) != values[static_cast<std::size_t>(order.rend() - last) - 1])
            state.SkipWithError("the values written differ");
    }
    state.SetItemsProcessed(state.iterations() * accessCount);
}

// Option-like names, count of them, all distinct, in random order.
std::vector<std::string> freshNames(std::size_t count)
{
    const std::vector<std::string> pairs = entryNames();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back(pairs[i % pairs.size()] + (i < pairs.size() ? "" : std::to_string(i / pairs.size())));
    std::shuffle(names.begin(), names.end(), std::mt19937(11));
    return names;
}

template <typename Set>
void BM_insert(benchmark::State& state)
{
    using T = std::remove_cvref_t<decltype(std::declval<const Set&>().get(""))>;
    const std::vector<std::string> names = freshNames(static_cast<std::size_t>(state.range(0)));
    std::vector<T> values;
    for (std::size_t i = 0; i < names.size(); ++i)
        values.push_back(valueOf<T>(static_cast<double>(i)));
    double sum = 0;
    for (auto _ : state) {
        Set set;
        for (std::size_t i = 0; i < names.size(); ++i)
            set.set(names[i], values[i]);
        // One read keeps the filled set from being optimised away.
        sum = weight(set.get(names.back()));
        benchmark::DoNotOptimize(sum);
    }
    Set set;
    for (std::size_t i = 0; i < names.size(); ++i)
        set.set(names[i], values[i]);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (set.get(names[i]) != values[i])
            state.SkipWithError("the values written differ");
    state.counters["n"] = static_cast<double>(names.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void insertSizes(benchmark::internal::Benchmark* b) { b->Arg(10)->Arg(100)->Arg(1000); }

}  // namespace

BENCHMARK(BM_get<Tq<double>>)->Name("get/double/tq");
BENCHMARK(BM_get<Peer<double>>)->Name("get/double/peer");
BENCHMARK(BM_set<Tq<double>>)->Name("set/double/tq");
BENCHMARK(BM_set<Peer<double>>)->Name("set/double/peer");
BENCHMARK(BM_get<Tq<std::string>>)->Name("get/string/tq");
BENCHMARK(BM_get<Peer<std::string>>)->Name("get/string/peer");
BENCHMARK(BM_set<Tq<std::string>>)->Name("set/string/tq");
BENCHMARK(BM_set<Peer<std::string>>)->Name("set/string/peer");

BENCHMARK(BM_insert<Tq<double>>)->Name("insert/double/tq")->Apply(insertSizes);
BENCHMARK(BM_insert<Peer<double>>)->Name("insert/double/peer")->Apply(insertSizes);
BENCHMARK(BM_insert<Tq<std::string>>)->Name("insert/string/tq")->Apply(insertSizes);
BENCHMARK(BM_insert<Peer<std::string>>)->Name("insert/string/peer")->Apply(insertSizes);

BENCHMARK_MAIN();
