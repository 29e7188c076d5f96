#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <string>
#include <vector>

// Progress and cancel of one long Boolean run of the outside geometry kernel, on one progress
// level of the caller's run: the run is split into named sub-tasks of relative weights, each
// owning its share of [0, 1]; reported progress never decreases. Cancels raise
// vnbase::CancelException "<CANCEL>CSG_operation_cancelled". One runner per driving thread.
class TQGEOM_API CsgRunner {
public:
    // info must outlive the runner; the level is opened under name only when report is set.
    CsgRunner(vnutil::RunInfo& info, const std::string& name, bool report);
    CsgRunner(const CsgRunner&) = delete;
    CsgRunner& operator=(const CsgRunner&) = delete;

    void defineTask(const std::string& name, const std::string& message, double weight);
    // Starts the first sub-task of that name: its message, its range, offset 0. An unknown
    // name raises "Internal_geometry_error" when reporting.
    void setSubTask(const std::string& name);
    // done of count steps of the current sub-task.
    void setProgress(int done, int count);
    // The fraction of the current sub-task counted as done before its further steps.
    void setSubTaskProgressOffset(double fraction);

    bool shouldCancel() const;
    void checkCancel() const;
    [[noreturn]] static void doCancel();

private:
    struct SubTask {
        std::string name;
        std::string message;
        double weight;
    };

    vnutil::RunInfo& run_;
    vnutil::RunLog log_;
    double start_ = 0;
    double end_ = 1;
    std::vector<SubTask> tasks_;
    double totalWeight_ = 0;
    double offset_ = 0;
    const bool report_;
};
