// Natives of com.tolvex.nativejni.util.Prop: property-set handles, checks and queries.
#include "frame/propaccess.h"

#include "tqutil/filehash.h"
#include "tqutil/vnjstring.h"

#include "tqmesh/interpolationmatrix.h"
#include "tqmesh/mesh.h"

#include <cstdint>
#include <vector>

namespace tqjni::prophandles {

using tqjni::javaOf;
using tqjni::propOf;
using tqjni::propSite;
using tqjni::withProp;

namespace {

// The largest vector of doubles whose byte count fits the hash's 32-bit length.
constexpr std::size_t maxHashedDoubles = 268435455;

// The hash of a vector of doubles: its bytes through processHash from 0; an empty vector gives 0.
jlong hashOf(const std::vector<double>& values)
{
    if (values.empty()) return 0;
    if (values.size() > maxHashedDoubles)
        throw vnbase::Exception("Prop", __LINE__, "Internal_error_property_processing",
                                "getPropHash: a vector of more than 268435455 values cannot be hashed");
    const auto hash = vnutil::processHash(0, reinterpret_cast<const char*>(values.data()),
                                          static_cast<int>(values.size() * sizeof(double)));
    return static_cast<jlong>(hash);
}

// The object's own checksum with the same bits; an empty pointer gives 0.
template <typename T>
jlong checkSumOf(const std::shared_ptr<T>& object)
{
    return object ? static_cast<jlong>(object->calculateCheckSum()) : 0;
}

// Vectors of doubles hash their values, meshes and interpolation matrices are their checksums;
// any other value gives 0.
jlong propHash(const vnboost::any& value)
{
    if (const auto* values = vnboost::any_cast<std::vector<double>>(&value)) return hashOf(*values);
    if (const auto* mesh = vnboost::any_cast<std::shared_ptr<Mesh>>(&value)) return checkSumOf(*mesh);
    if (const auto* matrix = vnboost::any_cast<std::shared_ptr<vnmesh::InterpolationMatrix>>(&value))
        return checkSumOf(*matrix);
    return 0;
}

using Query = bool (vnbase::Prop::*)(const std::string&) const;

jboolean query(JNIEnv* env, int line, jobject handle, jstring name, Query ask)
{
    return withProp<jboolean>(env, line, handle, name,
                              [&](vnbase::Prop& prop, const std::string& key) -> jboolean { return (prop.*ask)(key); });
}

}  // namespace

PROP_NATIVE(void, constructProp__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, propSite(__LINE__),
                           [&] { vnbase::storeNewWorkspace(env, handle, std::make_shared<vnbase::Prop>()); });
}

PROP_NATIVE(void, constructProp__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2)(
    JNIEnv* env, jclass, jobject handle, jobject source)
{
    vnbase::jniEntry<void>(env, propSite(__LINE__), [&] {
        auto copy = std::make_shared<vnbase::Prop>(propOf(env, source));
        vnbase::storeNewWorkspace(env, handle, std::move(copy));
    });
}

PROP_NATIVE(void, constructProp__Lcom_tolvex_nativejni_CPointer_2_3Ljava_lang_String_2)(
    JNIEnv* env, jclass, jobject handle, jobjectArray namesAndValues)
{
    vnbase::jniEntry<void>(env, propSite(__LINE__), [&] {
        std::vector<std::string> strings;
        vnbase::jVStr2CppVStr(env, namesAndValues, strings);
        vnbase::storeNewWorkspace(env, handle, std::make_shared<vnbase::Prop>(strings));
    });
}

PROP_NATIVE(void, cleanupProp)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, propSite(__LINE__), [&] { vnbase::cleanupWorkspace<vnbase::Prop>(env, handle); });
}

PROP_NATIVE(void, check)(JNIEnv* env, jclass, jobject handle, jstring name, jboolean useDefault)
{
    withProp<void>(env, __LINE__, handle, name,
                   [&](vnbase::Prop& prop, const std::string& key) { prop.check(key, useDefault != JNI_FALSE); });
}

PROP_NATIVE(void, assertChecked)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, propSite(__LINE__), [&] { propOf(env, handle).assertChecked(); });
}

PROP_NATIVE(jstring, typeDescr)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return withProp<jstring>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        return javaOf(env, prop.typeDescr(key), vnbase::cppStr2jStr);
    });
}

PROP_NATIVE(jobjectArray, validStrings)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return withProp<jobjectArray>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        std::vector<std::string> list;
        prop.validStrings(key, list);
        return javaOf(env, list, vnbase::cppVStr2jVStr);
    });
}

PROP_NATIVE(jobjectArray, descriptions)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return withProp<jobjectArray>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        std::vector<std::string> list;
        prop.descriptions(key, list);
        return javaOf(env, list, vnbase::cppVStr2jVStr);
    });
}

PROP_NATIVE(jobjectArray, getAllPropNamesNative)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jobjectArray>(env, propSite(__LINE__), [&] {
        std::vector<std::string> names;
        vnbase::Prop::getAllPropNames(names);
        return javaOf(env, names, vnbase::cppVStr2jVStr);
    });
}

PROP_NATIVE(jobjectArray, getPropNames)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(env, propSite(__LINE__),
                                          [&] { return javaOf(env, propOf(env, handle).getPropNames(), vnbase::cppVStr2jVStr); });
}

PROP_NATIVE(jstring, getCanName)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return withProp<jstring>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        return javaOf(env, prop.getCanName(key), vnbase::cppStr2jStr);
    });
}

PROP_NATIVE(void, remove)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    withProp<void>(env, __LINE__, handle, name, [](vnbase::Prop& prop, const std::string& key) { prop.remove(key); });
}

PROP_NATIVE(jlong, getPropHash)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return withProp<jlong>(env, __LINE__, handle, name, [](vnbase::Prop& prop, const std::string& key) {
        return propHash(prop.getAnyUnchecked(key));
    });
}

// The boolean queries: false for an absent or unchecked property, true when its checked value
// is exactly of the type.
#define PROP_QUERY(method, operation)                                                      \
    PROP_NATIVE(jboolean, method)(JNIEnv * env, jclass, jobject handle, jstring name)      \
    {                                                                                      \
        return query(env, __LINE__, handle, name, &vnbase::Prop::operation);               \
    }

PROP_QUERY(got, got)
PROP_QUERY(isInt, isInt)
PROP_QUERY(isDouble, isDouble)
PROP_QUERY(isComplex, isDcmplx)
PROP_QUERY(isString, isString)
PROP_QUERY(isVectorString, isVectorString)
PROP_QUERY(isVectorInt, isVectorInt)
PROP_QUERY(isVector2Int, isVector2Int)
PROP_QUERY(isVectorDouble, isVectorDouble)
PROP_QUERY(isArray2DDouble, isArray2DDouble)
PROP_QUERY(isProp, isProp)
PROP_QUERY(isSolution, isSolution)

}  // namespace tqjni::prophandles
