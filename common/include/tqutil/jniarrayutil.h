#pragma once

#include "tqutil/exception.h"
#include "tqutil/tqutil_export.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "tqarray/array.h"

#include <jni.h>

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// The Java type signature of a primitive element type, or the Java class name (slash form) of
// an object element type; the argument only selects the overload. A library that converts its
// own element type adds an overload for it.
TQUTIL_API const char* getClassSignature(const unsigned char*);
TQUTIL_API const char* getClassSignature(const signed char*);
TQUTIL_API const char* getClassSignature(const short*);
TQUTIL_API const char* getClassSignature(const unsigned short*);
TQUTIL_API const char* getClassSignature(const int*);
TQUTIL_API const char* getClassSignature(const long long*);
TQUTIL_API const char* getClassSignature(const float*);
TQUTIL_API const char* getClassSignature(const double*);
TQUTIL_API const char* getClassSignature(const std::string*);
TQUTIL_API const char* getClassSignature(const std::wstring*);

// Java arrays into native containers, which they overwrite. A null array gives an empty
// container. Java a[i][j][k] becomes element (i, j, k) of a column-major Array; its extents
// come from a[0] and a[0][0] (0 when null or empty), a null or empty innermost array is
// skipped, and any other ragged input, such as {null, {1, 2}}, fails with
// "Irregular_number_of_columns". Null strings read as empty strings.
TQUTIL_API void toCpp(JNIEnv* env, const jintArray& a, std::vector<int>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jshortArray& a, std::vector<short>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jintArray& a, Array<int, 1>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jfloatArray& a, std::vector<float>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jdoubleArray& a, std::vector<double>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jdoubleArray& a, Array<double, 1>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jlongArray& a, std::vector<long long>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jcharArray& a, std::vector<unsigned short>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jbyteArray& a, std::vector<signed char>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jbooleanArray& a, std::vector<unsigned char>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, Array<int, 2>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, Array<int, 3>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, Array<double, 2>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, Array<double, 3>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<int>>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<double>>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<float>>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::string>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::wstring>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<std::string>>& out);
TQUTIL_API void toCpp(JNIEnv* env, const jobjectArray& a, std::vector<std::vector<std::wstring>>& out);

// New Java arrays, each a new local reference for the caller; never null. The outer native
// index is the outer Java index: element (i, j) of an Array is Java [i][j].
TQUTIL_API jintArray toJavaNew(JNIEnv* env, const std::vector<int>& v);
TQUTIL_API jfloatArray toJavaNew(JNIEnv* env, const std::vector<float>& v);
TQUTIL_API jdoubleArray toJavaNew(JNIEnv* env, const std::vector<double>& v);
TQUTIL_API jlongArray toJavaNew(JNIEnv* env, const std::vector<long long>& v);
TQUTIL_API jbyteArray toJavaNew(JNIEnv* env, const std::vector<signed char>& v);
TQUTIL_API jcharArray toJavaNew(JNIEnv* env, const std::vector<unsigned short>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::string>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::wstring>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<std::string>>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<std::wstring>>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<int>>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<float>>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<double>>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::vector<std::vector<int>>>& v);
// A null pointer gives an empty row.
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::shared_ptr<std::vector<int>>>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::shared_ptr<std::vector<double>>>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<Array<int, 1>>& v);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<Array<int, 2>>& v);
TQUTIL_API jintArray toJavaNew(JNIEnv* env, const Array<int, 1>& a);
TQUTIL_API jdoubleArray toJavaNew(JNIEnv* env, const Array<double, 1>& a);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const Array<int, 2>& a);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const Array<double, 2>& a);
TQUTIL_API jobjectArray toJavaNew(JNIEnv* env, const Array<double, 3>& a);

// A new Java array of length null elements, each an array nested depth deep around elements of
// the signature (a type letter of "ZBCSIJFD" or a class name with '/'): depth 1 with
// "java/lang/String" makes a String[][], with "I" an int[][]. A class that cannot be found fails
// with "JNI_exception", an array that cannot be made with "Out_of_memory_array_processing".
TQUTIL_API void newJavaObjectArray(JNIEnv* env, int depth, unsigned length, jobjectArray& result,
                                   const char* signature);

