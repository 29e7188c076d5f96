/*
 * Measures wall-clock time under names and reports the totals, less a calibrated cost per
 * interval. A timer counts nested starts as one interval, and a Stopwatch creates its timers by
 * name on first use. StopwatchParallel keeps one Stopwatch per OpenMP thread, so that threads can
 * time their work without a lock. Its reports, sums and resets walk through the watches of all
 * threads, also without a lock, and so belong where no thread is timing.
 */
#include "tqutil/stopwatch.h"

#include "tqutil/availablethreads.h"

#include <omp.h>

#include <iostream>
#include <set>
#include <sstream>

namespace {

constexpr int calibrationIntervals = 1000;

// The mean length of an empty tic-toc interval.
double measureOverhead()
{
    StopwatchTimer timer;
    for (int i = 0; i < calibrationIntervals; ++i) {
        timer.tic();
        timer.toc();
    }
    return timer.getTotal() / calibrationIntervals;
}

}  // namespace

// Only the outermost tic starts the clock. The sequence tic, tic, toc, toc gives two starts but
// one interval, measured from the first tic to the last toc.
void StopwatchTimer::tic()
{
    ++startCount_;
    if (++depth_ == 1) {
        ++intervals_;
        startTime_ = omp_get_wtime();
    }
}

void StopwatchTimer::toc()
{
    // Read before anything else, so that the bookkeeping below is not measured.
    const double now = omp_get_wtime();
    if (depth_ == 1) elapsed_ += now - startTime_;
    --depth_;
}

double StopwatchTimer::getTotal() const
{
    // With 2.0 seconds elapsed, 100 intervals and an overhead of 0.001, the total is 1.9. An
    // interval still running is already in intervals_, so its overhead is deducted too, and its
    // time so far is added below.
    double total = elapsed_ - intervals_ * overhead_;
    if (depth_ > 0) total += omp_get_wtime() - startTime_;
    return total;
}

void StopwatchTimer::add(const StopwatchTimer& other)
{
    elapsed_ += other.getTotal();
    startCount_ += other.startCount_;
    intervals_ += other.intervals_;
}

StopwatchBase::~StopwatchBase() = default;

std::ostream& operator<<(std::ostream& out, StopwatchBase& stopwatch)
{
    stopwatch.ostreamOperator(out);
    return out;
}

StopwatchTimer& Stopwatch::operator[](const std::string& name)
{
    std::shared_ptr<StopwatchTimer>& timer = timers_[name];
    if (!timer) timer = std::make_shared<StopwatchTimer>();
    return *timer;
}

bool Stopwatch::isRunning() const
{
    for (const auto& [name, timer] : timers_)
        if (timer->depth_ > 0) {
            std::cerr << "Timer " << name << " is running!" << std::endl;
            return true;
        }
    return false;
}

bool Stopwatch::hasRun() const { return !timers_.empty(); }

// References obtained from operator[] must not be used after this, as the map gives up its timers.
void Stopwatch::reset() { timers_.clear(); }

void Stopwatch::reportCount(bool on) { reportStarts_ = on; }

double Stopwatch::getTime(const std::string& name) const
{
    const auto found = timers_.find(name);
    return found == timers_.end() ? 0.0 : found->second->getTotal();
}

void Stopwatch::add(const Stopwatch& other)
{
    // Called for its warning on std::cerr only; the timers are added whether or not one is
    // running.
    other.isRunning();
    for (const auto& [name, timer] : other.timers_) (*this)[name].add(*timer);
    reportStarts_ = reportStarts_ || other.reportStarts_;
}

// Leaves the interval count alone, so no overhead is deducted for the added seconds.
void Stopwatch::addTimer(const std::string& name, double seconds) { (*this)[name].elapsed_ += seconds; }

void Stopwatch::ostreamOperator(std::ostream& out)
{
    // The separate stream keeps the report in one piece and means that number formatting set on
    // out does not affect it.
    std::ostringstream report;
    for (const auto& [name, timer] : timers_) {
        report << "Time spent in " << name << " : " << timer->getTotal() << " seconds" << std::endl;
        if (reportStarts_) report << "Timer " << name << " started " << timer->startCount_ << " times" << std::endl;
    }
    out << report.str();
}

void Stopwatch::calibrate() { setOverhead(measureOverhead()); }

// Applies to past intervals as well, since getTotal multiplies at the time of reading. It reaches
// only timers that exist now, so calibrate has to follow their creation.
void Stopwatch::setOverhead(double overhead)
{
    for (auto& entry : timers_) entry.second->overhead_ = overhead;
}

void Stopwatch::getTimers(std::vector<std::string>& names) const
{
    names.clear();
    names.reserve(timers_.size());
    for (const auto& entry : timers_) names.push_back(entry.first);
}

StopwatchParallel::StopwatchParallel() : threadWatches_(MAXAVAILABLETHREADS()) {}

Stopwatch& StopwatchParallel::own() { return threadWatches_.at(omp_get_thread_num()); }

StopwatchTimer& StopwatchParallel::operator[](const std::string& name) { return own()[name]; }

bool StopwatchParallel::isRunning() const
{
    for (const Stopwatch& watch : threadWatches_)
        if (watch.isRunning()) return true;
    return false;
}

bool StopwatchParallel::hasRun() const
{
    for (const Stopwatch& watch : threadWatches_)
        if (watch.hasRun()) return true;
    return false;
}

void StopwatchParallel::reset()
{
    for (Stopwatch& watch : threadWatches_) watch.reset();
}

void StopwatchParallel::reportCount(bool on)
{
    for (Stopwatch& watch : threadWatches_) watch.reportCount(on);
}

void StopwatchParallel::reportThreadsSep(bool on) { threadsSeparate_ = on; }

double StopwatchParallel::getTime(const std::string& name) const
{
    // Sums over threads rather than giving elapsed time: four threads busy for 2 seconds each give
    // 8.
    double total = 0;
    for (const Stopwatch& watch : threadWatches_) total += watch.getTime(name);
    return total;
}

void StopwatchParallel::add(const Stopwatch& other) { own().add(other); }

void StopwatchParallel::addTimer(const std::string& name, double seconds) { own().addTimer(name, seconds); }

void StopwatchParallel::ostreamOperator(std::ostream& out)
{
    std::ostringstream report;
    if (threadsSeparate_) {
        for (std::size_t thread = 0; thread < threadWatches_.size(); ++thread) {
            Stopwatch& watch = threadWatches_[thread];
            if (!watch.hasRun()) continue;
            report << "Thread " << static_cast<int>(thread) << ":" << std::endl;
            watch.ostreamOperator(report);
        }
    } else {
        Stopwatch merged;
        for (const Stopwatch& watch : threadWatches_) merged.add(watch);
        merged.ostreamOperator(report);
    }
    out << report.str();
}

void StopwatchParallel::calibrate()
{
    // Measured once, on the calling thread, and used for the timers of all threads.
    const double overhead = measureOverhead();
    for (Stopwatch& watch : threadWatches_) watch.setOverhead(overhead);
}

void StopwatchParallel::getTimers(std::vector<std::string>& names) const
{
    // The set drops names that several threads share and leaves the rest sorted.
    std::set<std::string> all;
    for (const Stopwatch& watch : threadWatches_)
        for (const auto& entry : watch.timers_) all.insert(entry.first);
    names.assign(all.begin(), all.end());
}
