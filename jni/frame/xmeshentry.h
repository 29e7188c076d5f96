#pragma once

// The frame of every entry of the extended-mesh and solver classes: the guard, the keys of each
// source, the run handed to the outside library, the model lock and the protocol by which Java
// handles own native objects (a heap std::shared_ptr<T> per handle).
#include "frame/callrun.h"
#include "frame/handleobject.h"
#include "tqutil/jnientry.h"
#include "tqutil/runinfo.h"
#include "tqutil/serializable.h"
#include "tqutil/vnjcall.h"
#include "tqutil/vnjutil.h"

#include "tqxmesh/xmeshlock.h"

#include <jni.h>

#include <memory>
#include <optional>
#include <utility>

namespace tqjni::xmesh {

// The guard of an entry: none, one that never conflicts, or the one exclusive entry of the process.
enum class Guard { none, shared, exclusive };

// The out-of-memory and internal-error keys of the entries, by source and, for a few, by entry.
namespace keys {
inline constexpr vnbase::JniKeys xmesh{"Out_of_memory_xmesh_processing", "Internal_error_xmesh_processing"};
inline constexpr vnbase::JniKeys xMapSolJac{"Out_of_memory_xmapsoljac", "Internal_error_xmapsoljac"};
inline constexpr vnbase::JniKeys xSORVecMatrix{"Out_of_memory_xSORVecMatrix", "Internal_error_xSORVecMatrix"};
inline constexpr vnbase::JniKeys assemInit{"Out_of_memory_asseminit", "Internal_error_asseminit"};
// NativeModelEntityProvider, and create and cleanupWS of XEvalConstNative.
inline constexpr vnbase::JniKeys file{"Out_of_memory_file_processing", "Internal_error_file_processing"};
inline constexpr vnbase::JniKeys femStatic{"Out_of_memory_in_stationary_solver", "Internal_error_in_stationary_solver"};
inline constexpr vnbase::JniKeys femEig{"Out_of_memory_in_eigenvalue_solver", "Internal_error_in_eigenvalue_solver"};
inline constexpr vnbase::JniKeys femTime{"Out_of_memory_in_time-dependent_solver",
                                         "Internal_error_in_time-dependent_solver"};
inline constexpr vnbase::JniKeys femCmbSol{"Out_of_memory_in_combine_solutions_solver",
                                           "Internal_error_in_combine_solutions_solver"};
inline constexpr vnbase::JniKeys femOptim{"Out_of_memory_in_optimization", "Internal_error_optim"};
inline constexpr vnbase::JniKeys assemble{"Out_of_memory_during_assembly", "Internal_error_during_assembly"};
inline constexpr vnbase::JniKeys femState{"Out_of_memory_in_state-space_export", "Internal_error_in_state-space_export"};
inline constexpr vnbase::JniKeys femAwe{"Out_of_memory_in_AWE_solver", "Internal_error_in_AWE_solver"};
inline constexpr vnbase::JniKeys femFFT{"Out_of_memory_in_FFT_solver", "Internal_error_in_FFT_solver"};
inline constexpr vnbase::JniKeys femModal{"Out_of_memory_in_modal_solver", "Internal_error_in_modal_solver"};
inline constexpr vnbase::JniKeys vnnull{"Out_of_memory_during_constraint_handling",
                                        "Internal_error_during_constraint_handling"};
inline constexpr vnbase::JniKeys solutionMerge{"Out_of_memory_in_solutionmerge_solver",
                                               "Internal_error_in_solutionmerge_solver"};
inline constexpr vnbase::JniKeys paramOptimSolver{"Out_of_memory_in_optimization_solver",
                                                  "Internal_error_in_optimization_solver"};
inline constexpr vnbase::JniKeys createROMData{"Out_of_memory_when_transferring_data", "Internal_error_exch_processing"};
inline constexpr vnbase::JniKeys romData{"Out_of_memory_when_transferring_data", "Internal_error_romdata_processing"};
}  // namespace keys

// What the body of an entry works with: its environment and its site, whose source name and
// line its own failures carry.
struct Frame {
    JNIEnv* env;
    vnbase::JniSite site;

    // The object behind a handle: a handle without workspace, or whose workspace holds an empty
    // pointer, fails with "Internal_error_JNI".
    template <typename T>
    T& object(jobject handle) const
    {
        return requiredObject<T>(env, handle, site.file, site.line);
    }

    // The handle's own shared pointer, refused as object refuses it.
    template <typename T>
    const std::shared_ptr<T>& required(jobject handle) const
    {
        return requiredPointer<T>(env, handle, site.file, site.line);
    }

    // The handle's own shared pointer, empty or not, for an operation that may fill or replace
    // it; a handle without workspace fails with "Internal_error_JNI".
    template <typename T>
    std::shared_ptr<T>& pointer(jobject handle) const
    {
        return vnbase::getWorkspace<T>(env, handle);
    }
};

// Runs body(frame) inside the entry frame, the guard (named by the site's source and line) made
// first and released before any handler runs. A failure returns Result{}.
template <typename Result, typename Body>
Result entry(JNIEnv* env, const vnbase::JniSite& site, Guard guard, Body&& body)
{
    return vnbase::jniEntry<Result>(env, site, [&]() -> Result {
        std::optional<vnbase::VnJCall> call;
        if (guard != Guard::none) call.emplace(env, guard == Guard::exclusive, site.file, site.line);
        return body(Frame{env, site});
    });
}

// The entries of one Java class: its source name and guard, with the xmesh_processing keys.
struct EntryClass {
    const char* file;
    Guard guard;

    template <typename Result, typename Body>
    Result entry(JNIEnv* env, int line, Body&& body) const
    {
        return xmesh::entry<Result>(env, {file, line, keys::xmesh}, guard, std::forward<Body>(body));
    }
};

using tqjni::CallRun;

// Runs call under the model lock of model (an Xmesh, or the XModel of a post interpolation):
// taken right before the call, held while call converts its results, released before the guard.
template <typename Model, typename Call>
auto underModelLock(const Model& model, Call&& call)
{
    XmeshLock lock(model);
    return call();
}

// The handle protocol.

// Gives the empty handle a workspace holding object; a handle that holds one keeps it and the
// call fails with "Internal_error_JNI".
template <typename T>
void create(JNIEnv* env, jobject handle, std::shared_ptr<T> object)
{
    vnbase::storeNewWorkspace(env, handle, std::move(object));
}

// Releases the handle's share and frees its workspace; an empty or null handle is no error.
template <typename T>
void cleanup(JNIEnv* env, jobject handle)
{
    if (handle) vnbase::cleanupWorkspace<T>(env, handle);
}

// The proxy shares the handle's object; its previous object is released.
template <typename T>
void initProxy(JNIEnv* env, jobject handle, jobject proxy)
{
    shareWithProxy<T>(env, handle, proxy);
}

// The handle shares the proxy's object, its previous one released; an empty proxy empties it.
// An object of another class fails with "Internal_error_JNI" at the site, both handles unchanged.
template <typename T>
void updateFromProxy(const Frame& frame, jobject handle, jobject proxy)
{
    std::shared_ptr<T>& object = vnbase::getWorkspace<T>(frame.env, handle);
    const std::shared_ptr<vnbase::Serializable>& held = vnbase::getWorkspace<vnbase::Serializable>(frame.env, proxy);
    std::shared_ptr<T> taken = std::dynamic_pointer_cast<T>(held);
    if (held && !taken) throw vnbase::Exception(frame.site.file, frame.site.line, "Internal_error_JNI");
    object = std::move(taken);
}

}  // namespace tqjni::xmesh