// Native values into the start of existing Java arrays; Java elements beyond the native extents
// keep their values, and nothing is written when the value is empty. A target (or row) that is
// null or shorter than the value fails with "Incorrect_size_of_input_argument" and is not written.
TQUTIL_API void toJavaExisting(JNIEnv* env, std::complex<double> value, jdoubleArray& target);
TQUTIL_API void toJavaExisting(JNIEnv* env, const Array<int, 1>& a, jintArray& target);
TQUTIL_API void toJavaExisting(JNIEnv* env, const Array<double, 1>& a, jdoubleArray& target);
TQUTIL_API void toJavaExisting(JNIEnv* env, const std::vector<int>& v, jintArray& target);
TQUTIL_API void toJavaExisting(JNIEnv* env, const std::vector<double>& v, jdoubleArray& target);
TQUTIL_API void toJavaExisting(JNIEnv* env, const Array<double, 2>& a, jobjectArray& target);
TQUTIL_API void toJavaExisting(JNIEnv* env, const Array<double, 3>& a, jobjectArray& target);
TQUTIL_API void toJavaExisting(JNIEnv* env, const std::vector<std::vector<double>>& v, jobjectArray& target);
TQUTIL_API void toJavaExisting(JNIEnv* env, const std::vector<std::vector<float>>& v, jobjectArray& target);
TQUTIL_API void toJavaExisting(JNIEnv* env, const std::vector<std::vector<int>>& v, jobjectArray& target);

// The building blocks of the converters, one per shape of native value.
namespace vnbase::jniarray {

inline constexpr const char* source = "jniarrayutil";
inline constexpr const char* outOfMemory = "Out_of_memory_array_processing";
inline constexpr const char* raggedInput = "Irregular_number_of_columns";
inline constexpr const char* targetTooSmall = "Incorrect_size_of_input_argument";

// The JNI calls of one primitive element type.
template <typename T>
struct Primitive;

#define TQ_JNI_PRIMITIVE(T, J, Name)                                                                 \
    template <>                                                                                      \
    struct Primitive<T> {                                                                            \
        using JArray = J##Array;                                                                     \
        static JArray make(JNIEnv* env, jsize n) { return env->New##Name##Array(n); }                \
        static void read(JNIEnv* env, JArray a, jsize n, T* to)                                      \
        {                                                                                            \
            env->Get##Name##ArrayRegion(a, 0, n, reinterpret_cast<J*>(to));                          \
        }                                                                                            \
        static void write(JNIEnv* env, JArray a, jsize n, const T* from)                             \
        {                                                                                            \
            env->Set##Name##ArrayRegion(a, 0, n, reinterpret_cast<const J*>(from));                  \
        }                                                                                            \
        static T* pin(JNIEnv* env, JArray a, jboolean* isCopy)                                       \
        {                                                                                            \
            return reinterpret_cast<T*>(env->Get##Name##ArrayElements(a, isCopy));                   \
        }                                                                                            \
        static void release(JNIEnv* env, JArray a, T* elements, jint mode)                           \
        {                                                                                            \
            env->Release##Name##ArrayElements(a, reinterpret_cast<J*>(elements), mode);              \
        }                                                                                            \
    }

TQ_JNI_PRIMITIVE(unsigned char, jboolean, Boolean);
TQ_JNI_PRIMITIVE(signed char, jbyte, Byte);
TQ_JNI_PRIMITIVE(short, jshort, Short);
TQ_JNI_PRIMITIVE(unsigned short, jchar, Char);
TQ_JNI_PRIMITIVE(int, jint, Int);
TQ_JNI_PRIMITIVE(long long, jlong, Long);
TQ_JNI_PRIMITIVE(float, jfloat, Float);
TQ_JNI_PRIMITIVE(double, jdouble, Double);

#undef TQ_JNI_PRIMITIVE

template <typename T>
inline constexpr bool isPrimitive = requires { typename Primitive<T>::JArray; };

}  // namespace vnbase::jniarray

namespace vnbase {

// Pins the elements of a Java int[] or double[] for one scope and releases them with Mode:
// JNI_ABORT where they are only read, 0 where they are written back. Leaves the array
// reference to its owner.
template <typename T, jint Mode>
class ArrayElementsGuard {
public:
    using JArray = typename jniarray::Primitive<T>::JArray;

