#include "tqutil/parallel.h"

#include "childprocess.h"
#include "tqutil/availablethreads.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <string>
#include <vector>

using vnbase::Parallel;

namespace {

using Ranges = std::vector<std::pair<unsigned long, unsigned long>>;

Ranges shares(const Parallel& p, unsigned long n, int threads)
{
    Ranges result;
    for (int t = 0; t < threads; ++t) {
        unsigned long begin = 99, end = 99;
        p.optimalWork(n, t, threads, begin, end);
        result.emplace_back(begin, end);
    }
    return result;
}

Ranges weightedShares(const Parallel& p, const std::vector<unsigned long>& offsets, unsigned long weight, int threads)
{
    Ranges result;
    for (int t = 0; t < threads; ++t) {
        unsigned long begin = 99, end = 99;
        p.optimalWork(offsets.size(), weight, t, threads, offsets.data(), begin, end);
        result.emplace_back(begin, end);
    }
    return result;
}

}  // namespace

TEST(Parallel, OptimalWorkShares)
{
    struct Case {
        unsigned long n;
        int threads;
        unsigned long blockSizeMin;
        bool spread;
        Ranges expected;
    };
    const Case cases[] = {
        {0, 3, 1, false, {{0, 0}, {0, 0}, {0, 0}}},
        {10, 4, 1, false, {{0, 3}, {3, 6}, {6, 8}, {8, 10}}},
        {103, 4, 1, false, {{0, 26}, {26, 52}, {52, 78}, {78, 103}}},
        {10, 8, 4, false, {{0, 5}, {5, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}}},
        {10, 8, 4, true, {{0, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 10}, {10, 10}, {10, 10}, {10, 10}}},
        {5, 4, 10, false, {{0, 5}, {5, 5}, {5, 5}, {5, 5}}},
        {3, 5, 1, false, {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {3, 3}}},
        {7, 1, 1, false, {{0, 7}}},
        {23, 4, 7, false, {{0, 8}, {8, 16}, {16, 23}, {23, 23}}},
        {9, 4, 1, true, {{0, 3}, {3, 5}, {5, 7}, {7, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + " threads " + std::to_string(c.threads) + " min " +
                     std::to_string(c.blockSizeMin) + (c.spread ? " spread" : ""));
        Parallel p;
        p.setBlockSizeMin(c.blockSizeMin, c.spread);
        EXPECT_EQ(shares(p, c.n, c.threads), c.expected);
    }
}

TEST(Parallel, OptimalWorkTilesEveryRange)
{
    Parallel p;
    for (unsigned long blockSizeMin : {1UL, 3UL, 50UL})
        for (bool spread : {false, true})
            for (int threads = 1; threads <= 9; ++threads)
                for (unsigned long n = 1; n <= 120; ++n) {
                    p.setBlockSizeMin(blockSizeMin, spread);
                    unsigned long next = 0;
                    for (const auto& [begin, end] : shares(p, n, threads)) {
                        ASSERT_LE(begin, end);
                        if (begin == end) continue;
                        ASSERT_EQ(begin, next) << "n " << n << " threads " << threads << " min " << blockSizeMin;
                        next = end;
                    }
                    ASSERT_EQ(next, n) << "n " << n << " threads " << threads << " min " << blockSizeMin;
                }
}

TEST(Parallel, OptimalWorkThreadOutsideTeamGetsNothing)
{
    Parallel p;
    for (int thread : {4, 5, -1}) {
        unsigned long begin = 0, end = 0;
        p.optimalWork(10, thread, 4, begin, end);
        EXPECT_EQ(begin, 10u) << thread;
        EXPECT_EQ(end, 10u) << thread;
    }
}

TEST(Parallel, WeightedSharesFollowItemStarts)
{
    struct Case {
        std::vector<unsigned long> offsets;
        unsigned long weight;
        int threads;
        Ranges expected;
    };
    const Case cases[] = {
        {{0, 10, 20, 30}, 40, 2, {{0, 2}, {2, 4}}},
        {{0, 1, 2, 30}, 40, 2, {{0, 3}, {3, 4}}},
        {{0, 1, 2}, 0, 2, {{0, 0}, {0, 0}}},
        {{0, 35}, 40, 4, {{0, 1}, {1, 1}, {1, 1}, {1, 2}}},
        {{0, 5}, 6, 8, {{0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 2}}},
    };
    Parallel p;
    for (const Case& c : cases) {
        SCOPED_TRACE("weight " + std::to_string(c.weight) + " threads " + std::to_string(c.threads));
        EXPECT_EQ(weightedShares(p, c.offsets, c.weight, c.threads), c.expected);
    }
}

TEST(Parallel, CallingThreadFormsUseTeamNumberAndCount)
{
    Parallel p;
    const int threads = p.getNumberThreads();
    EXPECT_EQ(threads, AVAILABLETHREADS());
    const std::vector<unsigned long> offsets{0, 10, 20, 30};
    Ranges plain(threads), weighted(threads);
#pragma omp parallel num_threads(threads)
    {
        const int t = p.getPID();
        p.optimalWork(1000, plain[t].first, plain[t].second);
        p.optimalWork(offsets.size(), 40, offsets.data(), weighted[t].first, weighted[t].second);
    }
    EXPECT_EQ(plain, shares(p, 1000, threads));
    EXPECT_EQ(weighted, weightedShares(p, offsets, 40, threads));
}

TEST(Parallel, NumberBlocksForThreadCounts)
{
    const std::pair<int, int> cases[] = {{1, 16},  {2, 16},  {3, 16},   {4, 16},   {5, 20},   {6, 24},
                                         {7, 28},  {8, 32},  {12, 48},  {16, 64},  {24, 72},  {32, 64},
                                         {48, 96}, {64, 64}, {128, 128}, {256, 160}, {1024, 208}};
    for (const auto& [threads, blocks] : cases) EXPECT_EQ(vnbase::detail::numberBlocksFor(threads), blocks) << threads;
}

TEST(Parallel, SettingsFollowAvailableThreads)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1", "cpus 1 threads 1 blocks 16 parallelizable 0 0 set 1 1 blocks 16 off 1\n"},
        {"5", "cpus 5 threads 5 blocks 20 parallelizable 0 1 set 1 5 blocks 20 off 1\n"},
    };
    std::vector<EnvSettings> envs;
    for (const auto& c : cases) envs.push_back({{"TOLVEX_NUM_THREADS", c.first}});
    const std::vector<ChildResult> children = runChildCases("parallel-settings", envs);
    for (std::size_t i = 0; i < children.size(); ++i) {
        ASSERT_EQ(children[i].exitCode, 0) << children[i].err;
        EXPECT_EQ(children[i].out, cases[i].second) << cases[i].first;
    }
}
