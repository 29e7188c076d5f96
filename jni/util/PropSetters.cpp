// Natives of com.tolvex.nativejni.util.Prop: the set family stores under the exact name, marked
// checked; the init family stores under the canonical name, unchecked until check accepts it.
#include "frame/propaccess.h"

#include "tqutil/jniarrayutil.h"
#include "tqutil/listchecks.h"
#include "tqutil/vnjstring.h"

#include "tqarray/array.h"
#include "tqarray/vector.h"
#include "tqnutil/vectorconvert.h"

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace tqjni::propsetters {

using tqjni::withProp;

namespace {

// Stores the value that convert() makes; every conversion comes before the store.
template <typename Convert>
void setValue(JNIEnv* env, int line, jobject handle, jstring name, Convert&& convert)
{
    withProp<void>(env, line, handle, name,
                   [&](vnbase::Prop& prop, const std::string& key) { prop.setany(key, vnboost::any(convert())); });
}

template <typename Convert>
void initValue(JNIEnv* env, int line, jobject handle, jstring name, Convert&& convert)
{
    withProp<void>(env, line, handle, name,
                   [&](vnbase::Prop& prop, const std::string& key) { prop.initany(key, vnboost::any(convert())); });
}

// A new array, empty for a null Java array.
template <typename ArrayType>
std::shared_ptr<ArrayType> newArray(JNIEnv* env, jobjectArray java)
{
    auto array = std::make_shared<ArrayType>();
    toCpp(env, java, *array);
    return array;
}

std::vector<std::string> narrowList(JNIEnv* env, jobjectArray texts)
{
    std::vector<std::string> value;
    vnbase::jVStr2CppVStr(env, texts, value);
    return value;
}

std::vector<std::vector<std::string>> narrowTable(JNIEnv* env, jobjectArray texts)
{
    std::vector<std::vector<std::string>> value;
    vnbase::jVStrStr2CppVStrStr(env, texts, value);
    return value;
}

Vector solverVector(JNIEnv* env, jdoubleArray re, jdoubleArray im)
{
    Vector value;
    jVDblVDbl2CppV(env, re, im, value);
    return value;
}

}  // namespace

#define PROP_SET(suffix) PROP_NATIVE(void, set__Lcom_tolvex_nativejni_CPointer_2Ljava_lang_String_2##suffix)
#define PROP_INIT(suffix) PROP_NATIVE(void, init__Lcom_tolvex_nativejni_CPointer_2Ljava_lang_String_2##suffix)
#define PROP_INIT_VECTOR(suffix) \
    PROP_NATIVE(void, initVector__Lcom_tolvex_nativejni_CPointer_2Ljava_lang_String_2##suffix)

// A set and an init overload that convert their Java value alike.
#define PROP_SET_AND_INIT(suffix, JavaType, ...)                                                              \
    PROP_SET(suffix)(JNIEnv * env, jclass, jobject handle, jstring name, JavaType value)                      \
    {                                                                                                         \
        setValue(env, __LINE__, handle, name, [&] { return __VA_ARGS__; });                                   \
    }                                                                                                         \
    PROP_INIT(suffix)(JNIEnv * env, jclass, jobject handle, jstring name, JavaType value)                     \
    {                                                                                                         \
        initValue(env, __LINE__, handle, name, [&] { return __VA_ARGS__; });                                  \
    }

PROP_SET_AND_INIT(Ljava_lang_String_2, jstring, tqjni::narrowText(env, value))
PROP_SET_AND_INIT(_3Ljava_lang_String_2, jobjectArray, narrowList(env, value))
PROP_SET_AND_INIT(_3_3Ljava_lang_String_2, jobjectArray, narrowTable(env, value))
PROP_SET_AND_INIT(_3I, jintArray, tqjni::fromJava<std::vector<int>>(env, value))
PROP_SET_AND_INIT(_3D, jdoubleArray, tqjni::fromJava<std::vector<double>>(env, value))
PROP_SET_AND_INIT(_3_3D, jobjectArray, newArray<Array<double, 2>>(env, value))

PROP_SET(I)(JNIEnv* env, jclass, jobject handle, jstring name, jint value)
{
    withProp<void>(env, __LINE__, handle, name,
                   [&](vnbase::Prop& prop, const std::string& key) { prop.setInt(key, value); });
}

PROP_SET(D)(JNIEnv* env, jclass, jobject handle, jstring name, jdouble value)
{
    withProp<void>(env, __LINE__, handle, name,
                   [&](vnbase::Prop& prop, const std::string& key) { prop.setDouble(key, value); });
}

PROP_SET(DD)(JNIEnv* env, jclass, jobject handle, jstring name, jdouble re, jdouble im)
{
    withProp<void>(env, __LINE__, handle, name,
                   [&](vnbase::Prop& prop, const std::string& key) { prop.setDcmplx(key, {re, im}); });
}

// Rows of any lengths.
PROP_SET(_3_3I)(JNIEnv* env, jclass, jobject handle, jstring name, jobjectArray value)
{
    setValue(env, __LINE__, handle, name, [&] { return tqjni::fromJava<std::vector<std::vector<int>>>(env, value); });
}

PROP_SET(_3_3_3D)(JNIEnv* env, jclass, jobject handle, jstring name, jobjectArray value)
{
    setValue(env, __LINE__, handle, name, [&] { return newArray<Array<double, 3>>(env, value); });
}

PROP_NATIVE(void, setWString)(JNIEnv* env, jclass, jobject handle, jstring name, jstring value)
{
    setValue(env, __LINE__, handle, name, [&] {
        std::wstring wide;
        vnbase::jStr2CppWStr(env, value, wide);
        return wide;
    });
}

// Attaches a check for a string or a list of strings, defaulting to the empty list.
PROP_NATIVE(void, setChkVectorString)(JNIEnv* env, jclass, jobject handle, jstring name, jobjectArray valid)
{
    withProp<void>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        std::vector<std::string> validStrings = narrowList(env, valid);
        prop.setCheck(key, new vnbase::ChkVectorString(std::vector<std::string>(), validStrings));
    });
}