    ArrayElementsGuard(JNIEnv* e, JArray a) : array(a), length(e->GetArrayLength(a))
    {
        jboolean isCopy = JNI_FALSE;
        elements = jniarray::Primitive<T>::pin(e, a, &isCopy);
        if (!elements) throw Exception(jniarray::source, 328, JNI_exception);
        env = e;
    }
    ArrayElementsGuard(const ArrayElementsGuard&) = delete;
    ArrayElementsGuard& operator=(const ArrayElementsGuard&) = delete;
    ~ArrayElementsGuard()
    {
        if (env) jniarray::Primitive<T>::release(env, array, elements, Mode);
    }

    JNIEnv* env = nullptr;
    JArray array;
    T* elements = nullptr;
    jsize length;
};

}  // namespace vnbase

namespace vnbase::jniarray {

template <typename T>
using ReadPin = ArrayElementsGuard<T, JNI_ABORT>;
template <typename T>
using WritePin = ArrayElementsGuard<T, 0>;

inline jsize lengthOf(JNIEnv* env, jobject a) { return a ? env->GetArrayLength(static_cast<jarray>(a)) : 0; }

// A Java array length; no Java array holds more than the largest jsize.
inline jsize javaSize(std::size_t n)
{
    if (n > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) throw Exception(source, __LINE__, outOfMemory);
    return static_cast<jsize>(n);
}

// The Java class name of arrays nested depth deep around elements of the signature: a type
// letter of "ZBCSIJFD" or a class name with '/'.
inline std::string arrayClassName(std::size_t depth, std::string_view leaf)
{
    std::string name(depth, '[');
    if (leaf.size() == 1 && std::string_view("ZBCSIJFD").find(leaf[0]) != std::string_view::npos) {
        name += leaf;
    } else {
        name += 'L';
        name += leaf;
        name += ';';
    }
    return name;
}

// A Java array of arrays of elements of type Leaf, the elements made by makeElement(i).
template <typename Leaf, typename MakeElement>
jobjectArray newArrayOfArrays(JNIEnv* env, std::size_t elementDepth, std::size_t n, MakeElement&& makeElement)
{
    const jsize length = javaSize(n);
    jobjectArray made = nullptr;
    newJavaObjectArray(env, static_cast<int>(elementDepth), static_cast<unsigned>(length), made,
                       getClassSignature(static_cast<const Leaf*>(nullptr)));
    LocalRefGuard array(env, made);
    fillObjectArray(env, made, length, std::forward<MakeElement>(makeElement));
    return static_cast<jobjectArray>(array.take());
}

// Refuses a Java array that cannot take n elements (n > 0).
inline void requireRoom(JNIEnv* env, jobject target, std::size_t n, int line)
{
    if (n > 0 && (!target || static_cast<std::size_t>(env->GetArrayLength(static_cast<jarray>(target))) < n))
        throw Exception(source, line, targetTooSmall);
}

// Where a failed JNI call of a conversion is reported.
struct FailureSite {
    const char* file;
    int line;
    const char* key;
};

// A new Java array of the n values from data, in one region copy.
template <typename T>
typename Primitive<T>::JArray newRow(JNIEnv* env, const T* data, std::size_t n, const FailureSite& noArray)
{
    const auto row = Primitive<T>::make(env, javaSize(n));
    if (!row) throw Exception(noArray.file, noArray.line, noArray.key);
    if (n > 0) Primitive<T>::write(env, row, javaSize(n), data);
    return row;
}

template <typename T>
void writeRow(JNIEnv* env, const T* data, std::size_t n, jobject target)
{
    if (n == 0) return;
    requireRoom(env, target, n, 850);
    Primitive<T>::write(env, static_cast<typename Primitive<T>::JArray>(target), javaSize(n), data);
}

template <typename T>
void readRow(JNIEnv* env, jobject a, T* data, jsize n)
{
    if (n > 0) Primitive<T>::read(env, static_cast<typename Primitive<T>::JArray>(a), n, data);
}

// Resizes an Array; a failed allocation leaves it empty.
template <typename T, std::size_t N>
void resizeOrEmpty(Array<T, N>& a, const std::array<std::size_t, N>& dims)
{
    try {
        std::apply([&](auto... d) { a.resize(d...); }, dims);
    } catch (const std::bad_alloc&) {
        a = Array<T, N>();
        throw;
    }
}

// The level walks over an Array<T, N> with N >= 2 and its Java form: Java level L indexes
// dimension L, so an innermost Java row runs over the last dimension.
template <typename T, std::size_t N>
struct ArrayLevels {
    static constexpr std::size_t last = N - 1;

