/*
 * Reports the CPU time of the whole process and the wall-clock time since the epoch, both in
 * seconds.
 */
#include "tqutil/clocks.h"

#include <sys/time.h>

#include <ctime>

namespace vnutil {

double getCPUTime()
{
    return static_cast<double>(clock()) / 1000000.0;
}

double getWallTime()
{
    timeval now{};
    if (gettimeofday(&now, nullptr) != 0) return 0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) * 0.000001;
}

}  // namespace vnutil