PROP_INIT(I)(JNIEnv* env, jclass, jobject handle, jstring name, jint value)
{
    initValue(env, __LINE__, handle, name, [&] { return static_cast<int>(value); });
}

PROP_INIT(D)(JNIEnv* env, jclass, jobject handle, jstring name, jdouble value)
{
    initValue(env, __LINE__, handle, name, [&] { return static_cast<double>(value); });
}

PROP_INIT(DD)(JNIEnv* env, jclass, jobject handle, jstring name, jdouble re, jdouble im)
{
    initValue(env, __LINE__, handle, name, [&] { return std::complex<double>(re, im); });
}

// A rectangular matrix.
PROP_INIT(_3_3I)(JNIEnv* env, jclass, jobject handle, jstring name, jobjectArray value)
{
    initValue(env, __LINE__, handle, name, [&] { return newArray<Array<int, 2>>(env, value); });
}

PROP_INIT_VECTOR(_3D_3D)(JNIEnv* env, jclass, jobject handle, jstring name, jdoubleArray re, jdoubleArray im)
{
    initValue(env, __LINE__, handle, name, [&] { return solverVector(env, re, im); });
}

PROP_INIT_VECTOR(_3D)(JNIEnv* env, jclass, jobject handle, jstring name, jdoubleArray re)
{
    initValue(env, __LINE__, handle, name, [&] { return solverVector(env, re, nullptr); });
}

PROP_NATIVE(void, initUTF8String)(JNIEnv* env, jclass, jobject handle, jstring name, jstring value)
{
    initValue(env, __LINE__, handle, name, [&] { return vnbase::jStr2CppUTF8Str(env, value); });
}

PROP_NATIVE(void, initVectorUTF8String)(JNIEnv* env, jclass, jobject handle, jstring name, jobjectArray value)
{
    initValue(env, __LINE__, handle, name, [&] {
        std::vector<std::string> texts;
        vnbase::jVStr2CppVUTF8Str(env, value, texts);
        return texts;
    });
}

}  // namespace tqjni::propsetters
