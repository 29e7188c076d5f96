#include "tqutil/runinfo.h"

#include "thrown.h"
#include "tqutil/cancelstophandler.h"
#include "tqutil/runlog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using vnutil::RunInfo;
using vnutil::RunLog;

namespace {

constexpr bool attached = true;
constexpr bool unattached = false;

// A run started without a Java environment: everything is recorded, no monitor is taken.
class StartedRun : public ::testing::Test {
protected:
    StartedRun() { run.initRun(nullptr, nullptr, true, false); }

    std::vector<double> values()
    {
        std::vector<double> out{42.0};
        run.getRunInfoValues(out);
        return out;
    }
    std::vector<std::string> descriptors()
    {
        std::vector<std::string> out{"stale"};
        run.getRunInfoDescr(out);
        return out;
    }
    std::unique_ptr<RunLog> open(const std::string& description, double progress, double scale,
                                 bool stoppable = false)
    {
        auto level = std::make_unique<RunLog>(run, description, stoppable, attached, false);
        level->setProgress(progress);
        level->setProgressScale(scale);
        return level;
    }

    RunInfo run;
};

}  // namespace

TEST(RunInfo, NeverStartedHandleRecordsAndRequestsNothing)
{
    RunInfo other;
    other.initRun(nullptr, nullptr, true, true);
    other.cancel();

    RunInfo idle;
    EXPECT_FALSE(idle.isActive());
    idle.setProgressMessage("progress");
    idle.cancel();
    idle.stop(0);
    EXPECT_FALSE(idle.isCancelled());
    EXPECT_FALSE(idle.isStopped());
    EXPECT_EQ(*idle.adrCancel(), 0);
    EXPECT_EQ(*other.adrCancel(), 1);

    RunLog level(idle, "local", true, attached, false);
    level.setProgress(0.5);
    level.addMessage(std::string("dropped"));
    level.addConvValue(1.0);
    EXPECT_EQ(level.getDescription(false), "local");
    EXPECT_EQ(level.getLastProgress(), 0.5);
    EXPECT_EQ(level.getConvAxis(), -1);
    EXPECT_EQ(level.getConvStep(), 0);
    EXPECT_EQ(idle.getNLogs(), 0);
    EXPECT_EQ(idle.getNMessages(), 0);
    std::vector<double> values;
    idle.getRunInfoValues(values);
    EXPECT_EQ(values, std::vector<double>{0.0});
    std::vector<std::string> descriptors;
    idle.getRunInfoDescr(descriptors);
    EXPECT_EQ(descriptors, std::vector<std::string>{""});
}

TEST(RunInfo, CopyThrowsInternalError)
{
    RunInfo run;
    const vnbase::Exception e = thrownBy([&] { RunInfo copy(run); });
    EXPECT_EQ(e.getMessage(0), "internal_error");
    EXPECT_EQ(e.getFile(0), "runinfo");
}

TEST(RunInfo, MutedHandleDropsProgressMessagesOthersKeepThem)
{
    RunInfo muted, other;
    muted.initRun(nullptr, nullptr, false, false);
    other.initRun(nullptr, nullptr, false, false);
    muted.muteProgressMessage();
    muted.setProgressMessage("a");
    muted.setSynchedProgressMessage("b");
    other.setProgressMessage("c");
    std::vector<std::string> descriptors;
    muted.getRunInfoDescr(descriptors);
    EXPECT_EQ(descriptors[0], "");
    other.getRunInfoDescr(descriptors);
    EXPECT_EQ(descriptors[0], "c");

    muted.unmuteProgressMessage();
    muted.setSynchedProgressMessage("b");
    muted.getRunInfoDescr(descriptors);
    EXPECT_EQ(descriptors[0], "b");
}

