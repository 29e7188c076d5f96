#include "tqgeom/csgrunner.h"

#include "tqutil/exception.h"

#include <algorithm>

CsgRunner::CsgRunner(vnutil::RunInfo& info, const std::string& name, bool report)
    : run_(info), log_(info, true, false), report_(report)
{
    if (report_)
        log_.init(name, false);
}

void CsgRunner::defineTask(const std::string& name, const std::string& message, double weight)
{
    totalWeight_ += weight;
    tasks_.push_back({name, message, weight});
}

void CsgRunner::setSubTask(const std::string& name)
{
    checkCancel();
    if (!report_)
        return;
    double before = 0;
    for (const SubTask& task : tasks_) {
        if (task.name == name) {
            run_.setProgressMessage(task.message);
            start_ = before / totalWeight_;
            end_ = (before + task.weight) / totalWeight_;
            offset_ = 0;
            setProgress(0, 1);
            return;
        }
        before += task.weight;
    }
    throw vnbase::Exception("geomutil", 497, "Internal_geometry_error");
}

void CsgRunner::setProgress(int done, int count)
{
    checkCancel();
    if (!report_)
        return;
    const double f = count >= 1 ? std::clamp(static_cast<double>(done) / count, 0.0, 1.0) : 0.0;
    const double low = start_ + (end_ - start_) * offset_;
    const double p = low + f * (end_ - low);
    if (p > log_.getLastProgress())
        log_.setProgress(p);
}

void CsgRunner::setSubTaskProgressOffset(double fraction)
{
    offset_ = fraction;
    setProgress(0, 1);
}

bool CsgRunner::shouldCancel() const { return run_.isActive() && run_.isCancelled(); }

void CsgRunner::checkCancel() const
{
    if (shouldCancel())
        doCancel();
}

void CsgRunner::doCancel() { throw vnbase::CancelException("geomutil", 464, "CSG_operation_cancelled"); }
