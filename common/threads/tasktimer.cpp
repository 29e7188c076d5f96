/*
 * Collects progress lines stamped with elapsed times and prints them on request. addTask() formats
 * its line at once, with the seconds since construction and those since the previous addTask(), so
 * printResult() only writes stored text. Both figures are differences of getClock() values,
 * wall-clock microseconds counted from origin_.
 */
#include "tqutil/tasktimer.h"

#include <omp.h>

#include <cstdio>
#include <iostream>

namespace vnbase {

namespace {

constexpr double microsPerSecond = 1000000.0;

double seconds(std::int64_t micros) { return static_cast<double>(micros) / microsPerSecond; }

// printf formatting into a string of whatever length the text needs.
template <typename... Args>
std::string formatted(const char* format, Args... args)
{
    // A first pass with no buffer only measures; the terminator is not counted, hence the + 1
    // below.
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, args...)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

}  // namespace

TaskTimer::TaskTimer() : origin_(omp_get_wtime()), startClock_(getClock()), lastClock_(startClock_) {}

std::int64_t TaskTimer::getClock() const
{
    return static_cast<std::int64_t>((omp_get_wtime() - origin_) * microsPerSecond);
}

void TaskTimer::addTask(const std::string& name)
{
    const std::int64_t now = getClock();
    lines_.push_back(
        formatted("%2.2f: %s <%2.2f> ", seconds(now - startClock_), name.c_str(), seconds(now - lastClock_)));
    lastClock_ = now;
}

void TaskTimer::printResult()
{
    for (const std::string& line : lines_) std::cout << line << std::endl;
}

std::string TaskTimer::getTotalTime() { return formatted("%2.2fs", seconds(getClock() - startClock_)); }

}  // namespace vnbase
