/*
 * Keeps the live record of one run: a stack of progress levels, the messages, and the convergence
 * and solver plot data. RunInfo starts the run and hands the collected data to a reader, while
 * RunInfoImpl holds the state and takes the entries that the levels post. A level points back to
 * the record that lists it, and RunInfoData::close cuts that cycle after passing the level's
 * progress down. initRun has to come first, since until then the record accepts no entries.
 * Messages and plot data are handed out by swapping, so a reader gets them once.
 */
#include "tqutil/runinfo.h"

#include "runinfoimpl.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"
#include "tqutil/synchronize.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vnutil {

namespace {

// Hands over what each series collected; the series stay, empty.
void drain(std::vector<std::vector<double>>& series, std::vector<std::vector<double>>& out)
{
    // The series count has to stay as it is, because addConvValue takes a missing series as the
    // sign to start a new segment. Swapping also lets a series reuse the reader's old memory.
    out.resize(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        out[i].clear();
        out[i].swap(series[i]);
    }
}

template <typename T>
void appendCopies(const std::vector<T>& from, std::vector<T>& out)
{
    out.insert(out.end(), from.begin(), from.end());
}

// Fixes the list's length on first use; entries beyond it are dropped.
void assignTitles(std::vector<std::string>& stored, const std::vector<std::string>& titles)
{
    // With three titles stored first, a later list of five replaces those three, and a later list
    // of one replaces only the first and leaves the other two.
    if (stored.empty()) stored.resize(titles.size());
    std::copy_n(titles.begin(), std::min(titles.size(), stored.size()), stored.begin());
}

// Grows list to hold index, filling with value.
template <typename T>
void growTo(std::vector<T>& list, int index, const T& value)
{
    const auto size = static_cast<std::size_t>(index) + 1;
    if (list.size() < size) list.resize(size, value);
}

}  // namespace

namespace detail {

// The index serves as depth for messages and as series number for plots. Closed levels go first,
// so that the new level gets an open one as its parent and can later fold its progress into it.
int RunInfoImpl::pushLevel(const std::shared_ptr<RunInfoData>& level)
{
    if (!isRecording()) return -1;
    removeClosedLevels();
    levels.push_back(level);
    const int index = static_cast<int>(levels.size()) - 1;
    if (index > 0) level->parent = levels[static_cast<std::size_t>(index) - 1];
    return index;
}

// Pops from the top only: a closed level beneath an open one stays in place, so the indices of the
// levels above it remain valid.
void RunInfoImpl::removeClosedLevels()
{
    while (!levels.empty() && levels.back()->closed && isRecording()) levels.pop_back();
}

// Weights each level's progress by the product of the scales of the open levels below it, starting
// at k. With progress 0.2 and scale 0.5 at level 0 and progress 0.6 at level 1, the run stands at
// 0.2 + 0.5 * 0.6 = 0.5, plus what closed outermost levels left; seen from level 1 it is 0.6.
double RunInfoImpl::levelProgress(int k) const
{
    const auto start = static_cast<std::size_t>(k);
    double sum = 0.0;
    bool all = true;
    if (k == 0) {
        sum = accumulatedProgress;
        if (levels.empty()) return sum;
    } else {
        if (levels.size() <= start) return 0.0;
        // A zero scale below k means that nested progress does not count, so an open level k then
        // shows its own progress alone.
        all = std::none_of(levels.begin(), levels.begin() + k, [](const auto& l) { return l->progressScale == 0.0; });
    }
    double weight = 1.0;
    for (auto level = levels.begin() + k; level != levels.end(); ++level) {
        // close has already folded this level's progress into its parent; counting it here would
        // add it twice.
        if ((*level)->closed) continue;
        sum += weight * (*level)->getProgress();
        if (all && (*level)->progressScale != 0.0) {
            weight *= (*level)->progressScale;
        } else {
            all = false;
            weight = 0.0;
        }
    }
    return sum;
}

void RunInfoImpl::addMessage(const std::string& utf8, int depth)
{
    addMessage(vnbase::UString(reinterpret_cast<const unsigned char*>(utf8.c_str())), depth);
}

void RunInfoImpl::addMessage(const vnbase::UString& text, int depth)
{
    if (!isRecording()) return;
    messages.push_back(text);
    messageDepths.push_back(depth);
}

void RunInfoImpl::addWarning(const std::string& utf8, int depth) { addMessage("Warning: " + utf8, depth); }

void RunInfoImpl::startSegment(int series, const ConvLabels& labels, double firstStep)
{
    const auto i = static_cast<std::size_t>(series);
    if (i >= convDescr.size()) {
        for (auto* list : {&convDescr, &convTitle, &convYlabel, &convXlabel}) list->resize(i + 1);
        convData.resize(i + 1);
    }
    // An entry may already exist, because setConvStep can run before the first value; that step is
    // then kept and firstStep ignored.
    if (i >= convSteps.size()) {
        growTo(convSteps, series, 0.0);
        convSteps[i] = firstStep;
    }
    if (i >= convAxes.size()) {
        growTo(convAxes, series, -1);
        convAxes[i] = series;
    }
    convDescr[i] = labels.description;
    convTitle[i] = labels.title;
    convXlabel[i] = labels.xlabel;
    convYlabel[i] = labels.ylabel;
    convData[i].push_back(-1.0);
}

// A series that a run restart emptied under an open level starts a new segment.
void RunInfoImpl::addConvValue(int series, const ConvLabels& labels, double value, bool newSegment)
{
    if (!plotsOn()) return;
    const auto i = static_cast<std::size_t>(series);
    // The first value of a new series sits at step 0 and each later one a step further: 0.5 and
    // then 0.3 give -1, 0, 0.5, 1, 0.3. A new segment in an existing series starts at the step
    // last held, without advancing.
    if (newSegment || i >= convData.size())
        startSegment(series, labels, 0.0);
    else
        convSteps[i] += 1.0;
    convData[i].push_back(convSteps[i]);
    convData[i].push_back(value);
}

void RunInfoImpl::addConvValue(int series, const ConvLabels& labels, double value, bool newSegment, int step)
{
    if (!plotsOn()) return;
    const auto i = static_cast<std::size_t>(series);
    if (newSegment || i >= convData.size()) startSegment(series, labels, step);
    convSteps[i] = step;
    convData[i].push_back(step);
    convData[i].push_back(value);
}

void RunInfoImpl::setConvStep(int series, int step)
{
    if (!plotsOn()) return;
    growTo(convSteps, series, 0.0);
    convSteps[static_cast<std::size_t>(series)] = step;
}

int RunInfoImpl::getConvStep(int series) const
{
    const auto i = static_cast<std::size_t>(series);
    if (!plotsOn() || i >= convSteps.size()) return 0;
    return static_cast<int>(std::floor(convSteps[i] + 0.5));
}

void RunInfoImpl::setConvAxis(int series, int axis)
{
    if (!plotsOn()) return;
    growTo(convAxes, series, -1);
    convAxes[static_cast<std::size_t>(series)] = axis;
}

int RunInfoImpl::getConvAxis(int series)
{
    if (!plotsOn()) return -1;
    const auto i = static_cast<std::size_t>(series);
    if (i >= convAxes.size()) {
        growTo(convAxes, series, -1);
        convAxes[i] = series;
    }
    return convAxes[i];
}

void RunInfoImpl::setSolverPlotTitles(const std::vector<std::string>& titles)
{
    if (plotsOn()) assignTitles(solverTitles, titles);
}

void RunInfoImpl::setSolverPlotTitlesLocal(const std::vector<std::string>& titles)
{
    if (plotsOn()) assignTitles(solverTitlesLocal, titles);
}

void RunInfoImpl::addSolverPlotDataValue(const std::vector<double>& ys, double x)
{
    if (!plotsOn()) return;
    if (solverData.empty()) solverData.resize(ys.size());
    for (std::size_t j = 0; j < std::min(ys.size(), solverData.size()); ++j) {
        solverData[j].push_back(x);
        solverData[j].push_back(ys[j]);
    }
}

}  // namespace detail