    static jobject newLevel(JNIEnv* env, const Array<T, N>& a, std::size_t level, std::size_t offset)
    {
        if (level == last) return newGatheredRow(env, a, offset);
        return newArrayOfArrays<T>(env, last - level, a.dim(level), [&](jsize i) {
            return newLevel(env, a, level + 1, offset + i * a.stride(level));
        });
    }

    static jobject newGatheredRow(JNIEnv* env, const Array<T, N>& a, std::size_t offset)
    {
        const std::size_t n = a.dim(last);
        LocalRefGuard row(env, Primitive<T>::make(env, javaSize(n)));
        if (!row.ref) throw Exception(source, N == 2 ? 764 : 782, outOfMemory);
        if (n > 0) {
            WritePin<T> pin(env, static_cast<typename Primitive<T>::JArray>(row.ref));
            for (std::size_t k = 0; k < n; ++k) pin.elements[k] = a.data()[offset + k * a.stride(last)];
        }
        return row.take();
    }

    static void writeLevel(JNIEnv* env, const Array<T, N>& a, jobject target, std::size_t level, std::size_t offset)
    {
        requireRoom(env, target, a.dim(level), 860);
        for (std::size_t i = 0; i < a.dim(level); ++i) {
            LocalRefGuard child(env, env->GetObjectArrayElement(static_cast<jobjectArray>(target), javaSize(i)));
            const std::size_t at = offset + i * a.stride(level);
            if (level + 1 == last)
                writeGatheredRow(env, a, child.ref, at);
            else
                writeLevel(env, a, child.ref, level + 1, at);
        }
    }

    static void writeGatheredRow(JNIEnv* env, const Array<T, N>& a, jobject target, std::size_t offset)
    {
        const std::size_t n = a.dim(last);
        if (n == 0) return;
        requireRoom(env, target, n, 850);
        WritePin<T> pin(env, static_cast<typename Primitive<T>::JArray>(target));
        for (std::size_t k = 0; k < n; ++k) pin.elements[k] = a.data()[offset + k * a.stride(last)];
    }

    static void read(JNIEnv* env, jobject a, Array<T, N>& out)
    {
        resizeOrEmpty(out, probeExtents(env, a));
        // Every row is checked, also when a[0] (or a[0][0]) leaves no element to copy.
        readLevel(env, a, out, 0, 0);
    }

    // The extents from a, a[0] and a[0][0]; a null or empty probe leaves the rest 0.
    static std::array<std::size_t, N> probeExtents(JNIEnv* env, jobject a)
    {
        std::array<std::size_t, N> dims{};
        dims[0] = lengthOf(env, a);
        LocalRefGuard probe(env, nullptr);
        jobject current = a;
        for (std::size_t k = 1; k < N && dims[k - 1] > 0; ++k) {
            jobject first = env->GetObjectArrayElement(static_cast<jobjectArray>(current), 0);
            probe.releaseLocalRef();
            probe.ref = current = first;
            dims[k] = lengthOf(env, first);
        }
        return dims;
    }

