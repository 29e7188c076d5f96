#pragma once

#include "tqutil/tqutil_export.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Stopwatch;
class StopwatchParallel;

// Wall-clock time between tic and toc, summed over intervals. Nested pairs are allowed;
// only the outermost one measures. After calibration each interval's measuring overhead
// is taken off the total.
class TQUTIL_API StopwatchTimer {
public:
    void tic();
    void toc();
    // The closed intervals less their overhead, plus the running interval so far.
    double getTotal() const;
    // Adds other's total and its start and interval counts.
    void add(const StopwatchTimer& other);

private:
    friend class Stopwatch;

    double elapsed_ = 0;
    double startTime_ = 0;
    double overhead_ = 0;
    int depth_ = 0;
    int startCount_ = 0;
    int intervals_ = 0;
};

// The interface that Stopwatch and StopwatchParallel share.
class TQUTIL_API StopwatchBase {
public:
    virtual ~StopwatchBase();
    // The timer of that name, made on first use and not started.
    virtual StopwatchTimer& operator[](const std::string& name) = 0;
    // True when a timer runs; warns about the first one on std::cerr.
    virtual bool isRunning() const = 0;
    // True once any timer exists, whether it ran or not.
    virtual bool hasRun() const = 0;
    virtual void reset() = 0;
    // Whether the report also gives each timer's start count.
    virtual void reportCount(bool on) = 0;
    // The total of that name, 0 when there is no such timer (none is made).
    virtual double getTime(const std::string& name) const = 0;
    virtual void add(const Stopwatch& other) = 0;
    // Adds seconds to the timer of that name without counting a start.
    virtual void addTimer(const std::string& name, double seconds) = 0;
    virtual void ostreamOperator(std::ostream& out) = 0;
    // Measures the overhead of one interval and applies it to every existing timer.
    virtual void calibrate() = 0;
    // Replaces names by the timer names in ascending order.
    virtual void getTimers(std::vector<std::string>& names) const = 0;
};

TQUTIL_API std::ostream& operator<<(std::ostream& out, StopwatchBase& stopwatch);

// Named timers. One thread at a time.
class TQUTIL_API Stopwatch : public StopwatchBase {
public:
    StopwatchTimer& operator[](const std::string& name) override;
    bool isRunning() const override;
    bool hasRun() const override;
    void reset() override;
    void reportCount(bool on) override;
    double getTime(const std::string& name) const override;
    // Warns about a running timer of other, then adds each of other's timers to the one of
    // the same name here.
    void add(const Stopwatch& other) override;
    void addTimer(const std::string& name, double seconds) override;
    // "Time spent in <name> : <seconds> seconds" per timer in name order, with default
    // number formatting whatever the stream's.
    void ostreamOperator(std::ostream& out) override;
    void calibrate() override;
    void getTimers(std::vector<std::string>& names) const override;

private:
    friend class StopwatchParallel;

    void setOverhead(double overhead);

    std::map<std::string, std::shared_ptr<StopwatchTimer>> timers_;
    bool reportStarts_ = false;
};

// One Stopwatch per OpenMP thread number, as many as MAXAVAILABLETHREADS() gave at
// construction. operator[], addTimer and add use the calling thread's, so a region's
// threads time without locks; the other operations run while nobody times.
class TQUTIL_API StopwatchParallel : public StopwatchBase {
public:
    StopwatchParallel();

    StopwatchTimer& operator[](const std::string& name) override;
    bool isRunning() const override;
    bool hasRun() const override;
    void reset() override;
    void reportCount(bool on) override;
    // Whether the report lists each thread on its own instead of merging them.
    void reportThreadsSep(bool on);
    // The sum over the threads.
    double getTime(const std::string& name) const override;
    void add(const Stopwatch& other) override;
    void addTimer(const std::string& name, double seconds) override;
    void ostreamOperator(std::ostream& out) override;
    void calibrate() override;
    // The names of all threads' timers, ascending and without repeats.
    void getTimers(std::vector<std::string>& names) const override;

private:
    Stopwatch& own();

    std::vector<Stopwatch> threadWatches_;
    bool threadsSeparate_ = false;
};
