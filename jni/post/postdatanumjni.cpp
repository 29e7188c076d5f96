// Natives of com.tolvex.nativejni.post.PostDataNum: accumulation, integrals, moments, normals and
// spectra of data sets.
#include "frame/postentry.h"

#include "tqpost/postdatanum.h"

#include <jni.h>

namespace tqjni::postdatanumjni {

using tqjni::post::forwarding::Filling;

namespace {
constexpr tqjni::post::Source postDataNumSource{"postdatanumjni"};
}  // namespace

#define POST_NUM_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_post_PostDataNum_##name

POST_NUM_NATIVE(void, accumulate)(JNIEnv* env, jclass, jobject result, jobjectArray sets, jdoubleArray weights,
                                  jbooleanArray flags, jboolean flag)
{
    postDataNumSource.forward(env, __LINE__, &PostDataNum::accumulate, result, sets, weights, flags, flag);
}

POST_NUM_NATIVE(jdoubleArray, integrate)(JNIEnv* env, jclass, jobject set, jintArray rows, jboolean flag)
{
    return postDataNumSource.forward(env, __LINE__, Filling<&PostDataNum::integrate>{}, set, rows, flag);
}

POST_NUM_NATIVE(jdoubleArray, integrateSecondMoments)(JNIEnv* env, jclass, jobject set, jintArray rows)
{
    return postDataNumSource.forward(env, __LINE__, Filling<&PostDataNum::integrateSecondMoments>{}, set, rows);
}

POST_NUM_NATIVE(jdoubleArray, getNormalToPointCloud)(JNIEnv* env, jclass, jobject set, jintArray rows)
{
    return postDataNumSource.forward(env, __LINE__, Filling<&PostDataNum::getNormalToPointCloud>{}, set, rows);
}

POST_NUM_NATIVE(void, preGaussIntegrate)(JNIEnv* env, jclass, jobject result, jobject source, jint n)
{
    postDataNumSource.forward(env, __LINE__, &PostDataNum::preGaussIntegrate, result, source, n);
}

POST_NUM_NATIVE(jdoubleArray, postGaussIntegrate)(JNIEnv* env, jclass, jobject set, jobject source, jintArray rows, jint n)
{
    return postDataNumSource.forward(env, __LINE__, Filling<&PostDataNum::postGaussIntegrate>{}, set, source, rows, n);
}

POST_NUM_NATIVE(void, spectrum)(JNIEnv* env, jclass, jobject result, jobject source, jint n)
{
    postDataNumSource.forward(env, __LINE__, &PostDataNum::spectrum, result, source, n);
}

#undef POST_NUM_NATIVE

}  // namespace tqjni::postdatanumjni
