// Natives of com.tolvex.nativejni.SerializableProxy: a neutral carrier of one persistent object
// between handle classes that know nothing of each other.
#include "frame/serialjni.h"

#include <jni.h>

#include <memory>

namespace tqjni::serializableproxy {

namespace {

constexpr const char* source = "serializableproxyjni";

constexpr vnbase::JniSite site(int line) { return tqjni::serial::geometrySite(source, line); }

}  // namespace

#define SERIALIZABLEPROXY_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_SerializableProxy_##name

SERIALIZABLEPROXY_NATIVE(void, initSerializableProxy)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(39), [&] {
        vnbase::storeNewWorkspace(env, handle, std::shared_ptr<vnbase::Serializable>());
    });
}

SERIALIZABLEPROXY_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(59), [&] { vnbase::cleanupWorkspace<vnbase::Serializable>(env, handle); });
}

}  // namespace tqjni::serializableproxy
