// Natives of tqtest.bridge.AnimatorFixture: the recorder's tokens of the animator and the run
// behind handles, the animator's kept compressor index, and the results of entries that failed.
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/runinfo.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "stubkit/recorder.h"
#include "tqpost/animator.h"

#include <jni.h>

#include <vector>

extern "C" {
jobjectArray Java_com_tolvex_nativejni_util_AnimatorUtilJNI_getAVICompressors(JNIEnv*, jclass, jobject);
jdouble Java_com_tolvex_nativejni_util_AnimatorUtilJNI_getAVIQualityFactor(JNIEnv*, jclass, jobject);
}

namespace {

constexpr vnbase::JniSite site(int line) { return {"animatorfixture", line, {"Out_of_memory_test", "Internal_error_test"}}; }

const vnpost::Animator& animatorOf(JNIEnv* env, jobject handle)
{
    return *vnbase::getWorkspace<vnpost::Animator>(env, handle);
}

// Whether an exception is pending, which is then cleared.
double takePending(JNIEnv* env)
{
    const bool pending = env->ExceptionCheck() == JNI_TRUE;
    env->ExceptionClear();
    return pending ? 1.0 : 0.0;
}

}  // namespace

#define ANIMATOR_FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_AnimatorFixture_##name

ANIMATOR_FIXTURE_NATIVE(jstring, token)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(
        env, site(__LINE__), [&] { return toJavaNew(env, tqstub::detail::pointerToken(&animatorOf(env, handle))); });
}

ANIMATOR_FIXTURE_NATIVE(jint, compressorOf)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return animatorOf(env, handle).compressorIndex(); });
}

ANIMATOR_FIXTURE_NATIVE(jstring, runToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return toJavaNew(env, tqstub::detail::pointerToken(&vnbase::workspaceOf<vnutil::RunInfo>(env, handle)));
    });
}

// {factor, pending, 1 if the compressors were null, pending} of getAVIQualityFactor and
// getAVICompressors called on the handle.
ANIMATOR_FIXTURE_NATIVE(jdoubleArray, results)(JNIEnv* env, jclass, jobject handle)
{
    std::vector<double> values;
    values.push_back(Java_com_tolvex_nativejni_util_AnimatorUtilJNI_getAVIQualityFactor(env, nullptr, handle));
    values.push_back(takePending(env));
    const jobjectArray compressors = Java_com_tolvex_nativejni_util_AnimatorUtilJNI_getAVICompressors(env, nullptr, handle);
    values.push_back(compressors == nullptr ? 1.0 : 0.0);
    values.push_back(takePending(env));
    if (compressors) env->DeleteLocalRef(compressors);
    return vnbase::jniEntry<jdoubleArray>(env, site(__LINE__), [&] { return toJavaNew(env, values); });
}

#undef ANIMATOR_FIXTURE_NATIVE
