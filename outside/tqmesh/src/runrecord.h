#pragma once

// How the operations record beyond one line: those given a run record the line, then the run
// reports the operation; those that write into the caller's memory write first; those of a
// library that calls back into Java ask for the caller's environment.
#include "stubkit/recorder.h"
#include "tqutil/runinfo.h"
#include "tqutil/vnjcall.h"

#include <string>

namespace tqmesh {

// What a library that calls back into Java asks first: fails with "Internal_callback_error"
// outside a guarded entry.
inline void callerEnvironment() { vnbase::VnJCall::getEnv(); }

// Records the operation with the run as its last argument, then sets the run's progress message
// to the operation's name.
template <typename... Args>
void recordRun(const std::string& op, vnutil::RunInfo& run, const Args&... args)
{
    tqstub::record(op, args..., &run);
    run.setProgressMessage(op);
}

// Runs write, then records the line, also when write fails, so that a failure armed on the
// operation leaves the values written.
template <typename Write, typename... Args>
void writeThenRecord(const std::string& op, Write&& write, const Args&... args)
{
    try {
        write();
    } catch (...) {
        tqstub::record(op, args...);
        throw;
    }
    tqstub::record(op, args...);
}

}  // namespace tqmesh
