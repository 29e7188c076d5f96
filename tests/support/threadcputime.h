#pragma once

// The processor time of the calling thread, which counts what the thread itself did and not
// how busy the machine is: costs are read against a reference the same test takes this way.
#include <cstddef>
#include <ctime>
#include <type_traits>
#include <vector>

inline double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The result of op; the thread's processor time op took, in seconds, goes to seconds.
template <typename Op>
auto onThreadClock(double& seconds, Op&& op)
{
    const double start = threadCpuSeconds();
    if constexpr (std::is_void_v<std::invoke_result_t<Op&>>) {
        op();
        seconds = threadCpuSeconds() - start;
    } else {
        auto result = op();
        seconds = threadCpuSeconds() - start;
        return result;
    }
}

// Takes a value of each plain list filled, so that the fill is done.
inline volatile int plainListSink = 0;

// The thread's processor time of filling a new plain list of count ints, in seconds: the least
// work that touches count entries.
inline double plainListFill(std::size_t count)
{
    double seconds = 0;
    onThreadClock(seconds, [count] {
        std::vector<int> list(count, -1);
        plainListSink = list.back();
    });
    return seconds;
}
