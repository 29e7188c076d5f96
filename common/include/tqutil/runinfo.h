#pragma once

#include "tqutil/tqutil_export.h"
#include "tqutil/ustring.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace vnutil {

namespace detail {
class RunInfoImpl;
}

// Handle of one long operation's shared run record: the operation records progress, messages and
// plots into it, the Java side polls it and asks for cancel and stop through it. A handle whose run
// was never started records nothing and reports nothing requested. Handles are passed by reference.
class TQUTIL_API RunInfo {
public:
    RunInfo();
    // Throws: a run handle is never copied.
    RunInfo(const RunInfo& other);
    RunInfo& operator=(const RunInfo&) = delete;
    ~RunInfo();

    // Starts (or restarts) the run on env; the object is not used, setjRunnable binds the runnable.
    // Clears the process-wide cancel and stop state.
    void initRun(JNIEnv* env, jobject unused, bool plots, bool clearFlag);
    // Rebinds environment and runnable of a started run.
    void setjRunnable(JNIEnv* env, jobject runnable);
    bool isActive() const;

    void cancel();
    bool isCancelled() const;
    // The cancel word while the run is started, else a word that stays 0.
    int* adrCancel();
    // Stops the levels 0 to level and passes the request on to the process-wide state.
    void stop(int level);
    bool isStopped() const;

    void setProgressMessage(const std::string& text);
    // For callers that hold the runnable's monitor already.
    void setSynchedProgressMessage(const std::string& text);
    void muteProgressMessage();
    void unmuteProgressMessage();

    std::shared_ptr<detail::RunInfoImpl>& getRunInfoImpl();

    // Readers, called by the Java side while it holds the runnable's monitor.
    int getNLogs();
    int getNMessages();
    // Hand over the messages and their depths; both lists are emptied.
    void getMessages(std::vector<vnbase::UString>& out);
    void getMessageDepths(std::vector<int>& out);
    void getRunInfoDescr(std::vector<std::string>& out);
    void getRunInfoValues(std::vector<double>& out);
    void getRunInfoStoppable(std::vector<int>& out);
    // Hand over the points collected since the last read.
    void getConvergence(std::vector<std::vector<double>>& out);
    void getSolverPlotData(std::vector<std::vector<double>>& out);
    // Append copies.
    void getConvDescr(std::vector<std::string>& out);
    void getConvTitle(std::vector<std::string>& out);
    void getConvXlabel(std::vector<std::string>& out);
    void getConvYlabel(std::vector<std::string>& out);
    void getConvAxis(std::vector<int>& out);
    void getSolverPlotTitles(std::vector<std::string>& out);
    void getSolverPlotTitlesLocal(std::vector<std::string>& out);

private:
    std::shared_ptr<detail::RunInfoImpl> impl_;
    bool muted_ = false;
};

}  // namespace vnutil
