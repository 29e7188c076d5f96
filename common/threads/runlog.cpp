/*
 * Gives an operation its handle on one progress level of a run. Construction with a description
 * pushes the level onto the run's stack, calls on the handle post messages and plot values to the
 * shared record, and destruction closes the level. Progress itself is written without the monitor,
 * so loops can report it cheaply. Nested handles have to end innermost first: a level folds its
 * progress into its parent, and what reaches an already closed parent is no longer counted.
 */
#include "tqutil/runlog.h"

#include "runinfoimpl.h"
#include "tqutil/cancelstophandler.h"
#include "tqutil/synchronize.h"

#include <utility>

namespace vnutil {

namespace {

// Checks the condition, enters the level's monitor, checks it again and only then acts.
template <typename Condition, typename Action>
void guarded(const RunInfoData& level, Condition condition, Action action)
{
    // The first test avoids the monitor when there is nothing to do; the second is needed because
    // the level or the run may have ended during the wait. A level with a null env takes no lock
    // at all.
    if (!condition()) return;
    Synchronize monitor(level.env, level.runnable);
    if (condition()) action();
}

// An open level records under its own monitor at its depth; a level that was never pushed records
// at depth -1 without a monitor, as the runnable the run holds may belong to a call that has ended;
// a closed level records under the run's monitor.
template <typename Record>
void postMessage(const RunInfoData& level, Record record)
{
    if (level.isOpen() && level.isRecording()) {
        guarded(level, [&] { return level.isOpen() && level.isRecording(); },
                [&] { record(*level.run, level.levelIndex); });
        return;
    }
    if (!level.isRecording()) return;
    if (!level.pushed) {
        record(*level.run, level.levelIndex);
        return;
    }
    Synchronize monitor(level.run->env, level.run->runnable);
    if (level.isRecording()) record(*level.run, level.levelIndex);
}

// The result refers to the level's own strings, so it must not outlive the level. The order has to
// follow the fields of ConvLabels, which are all of the same type and would be mixed up silently.
detail::RunInfoImpl::ConvLabels labelsOf(const RunInfoData& level)
{
    return {level.description, level.convTitle, level.convXlabel, level.convYlabel};
}

}  // namespace

RunLog::RunLog(RunInfo& run, bool attached, bool stopCancels)
    : data_(std::make_shared<RunInfoData>(run.getRunInfoImpl(), attached, stopCancels))
{
}

// The delegated constructor has finished before init runs, so if init throws, the destructor still
// runs and closes the level.
RunLog::RunLog(RunInfo& run, const std::string& description, bool stoppable, bool attached, bool stopCancels)
    : RunLog(run, attached, stopCancels)
{
    init(description, stoppable);
}

RunLog::RunLog(RunInfo& run, const char* description, bool stoppable, bool attached, bool stopCancels)
    : RunLog(run, std::string(description), stoppable, attached, stopCancels)
{
}

// The Java reader copies the level's fields under the monitor; closing relinks them.
RunLog::~RunLog()
{
    RunInfoData& level = *data_;
    // Synchronize throws when the monitor cannot be entered, and an exception leaving a destructor
    // would end the program.
    try {
        Synchronize monitor(level.env, level.runnable);
        level.close();
    } catch (...) {
        level.close();  // without the monitor rather than not at all
    }
}

void RunLog::init(const std::string& description, bool stoppable)
{
    RunInfoData& level = *data_;
    level.description = description;
    level.convTitle = description;
    level.convYlabel = "Error";
    level.convXlabel = "Iteration";
    level.stoppable = stoppable;
    // A level is pushed once: a second push would make it its own parent.
    if (!level.isRecording() || level.pushed) return;
    level.env = level.run->env;
    level.runnable = level.run->runnable;
    // Wipes whatever was set before init, such as a progress scale or the hidden flag, while the
    // level is not yet on the stack.
    level.reset();
    Synchronize monitor(level.env, level.runnable);
    if (level.isRecording()) {
        level.levelIndex = level.run->pushLevel(data_);
        level.pushed = true;
    }
    // From here on an unattached level works without a monitor. The one held now is still exited,
    // as Synchronize keeps its own copies of both values. The flag has to drop to 0 because reset
    // put it to 1, which isStopped would report as a stop for such a level.
    if (!level.attached) {
        level.env = nullptr;
        level.runnable = nullptr;
        level.stopFlag.store(0, std::memory_order_relaxed);
    }
}

void RunLog::setProgress(double progress) { data_->setProgress(progress); }

double RunLog::getLastProgress() const { return data_->getProgress(); }

double* RunLog::adrLastProgress() { return &data_->progress; }

// The scale is the share of this level that a nested level at 1.0 fills: with 0.25, four of them
// bring it from 0 to 1.0. It is also applied when a nested level closes, so it should stay
// unchanged until then.
void RunLog::setProgressScale(double scale) { data_->progressScale = scale; }

void RunLog::setParam(const std::string& name, double value)
{
    RunInfoData& level = *data_;
    guarded(level, [&] { return level.isOpen(); }, [&] {
        level.paramName = name;
        level.paramValue = value;
    });
}

double* RunLog::adrParamValue() { return &data_->paramValue; }

void RunLog::setDescription(const std::string& text)
{
    RunInfoData& level = *data_;
    Synchronize monitor(level.env, level.runnable);
    level.description = text;
    if (level.convTitle.empty()) level.convTitle = text;
}

std::string RunLog::getDescription(bool strip)
{
    const std::string& description = data_->description;
    // "#Solve" becomes "Solve"; only one leading mark is removed.
    if (strip && description.starts_with('#')) return description.substr(1);
    return description;
}

void RunLog::addMessage(const std::string& text)
{
    postMessage(*data_, [&](detail::RunInfoImpl& run, int depth) { run.addMessage(text, depth); });
}

void RunLog::addMessage(const vnbase::UString& text)
{
    postMessage(*data_, [&](detail::RunInfoImpl& run, int depth) { run.addMessage(text, depth); });
}

void RunLog::addWarning(const std::string& text)
{
    postMessage(*data_, [&](detail::RunInfoImpl& run, int depth) { run.addWarning(text, depth); });
}

void RunLog::addGUIMessage(const std::string& text) { addMessage("GUILOG: " + text); }

void RunLog::addGUIMessage(const vnbase::UString& text)
{
    vnbase::UString message("GUILOG");
    addMessage(message.append(text));
}

namespace {

// The condition of the plot operations: an open level of a run with plots enabled.
auto plotting(const RunInfoData& level)
{
    return [&level] { return level.isOpen() && level.plotsOn(); };
}

}  // namespace

void RunLog::activateConv()
{
    RunInfoData& level = *data_;
    guarded(level, plotting(level), [&] { level.run->setConvAxis(level.levelIndex, level.levelIndex); });
}

void RunLog::setConvTitle(const std::string& text) { data_->convTitle = text; }

void RunLog::setConvXlabel(const std::string& text) { data_->convXlabel = text; }

void RunLog::setConvYlabel(const std::string& text) { data_->convYlabel = text; }

void RunLog::addConvValue(double value)
{
    RunInfoData& level = *data_;
    guarded(level, plotting(level), [&] {
        level.run->addConvValue(level.levelIndex, labelsOf(level), value, level.lastConvValue < 0.0);
    });
    // Stored even with plots off, since getRunInfoValues reports it, and only after the call
    // above, whose segment test needs the previous value.
    level.lastConvValue = value;
}

void RunLog::addConvValue(double value, int step)
{
    RunInfoData& level = *data_;
    guarded(level, plotting(level), [&] {
        level.run->addConvValue(level.levelIndex, labelsOf(level), value, level.lastConvValue < 0.0, step);
    });
    level.lastConvValue = value;
}

void RunLog::setConvStep(int step)
{
    RunInfoData& level = *data_;
    guarded(level, plotting(level), [&] { level.run->setConvStep(level.levelIndex, step); });
}

int RunLog::getConvStep()
{
    RunInfoData& level = *data_;
    int step = 0;
    guarded(level, plotting(level), [&] { step = level.run->getConvStep(level.levelIndex); });
    return step;
}

void RunLog::setConvAxis(int axis)
{
    RunInfoData& level = *data_;
    guarded(level, plotting(level), [&] { level.run->setConvAxis(level.levelIndex, axis); });
}

int RunLog::getConvAxis()
{
    RunInfoData& level = *data_;
    int axis = -1;
    guarded(level, plotting(level), [&] { axis = level.run->getConvAxis(level.levelIndex); });
    return axis;
}

void RunLog::setSolverPlotTitles(const std::vector<std::string>& titles)
{
    RunInfoData& level = *data_;
    guarded(level, plotting(level), [&] { level.run->setSolverPlotTitles(titles); });
}

void RunLog::setSolverPlotTitlesLocal(const std::vector<std::string>& titles)
{
    RunInfoData& level = *data_;
    guarded(level, plotting(level), [&] { level.run->setSolverPlotTitlesLocal(titles); });
}

void RunLog::addSolverPlotDataValue(double x, const std::vector<double>& values)
{
    RunInfoData& level = *data_;
    guarded(level, plotting(level), [&] { level.run->addSolverPlotDataValue(values, x); });
}

// Hides the level from the listings only; its progress still counts in the levels below it.
void RunLog::hideProgr() { data_->hidden = true; }

void RunLog::reset()
{
    RunInfoData& level = *data_;
    guarded(level, [&] { return level.isOpen(); }, [&] { level.reset(); });
}

void RunLog::stop() { data_->stopFlag.store(1, std::memory_order_relaxed); }

void RunLog::resetStop() { data_->stopFlag.store(0, std::memory_order_relaxed); }

bool RunLog::isStopped() const
{
    const RunInfoData& level = *data_;
    const bool flagged = level.stopFlag.load(std::memory_order_relaxed) != 0;
    if (!level.attached) return flagged;
    // For an attached level the flag is a gate: while it is 1 the handler decides, and after
    // resetStop the answer is false whatever the handler holds. An unattached level goes by its
    // flag alone.
    return flagged && CancelStopHandler::getCancelStopHandler()->isStopped(level.levelIndex);
}

}  // namespace vnutil
