// Natives of com.tolvex.nativejni.util.MatrixExch: one dense matrix value moved to and from Java
// double[] arrays, whole, block by block or through its storage address.
#include "util/exchange.h"

#include "tqnutil/matrixhelpers.h"

#include <jni.h>

namespace tqjni::matrixexch {

namespace {

constexpr const char* source = "MatrixExch";

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite(source, line); }

tqjni::Storage storageOf(JNIEnv* env, jobject handle) { return tqjni::matrixStorage(env, tqjni::exchValue<tqjni::MatrixExchClass>(env, handle)); }

}  // namespace

#define MATRIXEXCH_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_MatrixExch_##name

MATRIXEXCH_NATIVE(void, initWSDim)(JNIEnv* env, jclass, jobject handle, jintArray dims, jboolean real)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnboost::any value;
        setMatrixDim(env, value, dims, real);
        tqjni::storeExchValue<tqjni::MatrixExchClass>(env, handle, value);
    });
}

MATRIXEXCH_NATIVE(void, initWSProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::initExchFromProp<tqjni::MatrixExchClass>(env, handle, prop, name); });
}

MATRIXEXCH_NATIVE(void, toProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::exchToProp<tqjni::MatrixExchClass>(env, handle, prop, name); });
}

MATRIXEXCH_NATIVE(jboolean, isReal)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__),
                                      [&] { return isMatrixReal(env, tqjni::exchValue<tqjni::MatrixExchClass>(env, handle)); });
}

MATRIXEXCH_NATIVE(jintArray, getDim)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__),
                                       [&] { return getMatrixDim(env, tqjni::exchValue<tqjni::MatrixExchClass>(env, handle)); });
}

MATRIXEXCH_NATIVE(void, getVal)(JNIEnv* env, jclass, jobject handle, jdoubleArray vals)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::transfer(env, source, storageOf(env, handle), vals, 1, tqjni::Direction::toJava);
    });
}

MATRIXEXCH_NATIVE(void, getValBlock)(JNIEnv* env, jclass, jobject handle, jdoubleArray vals, jint start)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::transfer(env, source, storageOf(env, handle), vals, start, tqjni::Direction::toJava);
    });
}

MATRIXEXCH_NATIVE(void, setVal)(JNIEnv* env, jclass, jobject handle, jdoubleArray vals)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::transfer(env, source, storageOf(env, handle), vals, 1, tqjni::Direction::fromJava);
    });
}

MATRIXEXCH_NATIVE(void, setValBlock)(JNIEnv* env, jclass, jobject handle, jdoubleArray vals, jint start)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::transfer(env, source, storageOf(env, handle), vals, start, tqjni::Direction::fromJava);
    });
}

MATRIXEXCH_NATIVE(void, copy)(JNIEnv* env, jclass, jobject to, jobject from, jint n)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnboost::any& target = tqjni::exchValue<tqjni::MatrixExchClass>(env, to);
        vnboost::any& origin = tqjni::exchValue<tqjni::MatrixExchClass>(env, from);
        const tqjni::Storage targetStorage = tqjni::matrixStorage(env, target);
        tqjni::copyDoubles(source, targetStorage, tqjni::matrixStorage(env, origin), n);
    });
}

MATRIXEXCH_NATIVE(jdouble, getAdr)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jdouble>(env, site(__LINE__), [&] {
        return tqjni::addressBits(getMatrixAdr(env, tqjni::exchValue<tqjni::MatrixExchClass>(env, handle)));
    });
}

MATRIXEXCH_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::cleanupExch<tqjni::MatrixExchClass>(env, handle); });
}

}  // namespace tqjni::matrixexch