RunInfoData::RunInfoData(std::shared_ptr<detail::RunInfoImpl> r, bool isAttached, bool cancelsOnStop)
    : attached(isAttached), stopCancels(cancelsOnStop), lastConvValue(vnGetNaN()), progressScale(vnGetNaN())
{
    run = std::move(r);
    reset();
}

void RunInfoData::reset()
{
    convXlabel = "Iteration";
    convYlabel = "Error";
    stopFlag.store(1, std::memory_order_relaxed);
    progressScale = 1.0;
    paramName.clear();
    paramValue = 0.0;
    setProgress(0.0);
    // Negative, so that the next convergence value opens a new segment.
    lastConvValue = -1.0;
    hidden = false;
}

void RunInfoData::close()
{
    // Has to run before the links below are cut. A nested level at 1.0 over a parent at 0.5 with
    // scale 0.25 moves the parent to 0.75. A second call finds the level closed and adds nothing.
    if (isOpen()) {
        if (levelIndex > 0 && parent)
            parent->setProgress(parent->getProgress() + getProgress() * parent->progressScale);
        else if (levelIndex == 0 && run)
            run->accumulatedProgress += getProgress();
    }
    closed = true;
    parent.reset();
    run.reset();
}

RunInfo::RunInfo() : impl_(new detail::RunInfoImpl) {}

RunInfo::RunInfo(const RunInfo&) { throw vnbase::Exception("runinfo", __LINE__, "internal_error"); }

RunInfo::~RunInfo() = default;

void RunInfo::initRun(JNIEnv* env, jobject, bool plots, bool clearFlag)
{
    detail::RunInfoImpl& run = *impl_;
    run.env = env;
    run.messages.clear();
    run.messageDepths.clear();
    run.levels.clear();
    for (auto* list : {&run.convDescr, &run.convTitle, &run.convYlabel, &run.convXlabel}) list->clear();
    run.convData.clear();
    run.convSteps.clear();
    run.convAxes.clear();
    run.plots = plots;
    run.closing = false;
    run.active = true;
    run.handler.active(true, clearFlag);
}

