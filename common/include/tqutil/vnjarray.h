#pragma once

#include "tqutil/exception.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/tqutil_export.h"
#include "tqutil/vnboost.h"
#include "tqutil/vnjutil.h"

#include "tqarray/array.h"

#include <jni.h>

#include <climits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vnbase::jniarray {

// Pins a byte[] as a critical region: the thread makes no other JNI call until it is released.
struct CriticalBytes {
    using JArray = jbyteArray;
    static void* pin(JNIEnv* env, jbyteArray a, jboolean* isCopy) { return env->GetPrimitiveArrayCritical(a, isCopy); }
    static void release(JNIEnv* env, jbyteArray a, void* elements, jint mode)
    {
        env->ReleasePrimitiveArrayCritical(a, elements, mode);
    }
};

template <typename Pins>
using PinnedElement = std::remove_pointer_t<decltype(Pins::pin(nullptr, nullptr, nullptr))>;

// Pins one non-null Java array for its life and owns the array's local reference: the end
// releases the elements with the creator's mode (0, JNI_COMMIT or JNI_ABORT), then deletes the
// reference. A failed pin throws "JNI_exception" and leaves the reference to the caller.
template <typename Pins, int failLine>
class PinnedArray {
public:
    using JArray = typename Pins::JArray;
    using Element = PinnedElement<Pins>;

    PinnedArray(JNIEnv* env, JArray array, unsigned char* isCopy, long long mode)
        : env_(env), array_(array), mode_(mode), elements_(Pins::pin(env, array, isCopy))
    {
        if (!elements_) throw Exception("vnjarray", failLine, JNI_exception);
    }
    PinnedArray(const PinnedArray&) = delete;
    PinnedArray& operator=(const PinnedArray&) = delete;
    ~PinnedArray()
    {
        Pins::release(env_, array_, elements_, static_cast<jint>(mode_));
        env_->DeleteLocalRef(array_);
    }

    Element* get() const { return elements_; }

private:
    JNIEnv* env_;
    JArray array_;
    long long mode_;
    Element* elements_;
};

// As PinnedArray, for an array that may be null: then the elements are null, the length is 0
// and no JNI call is made. The pointer and length go to the caller's out-parameters.
template <typename Pins, int failLine>
class OptionalPinnedArray {
public:
    using JArray = typename Pins::JArray;
    using Element = PinnedElement<Pins>;

    OptionalPinnedArray(JNIEnv* env, JArray array, unsigned char* isCopy, long long mode, Element*& elements,
                        int& length)
        : env_(env), array_(array), mode_(mode)
    {
        elements = nullptr;
        length = 0;
        if (!array) return;
        length = env->GetArrayLength(array);
        elements = elements_ = Pins::pin(env, array, isCopy);
        if (!elements_) throw Exception("vnjarray", failLine, JNI_exception);
    }
    OptionalPinnedArray(const OptionalPinnedArray&) = delete;
    OptionalPinnedArray& operator=(const OptionalPinnedArray&) = delete;
    ~OptionalPinnedArray()
    {
        if (elements_) Pins::release(env_, array_, elements_, static_cast<jint>(mode_));
        if (array_) env_->DeleteLocalRef(array_);
    }

private:
    JNIEnv* env_;
    JArray array_;
    long long mode_;
    Element* elements_ = nullptr;
};

}  // namespace vnbase::jniarray

using jdoubleArrayRH = vnbase::jniarray::PinnedArray<vnbase::jniarray::Primitive<double>, 39>;
using jdoubleArray1RH = vnbase::jniarray::OptionalPinnedArray<vnbase::jniarray::Primitive<double>, 68>;
using jfloatArrayRH = vnbase::jniarray::PinnedArray<vnbase::jniarray::Primitive<float>, 87>;
using jintArrayRH = vnbase::jniarray::PinnedArray<vnbase::jniarray::Primitive<int>, 109>;
using jintArray1RH = vnbase::jniarray::OptionalPinnedArray<vnbase::jniarray::Primitive<int>, 138>;
using jbyteArrayRH = vnbase::jniarray::PinnedArray<vnbase::jniarray::CriticalBytes, 157>;

// Matrix readers: pin every row of a Java matrix, each in a holder of slot i of the holder vector
// with the given release mode, and put its elements' address in slot i of the row pointers.
// The rows stay pinned until the caller drops the holders. Failures: "Illegal_number_of_rows"
// for a row count other than the given one, "JNI_exception" for a null row,
// "Irregular_number_of_columns" for a row whose length differs from row 0's. A reader that
// fails leaves the rows pinned so far in the vectors.

