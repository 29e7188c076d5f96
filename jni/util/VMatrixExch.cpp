// Natives of com.tolvex.nativejni.util.VMatrixExch: a vector of dense matrices, each named by its
// number from 0, moved to and from Java double[] arrays.
#include "util/exchange.h"

#include "tqnutil/matrixhelpers.h"

#include <jni.h>

namespace tqjni::vmatrixexch {

namespace {

constexpr const char* source = "VMatrixExch";

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite(source, line); }

tqjni::Storage storageOf(JNIEnv* env, jobject handle, jint i)
{
    return tqjni::vmatrixStorage(env, tqjni::exchValue<tqjni::VMatrixExchClass>(env, handle), i);
}

}  // namespace

#define VMATRIXEXCH_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_VMatrixExch_##name

VMATRIXEXCH_NATIVE(void, initWSLen)(JNIEnv* env, jclass, jobject handle, jint count, jint second)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnboost::any value;
        setVMatrixLen(env, value, count, second);
        tqjni::storeExchValue<tqjni::VMatrixExchClass>(env, handle, value);
    });
}

VMATRIXEXCH_NATIVE(void, initWSProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::initExchFromProp<tqjni::VMatrixExchClass>(env, handle, prop, name); });
}

VMATRIXEXCH_NATIVE(void, toProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::exchToProp<tqjni::VMatrixExchClass>(env, handle, prop, name); });
}

VMATRIXEXCH_NATIVE(jint, getLen)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return getVMatrixLen(env, tqjni::exchValue<tqjni::VMatrixExchClass>(env, handle)); });
}

VMATRIXEXCH_NATIVE(jboolean, isReal)(JNIEnv* env, jclass, jobject handle, jint i)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__),
                                      [&] { return isVMatrixReal(env, tqjni::exchValue<tqjni::VMatrixExchClass>(env, handle), i); });
}

VMATRIXEXCH_NATIVE(jintArray, getDim)(JNIEnv* env, jclass, jobject handle, jint i)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__),
                                       [&] { return getVMatrixDim(env, tqjni::exchValue<tqjni::VMatrixExchClass>(env, handle), i); });
}

VMATRIXEXCH_NATIVE(void, setDim)(JNIEnv* env, jclass, jobject handle, jintArray dims, jboolean real, jint i)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { setVMatrixDim(env, tqjni::exchValue<tqjni::VMatrixExchClass>(env, handle), dims, real, i); });
}

VMATRIXEXCH_NATIVE(void, getVal)(JNIEnv* env, jclass, jobject handle, jdoubleArray vals, jint i)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::transfer(env, source, storageOf(env, handle, i), vals, 1, tqjni::Direction::toJava);
    });
}

VMATRIXEXCH_NATIVE(void, getValBlock)(JNIEnv* env, jclass, jobject handle, jdoubleArray vals, jint i, jint start)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::transfer(env, source, storageOf(env, handle, i), vals, start, tqjni::Direction::toJava);
    });
}

VMATRIXEXCH_NATIVE(void, setVal__Lcom_tolvex_nativejni_CPointer_2_3DI)(JNIEnv* env, jclass, jobject handle,
                                                                       jdoubleArray vals, jint i)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::transfer(env, source, storageOf(env, handle, i), vals, 1, tqjni::Direction::fromJava);
    });
}

// The first n doubles of the matrix handle's storage over the first n of matrix i.
VMATRIXEXCH_NATIVE(void, setVal__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2II)(
    JNIEnv* env, jclass, jobject handle, jobject matrix, jint i, jint n)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const tqjni::Storage target = storageOf(env, handle, i);
        vnboost::any& origin = tqjni::exchValue<tqjni::MatrixExchClass>(env, matrix);
        tqjni::copyDoubles(source, target, tqjni::matrixStorage(env, origin), n);
    });
}

VMATRIXEXCH_NATIVE(jdouble, getAdr)(JNIEnv* env, jclass, jobject handle, jint i)
{
    return vnbase::jniEntry<jdouble>(env, site(__LINE__), [&] {
        return tqjni::addressBits(getVMatrixAdr(env, tqjni::exchValue<tqjni::VMatrixExchClass>(env, handle), i));
    });
}

VMATRIXEXCH_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::cleanupExch<tqjni::VMatrixExchClass>(env, handle); });
}

}  // namespace tqjni::vmatrixexch
