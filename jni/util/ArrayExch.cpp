// Natives of com.tolvex.nativejni.util.ArrayExch: read access to one dense double array of one to
// three dimensions held in a property value.
#include "util/exchange.h"

#include "tqutil/vnjarray.h"

#include <jni.h>

namespace tqjni::arrayexch {

namespace {

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite("ArrayExch", line); }

}  // namespace

#define ARRAYEXCH_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_ArrayExch_##name

ARRAYEXCH_NATIVE(void, create)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::initExchFromProp<tqjni::ArrayExchClass>(env, handle, prop, name); });
}

ARRAYEXCH_NATIVE(jintArray, getDim)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__),
                                       [&] { return getDoubleArrayDim(env, tqjni::exchValue<tqjni::ArrayExchClass>(env, handle)); });
}

ARRAYEXCH_NATIVE(jdoubleArray, getVal)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jdoubleArray>(env, site(__LINE__),
                                          [&] { return getDoubleArrayVal(env, tqjni::exchValue<tqjni::ArrayExchClass>(env, handle)); });
}

ARRAYEXCH_NATIVE(jdouble, getAdr)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jdouble>(env, site(__LINE__),
                                     [&] { return getDoubleArrayAdr(env, tqjni::exchValue<tqjni::ArrayExchClass>(env, handle)); });
}

ARRAYEXCH_NATIVE(void, cleanupArrayExch)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::cleanupExch<tqjni::ArrayExchClass>(env, handle); });
}

}  // namespace tqjni::arrayexch
