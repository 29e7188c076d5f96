// Natives of com.tolvex.nativejni.VnNativeDeserialization: the bytes of a serialized object
// collected by byte ranges, then turned into the object.
#include "frame/serialjni.h"

#include "tqutil/serialization.h"
#include "tqutil/vnjcall.h"

#include <jni.h>

#include <memory>

namespace tqjni::vnnativedeserialization {

namespace {

constexpr const char* source = "deserializationjni";

constexpr vnbase::JniSite site(int line) { return tqjni::serial::geometrySite(source, line); }

}  // namespace

#define VNNATIVEDESERIALIZATION_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_VnNativeDeserialization_##name

VNNATIVEDESERIALIZATION_NATIVE(void, createDeserialization)(JNIEnv* env, jclass, jobject handle, jint size)
{
    vnbase::jniEntry<void>(env, site(44),
                           [&] { vnbase::storeNewWorkspace(env, handle, std::make_shared<Deserialization>(size)); });
}

VNNATIVEDESERIALIZATION_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(58), [&] { vnbase::cleanupWorkspace<Deserialization>(env, handle); });
}

// The new object replaces what the target held.
VNNATIVEDESERIALIZATION_NATIVE(void, getSerializable)(JNIEnv* env, jclass, jobject handle, jobject target)
{
    vnbase::jniEntry<void>(env, site(76), [&] {
        vnbase::VnJCall guard(env, false, source, 76);
        const Deserialization& bytes = *vnbase::getWorkspace<Deserialization>(env, handle);
        vnbase::getSerializable(env, target);  // a target that takes no object is refused before the work
        vnbase::setSerializable(env, target, bytes.getSerializable());
    });
}

VNNATIVEDESERIALIZATION_NATIVE(void, setBlock)(JNIEnv* env, jclass, jobject handle, jbyteArray block, jint offset)
{
    vnbase::jniEntry<void>(env, site(98), [&] {
        Deserialization& bytes = *vnbase::getWorkspace<Deserialization>(env, handle);
        bytes.setBlock(offset, tqjni::serial::bytesOf<char>(env, block));
    });
}

}  // namespace tqjni::vnnativedeserialization
