// Natives of com.tolvex.nativejni.data.RenderPostDataJNI, which holds render-ready post data
// objects: the object's workspace, made from the Java numbering of its type and data types, its
// exchange with proxies, its fields and render arrays, and the post data algorithms and line and
// plane queries on it.
#include "data/renderframe.h"

#include "tqarray/array.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqpost/postdataobjectalgo.h"
#include "tqutil/jniarrayutil.h"

#include <jni.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::renderpostdatajni {

using renderframe::renderPostDataClass;
using vndatacarrier::PostDataInfo;
using vndatacarrier::PostDataObject;

namespace {

// The native post data type of each Java type index.
constexpr std::array<int, PostDataObject::numTypes> nativeTypes{0,  1,  26, 31, 32, 11, 13, 15, 18, 34, 22, 23, 16,
                                                                12, 27, 28, 17, 7,  8,  24, 25, 9,  10, 20, 21, 14,
                                                                19, 5,  6,  35, 36, 33, 4,  2,  3,  29, 30};
// The native data type of each Java data-type index.
constexpr std::array<int, PostDataInfo::numDataTypes> nativeDataTypes{0,  5,  6,  7,  8,  9,  10, 20, 2,  3,  4, 21,
                                                                      11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 1, 23};

// The table's entry at the Java index; an index outside it fails with the class's internal-error
// key at the line.
template <std::size_t N>
int translated(const std::array<int, N>& table, jint index, int line)
{
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        throw vnbase::Exception(renderPostDataClass.file, line, renderPostDataClass.keys.internalError,
                                "Index " + std::to_string(index) + " outside 0 .. " + std::to_string(N - 1));
    return table[static_cast<std::size_t>(index)];
}

PostDataInfo::DataType jDataType2CppDataType(jint index)
{
    return static_cast<PostDataInfo::DataType>(translated(nativeDataTypes, index, __LINE__));
}

// Data type dataTypes[i] at row indices[i]; lists of different lengths fail with the class's
// internal-error key.
PostDataInfo layoutOf(const std::vector<int>& dataTypes, const std::vector<int>& indices)
{
    if (dataTypes.size() != indices.size())
        throw vnbase::Exception(renderPostDataClass.file, __LINE__, renderPostDataClass.keys.internalError,
                                "Data types and indices differ in length");
    PostDataInfo info;
    for (std::size_t i = 0; i < dataTypes.size(); ++i)
        info.setIndex(jDataType2CppDataType(dataTypes[i]), indices[i]);
    return info;
}

// The inverse of a permutation of 0 .. N-1.
template <std::size_t N>
constexpr std::array<int, N> inverseOf(const std::array<int, N>& table)
{
    std::array<int, N> inverse{};
    for (std::size_t i = 0; i < N; ++i) inverse[static_cast<std::size_t>(table[i])] = static_cast<int>(i);
    return inverse;
}

constexpr std::array<int, PostDataObject::numTypes> javaTypes = inverseOf(nativeTypes);
constexpr std::array<int, PostDataInfo::numDataTypes> javaDataTypes = inverseOf(nativeDataTypes);

jint cppDataType2jDataType(PostDataInfo::DataType type)
{
    return static_cast<jint>(translated(javaDataTypes, static_cast<jint>(type), __LINE__));
}

// The post data object of a handle of this class; a handle without one fails with "Internal_error_JNI".
PostDataObject& objectOf(JNIEnv* env, jobject h, int line)
{
    return requiredObject<PostDataObject>(env, h, renderPostDataClass.file, line);
}

// Runs body(object of the handle) in the class's frame; a failure returns Result's default.
template <typename Result, typename Body>
Result onObject(JNIEnv* env, jobject h, int line, Body&& body)
{
    return renderPostDataClass.entry<Result>(env, line, [&] { return body(objectOf(env, h, line)); });
}

// The values rounded to float.
template <typename Values>
std::vector<float> floatsOf(const Values& values)
{
    return std::vector<float>(values.begin(), values.end());
}

std::vector<std::vector<float>> floatRowsOf(const PostDataObject::Rows& rows)
{
    std::vector<std::vector<float>> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(floatsOf(row));
    return out;
}

// Per component the normals that the group's normal indices name, in their order; three empty
// rows without normals. An index outside the normals fails with the class's internal-error key.
std::vector<std::vector<float>> expandedNormals(const PostDataObject& object, int group)
{
    std::vector<std::vector<float>> out(3);
    if (!object.hasNormals(group)) return out;
    const PostDataObject::FloatRows& normals = object.getNormals(group);
    const std::vector<int>& indices = object.getNormalIndices(group);
    for (std::size_t c = 0; c < out.size(); ++c) {
        const std::vector<float>* component = c < normals.size() ? &normals[c] : nullptr;
        out[c].reserve(indices.size());
        for (const int k : indices) {
            if (!component || k < 0 || static_cast<std::size_t>(k) >= component->size())
                throw vnbase::Exception(renderPostDataClass.file, __LINE__, renderPostDataClass.keys.internalError,
                                        "Normal index " + std::to_string(k) + " outside the normals");
            out[c].push_back((*component)[static_cast<std::size_t>(k)]);
        }
    }
    return out;
}

std::vector<float> joinedBounds(const PostDataObject::Rows& bounds)
{
    std::vector<float> out;
    std::size_t total = 0;
    for (const auto& row : bounds) total += row.size();
    out.reserve(total);
    for (const auto& row : bounds) out.insert(out.end(), row.begin(), row.end());
    return out;
}

// The Java array as a native one; a null array gives one of length 0.
template <typename T, typename JArray>
Array<T, 1> arrayOf(JNIEnv* env, JArray values)
{
    Array<T, 1> out;
    toCpp(env, values, out);
    return out;
}

// The output vectors of a line query as the rows of a new Java double[][]; a vector whose length
// differs from the first's fails with the class's internal-error key before anything is made.
jobjectArray intersectionRows(JNIEnv* env, const std::vector<std::vector<double>>& rows)
{
    for (const auto& row : rows)
        if (row.size() != rows.front().size())
            throw vnbase::Exception(renderPostDataClass.file, __LINE__, renderPostDataClass.keys.internalError,
                                    "Inconsistent intersection output");
    return toJavaNew(env, rows);
}

}  // namespace

}  // namespace tqjni::renderpostdatajni

