// Natives of com.tolvex.nativejni.mesh.InterpolationMatrix: the workspace behind a matrix handle,
// its exchange with serialization proxies, and the matrix's double and int rows read in place,
// scaled, and the int part set from a property. A row number outside its part fails as the
// library's std::out_of_range.
#include "frame/meshentry.h"

#include "tqutil/prop.h"
#include "tqutil/serializable.h"
#include "tqutil/vnjarray.h"

#include "tqmesh/interpolationmatrix.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::interpolationmatrix {

using vnmesh::InterpolationMatrix;

namespace {

constexpr tqjni::mesh::Source matrixClass{"interpolationmatrix"};

InterpolationMatrix& matrixOf(JNIEnv* env, jobject handle)
{
    return matrixClass.object<InterpolationMatrix>(env, handle);
}

template <typename T>
const std::vector<T>& rowOf(const std::vector<std::vector<T>>& rows, jint row)
{
    return rows.at(static_cast<std::size_t>(row));
}

// Copies the first n values of the row into the caller's array, whose other elements keep their
// values. n above the row's length or the array's (0 for a null array) is refused before anything
// is copied; n <= 0 copies nothing.
template <typename Holder, typename T, typename JArray>
void copyRow(JNIEnv* env, const std::vector<std::vector<T>>& rows, jint row, jint n, JArray values, int line)
{
    typename Holder::Element* elements = nullptr;
    int length = 0;
    const Holder pinned(env, values, nullptr, 0, elements, length);
    const std::vector<T>& source = rowOf(rows, row);
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    matrixClass.requireRoom(static_cast<std::int64_t>(source.size()), count, line);
    matrixClass.requireRoom(length, count, line);
    std::copy_n(source.begin(), count, elements);
}

}  // namespace

#define MATRIX_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_InterpolationMatrix_##name

MESH_OBJECT_HANDLE_ENTRIES(MATRIX_NATIVE, InterpolationMatrix, matrixClass)

MATRIX_NATIVE(jint, getNRows)(JNIEnv* env, jclass, jobject handle)
{
    return matrixClass.entry<jint>(env, __LINE__,
                                   [&] { return static_cast<jint>(matrixOf(env, handle).doubleRows.size()); });
}

MATRIX_NATIVE(jint, getNCols)(JNIEnv* env, jclass, jobject handle, jint row)
{
    return matrixClass.entry<jint>(env, __LINE__, [&] {
        return static_cast<jint>(rowOf(matrixOf(env, handle).doubleRows, row).size());
    });
}

MATRIX_NATIVE(jint, getIntegerNRows)(JNIEnv* env, jclass, jobject handle)
{
    return matrixClass.entry<jint>(env, __LINE__,
                                   [&] { return static_cast<jint>(matrixOf(env, handle).intRows.size()); });
}

MATRIX_NATIVE(jint, getIntegerNCols)(JNIEnv* env, jclass, jobject handle, jint row)
{
    return matrixClass.entry<jint>(env, __LINE__, [&] {
        return static_cast<jint>(rowOf(matrixOf(env, handle).intRows, row).size());
    });
}

MATRIX_NATIVE(void, getRow)(JNIEnv* env, jclass, jobject handle, jint row, jint n, jdoubleArray values)
{
    matrixClass.entry<void>(env, __LINE__, [&] {
        copyRow<jdoubleArray1RH>(env, matrixOf(env, handle).doubleRows, row, n, values, __LINE__);
    });
}

MATRIX_NATIVE(void, getIntegerRow)(JNIEnv* env, jclass, jobject handle, jint row, jint n, jintArray values)
{
    matrixClass.entry<void>(env, __LINE__, [&] {
        copyRow<jintArray1RH>(env, matrixOf(env, handle).intRows, row, n, values, __LINE__);
    });
}

MATRIX_NATIVE(void, scale)(JNIEnv* env, jclass, jobject handle, jdouble factor)
{
    matrixClass.entry<void>(env, __LINE__, [&] { matrixOf(env, handle).scale(factor); });
}

// The property is checked and read before the int part changes, so a failure leaves the matrix
// as it was; then the int part is exactly one row, the property's list.
MATRIX_NATIVE(void, initFromIntArray)(JNIEnv* env, jclass, jobject handle, jobject props, jstring key)
{
    matrixClass.entry<void>(env, __LINE__, [&] {
        InterpolationMatrix& matrix = matrixOf(env, handle);
        vnbase::Prop& prop = matrixClass.object<vnbase::Prop>(env, props);
        const std::string name = tqjni::narrowText(env, key);
        prop.check(name, true);
        std::vector<int> values = prop.getVectorInt(name);
        matrix.intRows.resize(1);
        matrix.intRows[0] = std::move(values);
    });
}

}  // namespace tqjni::interpolationmatrix
