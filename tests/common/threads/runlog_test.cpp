/*
 * Drives a RunLog level against a RunInfo and reads the outcome back through both objects: the
 * level writes descriptions, progress, convergence values and stop requests, and RunInfo's getters
 * return what an observer would see. A RunInfo is declared before the levels that refer to it, so
 * it outlives them. Where convergence or progress is read back, initRun() is called first. One
 * test runs writer and reader on two threads, and a small sink class checks SimpleProgress without
 * any RunLog.
 */
#include "tqutil/runlog.h"

#include "tqutil/runinfo.h"
#include "tqutil/simpleprogress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using vnutil::RunInfo;
using vnutil::RunLog;

// Asking for the stripped form removes at most one hash: "##Import" gives "#Import", while "#" and
// "" both give "". The unstripped form must come back unchanged.
TEST(RunLog, DescriptionStripsOneLeadingHashOnRequest)
{
    struct Case {
        const char* description;
        const char* stripped;
    } const cases[] = {{"#Import", "Import"}, {"##Import", "#Import"}, {"Import", "Import"}, {"", ""}, {"#", ""}};
    RunInfo run;
    for (const auto& c : cases) {
        RunLog level(run, c.description, false, true, false);
        EXPECT_EQ(level.getDescription(true), c.stripped) << c.description;
        EXPECT_EQ(level.getDescription(false), c.description);
    }
}

// A title set at construction is kept, so "first" stays the title while the description becomes
// "second". An empty title takes the later text, so "named" shows up in both lists.
TEST(RunLog, SetDescriptionFillsOnlyAnEmptyConvergenceTitle)
{
    RunInfo run;
    run.initRun(nullptr, nullptr, true, false);
    RunLog titled(run, "first", false, true, false);
    titled.setDescription("second");
    RunLog untitled(run, "", false, true, false);
    untitled.setDescription("named");
    titled.addConvValue(1.0);
    untitled.addConvValue(1.0);
    std::vector<std::string> titles, descr;
    run.getConvTitle(titles);
    run.getConvDescr(descr);
    EXPECT_EQ(titles, (std::vector<std::string>{"first", "named"}));
    EXPECT_EQ(descr, (std::vector<std::string>{"second", "named"}));
}

TEST(RunLog, UnattachedLevelIsStoppedByItsOwnFlagOnly)
{
    RunInfo run;
    run.initRun(nullptr, nullptr, false, false);
    RunLog level(run, "java", true, false, false);
    // A stop on the run must not reach this level, whatever value it carries.
    run.stop(5);
    level.resetStop();
    EXPECT_FALSE(level.isStopped());
    run.initRun(nullptr, nullptr, false, false);
    level.stop();
    EXPECT_TRUE(level.isStopped());
    level.resetStop();
    EXPECT_FALSE(level.isStopped());
}

TEST(RunLog, ResetOfAnOpenLevelRestoresDefaults)
{
    RunInfo run;
    run.initRun(nullptr, nullptr, true, false);
    RunLog level(run, "solve", true, true, false);
    level.setProgress(0.7);
    level.setProgressScale(0.1);
    level.setParam("n", 3.0);
    level.hideProgr();
    level.resetStop();
    level.reset();
    EXPECT_EQ(level.getLastProgress(), 0.0);
    EXPECT_EQ(level.getDescription(false), "solve");
    // The child's 1.0 arrives in values[0] unscaled, which would not hold if the 0.1 had survived
    // reset().
    RunLog child(run, "child", false, true, false);
    child.setProgress(1.0);
    std::vector<std::string> descr;
    run.getRunInfoDescr(descr);
    EXPECT_EQ(descr, (std::vector<std::string>{"", "solve", "", "child", ""}));  // shown, no parameter
    std::vector<double> values;
    run.getRunInfoValues(values);
    EXPECT_DOUBLE_EQ(values[0], 1.0);  // scale 1 again
}

TEST(RunLog, NullDescriptionTextIsRefused)
{
    RunInfo run;
    EXPECT_THROW(RunLog(run, static_cast<const char*>(nullptr), false, true, false), std::logic_error);
}

namespace {

// Starts at 0.5 and does no clamping, so a sum below zero stays visible: 0.5 + 0.25 = 0.75, then
// 0.75 - 1.0 = -0.25. These values are exact in binary, so they can be compared with EXPECT_EQ.
class Progress : public vnutil::SimpleProgress {
public:
    void setTaskProgress(double value) override { progress = value; }
    double getTaskProgress() override { return progress; }
    double progress = 0.5;
};

}  // namespace

TEST(SimpleProgress, IncreaseAddsToTheCurrentProgress)
{
    Progress sink;
    vnutil::SimpleProgress& base = sink;
    base.increaseTaskProgress(0.25);
    EXPECT_EQ(sink.progress, 0.75);
    base.increaseTaskProgress(-1.0);
    EXPECT_EQ(sink.progress, -0.25);
}

// The Java side reads the progress word and sets the stop word while the operation works, without a
// common lock.
TEST(RunLog, ProgressAndStopWordsCrossThreads)
{
    RunInfo run;
    run.initRun(nullptr, nullptr, false, false);
    RunLog level(run, "work", true, true, false);
    std::atomic<bool> done{false};
    std::thread reader([&] {
        std::vector<double> values;
        while (!done) {
            run.getRunInfoValues(values);
            run.stop(0);
        }
    });
    const int steps = 2000;
    // The bound is inclusive so that the last write is 2000 / 2000, exactly 1.0, the value checked
    // after the join.
    for (int i = 0; i <= steps; ++i) {
        level.setProgress(static_cast<double>(i) / steps);
        level.resetStop();
        // The answer is ignored because the reader may set the stop word at any moment, so both
        // results are valid.
        level.isStopped();
    }
    done = true;
    reader.join();
    std::vector<double> values;
    run.getRunInfoValues(values);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[1], 1.0);
    EXPECT_EQ(level.getLastProgress(), 1.0);
}
