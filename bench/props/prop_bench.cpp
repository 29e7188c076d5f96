// vnbase::Prop against std::unordered_map<std::string, std::any>: reading and writing a
// double by its exact name in a set of 100 entries, names in random order.
#include "prop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <random>
#include <string>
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

struct Peer {
    std::unordered_map<std::string, std::any> entries;

    void set(const std::string& name, double value) { entries[name] = value; }
    double get(const std::string& name) const
    {
        const auto found = entries.find(name);
        if (found == entries.end())
            throw std::out_of_range(name);
        return std::any_cast<double>(found->second);
    }
};

struct Tq {
    vnbase::Prop prop;

    void set(const std::string& name, double value) { prop.set(name, value); }
    double get(const std::string& name) const { return prop.get<double>(name); }
};

// Both sides end with the same sum of what they read.
double expectedSum(const std::vector<std::string>& order, const std::vector<std::string>& names)
{
    double sum = 0;
    for (const std::string& name : order)
        sum += static_cast<double>(std::find(names.begin(), names.end(), name) - names.begin());
    return sum;
}

template <typename Set>
Set filled(const std::vector<std::string>& names)
{
    Set set;
    for (std::size_t i = 0; i < names.size(); ++i)
        set.set(names[i], static_cast<double>(i));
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
            sum += set.get(name);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != expectedSum(order, names))
        state.SkipWithError("the values read differ");
    state.SetItemsProcessed(state.iterations() * accessCount);
}

template <typename Set>
void BM_set(benchmark::State& state)
{
    const std::vector<std::string> names = entryNames();
    const std::vector<std::string> order = accessOrder(names);
    Set set = filled<Set>(names);
    double value = 0;
    for (auto _ : state) {
        for (const std::string& name : order)
            set.set(name, value += 1);
        benchmark::ClobberMemory();
    }
    // Each entry holds the number of its last write, counting from 1.
    for (const std::string& name : names) {
        const auto last = std::find(order.rbegin(), order.rend(), name);
        const double expected = static_cast<double>((state.iterations() - 1) * accessCount + (order.rend() - last));
        if (set.get(name) != expected)
            state.SkipWithError("the values written differ");
    }
    state.SetItemsProcessed(state.iterations() * accessCount);
}

}  // namespace

BENCHMARK(BM_get<Tq>)->Name("get/double/tq");
BENCHMARK(BM_get<Peer>)->Name("get/double/peer");
BENCHMARK(BM_set<Tq>)->Name("set/double/tq");
BENCHMARK(BM_set<Peer>)->Name("set/double/peer");

BENCHMARK_MAIN();
