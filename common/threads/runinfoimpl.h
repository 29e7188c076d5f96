#pragma once

#include "tqutil/cancelstophandler.h"
#include "tqutil/ustring.h"

#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vnutil {

class RunInfoData;

namespace detail {

// The shared record of one run. Recording operations do nothing unless the run is recording, the
// plot ones also nothing unless plots are enabled; the callers hold the runnable's monitor.
class RunInfoImpl {
public:
    RunInfoImpl() = default;
    ~RunInfoImpl() { closing = true; }
    RunInfoImpl(const RunInfoImpl&) = delete;
    RunInfoImpl& operator=(const RunInfoImpl&) = delete;

    bool isRecording() const { return active && !closing; }
    bool plotsOn() const { return isRecording() && plots; }

    // Returns the new level's index, -1 when nothing is recorded.
    int pushLevel(const std::shared_ptr<RunInfoData>& level);
    void removeClosedLevels();
    // Progress of the run seen from level k, 0 for the whole run.
    double levelProgress(int k) const;

    void addMessage(const std::string& utf8, int depth);
    void addMessage(const vnbase::UString& text, int depth);
    void addWarning(const std::string& utf8, int depth);

    struct ConvLabels {
        const std::string& description;
        const std::string& title;
        const std::string& xlabel;
        const std::string& ylabel;
    };
    void addConvValue(int series, const ConvLabels& labels, double value, bool newSegment);
    void addConvValue(int series, const ConvLabels& labels, double value, bool newSegment, int step);
    void setConvStep(int series, int step);
    int getConvStep(int series) const;
    void setConvAxis(int series, int axis);
    int getConvAxis(int series);

    void setSolverPlotTitles(const std::vector<std::string>& titles);
    void setSolverPlotTitlesLocal(const std::vector<std::string>& titles);
    void addSolverPlotDataValue(const std::vector<double>& ys, double x);

    CancelStopHandler handler;
    bool active = false;
    bool closing = false;
    bool plots = false;
    JNIEnv* env = nullptr;
    jobject runnable = nullptr;
    std::string progressMessage;
    std::vector<vnbase::UString> messages;
    std::vector<int> messageDepths;
    std::vector<std::shared_ptr<RunInfoData>> levels;  // bottom first
    std::vector<std::string> convDescr;
    std::vector<std::string> convTitle;
    std::vector<std::string> convYlabel;
    std::vector<std::string> convXlabel;
    std::vector<std::vector<double>> convData;  // per series: -1 before each segment, then (step, value) pairs
    std::vector<double> convSteps;
    std::vector<int> convAxes;  // -1 for a gap
    std::vector<std::string> solverTitles;
    std::vector<std::string> solverTitlesLocal;
    std::vector<std::vector<double>> solverData;  // per series (x, y) pairs
    double accumulatedProgress = 0.0;             // of the outermost levels that have closed

private:
    // Makes series i with its labels and marks a new segment in it; the step of a new series is firstStep.
    void startSegment(int series, const ConvLabels& labels, double firstStep);
};

}  // namespace detail

// One progress level, shared by its RunLog and the run's level stack.
class RunInfoData {
public:
    RunInfoData(std::shared_ptr<detail::RunInfoImpl> run, bool attached, bool stopCancels);
    RunInfoData(const RunInfoData&) = delete;
    RunInfoData& operator=(const RunInfoData&) = delete;

    bool isOpen() const { return pushed && !closed; }
    bool isRecording() const { return run && run->isRecording(); }
    bool plotsOn() const { return run && run->plotsOn(); }

    void reset();
    // Folds the progress of a pushed level into the level below it, or into the run, and unlinks.
    void close();

    // The progress word is written by the operation and read by the Java side without a common lock
    // (loops also write it through its address): relaxed atomic accesses.
    void setProgress(double value) { std::atomic_ref<double>(progress).store(value, std::memory_order_relaxed); }
    double getProgress() const
    {
        return std::atomic_ref<double>(const_cast<double&>(progress)).load(std::memory_order_relaxed);
    }

    std::shared_ptr<detail::RunInfoImpl> run;
    std::shared_ptr<RunInfoData> parent;
    JNIEnv* env = nullptr;
    jobject runnable = nullptr;
    std::string description;
    std::string convTitle;
    std::string convXlabel;
    std::string convYlabel;
    bool pushed = false;
    bool closed = false;
    bool attached;
    bool stopCancels;
    bool stoppable = false;
    int levelIndex = -1;
    // Set by the Java side's stop, read by the operation.
    std::atomic<int> stopFlag = 1;
    std::string paramName;
    double paramValue = 0.0;
    double progress = 0.0;
    double lastConvValue;
    double progressScale;
    bool hidden = false;
};

}  // namespace vnutil
