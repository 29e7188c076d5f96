#pragma once

#include "tqutil/tqutil_export.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vnbase {

// A log of named tasks, each with the seconds since the timer was made and since the
// previous task. One thread at a time.
class TQUTIL_API TaskTimer {
public:
    TaskTimer();

    // Whole microseconds since construction.
    std::int64_t getClock() const;
    // Records "<since start>: <name> <<since previous>> " with two decimals each.
    void addTask(const std::string& name);
    // Writes the task lines to standard output in call order.
    void printResult();
    // The seconds since construction, as "%2.2fs".
    std::string getTotalTime();

private:
    double origin_;
    std::int64_t startClock_;
    std::int64_t lastClock_;
    std::vector<std::string> lines_;
};

}  // namespace vnbase
