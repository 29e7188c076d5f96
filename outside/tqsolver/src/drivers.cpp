#include "tqsolver/drivers.h"
#include "tqsolver/stubcontrol.h"

#include "stubkit/recorder.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/vnjcall.h"
#include "tqutil/vnjutil.h"
#include "tqxmesh/stubcontrol.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

std::mutex controlMutex;
std::map<std::string, jobject> armedDriverCallbacks;
std::vector<std::shared_ptr<TempDbsHandle>> keptDatabases;

void callDriverBackIfArmed(const std::string& op)
{
    jobject callback = nullptr;
    {
        std::lock_guard lock(controlMutex);
        const auto armed = armedDriverCallbacks.find(op);
        if (armed == armedDriverCallbacks.end()) return;
        callback = armed->second;
        armedDriverCallbacks.erase(armed);
    }
    JNIEnv* env = vnbase::VnJCall::getEnv();
    vnbase::LocalRefGuard javaClass(env, env->GetObjectClass(callback));
    jmethodID run = env->GetMethodID(static_cast<jclass>(javaClass.ref), "run", "()V");
    if (run) env->CallVoidMethod(callback, run);
    env->DeleteGlobalRef(callback);
    if (env->ExceptionCheck()) throw vnbase::Exception("tqsolver", __LINE__, vnbase::JNI_exception);
}

void checkOptions(const std::string& op, vnutil::RunInfo* run, vnbase::Prop& options)
{
    tqxmesh::noteGuard();
    if (run) {
        tqstub::record(op, static_cast<const void*>(run), &options);
        run->setProgressMessage(op);
    } else {
        tqstub::record(op, &options);
    }
    options.check("tol", false);
    options.check("maxiter", false);
}

template <typename... Args>
void drive(const std::string& op, const Args&... args)
{
    tqxmesh::ExclusiveUse exclusive;
    tqxmesh::noteGuard();
    tqstub::record(op, args...);
    callDriverBackIfArmed(op);
}

// A driver with a database: its arguments, the database and its owners recorded.
void driveWithDatabase(const std::string& op, vnutil::RunInfo& run, Xmesh& xmesh, const vnbase::Prop& options,
                       vnbase::Prop& second, Solution& solution, std::shared_ptr<TempDbsHandle>& database)
{
    drive(op, static_cast<const void*>(&run), static_cast<const void*>(&xmesh), &options, &second,
          static_cast<const void*>(&solution), static_cast<const void*>(database.get()), database.use_count());
    if (tqstub::result(op) != "keep") return;
    std::lock_guard lock(controlMutex);
    keptDatabases.push_back(std::move(database));
}

void driveWithSolution(const std::string& op, vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options,
                       vnbase::Prop& second, Solution& solution)
{
    drive(op, static_cast<const void*>(&run), static_cast<const void*>(&xmesh), &options, &second,
          static_cast<const void*>(&solution));
}

}  // namespace

void tqsolver::callBackOnNext(JNIEnv* env, const std::string& op, jobject callback)
{
    jobject global = env->NewGlobalRef(callback);
    std::lock_guard lock(controlMutex);
    jobject& armed = armedDriverCallbacks[op];
    if (armed) env->DeleteGlobalRef(armed);
    armed = global;
}

void tqsolver::releaseKeptDatabases()
{
    std::vector<std::shared_ptr<TempDbsHandle>> released;
    std::lock_guard lock(controlMutex);
    released.swap(keptDatabases);
}

void femStaticCheck(vnutil::RunInfo& run, vnbase::Prop& options) { checkOptions("femStaticCheck", &run, options); }
void femEigCheck(vnutil::RunInfo& run, vnbase::Prop& options) { checkOptions("femEigCheck", &run, options); }
void femTimeCheck(vnutil::RunInfo& run, vnbase::Prop& options) { checkOptions("femTimeCheck", &run, options); }
void femCmbSolCheck(vnutil::RunInfo& run, vnbase::Prop& options) { checkOptions("femCmbSolCheck", &run, options); }
void femOptimCheck(vnutil::RunInfo& run, vnbase::Prop& options) { checkOptions("femOptimCheck", &run, options); }
void femStateCheck(vnutil::RunInfo& run, vnbase::Prop& options) { checkOptions("femStateCheck", &run, options); }
void femAweCheck(vnutil::RunInfo& run, vnbase::Prop& options) { checkOptions("femAweCheck", &run, options); }
void femFFTCheck(vnutil::RunInfo& run, vnbase::Prop& options) { checkOptions("femFFTCheck", &run, options); }
void femModalCheck(vnutil::RunInfo& run, vnbase::Prop& options) { checkOptions("femModalCheck", &run, options); }
void solutionMergeCheck(vnutil::RunInfo& run, vnbase::Prop& options)
{
    checkOptions("solutionMergeCheck", &run, options);
}
void AssembleCheck(vnbase::Prop& options) { checkOptions("AssembleCheck", nullptr, options); }
void vnNullCheck(vnbase::Prop& options) { checkOptions("vnNullCheck", nullptr, options); }

void femStatic(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second, Solution& solution,
               std::shared_ptr<TempDbsHandle> database)
{
    driveWithDatabase("femStatic", run, xmesh, options, second, solution, database);
}

void femEig(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second, Solution& solution,
            std::shared_ptr<TempDbsHandle> database)
{
    driveWithDatabase("femEig", run, xmesh, options, second, solution, database);
}

void femTime(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second, Solution& solution,
             std::shared_ptr<TempDbsHandle> database)
{
    driveWithDatabase("femTime", run, xmesh, options, second, solution, database);
}

void solutionMerge(vnutil::RunInfo& run, Xmesh& xmesh, const vnbase::Prop& options, vnbase::Prop& second,
                   Solution& solution, std::shared_ptr<TempDbsHandle> database)
{
    driveWithDatabase("solutionMerge", run, xmesh, options, second, solution, database);
}

void femCmbSol(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second, Solution& solution)
{
    driveWithSolution("femCmbSol", run, xmesh, options, second, solution);
}

void femOptim(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second, Solution& solution)
{
    driveWithSolution("femOptim", run, xmesh, options, second, solution);
}

void femAwe(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second, Solution& solution)
{
    driveWithSolution("femAwe", run, xmesh, options, second, solution);
}

void femFFT(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second, Solution& solution)
{
    driveWithSolution("femFFT", run, xmesh, options, second, solution);
}

void femModal(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second, Solution& solution)
{
    driveWithSolution("femModal", run, xmesh, options, second, solution);
}

void Assemble(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second)
{
    drive("Assemble", static_cast<const void*>(&run), static_cast<const void*>(&xmesh), &options, &second);
}

void femState(vnutil::RunInfo& run, Xmesh& xmesh, vnbase::Prop& options, vnbase::Prop& second)
{
    drive("femState", static_cast<const void*>(&run), static_cast<const void*>(&xmesh), &options, &second);
}

void vnNull(vnutil::RunInfo& run, vnbase::Prop& options, vnbase::Prop& second)
{
    drive("vnNull", static_cast<const void*>(&run), &options, &second);
}

void paramOptimSolver(vnbase::Prop& options, vnbase::Prop& second)
{
    tqxmesh::noteGuard();
    tqstub::record("paramOptimSolver", &options, &second);
}
