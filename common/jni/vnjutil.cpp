#include "vnjutil.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace vnbase {

const std::string JNI_exception = "JNI_exception";

namespace {

constexpr const char* handleSource = "vnjutil";

constexpr auto acquire = std::memory_order_acquire;
constexpr auto release = std::memory_order_release;

// Written once at start-up, read by every entry on any thread.
std::atomic<jfieldID> peerField{nullptr};
std::atomic<jmethodID> loadClassMethod{nullptr};

// The registered loader. A caller takes a local reference of its own under the mutex, so that a
// replacement may delete the global reference at once.
std::mutex loaderMutex;
jobject classLoader = nullptr;

jobject localLoader(JNIEnv* env)
{
    const std::lock_guard lock(loaderMutex);
    return classLoader ? env->NewLocalRef(classLoader) : nullptr;
}

jmethodID knowLoadClass(JNIEnv* env)
{
    if (jmethodID known = loadClassMethod.load(acquire)) return known;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (!loaderClass) {
        env->ExceptionClear();
        return nullptr;
    }
    jmethodID method = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (!method) {
        env->ExceptionClear();
        return nullptr;
    }
    loadClassMethod.store(method, release);  // every writer stores the same value
    return method;
}

jfieldID peerId() { return peerField.load(acquire); }

}  // namespace

void initIDs(JNIEnv* env)
{
    jclass pointerClass = findClass(env, "com/tolvex/nativejni/CPointer");
    if (!pointerClass) return;
    peerField.store(env->GetFieldID(pointerClass, "peer", "J"), release);
    env->DeleteLocalRef(pointerClass);
}

void setWsPtr(JNIEnv* env, jobject handle, void* workspace)
{
    if (!handle || env->GetLongField(handle, peerId()) != 0) throw Exception(handleSource, 93, "Internal_error_JNI");
    if (!workspace) throw Exception(handleSource, 98, "Internal_error_JNI");
    env->SetLongField(handle, peerId(), reinterpret_cast<jlong>(workspace));
}

void* getWsPtr(JNIEnv* env, jobject handle)
{
    const jlong peer = handle ? env->GetLongField(handle, peerId()) : 0;
    if (peer == 0) throw Exception(handleSource, 116, "Internal_error_JNI");
    return reinterpret_cast<void*>(peer);
}

void* getWsPtrOrNull(JNIEnv* env, jobject handle)
{
    if (!handle) return nullptr;
    return reinterpret_cast<void*>(env->GetLongField(handle, peerId()));
}

void setNullWsPtr(JNIEnv* env, jobject handle)
{
    if (handle) env->SetLongField(handle, peerId(), 0);
}

void setLoader(JNIEnv* env, jobject loader)
{
    jobject replacement = loader ? env->NewGlobalRef(loader) : nullptr;
    const std::lock_guard lock(loaderMutex);
    if (classLoader) env->DeleteGlobalRef(classLoader);
    classLoader = replacement;
}

jclass findClass(JNIEnv* env, const std::string& name)
{
    if (env->ExceptionCheck()) return nullptr;
    LocalRefGuard loader(env, localLoader(env));
    if (!loader.ref) return nullptr;
    std::string dotted = name;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jmethodID loadClass = knowLoadClass(env);
    if (!loadClass) return nullptr;
    jstring javaName = env->NewStringUTF(dotted.c_str());
    if (!javaName) return nullptr;
    auto found = static_cast<jclass>(env->CallObjectMethod(loader.ref, loadClass, javaName));
    env->DeleteLocalRef(javaName);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return found;
}

}  // namespace vnbase

extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_util_VnCallbackManager_setCallbackLoader(JNIEnv* env,
                                                                                                     jclass,
                                                                                                     jobject loader)
{
    vnbase::setLoader(env, loader);
}
