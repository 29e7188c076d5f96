#pragma once

// The solver drivers and their check functions. A check validates the options its driver knows
// ("tol" and "maxiter", without defaults), records its call (the run, then the options) and, when
// it has a run, reports its own name as the run's progress message. A driver records its call
// with its arguments in order (a database as itself and its number of owners), counts as an
// operation that needs exclusive use of the process and obeys an armed failure; a driver whose
// canned result is "keep" keeps its database until releaseKeptDatabases.
#include "tqsolver/export.h"
#include "tqsolver/fwd.h"
#include "tqxmesh/fwd.h"

#include <memory>

namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
}

TQSOLVER_API void femStaticCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void femEigCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void femTimeCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void femCmbSolCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void femOptimCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void femStateCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void femAweCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void femFFTCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void femModalCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void solutionMergeCheck(vnutil::RunInfo& run, vnbase::Prop& options);
TQSOLVER_API void AssembleCheck(vnbase::Prop& options);
TQSOLVER_API void vnNullCheck(vnbase::Prop& options);

TQSOLVER_API void femStatic(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second,
                            Solution& solution, std::shared_ptr<TempDbsHandle> database);
TQSOLVER_API void femEig(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second,
                         Solution& solution, std::shared_ptr<TempDbsHandle> database);
TQSOLVER_API void femTime(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second,
                          Solution& solution, std::shared_ptr<TempDbsHandle> database);
TQSOLVER_API void solutionMerge(vnutil::RunInfo& run, Xmesh& xmesh, const vnbase::Prop& options, vnbase::Prop& second,
                                Solution& solution, std::shared_ptr<TempDbsHandle> database);
TQSOLVER_API void femCmbSol(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second,
                            Solution& solution);
TQSOLVER_API void femOptim(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second,
                           Solution& solution);
TQSOLVER_API void femAwe(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second,
                         Solution& solution);
TQSOLVER_API void femFFT(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second,
                         Solution& solution);
TQSOLVER_API void femModal(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second,
                           Solution& solution);
TQSOLVER_API void Assemble(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second);
TQSOLVER_API void femState(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second);
TQSOLVER_API void vnNull(vnutil::RunInfo& run, vnbase::Prop& options, vnbase::Prop& second);
// Records the two sets in order; no check, no exclusive use.
TQSOLVER_API void paramOptimSolver(vnbase::Prop& options, vnbase::Prop& second);