#define RENDERPOSTDATAJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderPostDataJNI_##name

RENDERPOSTDATAJNI_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject h, jint type, jintArray dataTypes,
                                       jintArray indices, jint id)
{
    using namespace tqjni::renderpostdatajni;
    tqjni::renderframe::create(env, __LINE__, h, renderPostDataClass, [&] {
        const auto native = static_cast<PostDataObject::Type>(translated(nativeTypes, type, __LINE__));
        std::vector<int> types;
        std::vector<int> rows;
        toCpp(env, dataTypes, types);
        toCpp(env, indices, rows);
        return std::make_shared<PostDataObject>(native, layoutOf(types, rows), static_cast<int>(id));
    });
}

RENDERPOSTDATAJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::PostDataObject>(env, __LINE__, h,
                                                               tqjni::renderpostdatajni::renderPostDataClass);
}

RENDERPOSTDATAJNI_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject h, jobject proxy)
{
    tqjni::renderframe::initProxy(env, __LINE__, h, proxy, tqjni::renderpostdatajni::renderPostDataClass);
}

RENDERPOSTDATAJNI_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject h, jobject proxy)
{
    tqjni::renderframe::updateFromProxy(env, __LINE__, h, proxy, tqjni::renderpostdatajni::renderPostDataClass);
}

RENDERPOSTDATAJNI_NATIVE(void, clear)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderpostdatajni;
    onObject<void>(env, h, __LINE__, [](PostDataObject& object) { object.clear(); });
}

RENDERPOSTDATAJNI_NATIVE(jint, getType)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jint>(env, h, __LINE__, [](const PostDataObject& object) {
        return static_cast<jint>(translated(javaTypes, static_cast<jint>(object.getType()), __LINE__));
    });
}

