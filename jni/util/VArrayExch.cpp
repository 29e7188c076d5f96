// Natives of com.tolvex.nativejni.util.VArrayExch: read access to a vector of dense double arrays
// held in a property value, each named by its number from 0.
#include "util/exchange.h"

#include "tqutil/vnjarray.h"

#include <jni.h>

namespace tqjni::varrayexch {

namespace {

constexpr const char* source = "VArrayExch";

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite(source, line); }

// The value of a handle whose number i names one of its arrays.
vnboost::any& numbered(JNIEnv* env, jobject handle, jint i)
{
    vnboost::any& value = tqjni::exchValue<tqjni::VArrayExchClass>(env, handle);
    if (i < 0 || i >= getDoubleArrayLen(env, value))
        throw vnbase::Exception(source, __LINE__, "Index_out_of_bounds_exch_processing");
    return value;
}

}  // namespace

#define VARRAYEXCH_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_VArrayExch_##name

VARRAYEXCH_NATIVE(void, create)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::initExchFromProp<tqjni::VArrayExchClass>(env, handle, prop, name); });
}

VARRAYEXCH_NATIVE(jint, getLen)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return getDoubleArrayLen(env, tqjni::exchValue<tqjni::VArrayExchClass>(env, handle)); });
}

VARRAYEXCH_NATIVE(jdoubleArray, getVal)(JNIEnv* env, jclass, jobject handle, jint i)
{
    return vnbase::jniEntry<jdoubleArray>(env, site(__LINE__),
                                          [&] { return getDoubleArrayVal(env, numbered(env, handle, i), i); });
}

VARRAYEXCH_NATIVE(jintArray, getDim)(JNIEnv* env, jclass, jobject handle, jint i)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__),
                                       [&] { return getDoubleArrayDim(env, numbered(env, handle, i), i); });
}

VARRAYEXCH_NATIVE(jdouble, getAdr)(JNIEnv* env, jclass, jobject handle, jint i)
{
    return vnbase::jniEntry<jdouble>(env, site(__LINE__),
                                     [&] { return getDoubleArrayAdr(env, numbered(env, handle, i), i); });
}

VARRAYEXCH_NATIVE(void, cleanupVArrayExch)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { tqjni::cleanupExch<tqjni::VArrayExchClass>(env, handle); });
}

}  // namespace tqjni::varrayexch
