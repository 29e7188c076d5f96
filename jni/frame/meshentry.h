#pragma once

// What the entries of the mesh classes share: their frame's site, the objects behind their
// handles, the guard of callbacks, their runs and the holder that pins a Java T[][] as a view of
// row views.
#include "frame/callrun.h"
#include "frame/handleobject.h"
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/prop.h"
#include "tqutil/vnjcall.h"
#include "tqutil/vnjutil.h"

#include "tqmesh/mesh.h"

#include <jni.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tqjni::mesh {

// A source file of the subsystem's entries: the name its failures carry, with the keys of its
// area word, "mesh_processing" unless given.
struct Source {
    const char* file;
    vnbase::JniKeys keys{"Out_of_memory_mesh_processing", "Internal_error_mesh_processing"};

    constexpr vnbase::JniSite site(int line) const { return {file, line, keys}; }

    // Runs body in the mesh entry frame; guards, holders and local runs made inside it end
    // before the handlers run.
    template <typename Result, typename Body>
    Result entry(JNIEnv* env, int line, Body&& body) const
    {
        return vnbase::jniEntry<Result>(env, site(line), std::forward<Body>(body));
    }

    // The object behind a required handle; a handle without workspace, or whose workspace holds
    // no object, fails with "Internal_error_JNI".
    template <typename T>
    T& object(JNIEnv* env, jobject handle) const
    {
        return tqjni::requiredObject<T>(env, handle, file, __LINE__);
    }

    // A caller's array of available elements (0 for a null one) must take needed values, else
    // "Incorrect_size_of_input_argument" at line.
    void requireRoom(std::int64_t available, std::size_t needed, int line) const
    {
        if (needed > 0 && (available < 0 || needed > static_cast<std::uint64_t>(available)))
            throw vnbase::Exception(file, line, vnbase::jniarray::targetTooSmall);
    }
};

// The entries of the class Mesh, split over several files.
inline constexpr Source meshClass{"Mesh"};
constexpr const char* source = meshClass.file;

constexpr vnbase::JniSite site(int line) { return meshClass.site(line); }

template <typename Result, typename Body>
Result entry(JNIEnv* env, int line, Body&& body)
{
    return meshClass.entry<Result>(env, line, std::forward<Body>(body));
}

template <typename T>
T& objectOf(JNIEnv* env, jobject handle)
{
    return meshClass.object<T>(env, handle);
}

inline Mesh& meshOf(JNIEnv* env, jobject handle) { return objectOf<Mesh>(env, handle); }

inline vnbase::Prop& propsOf(JNIEnv* env, jobject handle) { return objectOf<vnbase::Prop>(env, handle); }

inline void requireRoom(std::int64_t available, std::size_t needed, int line)
{
    meshClass.requireRoom(available, needed, line);
}

// The guard of an entry whose operation may call back into Java; it refuses no call.
struct CallbackGuard : vnbase::VnJCall {
    CallbackGuard(JNIEnv* env, int line, const Source& at = meshClass) : vnbase::VnJCall(env, false, at.file, line) {}
};

// The object behind an optional handle: null for a null handle, a handle without workspace or
// an empty workspace.
template <typename T>
T* optionalObjectOf(JNIEnv* env, jobject handle)
{
    return vnbase::getWsPtrOrNull(env, handle) ? vnbase::getWorkspace<T>(env, handle).get() : nullptr;
}

// A 1-based Java number as 0-based; the smallest int has no 0-based form and is refused with
// "Invalid_function_argument".
inline int zeroBased(jint oneBased)
{
    if (oneBased == INT_MIN) throw vnbase::Exception(source, __LINE__, "Invalid_function_argument");
    return oneBased - 1;
}

// The run of an entry that takes a runnable and a run handle: the handle's run bound to the
// runnable, or, for a null handle or one without workspace, a fresh run bound to nothing.
inline CallRun runOf(JNIEnv* env, jobject runnable, jobject runHandle)
{
    return CallRun(env, runHandle, runnable, false);
}

