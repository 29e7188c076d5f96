// Natives of com.tolvex.nativejni.post.PostSpotDiagramMaker: a maker of spot diagrams over a data
// set, behind its handle, and its annotation tables as new double[][].
#include "frame/postentry.h"

#include "frame/javaconvert.h"
#include "tqpost/postspotdiagrammaker.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::postspotdiagrammakerjni {

namespace {
// Both initWS and cleanupWS carry the area word "post_processing", the operations
// "xmesh_processing".
constexpr tqjni::post::Source spotMakingSource{"postspotdiagrammakerjni", tqjni::post::keys::post};
constexpr tqjni::post::Source spotSource{"postspotdiagrammakerjni"};
}  // namespace

#define POST_SPOT_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_post_PostSpotDiagramMaker_##name

POST_SPOT_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2_3IIIDDDDZZ)(
    JNIEnv* env, jclass, jobject h, jobject d, jintArray i, jint n, jint m, jdouble w, jdouble x, jdouble y, jdouble z,
    jboolean f, jboolean g)
{
    tqjni::post::entry<void>(env, spotMakingSource.site(__LINE__), [&](const tqjni::post::Frame& frame) {
        const std::shared_ptr<PostData> data = tqjni::post::shareOf(frame, d);
        const auto fields = tqjni::fromJava<std::vector<int>>(env, i);
        tqjni::post::storeNew(env, h, [&] {
            return std::make_shared<PostSpotDiagramMaker>(data, fields, n, m, w, x, y, z, f != JNI_FALSE, g != JNI_FALSE);
        });
    });
}

POST_SPOT_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2DDDDZZ)(
    JNIEnv* env, jclass, jobject h, jobject d, jdouble w, jdouble x, jdouble y, jdouble z, jboolean f, jboolean g)
{
    spotMakingSource.makeOver<PostSpotDiagramMaker>(env, __LINE__, h, d, w, x, y, z, f != JNI_FALSE, g != JNI_FALSE);
}

POST_SPOT_NATIVE(jobjectArray, getAnnotationAverage)(JNIEnv* env, jclass, jobject h, jintArray i, jint n)
{
    return spotSource.forward(env, __LINE__, &PostSpotDiagramMaker::getAnnotationAverage, h, i, n);
}

POST_SPOT_NATIVE(jobjectArray, getAnnotationMinMax)(JNIEnv* env, jclass, jobject h, jint n, jint m)
{
    return spotSource.forward(env, __LINE__, &PostSpotDiagramMaker::getAnnotationMinMax, h, n, m);
}

POST_SPOT_NATIVE(jobjectArray, getAnnotationSpotSizeRMS)(JNIEnv* env, jclass, jobject h, jint n)
{
    return spotSource.forward(env, __LINE__, &PostSpotDiagramMaker::getAnnotationSpotSizeRMS, h, n);
}

POST_SPOT_NATIVE(jobjectArray, getAnnotationSpotSizeMax)(JNIEnv* env, jclass, jobject h, jint n)
{
    return spotSource.forward(env, __LINE__, &PostSpotDiagramMaker::getAnnotationSpotSizeMax, h, n);
}

POST_SPOT_NATIVE(jobjectArray, getAnnotationLocalCoords)(JNIEnv* env, jclass, jobject h, jint n)
{
    return spotSource.forward(env, __LINE__, &PostSpotDiagramMaker::getAnnotationLocalCoords, h, n);
}

POST_SPOT_NATIVE(void, updatePostDataCoords)(JNIEnv* env, jclass, jobject h, jobject d)
{
    spotSource.forward(env, __LINE__, &PostSpotDiagramMaker::updatePostDataCoords, h, d);
}

POST_SPOT_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    spotMakingSource.cleanup<PostSpotDiagramMaker>(env, __LINE__, h);
}

#undef POST_SPOT_NATIVE

}  // namespace tqjni::postspotdiagrammakerjni
