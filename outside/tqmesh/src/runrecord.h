#pragma once

// How the operations given a run record: the line, then the run reports the operation.
#include "runinfo.h"
#include "stubkit/recorder.h"

#include <string>

namespace tqmesh {

// Records the operation with the run as its last argument, then sets the run's progress message
// to the operation's name.
template <typename... Args>
void recordRun(const std::string& op, vnutil::RunInfo& run, const Args&... args)
{
    tqstub::record(op, args..., &run);
    run.setProgressMessage(op);
}

}  // namespace tqmesh