// Levels given as (progress, scale), bottom first; the reported progress from each depth.
TEST_F(StartedRun, ProgressFromEachDepthWeighsChildrenByScales)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> levels;
        std::vector<double> fromDepth;
    } const cases[] = {
        {"default scales add up", {{0.5, 1.0}, {0.25, 1.0}}, {0.75, 0.75, 0.25}},
        {"bottom scale", {{0.5, 0.2}, {0.25, 1.0}}, {0.55, 0.55, 0.25}},
        {"zero scale hides what is above", {{0.5, 0.0}, {0.25, 1.0}}, {0.5, 0.5, 0.25}},
        {"scales multiply", {{0.5, 0.5}, {0.4, 0.5}, {0.2, 1.0}}, {0.75, 0.75, 0.5, 0.2}},
        // A zero scale below depth k leaves only level k itself counted from k.
        {"zero scale below the depth", {{0.5, 0.5}, {0.4, 0.0}, {0.3, 1.0}, {0.2, 1.0}},
         {0.7, 0.7, 0.4, 0.3, 0.2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::vector<std::unique_ptr<RunLog>> levels;
            for (const auto& [progress, scale] : c.levels) levels.push_back(open("level", progress, scale));
            const auto reported = values();
            ASSERT_EQ(reported.size(), 1 + 3 * c.levels.size());
            std::vector<double> fromDepth{reported[0]};
            for (std::size_t k = 0; k < c.levels.size(); ++k) {
                fromDepth.push_back(reported[1 + 3 * k]);
                EXPECT_EQ(reported[2 + 3 * k], -1.0);  // last convergence value
                EXPECT_EQ(reported[3 + 3 * k], 0.0);   // parameter value
            }
            ASSERT_EQ(fromDepth.size(), c.fromDepth.size());
            for (std::size_t k = 0; k < fromDepth.size(); ++k) EXPECT_DOUBLE_EQ(fromDepth[k], c.fromDepth[k]) << k;
            for (auto& level : levels) level->setProgress(0.0);
        }
        run.initRun(nullptr, nullptr, true, false);
    }
}

TEST_F(StartedRun, ClosingFoldsProgressIntoParentOrRun)
{
    auto bottom = open("bottom", 0.5, 0.2);
    {
        auto top = open("top", 1.0, 1.0);
    }
    EXPECT_DOUBLE_EQ(bottom->getLastProgress(), 0.7);
    bottom->setProgress(0.4);
    bottom.reset();
    EXPECT_EQ(run.getNLogs(), 0);
    EXPECT_DOUBLE_EQ(values()[0], 0.4);
}

TEST_F(StartedRun, SequentialLevelsAccumulateNestedLevelsFoldInward)
{
    for (int i = 0; i < 3; ++i) open("step", 1.0, 1.0);
    EXPECT_DOUBLE_EQ(values()[0], 3.0);

    RunInfo nested;
    nested.initRun(nullptr, nullptr, false, false);
    RunLog outer(nested, "outer", false, attached, false);
    outer.setProgress(1.0);
    {
        RunLog middle(nested, "middle", false, attached, false);
        middle.setProgress(1.0);
        RunLog inner(nested, "inner", false, attached, false);
        inner.setProgress(1.0);
    }
    EXPECT_DOUBLE_EQ(outer.getLastProgress(), 3.0);
}

TEST_F(StartedRun, ClosedLevelStaysOnStackUntilEverythingAboveCloses)
{
    auto bottom = open("bottom", 0.5, 1.0);
    auto top = open("top", 0.25, 1.0);
    bottom.reset();
    EXPECT_EQ(run.getNLogs(), 2);
    EXPECT_EQ(descriptors(), (std::vector<std::string>{"", "bottom", "", "top", ""}));
    const auto reported = values();
    EXPECT_DOUBLE_EQ(reported[0], 0.75);  // 0.5 folded into the run, 0.25 still open
    EXPECT_DOUBLE_EQ(reported[1], 0.75);
    top.reset();
    EXPECT_EQ(run.getNLogs(), 0);
}

TEST_F(StartedRun, HiddenLevelIsLeftOutOfEveryReport)
{
    run.setProgressMessage("working");
    auto first = open("first", 0.1, 1.0, true);
    auto hidden = open("hidden", 0.2, 1.0, true);
    hidden->hideProgr();
    auto last = open("last", 0.3, 1.0, false);
    last->setParam("iteration", 4.0);
    *last->adrParamValue() += 1.0;
    *last->adrLastProgress() = 0.5;

    EXPECT_EQ(descriptors(), (std::vector<std::string>{"working", "first", "", "last", "iteration"}));
    const auto reported = values();
    ASSERT_EQ(reported.size(), 7u);
    EXPECT_DOUBLE_EQ(reported[0], 0.8);
    EXPECT_DOUBLE_EQ(reported[4], 0.5);
    EXPECT_EQ(reported[6], 5.0);
    std::vector<int> stoppable{9};
    run.getRunInfoStoppable(stoppable);
    EXPECT_EQ(stoppable, (std::vector<int>{1, 0}));
    EXPECT_EQ(run.getNLogs(), 3);
}

