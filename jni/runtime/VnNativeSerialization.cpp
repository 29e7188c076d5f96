// Natives of com.tolvex.nativejni.VnNativeSerialization: a persistent object serialized whole,
// then read by byte ranges.
#include "frame/serialjni.h"

#include "tqutil/serialization.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::vnnativeserialization {

namespace {

constexpr const char* source = "serializationjni";

constexpr vnbase::JniSite site(int line) { return tqjni::serial::geometrySite(source, line); }

}  // namespace

#define VNNATIVESERIALIZATION_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_VnNativeSerialization_##name

VNNATIVESERIALIZATION_NATIVE(void, createSerialization)(JNIEnv* env, jclass, jobject handle, jobject objectHandle)
{
    vnbase::jniEntry<void>(env, site(46), [&] {
        auto object = tqjni::serial::objectOf(env, objectHandle, source);
        vnbase::storeNewWorkspace(env, handle, std::make_shared<Serialization>(object));
    });
}

VNNATIVESERIALIZATION_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(60), [&] { vnbase::cleanupWorkspace<Serialization>(env, handle); });
}

VNNATIVESERIALIZATION_NATIVE(jint, getSize)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(75), [&] {
        return static_cast<jint>(vnbase::getWorkspace<Serialization>(env, handle)->getSize());
    });
}

VNNATIVESERIALIZATION_NATIVE(jbyteArray, getBlock)(JNIEnv* env, jclass, jobject handle, jint offset, jint length)
{
    return vnbase::jniEntry<jbyteArray>(env, site(98), [&] {
        std::vector<char> block;
        vnbase::getWorkspace<Serialization>(env, handle)->getBlock(offset, length, block);
        return tqjni::serial::toJavaBytes(env, block);
    });
}

}  // namespace tqjni::vnnativeserialization
