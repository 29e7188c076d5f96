#pragma once

// What every operation of the stand-in does before its own work.
#include "stubkit/recorder.h"
#include "tqxmesh/stubcontrol.h"

#include <string>

class Xmesh;
namespace vnbase {
class Prop;
}

namespace tqxmesh::detail {

// What the set holds under the name: "int v", "double v", "ints [n: ...]", "other" or
// "not checked".
std::string heldState(const vnbase::Prop& props, const std::string& name);

// Calls back into Java when a callback is armed for op.
void callBackIfArmed(const std::string& op, const Xmesh& model);

// Notes the guard and records "op(args...)", which throws when a failure is armed.
template <typename... Args>
void note(const std::string& op, const Args&... args)
{
    tqxmesh::noteGuard();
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

}  // namespace tqxmesh::detail