TEST_F(StartedRun, MessagesCarryTheirDepthAndAreHandedOverOnce)
{
    RunLog outer(run, "outer", false, attached, false);
    RunLog unpushed(run, attached, false);
    {
        RunLog inner(run, "inner", false, unattached, false);
        outer.addMessage(std::string("caf\xc3\xa9"));
        inner.addWarning("low");
        inner.addGUIMessage(std::string("shown"));
        outer.addGUIMessage(vnbase::UString("glued"));
        unpushed.addMessage(vnbase::UString("outside"));
    }
    struct Expected {
        vnbase::UString text;
        int depth;
    } const expected[] = {
        {vnbase::UString(reinterpret_cast<const unsigned char*>("caf\xc3\xa9")), 0},
        {"Warning: low", 1},
        {"GUILOG: shown", 1},
        {"GUILOGglued", 0},
        {"outside", -1},
    };
    EXPECT_EQ(run.getNMessages(), 5);
    std::vector<vnbase::UString> messages{"stale"};
    std::vector<int> depths{7};
    run.getMessages(messages);
    run.getMessageDepths(depths);
    ASSERT_EQ(messages.size(), std::size(expected));
    ASSERT_EQ(depths.size(), std::size(expected));
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_TRUE(messages[i] == expected[i].text) << i;
        EXPECT_EQ(depths[i], expected[i].depth) << i;
    }
    EXPECT_EQ(run.getNMessages(), 0);
    run.getMessages(messages);
    EXPECT_TRUE(messages.empty());
}

namespace {

std::vector<std::vector<double>> drained(RunInfo& run)
{
    std::vector<std::vector<double>> out{{99.0}, {99.0}, {99.0}, {99.0}, {99.0}};
    run.getConvergence(out);
    return out;
}

}  // namespace

TEST_F(StartedRun, ConvergenceSeriesMarkSegmentsAndCountSteps)
{
    RunLog level(run, "solve", false, attached, false);
    level.addConvValue(0.5);
    level.addConvValue(0.25);
    EXPECT_EQ(drained(run), (std::vector<std::vector<double>>{{-1, 0, 0.5, 1, 0.25}}));
    EXPECT_EQ(drained(run), (std::vector<std::vector<double>>{{}}));

    level.addConvValue(-2.0);  // the next value starts a segment at the current step
    level.addConvValue(0.125);
    level.addConvValue(0.0625, 10);
    level.addConvValue(0.03125);
    EXPECT_EQ(level.getConvStep(), 11);
    level.setConvStep(20);
    level.addConvValue(0.015625);
    EXPECT_EQ(drained(run), (std::vector<std::vector<double>>{
                                {2, -2.0, -1, 2, 0.125, 10, 0.0625, 11, 0.03125, 21, 0.015625}}));
    std::vector<double> reported;
    run.getRunInfoValues(reported);
    EXPECT_EQ(reported[2], 0.015625);

    // A negative value before an explicit step: the new segment takes that step.
    level.addConvValue(-1.0, 30);
    level.addConvValue(5.0, 40);
    EXPECT_EQ(drained(run), (std::vector<std::vector<double>>{{30, -1.0, -1, 40, 5.0}}));
}

