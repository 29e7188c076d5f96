#include "tqutil/availablethreads.h"

#include <dlfcn.h>
#include <omp.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int maxThreadCount = 1024;
constexpr unsigned processorMaskBits = 64;

std::atomic<int> cachedThreadCount{0};
// -1 until probed, then 1 when the OpenMP run time reports the threads bound already.
std::atomic<int> cachedAffinityProbe{-1};

// strtol in base 10, taken as a 32-bit int; text without digits reads as 0.
int environmentInt(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

int measureThreadCount()
{
    if (const char* requested = std::getenv("TOLVEX_NUM_THREADS")) omp_set_num_threads(environmentInt(requested));
    int measured = 1;
#pragma omp parallel
    {
#pragma omp master
        measured = std::min(omp_get_num_threads(), maxThreadCount);
    }
    omp_set_num_threads(measured);
    cachedThreadCount.store(measured, std::memory_order_relaxed);
    return measured;
}

// The affinity interface exists only in some OpenMP run times, so it is looked up at run
// time; without it the threads count as not bound.
struct AffinityInterface {
    using Mask = void*;
    void (*createMask)(Mask*);
    void (*destroyMask)(Mask*);
    int (*getAffinity)(Mask*);
    int (*maskHasProc)(int, Mask*);

    static AffinityInterface lookUp()
    {
        return {reinterpret_cast<void (*)(Mask*)>(dlsym(RTLD_DEFAULT, "kmp_create_affinity_mask")),
                reinterpret_cast<void (*)(Mask*)>(dlsym(RTLD_DEFAULT, "kmp_destroy_affinity_mask")),
                reinterpret_cast<int (*)(Mask*)>(dlsym(RTLD_DEFAULT, "kmp_get_affinity")),
                reinterpret_cast<int (*)(int, Mask*)>(dlsym(RTLD_DEFAULT, "kmp_get_affinity_mask_proc"))};
    }
    bool complete() const { return createMask && destroyMask && getAffinity && maskHasProc; }
};

int probeAffinity()
{
    const int threads = AVAILABLETHREADS();
    const AffinityInterface affinity = AffinityInterface::lookUp();
    int bound = 0;
    if (affinity.complete()) {
#pragma omp parallel
        {
#pragma omp master
            {
                AffinityInterface::Mask mask = nullptr;
                affinity.createMask(&mask);
                if (affinity.getAffinity(&mask) == 0)
                    for (int proc = 0; proc < threads && bound == 0; ++proc)
                        if (affinity.maskHasProc(proc, &mask) == 1) bound = 1;
                affinity.destroyMask(&mask);
            }
        }
    }
    return bound;
}

bool threadsBoundAlready()
{
    int probe = cachedAffinityProbe.load(std::memory_order_relaxed);
    if (probe < 0) {
        probe = probeAffinity();
        cachedAffinityProbe.store(probe, std::memory_order_relaxed);
    }
    return probe == 1;
}

class DebugLines {
public:
    DebugLines() : on_(std::getenv("TOLVEX_MP_DEBUG") != nullptr) {}
    void line(const char* text) const
    {
        if (on_) std::fputs(text, stdout);
    }
    void number(const char* format, std::uint64_t value) const
    {
        if (on_) std::fprintf(stdout, format, static_cast<unsigned long>(value));
    }

private:
    bool on_;
};

// Sockets S, cores per socket K and first socket F. Negative settings are ignored: as
// unsigned numbers they would ask for more processors than exist.
struct NodeLayout {
    std::uint64_t sockets = 1;
    std::uint64_t coresPerSocket = 1;
    std::uint64_t firstSocket = 0;

    static NodeLayout fromEnvironment(const DebugLines& debug)
    {
        NodeLayout layout;
        if (const char* text = std::getenv("TOLVEX_NUM_SOCKETS")) {
            const int value = environmentInt(text);
            if (value > 1) layout.sockets = static_cast<std::uint64_t>(value);
            debug.number("Node-locking for %lu sockets.\n", layout.sockets);
        }
        if (const char* text = std::getenv("TOLVEX_MAX_CORES")) {
            const int value = environmentInt(text);
            if (value > 0 && static_cast<std::uint64_t>(value) > layout.sockets)
                layout.coresPerSocket = (static_cast<std::uint64_t>(value) - 1) / layout.sockets + 1;
            debug.number("Each socket use %lu cores.\n", layout.coresPerSocket);
        }
        if (const char* text = std::getenv("TOLVEX_FIRST_SOCKET")) {
            const int value = environmentInt(text);
            if (value >= 1 && static_cast<std::uint64_t>(value) < layout.sockets)
                layout.firstSocket = static_cast<std::uint64_t>(value);
            debug.number("First socket number is %lu.\n", layout.firstSocket);
        }
        return layout;
    }

    // Processors base + 1 to base + K with base = F + (t div S) * K; those past the one
    // 64-bit mask word are left out.
    std::uint64_t maskOf(int thread) const
    {
        const std::uint64_t base = firstSocket + static_cast<std::uint64_t>(thread) / sockets * coresPerSocket;
        std::uint64_t mask = 0;
        for (std::uint64_t proc = base + 1; proc <= base + coresPerSocket && proc < processorMaskBits; ++proc)
            mask |= std::uint64_t{1} << proc;
        return mask;
    }
};

using SetAffinity = int (*)(pid_t, std::size_t, const void*);

void bindThreads(SetAffinity setAffinity, const NodeLayout& layout)
{
#pragma omp parallel
    {
        const std::uint64_t mask = layout.maskOf(omp_get_thread_num());
        if (mask != 0) setAffinity(0, sizeof mask, &mask);
    }
}

}  // namespace

extern "C" int AVAILABLETHREADS()
{
    const int cached = cachedThreadCount.load(std::memory_order_relaxed);
    if (cached == 1) return 1;
    if (cached != 0) {
        if (omp_in_parallel()) return 1;
        omp_set_num_threads(cached);
        return cached;
    }
    if (omp_in_parallel()) {
#pragma omp critical(tqAvailableThreads)
        cachedThreadCount.store(omp_get_num_threads(), std::memory_order_relaxed);
        return 1;
    }
    return measureThreadCount();
}

extern "C" int MAXAVAILABLETHREADS() { return omp_in_parallel() ? omp_get_num_threads() : AVAILABLETHREADS(); }

extern "C" int NODELOCK()
{
    const int threads = AVAILABLETHREADS();
    const DebugLines debug;
    if (std::getenv("TOLVEX_MP_PROCBIND") == nullptr || threadsBoundAlready()) {
        debug.line("Not node-locking processors.\n");
        return threads;
    }
    void* libc = dlopen("libc.so.6", RTLD_LAZY);
    debug.line("Node-locking processors.\n");
    if (libc == nullptr) {
        debug.line("No libc.so.6 found.\n");
        return threads;
    }
    dlerror();
    auto setAffinity = reinterpret_cast<SetAffinity>(dlsym(libc, "sched_setaffinity"));
    if (setAffinity == nullptr) {
        debug.line("No sched_setaffinity interface.\n");
    } else {
        bindThreads(setAffinity, NodeLayout::fromEnvironment(debug));
    }
    dlclose(libc);
    return threads;
}
