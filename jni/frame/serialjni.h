#pragma once

// What the byte-transfer classes share: the object behind an object handle, workspaces made
// from it, and Java byte arrays copied to and from native blocks.
#include "tqutil/inplaceserializable.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/serializable.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::serial {

constexpr vnbase::JniSite exchangeSite(const char* file, int line)
{
    return {file, line, {"Out_of_memory_when_transferring_data", "Internal_error_exch_processing"}};
}

constexpr vnbase::JniSite geometrySite(const char* file, int line)
{
    return {file, line, {"Out_of_memory_geometry_processing", "Internal_error_geometry_processing"}};
}

// The persistent object behind an object handle; a handle holding none is refused.
inline std::shared_ptr<vnbase::Serializable> objectOf(JNIEnv* env, jobject handle, const char* file)
{
    std::shared_ptr<vnbase::Serializable> object = vnbase::getSerializable(env, handle);
    if (!object) throw vnbase::Exception(file, __LINE__, "Internal_error_JNI");
    return object;
}

// The same for an in-place object; an object of another kind is refused.
inline std::shared_ptr<vnbase::InPlaceSerializable> inPlaceObjectOf(JNIEnv* env, jobject handle, const char* file)
{
    auto object = std::dynamic_pointer_cast<vnbase::InPlaceSerializable>(objectOf(env, handle, file));
    if (!object) throw vnbase::Exception(file, __LINE__, "Internal_error_JNI");
    return object;
}

// The bytes of a Java array (none for null) in the element type the native side takes.
template <typename Byte>
std::vector<Byte> bytesOf(JNIEnv* env, jbyteArray array)
{
    std::vector<signed char> bytes;
    toCpp(env, array, bytes);
    return std::vector<Byte>(bytes.begin(), bytes.end());
}

inline jbyteArray toJavaBytes(JNIEnv* env, const std::vector<char>& block)
{
    return toJavaNew(env, std::vector<signed char>(block.begin(), block.end()));
}

}  // namespace tqjni::serial

// The entries of a class whose workspace is a std::shared_ptr<Workspace> made over the object of
// an object handle: createWS and cleanupWS. OBJECT reads the object (objectOf or inPlaceObjectOf).
#define SERIALJNI_CREATE_AND_CLEANUP(NATIVE, Workspace, OBJECT)                                            \
    NATIVE(void, createWS)(JNIEnv * env, jclass, jobject handle, jobject objectHandle)                     \
    {                                                                                                       \
        vnbase::jniEntry<void>(env, site(39), [&] {                                                         \
            auto object = OBJECT(env, objectHandle, source);                                                \
            vnbase::storeNewWorkspace(env, handle, std::make_shared<Workspace>(std::move(object)));         \
        });                                                                                                 \
    }                                                                                                       \
    NATIVE(void, cleanupWS)(JNIEnv * env, jclass, jobject handle)                                          \
    {                                                                                                       \
        vnbase::jniEntry<void>(env, site(52), [&] { vnbase::cleanupWorkspace<Workspace>(env, handle); });  \
    }

// The four entries of a block-serializing class.
#define SERIALJNI_BLOCK_SERIALIZATION(NATIVE, Workspace, OBJECT)                                           \
    SERIALJNI_CREATE_AND_CLEANUP(NATIVE, Workspace, OBJECT)                                                 \
    NATIVE(void, init)(JNIEnv * env, jclass, jobject handle)                                               \
    {                                                                                                       \
        vnbase::jniEntry<void>(env, site(67), [&] { vnbase::getWorkspace<Workspace>(env, handle)->init(); }); \
    }                                                                                                       \
    NATIVE(jbyteArray, getBlock)(JNIEnv * env, jclass, jobject handle, jint maxLength)                     \
    {                                                                                                       \
        return vnbase::jniEntry<jbyteArray>(env, site(86), [&] {                                            \
            std::vector<char> block;                                                                        \
            vnbase::getWorkspace<Workspace>(env, handle)->getBlock(maxLength, block);                       \
            return tqjni::serial::toJavaBytes(env, block);                                                  \
        });                                                                                                 \
    }

// The four entries of a block-deserializing class.
#define SERIALJNI_BLOCK_DESERIALIZATION(NATIVE, Workspace, OBJECT)                                         \
    SERIALJNI_CREATE_AND_CLEANUP(NATIVE, Workspace, OBJECT)                                                 \
    NATIVE(void, putBlock)(JNIEnv * env, jclass, jobject handle, jbyteArray block)                         \
    {                                                                                                       \
        vnbase::jniEntry<void>(env, site(71), [&] {                                                         \
            Workspace& workspace = *vnbase::getWorkspace<Workspace>(env, handle);                           \
            workspace.putBlock(tqjni::serial::bytesOf<unsigned char>(env, block));                          \
        });                                                                                                 \
    }                                                                                                       \
    NATIVE(void, done)(JNIEnv * env, jclass, jobject handle)                                               \
    {                                                                                                       \
        vnbase::jniEntry<void>(env, site(86), [&] { vnbase::getWorkspace<Workspace>(env, handle)->done(); }); \
    }