// Rows as they come, of any lengths; a null matrix has no rows.
TQUTIL_API void jdM2vdAH(JNIEnv* env, jobjectArray m, std::vector<std::shared_ptr<jdoubleArrayRH>>& holders,
                         int mode, std::vector<double*>& rows);
// The row count is the matrix's and returned in nRows; nCols is the common row length.
TQUTIL_API void jdM2vdAH(JNIEnv* env, jobjectArray m, std::vector<std::shared_ptr<jdoubleArrayRH>>& holders,
                         int mode, std::vector<double*>& rows, int& nRows, int& nCols);
TQUTIL_API void jiM2viAH(JNIEnv* env, jobjectArray m, std::vector<std::shared_ptr<jintArrayRH>>& holders, int mode,
                         std::vector<int*>& rows, int& nRows, int& nCols);
// The row count must be nRows; nCols is the common row length. A null matrix leaves the vectors.
TQUTIL_API void jdM2vdAH(JNIEnv* env, jobjectArray m, int nRows,
                         std::vector<std::shared_ptr<jdoubleArrayRH>>& holders, int mode, std::vector<double*>& rows,
                         int& nCols);
TQUTIL_API void jfM2vfAH(JNIEnv* env, jobjectArray m, int nRows, std::vector<std::shared_ptr<jfloatArrayRH>>& holders,
                         int mode, std::vector<float*>& rows, int& nCols);
TQUTIL_API void jiM2viAH(JNIEnv* env, jobjectArray m, int nRows, std::vector<std::shared_ptr<jintArrayRH>>& holders,
                         int mode, std::vector<int*>& rows, int& nCols);
// The row count must be nRows; each row's own length goes to rowLengths.
TQUTIL_API void jiM2viAH(JNIEnv* env, jobjectArray m, int nRows, std::vector<std::shared_ptr<jintArrayRH>>& holders,
                         int mode, std::vector<int*>& rows, std::vector<int>& rowLengths);
// A double[][][] of nSlices slices of nRows rows each, all rows nCols long; a slice with another
// row count fails with "Illegal_number_of_columns".
TQUTIL_API void jdA32vvdAH(JNIEnv* env, jobjectArray m, int nSlices, int nRows,
                           std::vector<std::vector<std::shared_ptr<jdoubleArrayRH>>>& holders, int mode,
                           std::vector<std::vector<double*>>& rows, int& nCols);

// Succeeds when the matrix has nRows rows, all of one length; a null matrix has no rows.
TQUTIL_API void checkSizeMatrix(JNIEnv* env, jobjectArray m, int nRows);
// A double[] of n values as an n by 1 matrix (0 by 0 for a null array). Takes over the array's
// local reference.
TQUTIL_API void jdA1cppdA2(JNIEnv* env, jdoubleArray a, Array<double, 2>& out);

// Numeric property values: a vnboost::any holding std::shared_ptr<Array<double, N>> (the single
// forms) or std::shared_ptr<std::vector<Array<double, N>>> (the indexed forms and the length),
// N = 1, 2 or 3. Any other value, an empty pointer or an index outside the vector fails with
// "Internal_error_array_processing"; the value itself is never changed.
TQUTIL_API jintArray getDoubleArrayDim(JNIEnv* env, vnboost::any& value);
TQUTIL_API jdoubleArray getDoubleArrayVal(JNIEnv* env, vnboost::any& value);
// The address of the values, its 64 bits carried in a double.
TQUTIL_API jdouble getDoubleArrayAdr(JNIEnv* env, vnboost::any& value);
TQUTIL_API int getDoubleArrayLen(JNIEnv* env, vnboost::any& value);
TQUTIL_API jintArray getDoubleArrayDim(JNIEnv* env, vnboost::any& value, int index);
TQUTIL_API jdoubleArray getDoubleArrayVal(JNIEnv* env, vnboost::any& value, int index);
TQUTIL_API jdouble getDoubleArrayAdr(JNIEnv* env, vnboost::any& value, int index);

