// Natives of com.tolvex.nativejni.teststub: what reached the stand-ins, and probes of the native
// layer's state that the bridge keeps to itself.
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjcall.h"
#include "tqutil/vnjstring.h"

#include "stubkit/recorder.h"

#include <dlfcn.h>
#include <jni.h>

#include <string>
#include <vector>

namespace {

constexpr vnbase::JniSite site(int line) { return {"stubctl", line, {"Out_of_memory_test", "Internal_error_test"}}; }

std::string narrow(JNIEnv* env, jstring text)
{
    std::string out;
    vnbase::jStr2CppStr(env, text, out);
    return out;
}

}  // namespace

#define STUBLOG_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_teststub_StubLog_##name
#define PROBE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_teststub_NativeProbe_##name

STUBLOG_NATIVE(jobjectArray, calls)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jobjectArray>(env, site(__LINE__), [&] { return toJavaNew(env, tqstub::calls()); });
}

STUBLOG_NATIVE(void, clear)(JNIEnv*, jclass) { tqstub::clear(); }

STUBLOG_NATIVE(void, setResult)(JNIEnv* env, jclass, jstring op, jstring value)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqstub::setResult(narrow(env, op), narrow(env, value)); });
}

STUBLOG_NATIVE(void, failOn)(JNIEnv* env, jclass, jstring op, jstring kind)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqstub::failOn(narrow(env, op), narrow(env, kind)); });
}

PROBE_NATIVE(jboolean, isJavaVMRecorded)(JNIEnv*, jclass) { return vnbase::VnJCall::getVM() != nullptr; }

// Calls the bridge's export of the Cluster method directly, so that the value a failed entry
// returns is seen: {result, 1 if a Java exception was pending after it}; the exception is
// cleared. initializeMPIIO gets the text "x".
PROBE_NATIVE(jintArray, callClusterEntry)(JNIEnv* env, jclass probe, jstring method)
{
    const std::string name = "Java_com_tolvex_nativejni_cluster_Cluster_" + narrow(env, method);
    void* bridge = dlopen("libtqjni.so", RTLD_NOW | RTLD_NOLOAD);
    void* entry = bridge ? dlsym(bridge, name.c_str()) : nullptr;
    if (bridge) dlclose(bridge);
    if (!entry) return nullptr;
    jint result = 0;
    if (name.ends_with("initializeMPIIO")) {
        jstring text = env->NewStringUTF("x");
        result = reinterpret_cast<jboolean (*)(JNIEnv*, jclass, jstring)>(entry)(env, probe, text);
        env->DeleteLocalRef(text);
    } else {
        result = reinterpret_cast<jint (*)(JNIEnv*, jclass)>(entry)(env, probe);
    }
    const int pending = env->ExceptionCheck() ? 1 : 0;
    env->ExceptionClear();
    return toJavaNew(env, std::vector<int>{result, pending});
}