    static void readLevel(JNIEnv* env, jobject a, Array<T, N>& out, std::size_t level, std::size_t offset)
    {
        for (std::size_t i = 0; i < out.dim(level); ++i) {
            LocalRefGuard child(env, env->GetObjectArrayElement(static_cast<jobjectArray>(a), javaSize(i)));
            const std::size_t at = offset + i * out.stride(level);
            if (level + 1 == last) {
                readScatteredRow(env, child.ref, out, at);
            } else {
                if (static_cast<std::size_t>(lengthOf(env, child.ref)) != out.dim(level + 1))
                    throw Exception(source, 700, raggedInput);
                readLevel(env, child.ref, out, level + 1, at);
            }
        }
    }

    // A null or empty row is skipped; any other row must be as long as the last extent.
    static void readScatteredRow(JNIEnv* env, jobject row, Array<T, N>& out, std::size_t offset)
    {
        const std::size_t n = lengthOf(env, row);
        if (n == 0) return;
        if (n != out.dim(last)) throw Exception(source, 690, raggedInput);
        ReadPin<T> pin(env, static_cast<typename Primitive<T>::JArray>(row));
        for (std::size_t k = 0; k < n; ++k) out.data()[offset + k * out.stride(last)] = pin.elements[k];
    }
};

// How each native type crosses: newJava makes a new Java value, read overwrites a native value
// from a Java one, write fills an existing Java array. depth is the Java array nesting and Leaf
// the innermost element type. The general case is an object element such as a string.
template <typename X>
struct JavaShape {
    using Leaf = X;
    static constexpr std::size_t depth = 0;

    static jobject newJava(JNIEnv* env, const X& x) { return toJavaNew(env, x); }
    static void read(JNIEnv* env, jobject ref, X& out) { toCpp(env, static_cast<jstring>(ref), out); }
};

template <typename T, bool = isPrimitive<T>>
struct VectorShape {
    using Leaf = T;
    static constexpr std::size_t depth = 1;

    static jobject newJava(JNIEnv* env, const std::vector<T>& v)
    {
        return newRow(env, v.data(), v.size(), {source, 805, outOfMemory});
    }
    static void read(JNIEnv* env, jobject a, std::vector<T>& out)
    {
        const jsize n = lengthOf(env, a);
        out.resize(n);
        readRow(env, a, out.data(), n);
    }
    static void write(JNIEnv* env, const std::vector<T>& v, jobject target)
    {
        writeRow(env, v.data(), v.size(), target);
    }
};

template <typename X>
struct VectorShape<X, false> {
    using Element = JavaShape<X>;
    using Leaf = typename Element::Leaf;
    static constexpr std::size_t depth = Element::depth + 1;

    static jobject newJava(JNIEnv* env, const std::vector<X>& v)
    {
        const auto makeElement = [&](jsize i) { return Element::newJava(env, v[i]); };
        if constexpr (Element::depth == 0) {
            return newObjectArray(env, env->FindClass(getClassSignature(static_cast<const Leaf*>(nullptr))),
                                  javaSize(v.size()), {source, 820, 824, outOfMemory}, makeElement);
        } else {
            return newArrayOfArrays<Leaf>(env, Element::depth, v.size(), makeElement);
        }
    }

    static void read(JNIEnv* env, jobject a, std::vector<X>& out)
    {
        out.resize(lengthOf(env, a));
        for (std::size_t i = 0; i < out.size(); ++i) {
            LocalRefGuard element(env, env->GetObjectArrayElement(static_cast<jobjectArray>(a), javaSize(i)));
            Element::read(env, element.ref, out[i]);
        }
    }

