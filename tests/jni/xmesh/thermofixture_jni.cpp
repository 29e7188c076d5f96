// Natives of tqtest.bridge.ThermoFixture: the recorder's token of the component behind a handle,
// the shares of its kept results, and calls of the bridge's entries from native code.
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "stubkit/recorder.h"
#include "tqthermo/capeopenthermo.h"

#include <jni.h>

#include <string>
#include <vector>

extern "C" {
void Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_create(JNIEnv*, jclass, jobject, jboolean);
jint Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_getNManagers(JNIEnv*, jclass, jobject);
jboolean Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_isCapeOpenManager(JNIEnv*, jclass, jobject, jint);
jstring Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_getManagerData(JNIEnv*, jclass, jobject, jint, jstring);
jobjectArray Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_getLog(JNIEnv*, jclass, jobject, jint, jint);
jobjectArray Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_checkCalculator(JNIEnv*, jclass, jobject, jint, jint);
jdoubleArray Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_getTDepProperyLimits(JNIEnv*, jclass, jobject, jint, jint,
                                                                                 jstring, jstring);
}

namespace {

constexpr vnbase::JniSite site(int line) { return {"thermofixture", line, {"Out_of_memory_test", "Internal_error_test"}}; }

const CapeOpenThermo& thermoOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<CapeOpenThermo>(env, handle); }

// The results of entries called from native code: per call 1 if it returned its type's zero
// value, then 1 if it left a Java exception pending, which is cleared.
class Results {
public:
    explicit Results(JNIEnv* env) : env_(env) {}

    template <typename Value>
    void add(Value value)
    {
        values_.push_back(value == Value{} ? 1 : 0);
        values_.push_back(env_->ExceptionCheck() ? 1 : 0);
        env_->ExceptionClear();
    }

    jintArray java() const { return toJavaNew(env_, values_); }

private:
    JNIEnv* env_;
    std::vector<int> values_;
};

}  // namespace

#define FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_ThermoFixture_##name

FIXTURE_NATIVE(void, createWithFlag)(JNIEnv* env, jclass, jobject handle, jint flag)
{
    Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_create(env, nullptr, handle, static_cast<jboolean>(flag));
}

FIXTURE_NATIVE(jstring, token)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(
        env, site(__LINE__), [&] { return toJavaNew(env, tqstub::detail::pointerToken(&thermoOf(env, handle))); });
}

FIXTURE_NATIVE(jlong, resultShares)(JNIEnv* env, jclass, jobject handle, jstring op)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__), [&] {
        std::string name;
        vnbase::jStr2CppStr(env, op, name);
        return static_cast<jlong>(thermoOf(env, handle).resultShares(name));
    });
}

// Calls getNManagers, isCapeOpenManager, getManagerData, getLog, checkCalculator and
// getTDepProperyLimits on the handle, manager 1 and package 2, null texts.
FIXTURE_NATIVE(jintArray, resultsOfOnePerKind)(JNIEnv* env, jclass, jobject h)
{
    Results results(env);
    results.add(Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_getNManagers(env, nullptr, h));
    results.add(Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_isCapeOpenManager(env, nullptr, h, 1));
    results.add(Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_getManagerData(env, nullptr, h, 1, nullptr));
    results.add(Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_getLog(env, nullptr, h, 1, 2));
    results.add(Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_checkCalculator(env, nullptr, h, 1, 2));
    results.add(Java_com_tolvex_nativejni_xmesh_CapeOpenThermo_getTDepProperyLimits(env, nullptr, h, 1, 2, nullptr, nullptr));
    return results.java();
}