void RunInfo::setjRunnable(JNIEnv* env, jobject runnable)
{
    if (!impl_->env) return;
    impl_->env = env;
    impl_->runnable = runnable;
}

bool RunInfo::isActive() const { return impl_->isRecording(); }

void RunInfo::cancel() { impl_->handler.cancel(); }

bool RunInfo::isCancelled() const { return impl_->handler.isCancelled(); }

int* RunInfo::adrCancel() { return impl_->handler.adrCancel(); }

// Flags the levels from 0 up to and including level: with three levels, stop(1) leaves level 2
// unflagged. The comparison is signed so that -1 flags none instead of turning into a huge
// unsigned number.
void RunInfo::stop(int level)
{
    const auto& levels = impl_->levels;
    for (std::size_t i = 0; i < levels.size() && static_cast<long>(i) <= level; ++i) {
        levels[i]->stopFlag.store(1, std::memory_order_relaxed);
        if (levels[i]->stopCancels) cancel();
    }
    impl_->handler.stop(level);
}

bool RunInfo::isStopped() const { return impl_->handler.isStopped(-1); }

void RunInfo::setProgressMessage(const std::string& text)
{
    if (muted_ || !impl_->isRecording()) return;
    Synchronize monitor(impl_->env, impl_->runnable);
    if (impl_->isRecording()) impl_->progressMessage = text;
}

// For callers that already hold the runnable's monitor, as it takes none itself.
void RunInfo::setSynchedProgressMessage(const std::string& text)
{
    if (!muted_ && impl_->isRecording()) impl_->progressMessage = text;
}

void RunInfo::muteProgressMessage() { muted_ = true; }

void RunInfo::unmuteProgressMessage() { muted_ = false; }

std::shared_ptr<detail::RunInfoImpl>& RunInfo::getRunInfoImpl() { return impl_; }

int RunInfo::getNLogs()
{
    impl_->removeClosedLevels();
    return static_cast<int>(impl_->levels.size());
}

int RunInfo::getNMessages() { return static_cast<int>(impl_->messages.size()); }

// Message i pairs with depth i from getMessageDepths. Both have to be fetched before another
// message is recorded, or the lists no longer line up.
void RunInfo::getMessages(std::vector<vnbase::UString>& out)
{
    out.clear();
    out.swap(impl_->messages);
}

void RunInfo::getMessageDepths(std::vector<int>& out)
{
    out.clear();
    out.swap(impl_->messageDepths);
}

// Gives the progress message, then a description and a parameter name per visible level. Three
// levels with one hidden make five strings here, seven values in getRunInfoValues and two flags in
// getRunInfoStoppable.
void RunInfo::getRunInfoDescr(std::vector<std::string>& out)
{
    out.assign(1, impl_->progressMessage);
    for (const auto& level : impl_->levels) {
        if (level->hidden) continue;
        out.push_back(level->description);
        out.push_back(level->paramName);
    }
}

void RunInfo::getRunInfoValues(std::vector<double>& out)
{
    out.assign(1, impl_->levelProgress(0));
    const auto& levels = impl_->levels;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        if (levels[k]->hidden) continue;
        out.push_back(impl_->levelProgress(static_cast<int>(k)));
        out.push_back(levels[k]->lastConvValue);
        out.push_back(levels[k]->paramValue);
    }
    // Done only after the loop, so that the levels reported match a getRunInfoDescr made just
    // before; one made afterwards may list fewer.
    impl_->removeClosedLevels();
}

void RunInfo::getRunInfoStoppable(std::vector<int>& out)
{
    out.clear();
    for (const auto& level : impl_->levels)
        if (!level->hidden) out.push_back(level->stoppable ? 1 : 0);
}

// Once {-1, 0, 0.5} has been fetched, the next value arrives as {1, 0.3} without a marker, and the
// reader has to join it to the earlier points.
void RunInfo::getConvergence(std::vector<std::vector<double>>& out) { drain(impl_->convData, out); }

void RunInfo::getSolverPlotData(std::vector<std::vector<double>>& out) { drain(impl_->solverData, out); }

// This getter and those below append to out without clearing it, so a reused list has to be
// emptied first.
void RunInfo::getConvDescr(std::vector<std::string>& out) { appendCopies(impl_->convDescr, out); }

void RunInfo::getConvTitle(std::vector<std::string>& out) { appendCopies(impl_->convTitle, out); }

void RunInfo::getConvXlabel(std::vector<std::string>& out) { appendCopies(impl_->convXlabel, out); }

void RunInfo::getConvYlabel(std::vector<std::string>& out) { appendCopies(impl_->convYlabel, out); }

void RunInfo::getConvAxis(std::vector<int>& out) { appendCopies(impl_->convAxes, out); }

void RunInfo::getSolverPlotTitles(std::vector<std::string>& out) { appendCopies(impl_->solverTitles, out); }

void RunInfo::getSolverPlotTitlesLocal(std::vector<std::string>& out) { appendCopies(impl_->solverTitlesLocal, out); }

}  // namespace vnutil