    static void write(JNIEnv* env, const std::vector<X>& v, jobject target)
    {
        requireRoom(env, target, v.size(), 860);
        for (std::size_t i = 0; i < v.size(); ++i) {
            LocalRefGuard row(env, env->GetObjectArrayElement(static_cast<jobjectArray>(target), javaSize(i)));
            Element::write(env, v[i], row.ref);
        }
    }
};

template <typename X>
struct JavaShape<std::vector<X>> : VectorShape<X> {};

template <typename X>
struct JavaShape<std::shared_ptr<X>> {
    using Leaf = typename JavaShape<X>::Leaf;
    static constexpr std::size_t depth = JavaShape<X>::depth;

    static jobject newJava(JNIEnv* env, const std::shared_ptr<X>& p)
    {
        return p ? JavaShape<X>::newJava(env, *p) : JavaShape<X>::newJava(env, X{});
    }
};

template <typename T, std::size_t N>
struct JavaShape<Array<T, N>> {
    using Leaf = T;
    static constexpr std::size_t depth = N;

    static jobject newJava(JNIEnv* env, const Array<T, N>& a)
    {
        if constexpr (N == 1)
            return newRow(env, a.data(), a.numel(), {source, 751, outOfMemory});
        else
            return ArrayLevels<T, N>::newLevel(env, a, 0, 0);
    }

    static void read(JNIEnv* env, jobject a, Array<T, N>& out)
    {
        if constexpr (N == 1) {
            const jsize n = lengthOf(env, a);
            resizeOrEmpty(out, {static_cast<std::size_t>(n)});
            readRow(env, a, out.data(), n);
        } else {
            ArrayLevels<T, N>::read(env, a, out);
        }
    }

    static void write(JNIEnv* env, const Array<T, N>& a, jobject target)
    {
        if constexpr (N == 1)
            writeRow(env, a.data(), a.numel(), target);
        else if (a.numel() > 0)
            ArrayLevels<T, N>::writeLevel(env, a, target, 0, 0);
    }
};

template <typename JResult, typename X>
JResult newJava(JNIEnv* env, const X& value)
{
    return static_cast<JResult>(JavaShape<X>::newJava(env, value));
}

template <typename X>
void read(JNIEnv* env, jobject a, X& out)
{
    JavaShape<X>::read(env, a, out);
}

template <typename X>
void write(JNIEnv* env, const X& value, jobject target)
{
    JavaShape<X>::write(env, value, target);
}

}  // namespace vnbase::jniarray

// A view of n elements that owns nothing: the form in which the mesh library reads and writes
// blocks of a Java array in place. A view of rows is a JArray<JArray<T>>.
template <typename T>
struct JArray {
    T* data;
    std::int64_t size;
};

// Pins a Java int[] or double[] as a JArray<T> for its life and releases it with mode 0, so the
// values written through the view reach the array; a null array gives the view (null, 0) and
// pins nothing. A failed pin throws "JNI_exception". The array's local reference stays with the caller.
template <typename T>
class JArrayRH {
public:
    using JavaArray = typename vnbase::jniarray::Primitive<T>::JArray;

    JArrayRH(JNIEnv* env, JavaArray array) : env_(env), array_(array), view_{nullptr, 0}
    {
        if (!array) return;
        const jsize n = env->GetArrayLength(array);
        jboolean isCopy = JNI_FALSE;
        T* elements = vnbase::jniarray::Primitive<T>::pin(env, array, &isCopy);
        if (!elements) throw vnbase::Exception(vnbase::jniarray::source, __LINE__, vnbase::JNI_exception);
        view_ = {elements, n};
    }
    JArrayRH(const JArrayRH&) = delete;
    JArrayRH& operator=(const JArrayRH&) = delete;
    ~JArrayRH()
    {
        if (view_.data) vnbase::jniarray::Primitive<T>::release(env_, array_, view_.data, 0);
    }

    JArray<T>& view() { return view_; }

private:
    JNIEnv* env_;
    JavaArray array_;
    JArray<T> view_;
};
