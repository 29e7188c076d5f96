/*
 * Exercises single-threaded stopwatches, their per-thread counterpart and a task timer, mainly by
 * comparing the text they print. Timers are addressed by name and get their time either from
 * tic/toc pairs or from addTimer(), which keeps exact values such as 0.25 comparable. Measured
 * times vary between runs, so for those the tests check only order, sign and the fixed text around
 * the number. Two helpers turn a report or redirected stream output into a string.
 */
#include "tqutil/stopwatch.h"

#include "tqutil/tasktimer.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

// The stream is set to fixed notation with one decimal on purpose. The expected texts still read
// "1.25" and "0", so a report must not follow the number format of the stream it is written to.
std::string stopwatchReport(StopwatchBase& watch)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << watch;
    return out.str();
}

// What f writes to the stream while it runs.
template <typename F>
std::string captured(std::ostream& stream, F&& f)
{
    std::ostringstream text;
    // The old buffer has to go back before the local text dies, or the stream would write into a
    // dead buffer.
    std::streambuf* old = stream.rdbuf(text.rdbuf());
    f();
    stream.rdbuf(old);
    return text.str();
}

}  // namespace

TEST(Stopwatch, TimersAppearOnFirstUse)
{
    Stopwatch watch;
    // Asking for an unknown timer gives 0 and does not create it, as hasRun() still says false
    // afterwards. Indexing does create one, even without a tic.
    EXPECT_EQ(watch.getTime("missing"), 0.0);
    EXPECT_FALSE(watch.hasRun());
    EXPECT_EQ(stopwatchReport(watch), "");
    watch["idle"];
    EXPECT_TRUE(watch.hasRun());
    EXPECT_FALSE(watch.isRunning());
    watch.addTimer("io", 0.25);
    watch.addTimer("io", 1);
    // The old entry shows that getTimers() replaces the contents of the vector instead of
    // appending to it.
    std::vector<std::string> names{"old"};
    watch.getTimers(names);
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "io"}));
    EXPECT_EQ(stopwatchReport(watch), "Time spent in idle : 0 seconds\nTime spent in io : 1.25 seconds\n");
    watch.calibrate();
    EXPECT_EQ(watch.getTime("io"), 1.25);
}

// Two tics need two tocs. The timer goes on running after the first toc and its time is fixed only
// by the second, yet both tics are counted, so the report says "started 2 times".
TEST(Stopwatch, NestedPairsCountStartsAndMeasureOnce)
{
    Stopwatch watch;
    watch.reportCount(true);
    StopwatchTimer& timer = watch["solve"];
    timer.tic();
    timer.tic();
    // Finding a running timer also prints its name to cerr, so the call is wrapped to check that
    // text too.
    EXPECT_EQ(captured(std::cerr, [&] { EXPECT_TRUE(watch.isRunning()); }), "Timer solve is running!\n");
    const double running = watch.getTime("solve");
    EXPECT_GE(watch.getTime("solve"), running);
    timer.toc();
    EXPECT_GE(watch.getTime("solve"), running);
    timer.toc();
    const double closed = watch.getTime("solve");
    EXPECT_EQ(watch.getTime("solve"), closed);
    EXPECT_FALSE(watch.isRunning());
    const std::string text = stopwatchReport(watch);
    EXPECT_TRUE(text.starts_with("Time spent in solve : ")) << text;
    EXPECT_TRUE(text.ends_with(" seconds\nTimer solve started 2 times\n")) << text;
    // reset() drops the timers but keeps the choice to report counts, so the new timer still gets
    // its "started 0 times" line.
    watch.reset();
    watch["again"];
    EXPECT_EQ(stopwatchReport(watch), "Time spent in again : 0 seconds\nTimer again started 0 times\n");
}

