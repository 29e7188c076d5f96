// Entries of com.tolvex.nativejni.data.FreeDrawEditGenericRepJNI: a handle holding one generic
// curve representation of a free-drawing feature, shared with proxies for serialization.
#include "frame/geomframe.h"

#include "tqutil/freedraweditgenericrep.h"

#include <jni.h>

#include <memory>

namespace tqjni::freedraweditgenericrepjni {

// Every entry of the class reports under this row.
using geomframe::freeDrawEditRepCreate;
using Rep = vnutil::FreeDrawEditGenericRep;

}  // namespace tqjni::freedraweditgenericrepjni

#define FREEDRAWEDITGENERICREPJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_FreeDrawEditGenericRepJNI_##name

// A representation without vertices and edges.
FREEDRAWEDITGENERICREPJNI_NATIVE(void, create)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::freedraweditgenericrepjni;
    freeDrawEditRepCreate.entry<void>(env, __LINE__,
                                      [&] { vnbase::storeNewWorkspace(env, handle, std::make_shared<Rep>()); });
}

FREEDRAWEDITGENERICREPJNI_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    using namespace tqjni::freedraweditgenericrepjni;
    freeDrawEditRepCreate.entry<void>(env, __LINE__, [&] { tqjni::shareWithProxy<Rep>(env, handle, proxy); });
}

// The handle shares the proxy's representation; an empty proxy or one holding another class is
// refused with "Internal_error_JNI" and the handle keeps its representation.
FREEDRAWEDITGENERICREPJNI_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    using namespace tqjni::freedraweditgenericrepjni;
    freeDrawEditRepCreate.entry<void>(
        env, __LINE__, [&] { tqjni::geomframe::updateFromProxy<Rep>(env, handle, proxy, freeDrawEditRepCreate); });
}

FREEDRAWEDITGENERICREPJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::freedraweditgenericrepjni;
    freeDrawEditRepCreate.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<Rep>(env, handle); });
}
