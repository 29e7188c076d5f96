// Natives of com.tolvex.nativejni.solver.VnSolver: one solver run per call. Each entry runs under
// the exclusive guard, binds the run of its run handle to the runnable, has the driver's check
// validate the options and refuses any option no check accepted, then calls the driver under
// the model lock; four drivers share a temporary database of the model made under the lock.
#include "tqutil/prop.h"
#include "frame/xmeshentry.h"

#include "tqsolver/drivers.h"
#include "tqsolver/solution.h"
#include "tqxmesh/tempdbshandle.h"
#include "tqxmesh/xmesh.h"

#include <jni.h>

#include <memory>
#include <optional>
#include <utility>

namespace tqjni::vnsolver {

using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;
using vnbase::Prop;

namespace {

namespace keys = tqjni::xmesh::keys;

// The Java parameters of a driver entry, in order; a row without model or solution leaves it out.
struct DriverHandles {
    jobject runnable;
    jobject run;
    std::optional<jobject> model;
    jobject options;
    jobject second;
    std::optional<jobject> solution;
};

// What the driver receives: the bound run and the handles' objects.
struct DriverCall {
    vnutil::RunInfo& run;
    Xmesh* xmesh;
    Prop& options;
    Prop& second;
    Solution* solution;
};

// The frame shared by the drivers: guard, run binding, handles in Java order, check and
// assertChecked outside the lock, then drive under the model lock (without it for no model).
template <typename Check, typename Drive>
void driverEntry(JNIEnv* env, int line, const vnbase::JniKeys& keys, const DriverHandles& handles, Check&& check,
                 Drive&& drive)
{
    tqjni::xmesh::entry<void>(env, {"VnSolver", line, keys}, Guard::exclusive, [&](const Frame& frame) {
        tqjni::CallRun bound(env, handles.run, handles.runnable, true);
        Xmesh* xmesh = handles.model ? &frame.object<Xmesh>(*handles.model) : nullptr;
        Prop& options = frame.object<Prop>(handles.options);
        Prop& second = frame.object<Prop>(handles.second);
        Solution* solution = handles.solution ? &frame.object<Solution>(*handles.solution) : nullptr;
        check(bound.run(), options);
        options.assertChecked();
        const DriverCall call{bound.run(), xmesh, options, second, solution};
        if (!xmesh) return drive(call);
        tqjni::xmesh::underModelLock(*xmesh, [&] { drive(call); });
    });
}

// A check that receives the options alone.
template <void (*check)(Prop&)>
void optionsOnly(vnutil::RunInfo&, Prop& options)
{
    check(options);
}

// A driver with a solution and a temporary database of the model: the driver gets a copy of the
// database's pointer; the copy, then the entry's own pointer, are released when it returns.
template <typename Driver>
auto withDatabase(Driver driver)
{
    return [driver](const DriverCall& call) {
        const std::shared_ptr<TempDbsHandle> database(new TempDbsHandle(*call.xmesh));
        driver(call.run, *call.xmesh, call.options, call.second, *call.solution,
               std::shared_ptr<TempDbsHandle>(database));
    };
}

template <typename Driver>
auto withSolution(Driver driver)
{
    return [driver](const DriverCall& call) { driver(call.run, *call.xmesh, call.options, call.second, *call.solution); };
}

template <typename Driver>
auto withModel(Driver driver)
{
    return [driver](const DriverCall& call) { driver(call.run, *call.xmesh, call.options, call.second); };
}

}  // namespace

#define SOLVER_NATIVE(name) extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_solver_VnSolver_##name
#define SOLUTION_PARAMETERS \
    JNIEnv *env, jclass, jobject runnable, jobject run, jobject model, jobject options, jobject second, jobject solution
#define SOLUTION_HANDLES {runnable, run, model, options, second, solution}
#define MODEL_PARAMETERS JNIEnv *env, jclass, jobject runnable, jobject run, jobject model, jobject options, jobject second
#define MODEL_HANDLES {runnable, run, model, options, second, std::nullopt}

SOLVER_NATIVE(femStatic)(SOLUTION_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::femStatic, SOLUTION_HANDLES, femStaticCheck, withDatabase(femStatic));
}

SOLVER_NATIVE(femEig)(SOLUTION_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::femEig, SOLUTION_HANDLES, femEigCheck, withDatabase(femEig));
}

SOLVER_NATIVE(femTime)(SOLUTION_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::femTime, SOLUTION_HANDLES, femTimeCheck, withDatabase(femTime));
}

SOLVER_NATIVE(femCmbSol)(SOLUTION_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::femCmbSol, SOLUTION_HANDLES, femCmbSolCheck, withSolution(femCmbSol));
}

SOLVER_NATIVE(femOptim)(SOLUTION_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::femOptim, SOLUTION_HANDLES, femOptimCheck, withSolution(femOptim));
}

SOLVER_NATIVE(assemble)(MODEL_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::assemble, MODEL_HANDLES, optionsOnly<AssembleCheck>, withModel(Assemble));
}

SOLVER_NATIVE(femState)(MODEL_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::femState, MODEL_HANDLES, femStateCheck, withModel(femState));
}

SOLVER_NATIVE(femAwe)(SOLUTION_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::femAwe, SOLUTION_HANDLES, femAweCheck, withSolution(femAwe));
}

SOLVER_NATIVE(femFFT)(SOLUTION_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::femFFT, SOLUTION_HANDLES, femFFTCheck, withSolution(femFFT));
}

SOLVER_NATIVE(femModal)(SOLUTION_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::femModal, SOLUTION_HANDLES, femModalCheck, withSolution(femModal));
}

// No model and no lock.
SOLVER_NATIVE(vnnull)(JNIEnv* env, jclass, jobject runnable, jobject run, jobject options, jobject second)
{
    driverEntry(env, __LINE__, keys::vnnull, {runnable, run, std::nullopt, options, second, std::nullopt},
                optionsOnly<vnNullCheck>,
                [](const DriverCall& call) { vnNull(call.run, call.options, call.second); });
}

// The driver takes the options as a const set.
SOLVER_NATIVE(solutionMerge)(SOLUTION_PARAMETERS)
{
    driverEntry(env, __LINE__, keys::solutionMerge, SOLUTION_HANDLES, solutionMergeCheck, withDatabase(solutionMerge));
}

}  // namespace tqjni::vnsolver