TEST_F(StartedRun, SegmentStartTakesLabelsOfTheLevel)
{
    RunLog level(run, "#solve", false, attached, false);
    level.setConvTitle("Residual");
    level.setConvXlabel("Step");
    level.setDescription("renamed");  // the title is set, so it stays
    level.addConvValue(1.0);
    level.setConvYlabel("Norm");  // only for the next segment
    level.addConvValue(0.5);
    std::vector<std::string> descr, title, xlabel, ylabel;
    run.getConvDescr(descr);
    run.getConvTitle(title);
    run.getConvXlabel(xlabel);
    run.getConvYlabel(ylabel);
    EXPECT_EQ(descr, std::vector<std::string>{"renamed"});
    EXPECT_EQ(title, std::vector<std::string>{"Residual"});
    EXPECT_EQ(xlabel, std::vector<std::string>{"Step"});
    EXPECT_EQ(ylabel, std::vector<std::string>{"Error"});

    level.reset();  // labels back to the defaults, description and title kept
    level.addConvValue(0.25);
    run.getConvXlabel(xlabel);
    run.getConvYlabel(ylabel);
    run.getConvTitle(title);
    EXPECT_EQ(xlabel, (std::vector<std::string>{"Step", "Iteration"}));
    EXPECT_EQ(ylabel, (std::vector<std::string>{"Error", "Error"}));
    EXPECT_EQ(title, (std::vector<std::string>{"Residual", "Residual"}));
    EXPECT_EQ(drained(run)[0], (std::vector<double>{-1, 0, 1.0, 1, 0.5, -1, 1, 0.25}));
}

TEST_F(StartedRun, SeriesPerDepthWithAxes)
{
    RunLog l0(run, "l0", false, attached, false);
    EXPECT_EQ(l0.getConvAxis(), 0);  // never set: its own index
    RunLog l1(run, "l1", false, attached, false);
    RunLog l2(run, "l2", false, attached, false);
    RunLog l3(run, "l3", false, attached, false);
    l3.setConvAxis(7);
    std::vector<int> axes;
    run.getConvAxis(axes);
    EXPECT_EQ(axes, (std::vector<int>{0, -1, -1, 7}));
    l0.setConvAxis(5);
    l2.addConvValue(2.0);  // a gap already listed stays a gap
    l1.activateConv();
    axes.clear();
    run.getConvAxis(axes);
    EXPECT_EQ(axes, (std::vector<int>{5, 1, -1, 7}));
    std::vector<std::string> descr;
    run.getConvDescr(descr);
    EXPECT_EQ(descr, (std::vector<std::string>{"", "", "l2"}));
    EXPECT_EQ(drained(run), (std::vector<std::vector<double>>{{}, {}, {-1, 0, 2.0}}));
}

TEST_F(StartedRun, SetAxisBeyondTheListFillsGaps)
{
    RunLog l0(run, "l0", false, attached, false);
    RunLog l1(run, "l1", false, attached, false);
    RunLog l2(run, "l2", false, attached, false);
    RunLog l3(run, "l3", false, attached, false);
    l3.setConvAxis(2);
    std::vector<int> axes;
    run.getConvAxis(axes);
    EXPECT_EQ(axes, (std::vector<int>{-1, -1, -1, 2}));
}

