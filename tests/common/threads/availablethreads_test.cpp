/*
 * Checks the thread count reported by AVAILABLETHREADS and MAXAVAILABLETHREADS, and the binding of
 * threads to processors, under various environment settings. The count is fixed by the first call
 * in a process, so each combination of settings runs in a child process of its own, and the test
 * compares what the child prints. One test calls the functions directly and therefore checks only
 * relations that hold for any count. The binding test needs processors 0 to 5 and adapts its
 * expectations to the OpenMP run time it finds.
 */
#include "tqutil/availablethreads.h"

#include "childprocess.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct CountCase {
    const char* requested;  // nullptr: TOLVEX_NUM_THREADS unset
    int expected;           // 0: the OpenMP default
};

}  // namespace

TEST(AvailableThreads, FixedByFirstCallOutsideRegion)
{
    // The number may have blanks and a plus sign before it and other text after it: " +3 threads"
    // asks for 3.
    const CountCase cases[] = {{"4", 4}, {" +3 threads", 3}, {"2", 2}, {nullptr, 0}};
    std::vector<EnvSettings> envs;
    for (const CountCase& c : cases) {
        // The unset case gets an empty entry too, since children[i] is matched with cases[i] by
        // position.
        envs.emplace_back();
        if (c.requested) envs.back().emplace_back("TOLVEX_NUM_THREADS", c.requested);
    }
    const std::vector<ChildResult> children = runChildCases("thread-count", envs);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const CountCase& c = cases[i];
        const ChildResult& child = children[i];
        SCOPED_TRACE(c.requested ? c.requested : "unset");
        ASSERT_EQ(child.exitCode, 0) << child.err;
        int defaultThreads = 0;
        ASSERT_EQ(std::sscanf(child.out.c_str(), "default %d", &defaultThreads), 1) << child.out;
        // The default depends on the machine, so the child reports it. It is capped at 1024: a
        // default of 2000 would give a count of 1024.
        const int expected = c.expected != 0 ? c.expected : std::min(defaultThreads, 1024);
        const std::string count = std::to_string(expected);
        EXPECT_EQ(child.out, "default " + std::to_string(defaultThreads) + " first " + count + " later " + count +
                                 " applied " + count + " inside 1 max 3\n");
    }
}

// In the test above, applied equals the count. Here it stays 7 although the count is 1. The line
// starts with the machine's default, hence the comparison of the end only.
TEST(AvailableThreads, CountOfOneIsNotReapplied)
{
    const ChildResult child = runChildCase("thread-count", {{"TOLVEX_NUM_THREADS", "1"}});
    ASSERT_EQ(child.exitCode, 0) << child.err;
    EXPECT_TRUE(child.out.ends_with("first 1 later 1 applied 7 inside 1 max 3\n")) << child.out;
}

// The requested 2 shows up nowhere in the output: the region in which the first call happens
// decides the later count of 6.
TEST(AvailableThreads, FirstCallInsideRegionFixesItsSize)
{
    const ChildResult child = runChildCase("thread-count-first-inside", {{"TOLVEX_NUM_THREADS", "2"}});
    ASSERT_EQ(child.exitCode, 0) << child.err;
    EXPECT_EQ(child.out, "inside 1 outside 6 max 6\n");
}

// Inside a region a caller gets 1 thread for its own work, while a table with one entry per thread
// still needs room for the whole team of 2.
TEST(AvailableThreads, InsideRegionOneButTableRoomForTeam)
{
    const int available = AVAILABLETHREADS();
    EXPECT_GE(available, 1);
    EXPECT_EQ(MAXAVAILABLETHREADS(), available);
    // Only the master thread writes these, and they are read after the region has ended, so they
    // need no lock.
    int inside = 0, maxInside = 0;
#pragma omp parallel num_threads(2)
#pragma omp master
    {
        inside = AVAILABLETHREADS();
        maxInside = MAXAVAILABLETHREADS();
    }
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(maxInside, 2);
}

namespace {

// True only if each of the processors 0 to count - 1 is in the affinity mask. A mask that cannot
// be read counts as not available.
bool processorsAvailable(int count)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return false;
    for (int cpu = 0; cpu < count; ++cpu)
        if (!CPU_ISSET(cpu, &set)) return false;
    return true;
}

struct NodeLockCase {
    const char* name;
    EnvSettings env;
    // Without any "thread" line this is only the start of the expected output, as the masks of
    // unbound threads depend on the machine.
    std::string out;
};