RENDERPOSTDATAJNI_NATIVE(jintArray, getDataTypes)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jintArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        std::vector<int> types;
        for (const PostDataInfo::DataType type : object.info().validTypes())
            types.push_back(cppDataType2jDataType(type));
        return toJavaNew(env, types);
    });
}

RENDERPOSTDATAJNI_NATIVE(jint, getObjectID)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jint>(
        env, h, __LINE__, [](const PostDataObject& object) { return static_cast<jint>(object.getObjectID()); });
}

RENDERPOSTDATAJNI_NATIVE(void, setObjectID)(JNIEnv* env, jclass, jobject h, jint id)
{
    using namespace tqjni::renderpostdatajni;
    onObject<void>(env, h, __LINE__, [&](PostDataObject& object) { object.setObjectID(static_cast<int>(id)); });
}

RENDERPOSTDATAJNI_NATIVE(void, setProperty)(JNIEnv* env, jclass, jobject h, jstring key, jstring value)
{
    using namespace tqjni::renderpostdatajni;
    onObject<void>(env, h, __LINE__, [&](PostDataObject& object) {
        object.setProperty(tqjni::narrowText(env, key), tqjni::narrowText(env, value));
    });
}

RENDERPOSTDATAJNI_NATIVE(jstring, getProperty)(JNIEnv* env, jclass, jobject h, jstring key)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jstring>(env, h, __LINE__, [&](const PostDataObject& object) {
        return toJavaNew(env, object.getProperty(tqjni::narrowText(env, key)));
    });
}

// The number of coordinate rows of group 0, or 0 without groups.
RENDERPOSTDATAJNI_NATIVE(jint, getSDim)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jint>(env, h, __LINE__, [](const PostDataObject& object) {
        return object.getGroups() == 0 ? jint{0} : static_cast<jint>(object.getVertices(0).size());
    });
}

RENDERPOSTDATAJNI_NATIVE(jint, getGroups)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jint>(
        env, h, __LINE__, [](const PostDataObject& object) { return static_cast<jint>(object.getGroups()); });
}

RENDERPOSTDATAJNI_NATIVE(jobjectArray, getVertices)(JNIEnv* env, jclass, jobject h, jint group)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jobjectArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        return toJavaNew(env, floatRowsOf(object.getVertices(group)));
    });
}

RENDERPOSTDATAJNI_NATIVE(jobjectArray, getNormals)(JNIEnv* env, jclass, jobject h, jint group)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jobjectArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        return toJavaNew(env, expandedNormals(object, group));
    });
}

RENDERPOSTDATAJNI_NATIVE(jobjectArray, getElementIndices)(JNIEnv* env, jclass, jobject h, jint group)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jobjectArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        return toJavaNew(env, object.getElementIndices(group));
    });
}

RENDERPOSTDATAJNI_NATIVE(jobjectArray, getBoundaryIndices)(JNIEnv* env, jclass, jobject h, jint group)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jobjectArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        return toJavaNew(env, object.getBoundaryIndices(group));
    });
}

RENDERPOSTDATAJNI_NATIVE(jintArray, getVertexElements)(JNIEnv* env, jclass, jobject h, jint group)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jintArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        return toJavaNew(env, object.getVertexElems(group));
    });
}

RENDERPOSTDATAJNI_NATIVE(jfloatArray, getData)(JNIEnv* env, jclass, jobject h, jint dataType, jint group)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jfloatArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        return toJavaNew(env, floatsOf(object.getData(group, jDataType2CppDataType(dataType))));
    });
}

// {minimum, maximum} of the data type's values in the group, not rounded.
RENDERPOSTDATAJNI_NATIVE(jdoubleArray, getDataMinMax)(JNIEnv* env, jclass, jobject h, jint dataType, jint group)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jdoubleArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        const PostDataInfo::DataType type = jDataType2CppDataType(dataType);
        return toJavaNew(env, std::vector<double>{object.getDataMin(group, type), object.getDataMax(group, type)});
    });
}

// The bounds rows one after the other, rounded to float.
RENDERPOSTDATAJNI_NATIVE(jfloatArray, getBoundingBox)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jfloatArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        return toJavaNew(env, joinedBounds(object.getBounds()));
    });
}