// Pins every row of a Java int[][] or double[][] as one JArray<JArray<T>> for its life; the
// rows are released with mode 0, so the values written through the views reach them. A null
// array has no rows; a null row, or one whose elements the VM does not give, fails with
// "JNI_exception" after the rows pinned so far are released.
template <typename T>
class JArray2RH {
public:
    JArray2RH(JNIEnv* env, jobjectArray rows) : env_(env), view_{nullptr, 0}
    {
        if (!rows) return;
        const jsize n = env->GetArrayLength(rows);
        if (env->EnsureLocalCapacity(n) < 0) throw vnbase::Exception("meshentry", __LINE__, vnbase::JNI_exception);
        rows_.reset(new JArray<T>[static_cast<std::size_t>(n)]());
        refs_.reserve(static_cast<std::size_t>(n));
        view_ = {rows_.get(), n};
        try {
            for (jsize i = 0; i < n; ++i) pinRow(rows, i);
        } catch (...) {
            release();
            throw;
        }
    }
    JArray2RH(const JArray2RH&) = delete;
    JArray2RH& operator=(const JArray2RH&) = delete;
    ~JArray2RH() { release(); }

    JArray<JArray<T>>& view() { return view_; }

private:
    using Primitive = vnbase::jniarray::Primitive<T>;

    void pinRow(jobjectArray rows, jsize i)
    {
        jobject row = env_->GetObjectArrayElement(rows, i);
        if (!row) throw vnbase::Exception("meshentry", __LINE__, vnbase::JNI_exception);
        refs_.push_back(row);
        const auto array = static_cast<typename Primitive::JArray>(row);
        const jsize length = env_->GetArrayLength(array);
        jboolean isCopy = JNI_FALSE;
        T* elements = Primitive::pin(env_, array, &isCopy);
        if (!elements) throw vnbase::Exception("meshentry", __LINE__, vnbase::JNI_exception);
        rows_[static_cast<std::size_t>(i)] = {elements, length};
    }

    void release() noexcept
    {
        for (std::size_t i = 0; i < refs_.size(); ++i) {
            if (rows_[i].data) Primitive::release(env_, static_cast<typename Primitive::JArray>(refs_[i]), rows_[i].data, 0);
            env_->DeleteLocalRef(refs_[i]);
        }
        refs_.clear();
    }

    JNIEnv* env_;
    std::vector<jobject> refs_;
    std::unique_ptr<JArray<T>[]> rows_;
    JArray<JArray<T>> view_;
};

}  // namespace tqjni::mesh

// The handle protocol of a class whose handles own a T of the mesh library, made by T's default
// constructor, in the frame of the Source at: initWS (a holding handle keeps its object),
// cleanupWS, initProxy, and updateFromProxy (an empty proxy or one of another class is refused).
#define MESH_OBJECT_HANDLE_ENTRIES(NATIVE, T, at)                                                               \
    NATIVE(void, initWS)(JNIEnv * env, jclass, jobject handle)                                                  \
    {                                                                                                           \
        at.entry<void>(env, __LINE__, [&] { vnbase::storeNewWorkspace(env, handle, std::make_shared<T>()); }); \
    }                                                                                                           \
    NATIVE(void, cleanupWS)(JNIEnv * env, jclass, jobject handle)                                               \
    {                                                                                                           \
        at.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<T>(env, handle); });                      \
    }                                                                                                           \
    NATIVE(void, initProxy)(JNIEnv * env, jclass, jobject handle, jobject proxy)                                \
    {                                                                                                           \
        at.entry<void>(env, __LINE__, [&] { tqjni::shareWithProxy<T>(env, handle, proxy); });                  \
    }                                                                                                           \
    NATIVE(void, updateFromProxy)(JNIEnv * env, jclass, jobject handle, jobject proxy)                          \
    {                                                                                                           \
        at.entry<void>(env, __LINE__, [&] { tqjni::takeFromProxy<T>(env, handle, proxy, at.file, __LINE__); }); \
    }

#define MESH_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_Mesh_##name
