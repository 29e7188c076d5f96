#pragma once

#include "exception.h"
#include "tqutil_export.h"

#include <jni.h>

#include <memory>
#include <string>

namespace vnbase {

// Key of an exception raised because a JNI call failed; a Java exception is normally pending.
TQUTIL_API extern const std::string JNI_exception;

// Handles: the long field "peer" of CPointer holds the address of a heap std::shared_ptr<T>.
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
};

}  // namespace vnbase
