#pragma once

#include "exception.h"
#include "tqutil_export.h"

#include <jni.h>

#include <memory>
#include <string>
#include <utility>

namespace vnbase {

// Key of an exception raised because a JNI call failed; a Java exception is normally pending.
TQUTIL_API extern const std::string JNI_exception;

// Handles: the long field "peer" of CPointer holds the address of a heap std::shared_ptr<T>.
// A null handle holds nothing: getWsPtr and setWsPtr refuse it with "Internal_error_JNI".
TQUTIL_API void initIDs(JNIEnv* env);
TQUTIL_API void setWsPtr(JNIEnv* env, jobject handle, void* workspace);
TQUTIL_API void* getWsPtr(JNIEnv* env, jobject handle);
TQUTIL_API void* getWsPtrOrNull(JNIEnv* env, jobject handle);
TQUTIL_API void setNullWsPtr(JNIEnv* env, jobject handle);

// The object behind a handle made by storeNewWorkspace.
template <typename T>
std::shared_ptr<T>& getWorkspace(JNIEnv* env, jobject handle)
{
    return *static_cast<std::shared_ptr<T>*>(getWsPtr(env, handle));
}

// Gives the handle a new workspace holding its own share of object; if the handle is refused,
// the workspace is freed and the handle keeps what it had.
template <typename T>
void storeNewWorkspace(JNIEnv* env, jobject handle, std::shared_ptr<T> object)
{
    auto workspace = std::make_unique<std::shared_ptr<T>>(std::move(object));
    setWsPtr(env, handle, workspace.get());
    workspace.release();
}

// Frees the handle's workspace, if any, and clears "peer"; a second call does nothing more.
template <typename T>
void cleanupWorkspace(JNIEnv* env, jobject handle)
{
    delete static_cast<std::shared_ptr<T>*>(getWsPtrOrNull(env, handle));
    setNullWsPtr(env, handle);
}

// The class loader through which the system's Java classes are found.
TQUTIL_API void setLoader(JNIEnv* env, jobject loader);
// A local reference to the class (name with '/'), or null; leaves no exception of its own pending.
TQUTIL_API jclass findClass(JNIEnv* env, const std::string& name);

// Raises e in Java as one VnNativeException carrying every level; a Java exception that is
// already pending passes through unchanged.
TQUTIL_API void throwException(JNIEnv* env, Exception e);

// Deletes one local reference when the scope ends.
struct LocalRefGuard {
    JNIEnv* env;
    jobject ref;

    LocalRefGuard(JNIEnv* e, jobject r) : env(e), ref(r) {}
    LocalRefGuard(const LocalRefGuard&) = delete;
    LocalRefGuard& operator=(const LocalRefGuard&) = delete;
    ~LocalRefGuard() { releaseLocalRef(); }
    void releaseLocalRef() noexcept
    {
        if (env && ref) env->DeleteLocalRef(ref);
        ref = nullptr;
    }
    // Hands the reference to the caller; the guard then deletes nothing.
    jobject take() noexcept { return std::exchange(ref, nullptr); }
};

// Where building an object array reports a failed lookup of its element class and a failed
// creation of the array.
struct ObjectArraySites {
    const char* file;
    int noClassLine;
    int noArrayLine;
    const char* noArrayKey;
};

// A new Java array of n elements of elementClass, whose reference it deletes; element i is the
// new local reference makeElement(i), deleted once stored. Nothing is left behind on failure.
template <typename MakeElement>
jobjectArray newObjectArray(JNIEnv* env, jclass elementClass, jsize n, const ObjectArraySites& sites,
                            MakeElement&& makeElement)
{
    LocalRefGuard classRef(env, elementClass);
    if (!elementClass) throw Exception(sites.file, sites.noClassLine, JNI_exception);
    LocalRefGuard array(env, env->NewObjectArray(n, elementClass, nullptr));
    classRef.releaseLocalRef();
    if (!array.ref) throw Exception(sites.file, sites.noArrayLine, sites.noArrayKey);
    for (jsize i = 0; i < n; ++i) {
        LocalRefGuard element(env, makeElement(i));
        env->SetObjectArrayElement(static_cast<jobjectArray>(array.ref), i, element.ref);
    }
    return static_cast<jobjectArray>(array.take());
}

}  // namespace vnbase
