// Natives of com.tolvex.nativejni.data.RenderPostDataJNI, which holds render-ready post data
// objects: the object's workspace, made from the Java numbering of its type and data types.
#include "renderframe.h"

#include "jniarrayutil.h"
#include "tqdatacarrier/postdataobject.h"

#include <jni.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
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
