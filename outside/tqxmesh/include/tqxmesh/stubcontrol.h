#pragma once

// Test controls of the extended-mesh stand-in: what it observes of the calls it receives.
#include "tqxmesh/export.h"

#include <string>

namespace tqxmesh {

// While on, every operation notes the guard of the JNI entry that calls it, on its thread:
// "exclusive", "shared" or "none". Off at first; noting briefly takes the exclusive mark itself.
// Switching clears what the calling thread noted.
TQXMESH_API void observeGuards(bool on);
// The guard noted by the calling thread's latest operation, "" before any.
TQXMESH_API std::string observedGuard();

// The next call of the operation op (its recorded name) on a model calls back into Java: run()
// of the model's Java provider, through the environment of the calling entry's guard. For
// "XmeshLock-" the next release of a model lock calls back, just before the model is unlocked.
TQXMESH_API void callBackOnNext(const std::string& op);

// The operations that need exclusive use of the process (setDofVersion, getDofVersion,
// xmeshInfoProps, getVarErrors, getNStateDofs and the solver stand-in's drivers) count how many
// of them run at once; the most seen since the last reset.
TQXMESH_API int mostExclusiveAtOnce();
TQXMESH_API void resetExclusiveCount();

// Notes the guard of the calling entry when observing; every operation of the stand-ins calls it.
TQXMESH_API void noteGuard();

// Counts, while it lives, one operation that needs exclusive use of the process.
class TQXMESH_API ExclusiveUse {
public:
    ExclusiveUse();
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;
};

}  // namespace tqxmesh