TEST_F(StartedRun, SolverPlotsFixTheirCountOnFirstUse)
{
    RunLog level(run, "solve", false, attached, false);
    level.setSolverPlotTitles({"u", "v"});
    level.setSolverPlotTitles({"p", "q", "extra"});
    level.setSolverPlotTitlesLocal({"local"});
    level.addSolverPlotDataValue(0.5, {1.0, 2.0});
    level.addSolverPlotDataValue(1.5, {3.0, 4.0, 5.0});
    std::vector<std::string> titles, local;
    run.getSolverPlotTitles(titles);
    run.getSolverPlotTitlesLocal(local);
    EXPECT_EQ(titles, (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(local, std::vector<std::string>{"local"});
    std::vector<std::vector<double>> data;
    run.getSolverPlotData(data);
    EXPECT_EQ(data, (std::vector<std::vector<double>>{{0.5, 1.0, 1.5, 3.0}, {0.5, 2.0, 1.5, 4.0}}));
    run.getSolverPlotData(data);
    EXPECT_EQ(data, (std::vector<std::vector<double>>{{}, {}}));
}

TEST_F(StartedRun, RestartEmptiesLevelsAndSeriesKeepsSolverPlotsAndClearsRequests)
{
    run.setProgressMessage("kept");
    RunLog level(run, "solve", false, attached, false);
    level.setProgress(0.5);
    level.addConvValue(1.0);
    level.addMessage(std::string("gone"));
    level.setSolverPlotTitles({"u"});
    level.addSolverPlotDataValue(1.0, {2.0});
    run.cancel();
    run.stop(0);

    run.initRun(nullptr, nullptr, true, false);
    EXPECT_FALSE(run.isCancelled());
    EXPECT_FALSE(run.isStopped());
    EXPECT_EQ(run.getNLogs(), 0);
    EXPECT_EQ(run.getNMessages(), 0);
    std::vector<std::string> descr, titles;
    std::vector<int> axes;
    run.getConvDescr(descr);
    run.getConvAxis(axes);
    run.getSolverPlotTitles(titles);
    EXPECT_TRUE(descr.empty());
    EXPECT_TRUE(axes.empty());
    EXPECT_TRUE(drained(run).empty());
    EXPECT_EQ(titles, std::vector<std::string>{"u"});
    std::vector<std::vector<double>> data;
    run.getSolverPlotData(data);
    EXPECT_EQ(data, (std::vector<std::vector<double>>{{1.0, 2.0}}));
    EXPECT_EQ(descriptors()[0], "kept");

    // The level left over from before writes its series anew.
    level.addConvValue(0.5);
    EXPECT_EQ(drained(run), (std::vector<std::vector<double>>{{-1, 0, 0.5}}));
}

TEST(RunInfoPlots, DisabledPlotsRecordNoSeries)
{
    RunInfo run;
    run.initRun(nullptr, nullptr, false, false);
    RunLog level(run, "solve", false, attached, false);
    level.addConvValue(1.0);
    level.setConvAxis(3);
    level.setSolverPlotTitles({"u"});
    level.addSolverPlotDataValue(1.0, {2.0});
    EXPECT_EQ(level.getConvAxis(), -1);
    EXPECT_EQ(level.getConvStep(), 0);
    std::vector<std::vector<double>> data;
    run.getConvergence(data);
    EXPECT_TRUE(data.empty());
    run.getSolverPlotData(data);
    EXPECT_TRUE(data.empty());
    std::vector<int> axes;
    run.getConvAxis(axes);
    EXPECT_TRUE(axes.empty());
}

// Which of three levels report a stop after stop(1), for both kinds of level.
TEST_F(StartedRun, StopReachesTheLevelsUpToItsDepth)
{
    for (const bool kind : {attached, unattached}) {
        SCOPED_TRACE(kind ? "attached" : "unattached");
        run.initRun(nullptr, nullptr, true, false);
        RunLog l0(run, "l0", true, kind, false);
        RunLog l1(run, "l1", true, kind, false);
        RunLog l2(run, "l2", true, kind, false);
        for (const RunLog* level : {&l0, &l1, &l2}) EXPECT_FALSE(level->isStopped());
        run.stop(1);
        EXPECT_TRUE(run.isStopped());
        EXPECT_FALSE(run.isCancelled());
        EXPECT_TRUE(l0.isStopped());
        EXPECT_TRUE(l1.isStopped());
        EXPECT_FALSE(l2.isStopped());
        l0.resetStop();
        EXPECT_FALSE(l0.isStopped());
    }
}

TEST_F(StartedRun, StopThatReachesACancellingLevelCancelsTheRun)
{
    RunLog l0(run, "l0", true, attached, false);
    RunLog l1(run, "l1", true, attached, true);
    run.stop(0);
    EXPECT_FALSE(run.isCancelled());
    run.stop(1);
    EXPECT_TRUE(run.isCancelled());
    EXPECT_EQ(*run.adrCancel(), 1);
    EXPECT_TRUE(l1.isStopped());  // the stop comes after the cancel
}

TEST_F(StartedRun, AttachedLevelNeverPushedFollowsAnyStop)
{
    RunInfo idle;
    RunLog level(idle, "idle", true, attached, false);
    EXPECT_FALSE(level.isStopped());
    run.stop(-1);
    EXPECT_TRUE(level.isStopped());
    level.resetStop();
    EXPECT_FALSE(level.isStopped());
}

TEST_F(StartedRun, CancelOfOneRunReachesEveryStartedRun)
{
    RunInfo other;
    other.initRun(nullptr, nullptr, false, false);
    run.cancel();
    EXPECT_TRUE(other.isCancelled());
    EXPECT_EQ(run.adrCancel(), other.adrCancel());
    EXPECT_EQ(run.adrCancel(), vnutil::CancelStopHandler::getCancelStopHandler()->adrCancel());
}