// The algorithm fills the object from the render carrier of any render handle.
RENDERPOSTDATAJNI_NATIVE(void, fill)(JNIEnv* env, jclass, jobject h, jobject carrier)
{
    using namespace tqjni::renderpostdatajni;
    onObject<void>(env, h, __LINE__, [&](PostDataObject& object) {
        PostDataObjectAlgo::fill(object, *tqjni::renderframe::carrierOf(env, carrier, renderPostDataClass, __LINE__));
    });
}

RENDERPOSTDATAJNI_NATIVE(void, scaleData)(JNIEnv* env, jclass, jobject h, jintArray indices, jdouble factor)
{
    using namespace tqjni::renderpostdatajni;
    onObject<void>(env, h, __LINE__, [&](PostDataObject& object) {
        PostDataObjectAlgo::scaleData(object, factor, arrayOf<int>(env, indices));
    });
}

RENDERPOSTDATAJNI_NATIVE(void, deform)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderpostdatajni;
    onObject<void>(env, h, __LINE__, [](PostDataObject& object) { PostDataObjectAlgo::deform(object); });
}

// Rows: the two outputs, then the vectors of the list.
RENDERPOSTDATAJNI_NATIVE(jobjectArray, findLineTriangleIntersections)(JNIEnv* env, jclass, jobject h, jdoubleArray a,
                                                                      jdoubleArray b, jint dataType1, jint dataType2)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jobjectArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        const auto from = arrayOf<double>(env, a);
        const auto to = arrayOf<double>(env, b);
        const PostDataInfo::DataType type1 = jDataType2CppDataType(dataType1);
        const PostDataInfo::DataType type2 = jDataType2CppDataType(dataType2);
        std::vector<std::vector<double>> rows(2);
        std::vector<std::vector<double>> list;
        PostDataObjectAlgo::findLineTriangleIntersections(object, from, to, type1, type2, rows[0], rows[1], list);
        for (auto& row : list) rows.push_back(std::move(row));
        return intersectionRows(env, rows);
    });
}

RENDERPOSTDATAJNI_NATIVE(jobjectArray, findLineSphereIntersections)(JNIEnv* env, jclass, jobject h, jdoubleArray a,
                                                                    jdoubleArray b, jdouble s)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jobjectArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        const auto from = arrayOf<double>(env, a);
        const auto to = arrayOf<double>(env, b);
        std::vector<std::vector<double>> rows(5);
        PostDataObjectAlgo::findLineSphereIntersections(object, from, to, s, rows[0], rows[1], rows[2], rows[3],
                                                        rows[4]);
        return intersectionRows(env, rows);
    });
}

RENDERPOSTDATAJNI_NATIVE(jobjectArray, findLineIsosurfaceIntersections)(JNIEnv* env, jclass, jobject h,
                                                                        jdoubleArray a, jdoubleArray b, jdoubleArray c)
{
    using namespace tqjni::renderpostdatajni;
    return onObject<jobjectArray>(env, h, __LINE__, [&](const PostDataObject& object) {
        const auto from = arrayOf<double>(env, a);
        const auto to = arrayOf<double>(env, b);
        const auto level = arrayOf<double>(env, c);
        std::vector<std::vector<double>> rows(2);
        PostDataObjectAlgo::findLineIsosurfaceIntersections(object, from, to, level, rows[0], rows[1]);
        return intersectionRows(env, rows);
    });
}

// The algorithm writes the cut into the object of the target, another handle of this class.
RENDERPOSTDATAJNI_NATIVE(void, findPlaneIntersections)(JNIEnv* env, jclass, jobject h, jobject target, jdoubleArray a,
                                                       jdoubleArray b)
{
    using namespace tqjni::renderpostdatajni;
    onObject<void>(env, h, __LINE__, [&](const PostDataObject& object) {
        PostDataObject& cut = objectOf(env, target, __LINE__);
        const auto point = arrayOf<double>(env, a);
        const auto normal = arrayOf<double>(env, b);
        PostDataObjectAlgo::findPlaneIntersections(object, point, normal, cut);
    });
}
