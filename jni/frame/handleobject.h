#pragma once

// Reading the object of a handle, shared by the entry frames of the bridge.
#include "tqutil/serializable.h"
#include "tqutil/exception.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <utility>

namespace tqjni {

// The shared pointer of a required handle; a handle without workspace, or whose workspace holds
// an empty pointer, fails with "Internal_error_JNI" at file and line.
template <typename T>
const std::shared_ptr<T>& requiredPointer(JNIEnv* env, jobject handle, const char* file, int line)
{
    const std::shared_ptr<T>& object = vnbase::getWorkspace<T>(env, handle);
    if (!object) throw vnbase::Exception(file, line, "Internal_error_JNI");
    return object;
}

// The object behind a required handle, refused as requiredPointer refuses it.
template <typename T>
T& requiredObject(JNIEnv* env, jobject handle, const char* file, int line)
{
    return *requiredPointer<T>(env, handle, file, line);
}

// The proxy shares the handle's object; its previous object is released.
template <typename T>
void shareWithProxy(JNIEnv* env, jobject handle, jobject proxy)
{
    const std::shared_ptr<T>& object = vnbase::getWorkspace<T>(env, handle);
    vnbase::getWorkspace<vnbase::Serializable>(env, proxy) = object;
}

// The handle shares the proxy's object, the one it held released. A proxy that holds nothing, or
// an object that is not a T, fails with "Internal_error_JNI" at file and line, and the handle
// keeps its object.
template <typename T>
void takeFromProxy(JNIEnv* env, jobject handle, jobject proxy, const char* file, int line)
{
    std::shared_ptr<T>& object = vnbase::getWorkspace<T>(env, handle);
    std::shared_ptr<T> taken = std::dynamic_pointer_cast<T>(vnbase::getWorkspace<vnbase::Serializable>(env, proxy));
    if (!taken) throw vnbase::Exception(file, line, "Internal_error_JNI");
    object = std::move(taken);
}

// The object of a handle whose workspace shares a Serializable of any class, narrowed to T. A handle
// without workspace or of another kind fails with "Internal_error_JNI" from the handle layer, one
// holding no object or an object that is not a T with "Internal_error_JNI" at file and line.
template <typename T>
std::shared_ptr<T> carrierOf(JNIEnv* env, jobject handle, const char* file, int line)
{
    std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(vnbase::getSerializable(env, handle));
    if (!object) throw vnbase::Exception(file, line, "Internal_error_JNI");
    return object;
}

}  // namespace tqjni
