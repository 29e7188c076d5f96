#pragma once

#include "tqutil/runinfo.h"
#include "tqutil/tqutil_export.h"
#include "tqutil/ustring.h"

#include <memory>
#include <string>
#include <vector>

namespace vnutil {

class RunInfoData;

// A scoped progress level on a run. An attached level records under the Java monitor of the run's
// runnable and follows the process-wide stop at its depth; an unattached one (made for the Java
// side) takes no monitor and is stopped by its own flag only. When it ends, its progress is folded
// into the level below it.
class TQUTIL_API RunLog {
public:
    RunLog(RunInfo& run, bool attached, bool stopCancels);
    RunLog(RunInfo& run, const std::string& description, bool stoppable, bool attached, bool stopCancels);
    RunLog(RunInfo& run, const char* description, bool stoppable, bool attached, bool stopCancels);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Opens the level: pushes it on a recording run.
    void init(const std::string& description, bool stoppable);

    void setProgress(double progress);
    double getLastProgress() const;
    double* adrLastProgress();
    // The share of this level's range that a child level's full progress is worth.
    void setProgressScale(double scale);
    void setParam(const std::string& name, double value);
    double* adrParamValue();
    void setDescription(const std::string& text);
    // With strip set, a leading "#" is left out.
    std::string getDescription(bool strip);

    void addMessage(const std::string& text);
    void addMessage(const vnbase::UString& text);
    void addWarning(const std::string& text);
    void addGUIMessage(const std::string& text);
    void addGUIMessage(const vnbase::UString& text);

    void activateConv();
    // Take effect when the next segment of the level's series starts.
    void setConvTitle(const std::string& text);
    void setConvXlabel(const std::string& text);
    void setConvYlabel(const std::string& text);
    void addConvValue(double value);
    void addConvValue(double value, int step);
    void setConvStep(int step);
    int getConvStep();
    void setConvAxis(int axis);
    int getConvAxis();

    void setSolverPlotTitles(const std::vector<std::string>& titles);
    void setSolverPlotTitlesLocal(const std::vector<std::string>& titles);
    void addSolverPlotDataValue(double x, const std::vector<double>& values);

    void hideProgr();
    void reset();
    void stop();
    void resetStop();
    bool isStopped() const;

private:
    std::shared_ptr<RunInfoData> data_;
};

}  // namespace vnutil