// Both a and b are running when source is added, but the warning names only the first. The times
// are summed, c becoming 0.5 + 2 = 2.5, and target ends up with timers that are not running.
TEST(Stopwatch, AddWarnsOnceAndMergesEverything)
{
    Stopwatch source, target;
    source["a"].tic();
    source["b"].tic();
    source.addTimer("c", 2);
    source.reportCount(true);
    target.addTimer("c", 0.5);
    EXPECT_EQ(captured(std::cerr, [&] { target.add(source); }), "Timer a is running!\n");
    std::vector<std::string> names;
    target.getTimers(names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(target.getTime("c"), 2.5);
    EXPECT_FALSE(target.isRunning());
    // Only source was told to report counts, so this line shows that add() carries the setting
    // over along with the start count.
    EXPECT_NE(stopwatchReport(target).find("Timer a started 1 times\n"), std::string::npos);
    source["a"].toc();
    source["b"].toc();
}

TEST(StopwatchParallel, MergedAndPerThreadReports)
{
    // Made inside the region, so it has a stopwatch for each of its 3 threads.
    std::unique_ptr<StopwatchParallel> watch;
#pragma omp parallel num_threads(3)
    {
#pragma omp master
        // The master construct has no implied barrier. Without the explicit one below, another
        // thread could use the pointer before it is set.
        watch = std::make_unique<StopwatchParallel>();
#pragma omp barrier
        const int t = omp_get_thread_num();
        // Thread 1 records nothing, so shared totals 1 + 1 = 2 and the per-thread report has a
        // thread to leave out.
        if (t != 1) {
            watch->addTimer("shared", 1);
            watch->addTimer("t" + std::to_string(t), 0.25);
            (*watch)["started"].tic();
            (*watch)["started"].toc();
        }
    }
    EXPECT_EQ(watch->getTime("shared"), 2.0);
    std::vector<std::string> names;
    watch->getTimers(names);
    EXPECT_EQ(names, (std::vector<std::string>{"shared", "started", "t0", "t2"}));
    watch->reportCount(true);
    const std::string merged = stopwatchReport(*watch);
    // Time given through addTimer() is not a start, so shared shows 0 starts, while started shows
    // 2, one from each recording thread.
    EXPECT_TRUE(merged.starts_with("Time spent in shared : 2 seconds\nTimer shared started 0 times\n"
                                   "Time spent in started : "))
        << merged;
    EXPECT_TRUE(merged.ends_with(" seconds\nTimer started started 2 times\nTime spent in t0 : 0.25 seconds\n"
                                 "Timer t0 started 0 times\nTime spent in t2 : 0.25 seconds\nTimer t2 started 0 times\n"))
        << merged;
    watch->reportCount(false);
    watch->reportThreadsSep(true);
    const std::string separate = stopwatchReport(*watch);
    EXPECT_TRUE(separate.starts_with("Thread 0:\nTime spent in shared : 1 seconds\n")) << separate;
    // The heading of thread 2 follows the last timer of thread 0 directly: a thread without timers
    // gets no heading.
    EXPECT_NE(separate.find("Time spent in t0 : 0.25 seconds\nThread 2:\nTime spent in shared : 1 seconds\n"),
              std::string::npos)
        << separate;
    EXPECT_TRUE(separate.ends_with("Time spent in t2 : 0.25 seconds\n")) << separate;
    watch->calibrate();
    EXPECT_EQ(watch->getTime("t2"), 0.25);
    watch->reset();
    EXPECT_FALSE(watch->hasRun());
    EXPECT_EQ(stopwatchReport(*watch), "");
}

// A line reads "<time since start>: <name> <<time since previous task>>", and with no tasks
// nothing is printed. For the first task both times must be equal, as there is no earlier task to
// measure from.
TEST(TaskTimer, LinesGiveTimeSinceStartAndSincePreviousTask)
{
    vnbase::TaskTimer timer;
    EXPECT_EQ(captured(std::cout, [&] { timer.printResult(); }), "");
    double total = -1;
    char unit = 0;
    ASSERT_EQ(std::sscanf(timer.getTotalTime().c_str(), "%lf%c", &total, &unit), 2);
    EXPECT_EQ(unit, 's');
    EXPECT_GE(total, 0);
    timer.addTask("load");
    timer.addTask(std::string(300, 'x'));
    const std::string printed = captured(std::cout, [&] { timer.printResult(); });
    double sinceStart = -1, lap = -1, secondSinceStart = -1, secondLap = -1;
    char name[8] = {};
    // The width in %4s keeps the name, with its terminator, inside the 8-byte buffer.
    ASSERT_EQ(std::sscanf(printed.c_str(), "%lf: %4s <%lf> \n%lf:", &sinceStart, name, &lap, &secondSinceStart), 4)
        << printed;
    EXPECT_EQ(std::string(name), "load");
    EXPECT_EQ(sinceStart, lap);
    EXPECT_GE(secondSinceStart, sinceStart);
    // A name too long for a 256-byte line is kept whole.
    const std::size_t longName = printed.find(": " + std::string(300, 'x') + " <");
    ASSERT_NE(longName, std::string::npos) << printed;
    ASSERT_EQ(std::sscanf(printed.c_str() + longName + 305, "%lf> \n", &secondLap), 1) << printed;
    EXPECT_GE(secondLap, 0);
    EXPECT_TRUE(printed.ends_with("> \n"));
}