namespace vnbase::jniarray {

inline constexpr const char* tooLargeForJava = "Matrix_too_large_for_JNI_interface";

// A new Java int[] of the extents of a, first extent first.
template <typename A>
jintArray extentsToJava(JNIEnv* env, const A& a)
{
    const auto& dims = a.dims();
    std::array<int, std::tuple_size_v<std::remove_cvref_t<decltype(dims)>>> extents{};
    for (std::size_t k = 0; k < extents.size(); ++k) {
        if (dims[k] > static_cast<std::size_t>(INT_MAX)) throw Exception("vnjarray", 489, tooLargeForJava);
        extents[k] = static_cast<int>(dims[k]);
    }
    return newRow(env, extents.data(), extents.size(), {"vnjarray", 494, JNI_exception.c_str()});
}

// A new Java double[] of the values of a in its own order.
template <typename A>
jdoubleArray valuesToJava(JNIEnv* env, const A& a)
{
    if (a.numel() > static_cast<std::size_t>(INT_MAX)) throw Exception("vnjarray", 506, tooLargeForJava);
    return newRow(env, a.data(), a.numel(), {"vnjarray", 510, JNI_exception.c_str()});
}

}  // namespace vnbase::jniarray

namespace vnbase::jniarray {

// Calls visit(i, element) for each of the first n elements of a Java array of handles, or for
// every element, releasing each local reference; a null element fails with "JNI_exception".
template <typename Visit>
void forEachHandle(JNIEnv* env, jobjectArray handles, jsize n, int nullLine, Visit&& visit)
{
    for (jsize i = 0; i < n; ++i) {
        LocalRefGuard element(env, env->GetObjectArrayElement(handles, i));
        if (!element.ref) throw Exception("vnjarray", nullLine, JNI_exception);
        visit(i, element.ref);
    }
}

template <typename Visit>
void forEachHandle(JNIEnv* env, jobjectArray handles, int nullLine, Visit&& visit)
{
    forEachHandle(env, handles, env->GetArrayLength(handles), nullLine, std::forward<Visit>(visit));
}

}  // namespace vnbase::jniarray

// The shared pointers of an array of handles whose workspaces hold std::shared_ptr<T>, in order;
// a handle without workspace gives an empty pointer, a null array no pointers. A null element
// fails with "JNI_exception".
template <typename T>
void toCpp(JNIEnv* env, const jobjectArray& handles, std::vector<std::shared_ptr<T>>& out)
{
    out.clear();
    if (!handles) return;
    vnbase::jniarray::forEachHandle(env, handles, 560, [&](jsize, jobject handle) {
        out.push_back(vnbase::shareOrNull<T>(env, handle));
    });
}

// Re-points the workspaces of an array of handles at the pointers, in order. An array of another
// length fails with "JNI_exception" before anything changes; a handle without workspace with
// "Internal_error_JNI", the handles before it re-pointed.
template <typename T>
void toJavaExisting(JNIEnv* env, const std::vector<std::shared_ptr<T>>& pointers, jobjectArray& handles)
{
    if (vnbase::jniarray::lengthOf(env, handles) != static_cast<jsize>(pointers.size()))
        throw vnbase::Exception("vnjarray", 580, vnbase::JNI_exception);
    if (pointers.empty()) return;
    vnbase::jniarray::forEachHandle(env, handles, 583, [&](jsize i, jobject handle) {
        vnbase::repoint(env, handle, pointers[static_cast<std::size_t>(i)]);
    });
}

// Gives the first elements of an array of fresh handles new workspaces sharing the pointers, in
// order; later elements stay untouched. An array shorter than the pointers fails with
// "JNI_exception" before anything changes; a handle refused as setWsPtr refuses it, the handles
// before it filled.
template <typename T>
void fillJavaHandles(JNIEnv* env, const std::vector<std::shared_ptr<T>>& pointers, jobjectArray& handles)
{
    if (static_cast<std::size_t>(vnbase::jniarray::lengthOf(env, handles)) < pointers.size())
        throw vnbase::Exception("vnjarray", __LINE__, vnbase::JNI_exception);
    vnbase::jniarray::forEachHandle(env, handles, static_cast<jsize>(pointers.size()), __LINE__,
                                    [&](jsize i, jobject handle) {
                                        vnbase::storeNewWorkspace(env, handle, pointers[static_cast<std::size_t>(i)]);
                                    });
}

// A new Java array of one element per entry, of the class getClassSignature names for the
// element type, in order: a wrapper per object (every pointer must hold one) or a string. An
// empty vector gives an empty array.
template <typename X>
void toJavaNew(JNIEnv* env, const std::vector<X>& values, jobjectArray& out)
{
    out = vnbase::jniarray::newJava<jobjectArray>(env, values);
}
