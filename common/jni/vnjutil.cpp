#include "vnjutil.h"

#include <algorithm>

namespace vnbase {

const std::string JNI_exception = "JNI_exception";

namespace {

constexpr const char* handleSource = "vnjutil";

jfieldID peerField = nullptr;
jobject classLoader = nullptr;
jmethodID loadClassMethod = nullptr;

bool knowLoadClass(JNIEnv* env)
{
    if (loadClassMethod) return true;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (!loaderClass) {
        env->ExceptionClear();
        return false;
    }
    loadClassMethod = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (!loadClassMethod) {
        env->ExceptionClear();
        return false;
    }
    return true;
}

}  // namespace

void initIDs(JNIEnv* env)
{
    jclass pointerClass = findClass(env, "com/tolvex/nativejni/CPointer");
    if (!pointerClass) return;
    peerField = env->GetFieldID(pointerClass, "peer", "J");
    env->DeleteLocalRef(pointerClass);
}

void setWsPtr(JNIEnv* env, jobject handle, void* workspace)
{
    if (env->GetLongField(handle, peerField) != 0) throw Exception(handleSource, 93, "Internal_error_JNI");
    if (!workspace) throw Exception(handleSource, 98, "Internal_error_JNI");
    env->SetLongField(handle, peerField, reinterpret_cast<jlong>(workspace));
}

void* getWsPtr(JNIEnv* env, jobject handle)
{
    const jlong peer = env->GetLongField(handle, peerField);
    if (peer == 0) throw Exception(handleSource, 116, "Internal_error_JNI");
    return reinterpret_cast<void*>(peer);
}

void* getWsPtrOrNull(JNIEnv* env, jobject handle)
{
    if (!handle) return nullptr;
    return reinterpret_cast<void*>(env->GetLongField(handle, peerField));
}

void setNullWsPtr(JNIEnv* env, jobject handle) { env->SetLongField(handle, peerField, 0); }

void setLoader(JNIEnv* env, jobject loader)
{
    if (classLoader) env->DeleteGlobalRef(classLoader);
    classLoader = loader ? env->NewGlobalRef(loader) : nullptr;
}

jclass findClass(JNIEnv* env, const std::string& name)
{
    if (env->ExceptionCheck() || !classLoader) return nullptr;
    std::string dotted = name;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    if (!knowLoadClass(env)) return nullptr;
    jstring javaName = env->NewStringUTF(dotted.c_str());
    if (!javaName) return nullptr;
    auto found = static_cast<jclass>(env->CallObjectMethod(classLoader, loadClassMethod, javaName));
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
