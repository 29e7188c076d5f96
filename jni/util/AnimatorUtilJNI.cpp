// Natives of com.tolvex.nativejni.util.AnimatorUtilJNI: a movie animator behind its handle, its
// AVI compressors and quality factor, and the AVI and Flash movies it writes under a run. The
// quality factor's setter and the two movie writers hold the process-wide exclusive guard.
#include "frame/javaconvert.h"
#include "frame/postentry.h"
#include "tqutil/runinfo.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "tqpost/animator.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace tqjni::animatorutiljni {

namespace {

using tqjni::xmesh::Guard;
using vnpost::Animator;

constexpr tqjni::post::Source animatorSource{"AnimatorUtilJNI", tqjni::post::keys::post};

// The result of getAVIQualityFactor, -1.0 after a failure.
struct Factor {
    jdouble value = -1.0;
};

// Runs body(animator) in the frame of the line, under the guard made first, on the animator
// of h; a handle without one, or of another kind, fails with "Internal_error_JNI".
template <typename Result, typename Body>
Result onAnimator(JNIEnv* env, int line, Guard guard, jobject h, Body&& body)
{
    return tqjni::xmesh::entry<Result>(env, animatorSource.site(line), guard, [&](const tqjni::post::Frame& frame) {
        return body(frame.object<Animator>(h));
    });
}

// The run of the run handle, bound to the runnable; null for a null handle or one without run.
vnutil::RunInfo* runOrNull(JNIEnv* env, jobject runnable, jobject runHandle)
{
    vnutil::RunInfo* run = vnbase::workspaceOrNull<vnutil::RunInfo>(env, runHandle);
    if (run) run->setjRunnable(env, runnable);
    return run;
}

}  // namespace

#define ANIMATOR_UTIL_JNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_AnimatorUtilJNI_##name

ANIMATOR_UTIL_JNI_NATIVE(void, createAnimator)(JNIEnv* env, jclass, jobject h)
{
    tqjni::post::entry<void>(env, animatorSource.site(__LINE__), [&](const tqjni::post::Frame&) {
        vnbase::storeNewWorkspace(env, h, std::make_shared<Animator>());
    });
}

ANIMATOR_UTIL_JNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    animatorSource.cleanup<Animator>(env, __LINE__, h);
}

ANIMATOR_UTIL_JNI_NATIVE(jobjectArray, getAVICompressors)(JNIEnv* env, jclass, jobject h)
{
    return onAnimator<jobjectArray>(env, __LINE__, Guard::shared, h, [&](Animator& animator) {
        const std::vector<std::wstring> compressors = animator.getAVICompressors();
        return tqjni::javaOf(env, compressors, vnbase::cppVWStr2jVStr);
    });
}

ANIMATOR_UTIL_JNI_NATIVE(void, setAVICompressor)(JNIEnv* env, jclass, jobject h, jint n)
{
    onAnimator<void>(env, __LINE__, Guard::shared, h,
                     [&](Animator& animator) { animator.setAVICompressor(n); });
}

ANIMATOR_UTIL_JNI_NATIVE(void, setAVIQualityFactor)(JNIEnv* env, jclass, jobject h, jdouble x)
{
    onAnimator<void>(env, __LINE__, Guard::exclusive, h,
                     [&](Animator& animator) { animator.setAVIQualityFactor(x); });
}

ANIMATOR_UTIL_JNI_NATIVE(jdouble, getAVIQualityFactor)(JNIEnv* env, jclass, jobject h)
{
    return onAnimator<Factor>(env, __LINE__, Guard::shared, h, [&](const Animator& animator) {
               return Factor{animator.getAVIQualityFactor()};
           }).value;
}

ANIMATOR_UTIL_JNI_NATIVE(void, createCompressedAVI)(JNIEnv* env, jclass, jobject h, jobjectArray l, jint n, jstring s,
                                                    jstring t, jobject r, jobject q)
{
    onAnimator<void>(env, __LINE__, Guard::exclusive, h, [&](Animator& animator) {
        const std::wstring file = tqjni::nativeOf(env, s, vnbase::jStr2CppWStr);
        const std::wstring title = tqjni::nativeOf(env, t, vnbase::jStr2CppWStr);
        const std::vector<std::wstring> frames = tqjni::nativeOf(env, l, vnbase::jVStr2CppVWStr);
        animator.createCompressedAVI(frames, n, file, title, runOrNull(env, r, q));
    });
}

ANIMATOR_UTIL_JNI_NATIVE(void, createFlash)(JNIEnv* env, jclass, jobject h, jobjectArray l, jint k1, jint k2, jint k3,
                                            jint k4, jint k5, jstring s, jobject r, jobject q)
{
    onAnimator<void>(env, __LINE__, Guard::exclusive, h, [&](Animator& animator) {
        const std::string file = tqjni::narrowText(env, s);
        const std::vector<std::string> frames = tqjni::nativeOf(env, l, vnbase::jVStr2CppVStr);
        animator.createFlash(frames, k1, k2, k3, k4, k5, file, runOrNull(env, r, q));
    });
}

#undef ANIMATOR_UTIL_JNI_NATIVE

}  // namespace tqjni::animatorutiljni
