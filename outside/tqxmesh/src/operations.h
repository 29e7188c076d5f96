#pragma once

// What every operation of the stand-in does before its own work.
#include "stubkit/recorder.h"

#include <string>

class Xmesh;

namespace tqxmesh::detail {

// Notes the caller's guard when observing.
void noteGuard();
// Calls back into Java when a callback is armed for op.
void callBackIfArmed(const std::string& op, const Xmesh& model);

// Notes the guard and records "op(args...)", which throws when a failure is armed.
template <typename... Args>
void note(const std::string& op, const Args&... args)
{
    noteGuard();
    tqstub::record(op, args...);
}

// Notes the guard, records "op(model, args...)" (which throws when a failure is armed) and
// makes an armed callback.
template <typename... Args>
void begin(const std::string& op, const Xmesh* model, const Args&... args)
{
    note(op, model, args...);
    callBackIfArmed(op, *model);
}

// Counts, while it lives, one operation that needs exclusive use of the process.
class ExclusiveUse {
public:
    ExclusiveUse();
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;
};

}  // namespace tqxmesh::detail
