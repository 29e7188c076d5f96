#include "tqutil/vnjutil.h"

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

// Every handle operation needs the field that initIDs caches.
jfieldID peerId()
{
    jfieldID field = peerField.load(acquire);
    if (!field) throw Exception(handleSource, 60, "Internal_error_JNI");
    return field;
}

void throwNoClassDefFound(JNIEnv* env, const char* name)
{
    jclass error = env->FindClass("java/lang/NoClassDefFoundError");
    if (!error) return;  // its own error stays pending
    env->ThrowNew(error, name);
    env->DeleteLocalRef(error);
}

HandleWorkspace* workspaceAt(JNIEnv* env, jobject handle)
{
    return reinterpret_cast<HandleWorkspace*>(env->GetLongField(handle, peerId()));
}

// The object of a workspace that must exist and be of that type.
void* checkedObject(HandleWorkspace* workspace, const std::type_info& type)
{
    if (!workspace || workspace->type() != type) throw Exception(handleSource, 116, "Internal_error_JNI");
    return workspace->object();
}

HandleWorkspace* requireWorkspace(JNIEnv* env, jobject handle)
{
    HandleWorkspace* workspace = handle ? workspaceAt(env, handle) : nullptr;
    if (!workspace) throw Exception(handleSource, 116, "Internal_error_JNI");
    return workspace;
}

std::shared_ptr<Serializable> serializableOf(const HandleWorkspace& workspace)
{
    std::shared_ptr<Serializable> object;
    if (!workspace.serializable(object)) throw Exception(handleSource, 116, "Internal_error_JNI");
    return object;
}

}  // namespace

HandleWorkspace::~HandleWorkspace() = default;

bool HandleWorkspace::serializable(std::shared_ptr<Serializable>&) const { return false; }

bool HandleWorkspace::holdSerializable(const std::shared_ptr<Serializable>&) { return false; }

// Raises NoClassDefFoundError when the class is not found (without a registered loader too) and
// leaves NoSuchFieldError pending when it has no such field.
void initIDs(JNIEnv* env)
{
    constexpr const char* pointerName = "com/tolvex/nativejni/CPointer";
    jclass pointerClass = findClass(env, pointerName);
    if (!pointerClass) {
        if (!env->ExceptionCheck()) throwNoClassDefFound(env, pointerName);
        return;
    }
    jfieldID field = env->GetFieldID(pointerClass, "peer", "J");
    env->DeleteLocalRef(pointerClass);
    if (field) peerField.store(field, release);
}

void setWsPtr(JNIEnv* env, jobject handle, HandleWorkspace* workspace)
{
    const jfieldID peer = peerId();
    if (!handle || env->GetLongField(handle, peer) != 0) throw Exception(handleSource, 93, "Internal_error_JNI");
    if (!workspace) throw Exception(handleSource, 98, "Internal_error_JNI");
    env->SetLongField(handle, peer, reinterpret_cast<jlong>(workspace));
}

void* getWsPtr(JNIEnv* env, jobject handle, const std::type_info& type)
{
    return checkedObject(requireWorkspace(env, handle), type);
}

HandleWorkspace* getWsPtrOrNull(JNIEnv* env, jobject handle)
{
    return handle ? workspaceAt(env, handle) : nullptr;
}

void* getWsPtrOrNull(JNIEnv* env, jobject handle, const std::type_info& type)
{
    HandleWorkspace* workspace = getWsPtrOrNull(env, handle);
    return workspace ? checkedObject(workspace, type) : nullptr;
}

void setNullWsPtr(JNIEnv* env, jobject handle)
{
    if (handle) env->SetLongField(handle, peerId(), 0);
}

void freeWsPtr(JNIEnv* env, jobject handle, const std::type_info& type)
{
    HandleWorkspace* workspace = getWsPtrOrNull(env, handle);
    if (workspace) checkedObject(workspace, type);
    delete workspace;
    setNullWsPtr(env, handle);
}

std::shared_ptr<Serializable> getSerializable(JNIEnv* env, jobject handle)
{
    return serializableOf(*requireWorkspace(env, handle));
}

std::shared_ptr<Serializable> getSerializableOrNull(JNIEnv* env, jobject handle)
{
    const HandleWorkspace* workspace = getWsPtrOrNull(env, handle);
    return workspace ? serializableOf(*workspace) : std::shared_ptr<Serializable>();
}

void setSerializable(JNIEnv* env, jobject handle, std::shared_ptr<Serializable> object)
{
    if (!requireWorkspace(env, handle)->holdSerializable(object))
        throw Exception(handleSource, 116, "Internal_error_JNI");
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
