// Natives of com.tolvex.nativejni.post.PostDataTransformation: data sets computed from others into
// the result set of the first handle.
#include "frame/postentry.h"

#include "frame/javaconvert.h"
#include "tqarray/array.h"
#include "tqpost/postdatatransformation.h"

#include <jni.h>

namespace tqjni::postdatatransformationjni {

using tqjni::post::Frame;

namespace {
constexpr tqjni::post::Source transformationSource{"postdatatransformationjni"};
}  // namespace

#define POST_TRANSFORMATION_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_post_PostDataTransformation_##name

POST_TRANSFORMATION_NATIVE(void, boundaryGrid)(JNIEnv* env, jclass, jobject h, jobject s, jint n, jint m, jboolean f)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::boundaryGrid, h, s, n, m, f);
}

POST_TRANSFORMATION_NATIVE(void, extrude)(JNIEnv* env, jclass, jobject h, jobjectArray l, jdoubleArray u, jint n, jboolean f)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::extrude, h, l, u, n, f);
}

// The double[][] is converted before the int[]; what the operation leaves in both stays native.
POST_TRANSFORMATION_NATIVE(void, grid)(JNIEnv* env, jclass, jobject h, jdoubleArray u, jdoubleArray v, jint n, jintArray i,
                                       jobjectArray A)
{
    tqjni::post::entry<void>(env, transformationSource.site(__LINE__), [&](const Frame& frame) {
        PostData& result = tqjni::post::dataOf(frame, h);
        auto first = tqjni::fromJava<Array<double, 1>>(env, u);
        auto second = tqjni::fromJava<Array<double, 1>>(env, v);
        auto rows = tqjni::fromJava<PostDataTransformation::Rows>(env, A);
        auto indices = tqjni::fromJava<Array<int, 1>>(env, i);
        PostDataTransformation::grid(result, first, second, n, indices, rows);
    });
}

POST_TRANSFORMATION_NATIVE(void, histogram)(JNIEnv* env, jclass, jobject h, jobject s, jint n, jdoubleArray u, jboolean f)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::histogram, h, s, n, u, f);
}

POST_TRANSFORMATION_NATIVE(void, histogram2D)(JNIEnv* env, jclass, jobject h, jobject s, jint n, jobjectArray A, jboolean f)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::histogram2D, h, s, n, A, f);
}

// The run handle's run bound to runnable, or a fresh run for a handle without one.
POST_TRANSFORMATION_NATIVE(void, interpolate)(JNIEnv* env, jclass, jobject h, jobject s, jobject runnable, jobject r)
{
    tqjni::post::entry<void>(env, transformationSource.site(__LINE__), [&](const Frame& frame) {
        PostData& result = tqjni::post::dataOf(frame, h);
        const PostData& source = tqjni::post::dataOf(frame, s);
        auto run = tqjni::post::runOf(env, runnable, r);
        PostDataTransformation::interpolate(result, source, run.run());
    });
}

POST_TRANSFORMATION_NATIVE(void, mirror)(JNIEnv* env, jclass, jobject h, jobject s, jobject t, jdoubleArray u, jdoubleArray v,
                                         jintArray i, jintArray j, jboolean f, jboolean g)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::mirror, h, s, t, u, v, i, j, f, g);
}

POST_TRANSFORMATION_NATIVE(void, mirrorField)(JNIEnv* env, jclass, jobject h, jdoubleArray u, jint n, jintArray i, jintArray j,
                                              jboolean f)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::mirrorField, h, u, n, i, j, f);
}

POST_TRANSFORMATION_NATIVE(void, mirrorProjection)(JNIEnv* env, jclass, jobject h, jdoubleArray u, jdoubleArray v)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::mirrorProjection, h, u, v);
}

POST_TRANSFORMATION_NATIVE(void, revolve)(JNIEnv* env, jclass, jobject h, jobjectArray l, jdouble x, jdouble y, jdoubleArray u,
                                          jdoubleArray v, jobjectArray A, jboolean f)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::revolve, h, l, x, y, u, v, A, f);
}

POST_TRANSFORMATION_NATIVE(void, revolveCaps)(JNIEnv* env, jclass, jobject h, jobject s, jobject t, jdouble x, jdouble y,
                                              jdoubleArray u, jdoubleArray v, jobjectArray A)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::revolveCaps, h, s, t, x, y, u, v, A);
}

POST_TRANSFORMATION_NATIVE(void, sector)(JNIEnv* env, jclass, jobject h, jobjectArray l, jint n, jint m, jboolean f,
                                         jdoubleArray u, jobjectArray A, jintArray i, jintArray j)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::sector, h, l, n, m, f, u, A, i, j);
}

POST_TRANSFORMATION_NATIVE(void, sectorField)(JNIEnv* env, jclass, jobject h, jint n, jboolean f, jdoubleArray u,
                                              jobjectArray A, jint m, jintArray i, jintArray j)
{
    transformationSource.forward(env, __LINE__, &PostDataTransformation::sectorField, h, n, f, u, A, m, i, j);
}

#undef POST_TRANSFORMATION_NATIVE

}  // namespace tqjni::postdatatransformationjni
