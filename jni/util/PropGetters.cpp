// Natives of com.tolvex.nativejni.util.Prop: typed getters of checked values, each a new Java
// value built from the property's current value.
#include "frame/propaccess.h"

#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjstring.h"

#include "tqarray/array.h"

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace tqjni::propgetters {

using tqjni::javaOf;
using tqjni::withProp;

namespace {

// Refuses an index outside the inner vectors, naming it.
template <typename Inner>
const Inner& innerAt(const std::vector<Inner>& outer, jint index, const std::string& name)
{
    if (index < 0 || static_cast<std::size_t>(index) >= outer.size())
        throw vnbase::Exception("Prop", __LINE__, "Internal_error_property_processing",
                                "Index " + std::to_string(index) + " outside the " + std::to_string(outer.size()) +
                                    " vectors of property \"" + name + "\"");
    return outer[static_cast<std::size_t>(index)];
}

// The array a property's pointer holds; an empty pointer is refused.
template <typename ArrayType>
const ArrayType& heldArray(const std::shared_ptr<ArrayType>& array, const std::string& name)
{
    if (!array)
        throw vnbase::Exception("Prop", __LINE__, "Internal_error_property_processing",
                                "Property \"" + name + "\" holds an empty array pointer");
    return *array;
}

jdoubleArray complexToJava(JNIEnv* env, std::complex<double> value)
{
    return toJavaNew(env, std::vector<double>{value.real(), value.imag()});
}

}  // namespace

// One row per getter: the Java value read from the set under the exact name.
#define PROP_GETTER(type, method, read)                                                                       \
    PROP_NATIVE(type, method)(JNIEnv * env, jclass, jobject handle, jstring name)                             \
    {                                                                                                         \
        return withProp<type>(env, __LINE__, handle, name,                                                    \
                              [&](vnbase::Prop& prop, const std::string& key) -> type { return read; });      \
    }

PROP_GETTER(jint, getInt, prop.getInt(key))
PROP_GETTER(jdouble, getDouble, prop.getDouble(key))
PROP_GETTER(jdoubleArray, getComplex, complexToJava(env, prop.getDcmplx(key)))
PROP_GETTER(jstring, getString, javaOf(env, prop.getString(key), vnbase::cppStr2jStr))
PROP_GETTER(jstring, getUTF8String, javaOf(env, prop.get<std::string>(key), vnbase::cppUTF8Str2jStr))
PROP_GETTER(jstring, getWString, javaOf(env, prop.getWString(key), vnbase::cppWStr2jStr))
PROP_GETTER(jobjectArray, getVectorString, javaOf(env, prop.getVectorString(key), vnbase::cppVStr2jVStr))
PROP_GETTER(jobjectArray, getVectorUTF8String, javaOf(env, prop.getVectorString(key), vnbase::cppVUTF8Str2jVStr))
PROP_GETTER(jobjectArray, getVectorWString, javaOf(env, prop.getVectorWString(key), vnbase::cppVWStr2jVStr))
PROP_GETTER(jobjectArray, getVector2DString, toJavaNew(env, prop.getVector2DString(key)))
PROP_GETTER(jintArray, getVectorInt, toJavaNew(env, prop.getVectorInt(key)))
PROP_GETTER(jobjectArray, getVector2Int, toJavaNew(env, prop.getVector2IntReference(key)))
PROP_GETTER(jint, getVector2IntSize, static_cast<jint>(prop.getVector2Int(key).size()))
PROP_GETTER(jdoubleArray, getVectorDouble, toJavaNew(env, prop.getVectorDouble(key)))
PROP_GETTER(jint, getVector2DblSize, static_cast<jint>(prop.getVector2Double(key).size()))
PROP_GETTER(jintArray, getArrayInt, toJavaNew(env, heldArray(prop.getArrayInt(key), key)))
PROP_GETTER(jobjectArray, getArray2DInt, toJavaNew(env, heldArray(prop.getArray2DInt(key), key)))
PROP_GETTER(jobjectArray, getArray2DDouble, toJavaNew(env, heldArray(prop.getArray2DDouble(key), key)))

PROP_NATIVE(jintArray, getVector2IntInd)(JNIEnv* env, jclass, jobject handle, jstring name, jint index)
{
    return withProp<jintArray>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        return toJavaNew(env, innerAt(prop.getVector2IntReference(key), index, key));
    });
}

PROP_NATIVE(jdoubleArray, getVector2DblInd)(JNIEnv* env, jclass, jobject handle, jstring name, jint index)
{
    return withProp<jdoubleArray>(env, __LINE__, handle, name, [&](vnbase::Prop& prop, const std::string& key) {
        return toJavaNew(env, innerAt(prop.getVector2Double(key), index, key));
    });
}

}  // namespace tqjni::propgetters
