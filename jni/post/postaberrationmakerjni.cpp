// Natives of com.tolvex.nativejni.post.PostAberrationMaker: a maker of Zernike coefficients of
// optical aberrations and their interpolation, behind its handle.
#include "frame/postentry.h"

#include "frame/javaconvert.h"
#include "tqarray/array.h"
#include "tqpost/postaberrationmaker.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::postaberrationmakerjni {

namespace {
// initWS and cleanupWS carry the area word "post_processing", the operations "xmesh_processing".
constexpr tqjni::post::Source aberrationMakingSource{"postaberrationmakerjni", tqjni::post::keys::post};
constexpr tqjni::post::Source aberrationSource{"postaberrationmakerjni"};
}  // namespace

#define POST_ABERRATION_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_post_PostAberrationMaker_##name

POST_ABERRATION_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject h, jobject d)
{
    aberrationMakingSource.makeOver<PostAberrationMaker>(env, __LINE__, h, d);
}

POST_ABERRATION_NATIVE(void, zernikeCoeffs)(JNIEnv* env, jclass, jobject h, jint n, jint m, jdoubleArray u, jdoubleArray v)
{
    aberrationSource.forward(env, __LINE__, &PostAberrationMaker::zernikeCoeffs, h, n, m, u, v);
}

// The data set of d is read before the maker; what the operation leaves in the flags stays native.
POST_ABERRATION_NATIVE(void, zernikeInterp)(JNIEnv* env, jclass, jobject h, jobject d, jint n, jint m, jbooleanArray b,
                                            jdoubleArray u)
{
    tqjni::post::entry<void>(env, aberrationSource.site(__LINE__), [&](const tqjni::post::Frame& frame) {
        const std::shared_ptr<PostData> data = tqjni::post::shareOf(frame, d);
        PostAberrationMaker& maker = frame.object<PostAberrationMaker>(h);
        std::vector<bool> flags = tqjni::post::forwarding::flagsOf(env, b);
        const auto values = tqjni::fromJava<Array<double, 1>>(env, u);
        maker.zernikeInterp(data, n, m, flags, values);
    });
}

POST_ABERRATION_NATIVE(void, copyZernikeCoeffs)(JNIEnv* env, jclass, jobject h, jobject d)
{
    aberrationSource.forward(env, __LINE__, &PostAberrationMaker::copyZernikeCoeffs, h, d);
}

POST_ABERRATION_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    aberrationMakingSource.cleanup<PostAberrationMaker>(env, __LINE__, h);
}

#undef POST_ABERRATION_NATIVE

}  // namespace tqjni::postaberrationmakerjni