// Null means not set, which differs from set to an empty string: an empty TOLVEX_MP_PROCBIND still
// asks for binding. The pointer refers into env and is valid only as long as env is.
const std::string* setting(const EnvSettings& env, const std::string& name)
{
    for (const auto& entry : env)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

// An OpenMP run time with the affinity interface reports the threads of an unrestricted
// process as bound already: NODELOCK then binds nothing and every thread keeps the process's mask.
std::string outputWhenBoundAlready(const EnvSettings& env)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // A child process inherits the affinity mask, so the mask of the test process predicts what
    // the child's threads report.
    sched_getaffinity(0, sizeof set, &set);
    std::string mask;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) mask += " " + std::to_string(cpu);
    // Requires TOLVEX_NUM_THREADS in env, which each case of the table sets.
    const std::string& threads = *setting(env, "TOLVEX_NUM_THREADS");
    std::string out = setting(env, "TOLVEX_MP_DEBUG") ? "Not node-locking processors.\n" : "";
    out += "result " + threads + "\n";
    for (int t = 0; t < std::stoi(threads); ++t) out += "thread " + std::to_string(t) + ":" + mask + "\n";
    return out;
}

}  // namespace

TEST(NodeLock, BindsThreadGroupsAsAsked)
{
    // With two sockets, 4 threads make 2 cores per socket. Starting at socket 1 skips processors 0
    // and 1, so threads 0 and 1 share 2 and 3, and threads 2 and 3 share 4 and 5. In the fallback
    // case one socket and one core are used, and thread t goes to processor t + 1.
    const NodeLockCase cases[] = {
        {"no binding asked",
         {{"TOLVEX_NUM_THREADS", "2"}, {"TOLVEX_MP_DEBUG", ""}},
         "Not node-locking processors.\nresult 2\n"},
        {"one processor each, after the first",
         {{"TOLVEX_NUM_THREADS", "3"}, {"TOLVEX_MP_PROCBIND", "1"}},
         "result 3\nthread 0: 1\nthread 1: 2\nthread 2: 3\n"},
        {"two sockets of two cores",
         {{"TOLVEX_NUM_THREADS", "4"},
          {"TOLVEX_MP_PROCBIND", "yes"},
          {"TOLVEX_MP_DEBUG", "1"},
          {"TOLVEX_NUM_SOCKETS", "2"},
          {"TOLVEX_MAX_CORES", "3"},
          {"TOLVEX_FIRST_SOCKET", "1"}},
         "Node-locking processors.\nNode-locking for 2 sockets.\nEach socket use 2 cores.\n"
         "First socket number is 1.\nresult 4\nthread 0: 2 3\nthread 1: 2 3\nthread 2: 4 5\nthread 3: 4 5\n"},
        {"settings out of range fall back",
         {{"TOLVEX_NUM_THREADS", "2"},
          {"TOLVEX_MP_PROCBIND", ""},
          {"TOLVEX_MP_DEBUG", ""},
          {"TOLVEX_NUM_SOCKETS", "0"},
          {"TOLVEX_MAX_CORES", "-4"},
          {"TOLVEX_FIRST_SOCKET", "1"}},
         "Node-locking processors.\nNode-locking for 1 sockets.\nEach socket use 1 cores.\n"
         "First socket number is 0.\nresult 2\nthread 0: 1\nthread 1: 2\n"},
        {"cores not above sockets",
         {{"TOLVEX_NUM_THREADS", "2"},
          {"TOLVEX_MP_PROCBIND", ""},
          {"TOLVEX_NUM_SOCKETS", "2"},
          {"TOLVEX_MAX_CORES", "2"},
          {"TOLVEX_FIRST_SOCKET", "2"}},
         "result 2\nthread 0: 1\nthread 1: 1\n"},
    };
    // The highest processor named in the table is 5.
    if (!processorsAvailable(6)) GTEST_SKIP() << "needs processors 0 to 5";
    std::vector<EnvSettings> envs;
    for (const NodeLockCase& c : cases) envs.push_back(c.env);
    // Finds out at run time whether the loaded OpenMP library has the affinity interface, without
    // needing the symbol at link time.
    const bool reportsAffinity = dlsym(RTLD_DEFAULT, "kmp_get_affinity") != nullptr;
    const std::vector<ChildResult> children = runChildCases("node-lock", envs);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const NodeLockCase& c = cases[i];
        const ChildResult& child = children[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(child.exitCode, 0) << child.err;
        // The table's output is set aside only when binding was asked for; without that request
        // the run time's own affinity makes no difference to the expected start.
        if (reportsAffinity && setting(c.env, "TOLVEX_MP_PROCBIND")) {
            EXPECT_EQ(child.out, outputWhenBoundAlready(c.env));
        } else if (c.out.find("thread") == std::string::npos) {
            EXPECT_TRUE(child.out.starts_with(c.out)) << child.out;
        } else {
            EXPECT_EQ(child.out, c.out);
        }
    }
}
