// The cases a child copy of this test program runs (see childprocess.h). Each prints what
// the parent checks and returns the exit code.
#include "childprocess.h"

#include "tqarray/array.h"
#include "tqutil/availablethreads.h"
#include "tqutil/parallel.h"
#include "tqutil/tbballoc.h"
#include "tqutil/thread.h"

#include <omp.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer run time: non-zero for a block of its heap (malloc and operator new).
extern "C" int __sanitizer_get_ownership(const volatile void* p);
#endif

namespace {

// Which allocator a block came from; only the sanitizer's heap can tell.
const char* heapOf(const void* block)
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_ownership(block) ? "malloc" : "tbb";
#else
    (void)block;
    return "unknown";
#endif
}

const char* heapOfBar(int bar)
{
    void* block = allocateByTbbLevel(64, bar);
    const char* heap = heapOf(block);
    freeByTbbLevel(block, bar);
    return heap;
}

// The level, the heaps of operator new (bar 1), of array storage (bar 2) and of an Array's
// elements, and the level again after the environment changed.
int tbbLevel()
{
    const int level = getTbbLevel();
    const Array<double, 1> array(8);
    std::printf("level %d new %s array %s elements %s", level, heapOfBar(1), heapOfBar(2), heapOf(array.data()));
    setenv("ITBB_LEVEL", "on", 1);
    std::printf(" again %d\n", getTbbLevel());
    return 0;
}

// The first count, a later call after the OpenMP setting changed, and both counts inside a
// region of 3 threads.
int threadCount()
{
    const int defaultThreads = omp_get_max_threads();
    const int first = AVAILABLETHREADS();
    omp_set_num_threads(7);
    const int later = AVAILABLETHREADS();
    const int applied = omp_get_max_threads();
    int inside = 0, maxInside = 0;
#pragma omp parallel num_threads(3)
#pragma omp master
    {
        inside = AVAILABLETHREADS();
        maxInside = MAXAVAILABLETHREADS();
    }
    std::printf("default %d first %d later %d applied %d inside %d max %d\n", defaultThreads, first, later, applied,
                inside, maxInside);
    return 0;
}

// First calls made by every thread of a region of 6, then a call outside.
int threadCountFirstInside()
{
    int largest = 0;
#pragma omp parallel num_threads(6) reduction(max : largest)
    largest = AVAILABLETHREADS();
    std::printf("inside %d outside %d max %d\n", largest, AVAILABLETHREADS(), MAXAVAILABLETHREADS());
    return 0;
}

// NODELOCK's result, then the processors of each OpenMP thread.
int nodeLock()
{
    const int threads = NODELOCK();
    std::printf("result %d\n", threads);
#pragma omp parallel num_threads(threads)
#pragma omp for ordered schedule(static, 1)
    for (int t = 0; t < threads; ++t) {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
#pragma omp ordered
        {
            std::printf("thread %d:", t);
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
                if (CPU_ISSET(cpu, &set)) std::printf(" %d", cpu);
            std::printf("\n");
        }
    }
    return 0;
}

// The settings of a new Parallel and how they follow the available threads.
int parallelSettings()
{
    vnbase::Parallel p;
    std::printf("cpus %d threads %d blocks %d", p.getNumberCPUs(), p.getNumberThreads(), p.getNumberBlocks());
    std::printf(" parallelizable %d %d", p.isParallelizable(9999), p.isParallelizable(10000));
    const int small = p.setNumberThreads(9999);
    const int large = p.setNumberThreads(10000);
    p.setParallelOff(true);
    std::printf(" set %d %d blocks %d off %d\n", small, large, p.getNumberBlocks(), vnbase::Parallel(p).getParallelOff());
    return 0;
}

// Named threads, owned only by themselves, that end once the exit handlers have begun: the statics
// registered after the handler below are gone by then.
class ExitingThread : public vnthread::Thread {
public:
    static constexpr int count = 8;
    static inline std::atomic<bool> exiting{false};
    static inline std::atomic<int> ended{0};

    ExitingThread() : Thread("exiting") {}
    ~ExitingThread() override { ++ended; }
    void run() override
    {
        while (!exiting) std::this_thread::yield();
    }
};

int threadsEndDuringExit()
{
    std::atexit([] {
        ExitingThread::exiting = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ExitingThread::ended < ExitingThread::count && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::printf("ended %d\n", ExitingThread::ended.load());
    });
    for (int i = 0; i < ExitingThread::count; ++i) std::make_shared<ExitingThread>()->start();
    return 0;
}

const std::map<std::string_view, int (*)()> childCases = {
    {"threads-end-during-exit", threadsEndDuringExit},
    {"tbb-level", tbbLevel},
    {"thread-count", threadCount},
    {"thread-count-first-inside", threadCountFirstInside},
    {"node-lock", nodeLock},
    {"parallel-settings", parallelSettings},
};

[[maybe_unused]] const bool childDispatched = [] {
    const char* name = std::getenv(childCaseVariable);
    if (name == nullptr) return false;
    const auto found = childCases.find(name);
    std::exit(found == childCases.end() ? 99 : found->second());
}();

}  // namespace
