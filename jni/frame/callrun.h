#pragma once

// The run that an entry hands to an outside operation: the run of the entry's run handle, bound
// to the entry's runnable, or a fresh one that lives for the call and reports to nobody.
#include "tqutil/runinfo.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <optional>

namespace tqjni {

// The run handed to the outside operation for one call.
class CallRun {
public:
    // A fresh run, bound to nothing.
    CallRun() : run_(&fresh_.emplace()) {}
    // The run of the run handle, bound to runnable; without a run handle a fresh one, unless
    // required, when a handle without run fails with "Internal_error_JNI".
    CallRun(JNIEnv* env, jobject runHandle, jobject runnable, bool required)
        : run_(required ? &vnbase::workspaceOf<vnutil::RunInfo>(env, runHandle)
                        : vnbase::workspaceOrNull<vnutil::RunInfo>(env, runHandle))
    {
        if (run_)
            run_->setjRunnable(env, runnable);
        else
            run_ = &fresh_.emplace();
    }
    CallRun(const CallRun&) = delete;
    CallRun& operator=(const CallRun&) = delete;

    vnutil::RunInfo& run() { return *run_; }
    // The cancel flag of the run handle's run; null for a fresh run.
    int* cancelAddress() { return fresh_ ? nullptr : run_->adrCancel(); }

private:
    std::optional<vnutil::RunInfo> fresh_;
    vnutil::RunInfo* run_;
};

}  // namespace tqjni
