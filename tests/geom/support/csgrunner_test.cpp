/*
 * Checks how a runner turns weighted sub-tasks into one progress value, and how it reacts to a
 * cancelled run. The fixture owns the run, the tests drive it through one or more runners, and the
 * expected values are read back from the run itself. Progress is stateful, so the calls within a
 * test depend on their order.
 */
#include "tqgeom/csgrunner.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A run started without Java; the runner's level is the only one.
class CsgRunnerTest : public testing::Test {
protected:
    CsgRunnerTest() { run.initRun(nullptr, nullptr, true, false); }

    // The own progress of the deepest level: each level lists progress, convergence, parameter.
    double progress()
    {
        // The last three values belong to the deepest level and the first of them is its progress.
        // With fewer than three values the index wraps around and at() throws.
        std::vector<double> values;
        run.getRunInfoValues(values);
        return values.at(values.size() - 3);
    }
    std::string message()
    {
        std::vector<std::string> descriptors;
        run.getRunInfoDescr(descriptors);
        // Takes the first descriptor, whereas progress() reads from the end, so it is asked only
        // while a single runner exists.
        return descriptors.front();
    }

    vnutil::RunInfo run;
};

TEST_F(CsgRunnerTest, WeightedSubTasksMapOntoTheLevel)
{
    CsgRunner runner(run, "csg", true);
    // The weights 1, 3 and 4 add up to 8, which gives the ranges [0, 0.125], [0.125, 0.5] and
    // [0.5, 1]. The repeated name still counts towards the sum; half of the first range is 0.0625.
    runner.defineTask("split", "Splitting", 1);
    runner.defineTask("merge", "Merging", 3);
    runner.defineTask("split", "Second split", 4);
    runner.setSubTask("split");
    EXPECT_EQ(message(), "Splitting");
    runner.setProgress(1, 2);
    EXPECT_DOUBLE_EQ(progress(), 0.0625);
    runner.setSubTask("merge");
    EXPECT_EQ(message(), "Merging");
    EXPECT_DOUBLE_EQ(progress(), 0.125);
    // The rows build on each other. One step of three in [0.125, 0.5] gives 0.125 + 0.375 / 3 =
    // 0.25, and the row after it holds that value instead of falling back to the floor.
    const struct {
        int done, count;
        double expected;
    } steps[] = {
        {3, 0, 0.125},  // no steps: the floor
        {1, 3, 0.25},
        {0, 3, 0.25},   // never decreasing
        {5, 4, 0.5},    // clamped: the end of the range
    };
    for (const auto& s : steps) {
        runner.setProgress(s.done, s.count);
        EXPECT_DOUBLE_EQ(progress(), s.expected) << s.done << "/" << s.count;
    }
    // The name finds the first of the two definitions again, and the progress stays at 0.5
    // although that range ends at 0.125.
    runner.setSubTask("split");
    EXPECT_EQ(message(), "Splitting");
    EXPECT_DOUBLE_EQ(progress(), 0.5);

    // The offset moves the floor of the current sub-task, here of range [0.5, 1], on a level
    // of its own above the first runner's.
    CsgRunner second(run, "csg2", true);
    second.defineTask("a", "A", 1);
    second.defineTask("b", "B", 1);
    second.setSubTask("b");
    EXPECT_DOUBLE_EQ(progress(), 0.5);
    // Half of the range [0.5, 1] lifts the floor to 0.75; half of what remains then gives 0.875.
    second.setSubTaskProgressOffset(0.5);
    EXPECT_DOUBLE_EQ(progress(), 0.75);
    second.setProgress(1, 2);
    EXPECT_DOUBLE_EQ(progress(), 0.875);

    const vnbase::Exception unknown = thrownBy([&] { second.setSubTask("none"); });
    EXPECT_EQ(unknown.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(unknown.getFile(0), "geomutil");
    EXPECT_EQ(unknown.getLine(0), "497");
    // With false as the last argument an undefined sub-task is accepted without an exception.
    CsgRunner silent(run, "quiet", false);
    silent.setSubTask("none");
    silent.setProgress(1, 1);
}

TEST_F(CsgRunnerTest, CancelOfAnActiveRun)
{
    CsgRunner runner(run, "csg", false);
    runner.defineTask("a", "A", 1);
    EXPECT_FALSE(runner.shouldCancel());
    runner.checkCancel();
    run.cancel();
    EXPECT_TRUE(runner.shouldCancel());
    // Each call must raise the cancel by itself, even on a runner made with false; doCancel is
    // static and needs no run.
    const std::function<void()> calls[] = {
        [&] { runner.checkCancel(); },
        [&] { runner.setSubTask("a"); },
        [&] { runner.setProgress(0, 1); },
        [] { CsgRunner::doCancel(); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no cancel";
        } catch (const vnbase::CancelException& e) {
            EXPECT_EQ(e.getDepth(), 1);
            EXPECT_EQ(e.getMessage(0), "<CANCEL>CSG_operation_cancelled");
            EXPECT_EQ(e.getFile(0), "geomutil");
            EXPECT_EQ(e.getLine(0), "464");
        }
    }

    // initRun was not called on this run, so cancelling it has no effect on the runner.
    vnutil::RunInfo idle;
    idle.cancel();
    CsgRunner inactive(idle, "csg", true);
    inactive.defineTask("a", "A", 1);
    EXPECT_FALSE(inactive.shouldCancel());
    inactive.checkCancel();
    inactive.setSubTask("a");
}

}  // namespace
