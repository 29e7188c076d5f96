// Natives of tqtest.ConverterNatives for the array converters: Java arrays read into native
// containers and built or written back from them.
#include "frame.h"

#include "tqutil/jniarrayutil.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using converterjni::converting;

namespace {

// A native container that starts with `before` elements of 7, read from a and built again.
template <typename Native, typename JIn>
jobject roundTrip(JNIEnv* env, JIn a, jint before)
{
    // The parentheses matter: a vector of int made with 3 holds 7, 7, 7, while braces would make
    // it the two elements 3 and 7. The old contents let a caller see whether toCpp replaces or
    // keeps them. A negative count turns into a huge size and the vector constructor throws.
    Native values(before, 7);
    toCpp(env, a, values);
    return toJavaNew(env, values);
}

// As roundTrip, for element types that go back to Java as int[].
template <typename Element, typename JIn>
jintArray readAsInts(JNIEnv* env, JIn a, jint before)
{
    std::vector<Element> values(before, 7);
    toCpp(env, a, values);
    // The copy widens by value, so a short of -1 stays -1 in the int[], while an unsigned char can
    // only give 0 to 255.
    return toJavaNew(env, std::vector<int>(values.begin(), values.end()));
}

// Both branches start with the same old contents, so the vector and the one-dimensional Array can
// be compared on equal input. The result is a plain jobject, and callers cast it back to the array
// type that belongs to T.
template <typename T, typename JIn>
jobject flatRoundTrip(JNIEnv* env, JIn a, jint before, jboolean viaArray)
{
    if (!viaArray) return roundTrip<std::vector<T>>(env, a, before);
    Array<T, 1> values(before);
    // The constructor takes just the extent here, so the value 7 that roundTrip passes to its
    // vector has to be set separately.
    values.fill(7);
    toCpp(env, a, values);
    return toJavaNew(env, values);
}

// The array already has e1 by e2 elements, all equal to fill, before Java's values are read.
// Extents that differ from those of a therefore exercise reading into an array of another shape,
// and a fill value absent from a makes leftovers recognisable.
template <typename T>
jobject matrixRoundTrip(JNIEnv* env, jobjectArray a, jint e1, jint e2, T fill)
{
    Array<T, 2> values(e1, e2);
    values.fill(fill);
    toCpp(env, a, values);
    return toJavaNew(env, values);
}

// The extents, then the values in storage order.
template <typename T, std::size_t N>
std::vector<T> storageOf(const Array<T, N>& a)
{
    // The range constructor converts each extent to T, so they share one flat list with the
    // values. A 2 by 3 array gives eight entries: 2, 3 and then its six elements. A 0 by 3 array
    // gives just 0 and 3.
    std::vector<T> out(a.dims().begin(), a.dims().end());
    out.insert(out.end(), a.data(), a.data() + a.numel());
    return out;
}

// The number of extents passed fixes the rank, so two give Array<T, 2> and three give Array<T, 3>.
// T must be named by the caller, since it can't be deduced from the Java array type. The values go
// straight into data(), bypassing any index arithmetic.
template <typename T, typename JIn, typename... Extents>
Array<T, sizeof...(Extents)> arrayFromStorage(JNIEnv* env, JIn storage, Extents... extents)
{
    std::vector<T> values;
    toCpp(env, storage, values);
    Array<T, sizeof...(Extents)> a(extents...);
    // The smaller count bounds both the read and the write. For a 2 by 3 array, a storage of 8
    // copies 6 values and a storage of 4 copies 4, leaving the last two elements as the
    // constructor made them. std::min needs both arguments to have one type, so numel() must
    // return the type of size().
    std::copy_n(values.begin(), std::min(values.size(), a.numel()), a.data());
    return a;
}

// Unlike roundTrip, this starts from a default-constructed container, so there are no earlier
// contents to replace.
template <typename Native>
jobject rowsRoundTrip(JNIEnv* env, jobjectArray a)
{
    Native rows;
    toCpp(env, a, rows);
    return toJavaNew(env, rows);
}

// Empty rows become null pointers.
template <typename T>
jobject sharedRows(JNIEnv* env, jobjectArray a)
{
    std::vector<std::vector<T>> rows;
    toCpp(env, a, rows);
    std::vector<std::shared_ptr<std::vector<T>>> shared;
    // Each non-empty row is copied into a vector of its own, owned by the shared pointer. Rows {1,
    // 2} and {} become a pointer to {1, 2} followed by a null pointer, so toJavaNew meets both
    // cases in one list.
    for (auto& row : rows) shared.push_back(row.empty() ? nullptr : std::make_shared<std::vector<T>>(row));
    return toJavaNew(env, shared);
}

// Native selects both the character type and the depth: a vector of strings for String[], a vector
// of vectors of strings for String[][].
template <typename Native>
jobject stringsRoundTrip(JNIEnv* env, jobjectArray a)
{
    Native strings;
    toCpp(env, a, strings);
    return toJavaNew(env, strings);
}

// An element type whose Java class does not exist.
struct Missing {};

// The pointer serves only to pick the overload by type and is never read, which is why callers can
// pass null.
const char* getClassSignature(const Missing*) { return "tqtest/NoSuchElement"; }
jobject toJavaNew(JNIEnv*, const Missing&) { return nullptr; }

}  // namespace

// The lambda's env parameter hides the native's own, so the conversion runs on the env that
// converting hands in. Capturing the outer one instead would bypass it. The cast is needed because
// flatRoundTrip returns jobject, and its element type must agree with the array type named here.
CONVERTER_NATIVE(jintArray, intsRoundTrip)(JNIEnv* env, jclass, jintArray a, jint before, jboolean viaArray)
{
    return converting<jintArray>(env, [&](JNIEnv* env) {
        return static_cast<jintArray>(flatRoundTrip<int>(env, a, before, viaArray));
    });
}

CONVERTER_NATIVE(jdoubleArray, doublesRoundTrip)(JNIEnv* env, jclass, jdoubleArray a, jint before, jboolean viaArray)
{
    return converting<jdoubleArray>(env, [&](JNIEnv* env) {
        return static_cast<jdoubleArray>(flatRoundTrip<double>(env, a, before, viaArray));
    });
}

CONVERTER_NATIVE(jfloatArray, floatsRoundTrip)(JNIEnv* env, jclass, jfloatArray a, jint before)
{
    return converting<jfloatArray>(
        env, [&](JNIEnv* env) { return static_cast<jfloatArray>(roundTrip<std::vector<float>>(env, a, before)); });
}

// long long has the 64 bits of a jlong, whichever integer type the platform's JNI header uses for
// it.
CONVERTER_NATIVE(jlongArray, longsRoundTrip)(JNIEnv* env, jclass, jlongArray a, jint before)
{
    return converting<jlongArray>(
        env, [&](JNIEnv* env) { return static_cast<jlongArray>(roundTrip<std::vector<long long>>(env, a, before)); });
}

CONVERTER_NATIVE(jbyteArray, bytesRoundTrip)(JNIEnv* env, jclass, jbyteArray a, jint before)
{
    return converting<jbyteArray>(
        env, [&](JNIEnv* env) { return static_cast<jbyteArray>(roundTrip<std::vector<signed char>>(env, a, before)); });
}

// A jchar is an unsigned 16-bit unit, so a character outside the basic plane takes two elements.
CONVERTER_NATIVE(jcharArray, charsRoundTrip)(JNIEnv* env, jclass, jcharArray a, jint before)
{
    return converting<jcharArray>(env, [&](JNIEnv* env) {
        return static_cast<jcharArray>(roundTrip<std::vector<unsigned short>>(env, a, before));
    });
}

CONVERTER_NATIVE(jintArray, shortsRead)(JNIEnv* env, jclass, jshortArray a, jint before)
{
    return converting<jintArray>(env, [&](JNIEnv* env) { return readAsInts<short>(env, a, before); });
}

// The elements are held as unsigned char because std::vector<bool> packs its bits and has no
// data() pointer to contiguous elements. They come back to Java as ints.
CONVERTER_NATIVE(jintArray, booleansRead)(JNIEnv* env, jclass, jbooleanArray a, jint before)
{
    return converting<jintArray>(env, [&](JNIEnv* env) { return readAsInts<unsigned char>(env, a, before); });
}

CONVERTER_NATIVE(jobjectArray, intMatrixRoundTrip)(JNIEnv* env, jclass, jobjectArray a, jint e1, jint e2, jint fill)
{
    return converting<jobjectArray>(
        env, [&](JNIEnv* env) { return static_cast<jobjectArray>(matrixRoundTrip<int>(env, a, e1, e2, fill)); });
}

CONVERTER_NATIVE(jobjectArray, doubleMatrixRoundTrip)
(JNIEnv* env, jclass, jobjectArray a, jint e1, jint e2, jdouble fill)
{
    return converting<jobjectArray>(
        env, [&](JNIEnv* env) { return static_cast<jobjectArray>(matrixRoundTrip<double>(env, a, e1, e2, fill)); });
}

// No extents are given to the array, so its shape has to come from what toCpp reads.
CONVERTER_NATIVE(jobjectArray, doubleCubeRoundTrip)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        Array<double, 3> values;
        toCpp(env, a, values);
        return toJavaNew(env, values);
    });
}

// Through Array<int, 3>, back as nested vectors.
CONVERTER_NATIVE(jobjectArray, intCubeRoundTrip)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        Array<int, 3> values;
        toCpp(env, a, values);
        // The nested vectors are filled by index rather than from data(), so the result doesn't
        // depend on the storage order. A 2 by 1 by 3 array gives two planes of one row with three
        // values each. With a last extent of 0 the rows still exist but are empty.
        std::vector<std::vector<std::vector<int>>> nested(values.dim(0));
        for (std::size_t i = 0; i < values.dim(0); ++i) {
            nested[i].resize(values.dim(1));
            for (std::size_t j = 0; j < values.dim(1); ++j)
                for (std::size_t k = 0; k < values.dim(2); ++k) nested[i][j].push_back(values(i, j, k));
        }
        return toJavaNew(env, nested);
    });
}

// dims must match the nesting depth of a: 2 means double[][], and any other value is taken as
// double[][][]. The extents come first in the result, as doubles, so Java has to skip dims entries
// to reach the values.
CONVERTER_NATIVE(jdoubleArray, doubleStorageOf)(JNIEnv* env, jclass, jobjectArray a, jint dims)
{
    return converting<jdoubleArray>(env, [&](JNIEnv* env) {
        if (dims == 2) {
            Array<double, 2> values;
            toCpp(env, a, values);
            return toJavaNew(env, storageOf(values));
        }
        Array<double, 3> values;
        toCpp(env, a, values);
        return toJavaNew(env, storageOf(values));
    });
}

CONVERTER_NATIVE(jintArray, intStorageOf)(JNIEnv* env, jclass, jobjectArray a, jint dims)
{
    return converting<jintArray>(env, [&](JNIEnv* env) {
        // Both branches append to the same flat list, because the two arrays have different types
        // and can't share one variable.
        std::vector<int> out;
        if (dims == 2) {
            Array<int, 2> values;
            toCpp(env, a, values);
            for (auto v : storageOf(values)) out.push_back(static_cast<int>(v));
        } else {
            Array<int, 3> values;
            toCpp(env, a, values);
            for (auto v : storageOf(values)) out.push_back(static_cast<int>(v));
        }
        return toJavaNew(env, out);
    });
}

// storage holds values only, without the leading extents that doubleStorageOf puts in its result.
// Passing that result on unchanged for a 2 by 2 matrix would store 2, 2 and the first two values,
// and drop the other two.
CONVERTER_NATIVE(jobjectArray, doubleMatrixFromStorage)(JNIEnv* env, jclass, jint e1, jint e2, jdoubleArray storage)
{
    return converting<jobjectArray>(
        env, [&](JNIEnv* env) { return toJavaNew(env, arrayFromStorage<double>(env, storage, e1, e2)); });
}

CONVERTER_NATIVE(jobjectArray, intMatrixFromStorage)(JNIEnv* env, jclass, jint e1, jint e2, jintArray storage)
{
    return converting<jobjectArray>(
        env, [&](JNIEnv* env) { return toJavaNew(env, arrayFromStorage<int>(env, storage, e1, e2)); });
}

// The third extent makes the result rank three. Extents 2, 3 and 4 take up to 24 values from
// storage.
CONVERTER_NATIVE(jobjectArray, doubleCubeFromStorage)
(JNIEnv* env, jclass, jint e1, jint e2, jint e3, jdoubleArray storage)
{
    return converting<jobjectArray>(
        env, [&](JNIEnv* env) { return toJavaNew(env, arrayFromStorage<double>(env, storage, e1, e2, e3)); });
}

CONVERTER_NATIVE(jobjectArray, intRowsRoundTrip)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(
        env, [&](JNIEnv* env) {
            return static_cast<jobjectArray>(rowsRoundTrip<std::vector<std::vector<int>>>(env, a));
        });
}

CONVERTER_NATIVE(jobjectArray, doubleRowsRoundTrip)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        return static_cast<jobjectArray>(rowsRoundTrip<std::vector<std::vector<double>>>(env, a));
    });
}

CONVERTER_NATIVE(jobjectArray, floatRowsRoundTrip)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        return static_cast<jobjectArray>(rowsRoundTrip<std::vector<std::vector<float>>>(env, a));
    });
}

CONVERTER_NATIVE(jobjectArray, sharedIntRows)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(
        env, [&](JNIEnv* env) { return static_cast<jobjectArray>(sharedRows<int>(env, a)); });
}

CONVERTER_NATIVE(jobjectArray, sharedDoubleRows)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(
        env, [&](JNIEnv* env) { return static_cast<jobjectArray>(sharedRows<double>(env, a)); });
}

// toCpp reads plain nested vectors first, and each row is then copied into an Array of its own
// length. An empty row becomes an Array of extent 0, not a null as in sharedRows.
CONVERTER_NATIVE(jobjectArray, arrayRows)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        std::vector<std::vector<int>> rows;
        toCpp(env, a, rows);
        std::vector<Array<int, 1>> arrays;
        for (const auto& row : rows) {
            arrays.emplace_back(row.size());
            std::copy(row.begin(), row.end(), arrays.back().data());
        }
        return toJavaNew(env, arrays);
    });
}

CONVERTER_NATIVE(jobjectArray, arrayMatrices)(JNIEnv* env, jclass, jobjectArray a)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        // The length is asked from JNI directly, so a must not be null. The matrices are separate
        // arrays and may differ in shape.
        std::vector<Array<int, 2>> matrices(env->GetArrayLength(a));
        for (std::size_t i = 0; i < matrices.size(); ++i) {
            // The guard's scope is the loop body, so it covers one element at a time, for as long
            // as toCpp needs it.
            vnbase::LocalRefGuard matrix(env, env->GetObjectArrayElement(a, static_cast<jsize>(i)));
            toCpp(env, static_cast<jobjectArray>(matrix.ref), matrices[i]);
        }
        return toJavaNew(env, matrices);
    });
}

CONVERTER_NATIVE(jobjectArray, stringsRoundTrip)(JNIEnv* env, jclass, jobjectArray a, jboolean wide)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        // Both instantiations return jobject, so the conditional has one type and a single cast
        // covers the two.
        return static_cast<jobjectArray>(wide ? stringsRoundTrip<std::vector<std::wstring>>(env, a)
                                              : stringsRoundTrip<std::vector<std::string>>(env, a));
    });
}

CONVERTER_NATIVE(jobjectArray, stringTableRoundTrip)(JNIEnv* env, jclass, jobjectArray a, jboolean wide)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        return static_cast<jobjectArray>(wide ? stringsRoundTrip<std::vector<std::vector<std::wstring>>>(env, a)
                                              : stringsRoundTrip<std::vector<std::vector<std::string>>>(env, a));
    });
}

// The null pointers only select overloads by type. The order is part of the contract with the Java
// caller, which sees ten names by position, from unsigned char at 0 to std::wstring at 9, so a new
// type belongs at the end.
CONVERTER_NATIVE(jobjectArray, classSignatures)(JNIEnv* env, jclass)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        const std::vector<std::string> signatures{
            getClassSignature(static_cast<const unsigned char*>(nullptr)),
            getClassSignature(static_cast<const signed char*>(nullptr)),
            getClassSignature(static_cast<const short*>(nullptr)),
            getClassSignature(static_cast<const unsigned short*>(nullptr)),
            getClassSignature(static_cast<const int*>(nullptr)),
            getClassSignature(static_cast<const long long*>(nullptr)),
            getClassSignature(static_cast<const float*>(nullptr)),
            getClassSignature(static_cast<const double*>(nullptr)),
            getClassSignature(static_cast<const std::string*>(nullptr)),
            getClassSignature(static_cast<const std::wstring*>(nullptr))};
        return toJavaNew(env, signatures);
    });
}

// Rows and a table of an element type whose class is missing.
CONVERTER_NATIVE(void, missingRows)(JNIEnv* env, jclass, jint n)
{
    converting<void>(env, [&](JNIEnv* env) {
        // The result is dropped, since what counts is how building it ends. Missing can't be
        // deduced as a Java array type, so jobjectArray is named explicitly.
        vnbase::jniarray::newJava<jobjectArray>(env, std::vector<Missing>(n));
    });
}

CONVERTER_NATIVE(void, missingTable)(JNIEnv* env, jclass, jint n)
{
    converting<void>(env, [&](JNIEnv* env) {
        // The n rows are all empty, so no Missing element exists here and its class can matter
        // only for the type of the arrays.
        vnbase::jniarray::newJava<jobjectArray>(env, std::vector<std::vector<Missing>>(n));
    });
}

CONVERTER_NATIVE(void, complexInto)(JNIEnv* env, jclass, jdouble re, jdouble im, jdoubleArray target)
{
    converting<void>(env, [&](JNIEnv* env) { toJavaExisting(env, std::complex<double>(re, im), target); });
}

// One JArray parameter covers values and target, so both must have the same Java type, matching T.
// The native container takes its size from values, not from target, which lets a caller pair
// arrays of different lengths. The result is seen in target, as nothing is returned.
template <typename T, typename JArray>
void flatInto(JNIEnv* env, JArray values, jboolean viaArray, JArray target)
{
    if (viaArray) {
        Array<T, 1> a;
        toCpp(env, values, a);
        toJavaExisting(env, a, target);
    } else {
        std::vector<T> v;
        toCpp(env, values, v);
        toJavaExisting(env, v, target);
    }
}

CONVERTER_NATIVE(void, intsInto)(JNIEnv* env, jclass, jintArray values, jboolean viaArray, jintArray target)
{
    converting<void>(env, [&](JNIEnv* env) { flatInto<int>(env, values, viaArray, target); });
}

CONVERTER_NATIVE(void, doublesInto)(JNIEnv* env, jclass, jdoubleArray values, jboolean viaArray, jdoubleArray target)
{
    converting<void>(env, [&](JNIEnv* env) { flatInto<double>(env, values, viaArray, target); });
}

// Native picks the converter under test. Nested vectors can hold rows of different lengths, such
// as {1, 2} and {3}, whereas an Array has a single extent per dimension.
template <typename Native>
void nestedInto(JNIEnv* env, jobjectArray values, jobjectArray target)
{
    Native native;
    toCpp(env, values, native);
    toJavaExisting(env, native, target);
}

CONVERTER_NATIVE(void, doubleMatrixInto)
(JNIEnv* env, jclass, jobjectArray values, jboolean viaArray, jobjectArray target)
{
    converting<void>(env, [&](JNIEnv* env) {
        if (viaArray)
            nestedInto<Array<double, 2>>(env, values, target);
        else
            nestedInto<std::vector<std::vector<double>>>(env, values, target);
    });
}

CONVERTER_NATIVE(void, floatRowsInto)(JNIEnv* env, jclass, jobjectArray values, jobjectArray target)
{
    converting<void>(env, [&](JNIEnv* env) { nestedInto<std::vector<std::vector<float>>>(env, values, target); });
}

CONVERTER_NATIVE(void, intRowsInto)(JNIEnv* env, jclass, jobjectArray values, jobjectArray target)
{
    converting<void>(env, [&](JNIEnv* env) { nestedInto<std::vector<std::vector<int>>>(env, values, target); });
}

CONVERTER_NATIVE(void, doubleCubeInto)(JNIEnv* env, jclass, jobjectArray values, jobjectArray target)
{
    converting<void>(env, [&](JNIEnv* env) { nestedInto<Array<double, 3>>(env, values, target); });
}

// Writes every empty value form into the targets and answers the JNI calls that made.
CONVERTER_NATIVE(jint, callsToWriteEmpty)(JNIEnv* env, jclass, jintArray ints, jdoubleArray doubles, jobjectArray rows)
{
    return converting<jint>(env, [&](JNIEnv* env) {
        toJavaExisting(env, std::vector<int>(), ints);
        toJavaExisting(env, Array<int, 1>(), ints);
        toJavaExisting(env, std::vector<double>(), doubles);
        toJavaExisting(env, Array<double, 1>(), doubles);
        // The three shapes below have no elements, but only the first has an outer extent of 0.
        // The others still have 3 or 2 rows of nothing, so a writer that looks only at the outer
        // extent would go on to touch rows.
        toJavaExisting(env, Array<double, 2>(0, 3), rows);
        toJavaExisting(env, Array<double, 2>(3, 0), rows);
        toJavaExisting(env, Array<double, 3>(2, 0, 1), rows);
        toJavaExisting(env, std::vector<std::vector<double>>(), rows);
        // The count is read inside the lambda, after the last write, so it takes in none of the
        // calls made once the lambda has returned.
        return CountingEnv::active().calls();
    });
}

// A new array of null arrays of the signature's elements.
CONVERTER_NATIVE(jobjectArray, nestedNullArray)(JNIEnv* env, jclass, jint depth, jint length, jstring signature)
{
    return converting<jobjectArray>(env, [&](JNIEnv* env) {
        std::string sig;
        vnbase::jStr2CppStr(env, signature, sig);
        // out is filled in by the call below and stays null if that call doesn't set it. sig has
        // to outlive the call, because c_str() points into it. A negative length would wrap in the
        // cast, -1 becoming 4294967295 with 32-bit unsigned.
        jobjectArray out = nullptr;
        newJavaObjectArray(env, depth, static_cast<unsigned>(length), out, sig.c_str());
        return out;
    });
}

// Lists of texts whose bytes Java gives, back as a String[][].
CONVERTER_NATIVE(jobjectArray, textListsOfBytes)(JNIEnv* env, jclass, jobjectArray lists)
{
    // The lists are read on the native's own env, before converting is entered, so only the
    // building of the String[][] runs under it. Moving this loop into the lambda would add its JNI
    // calls to that frame.
    std::vector<std::vector<std::string>> texts(vnbase::jniarray::lengthOf(env, lists));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const vnbase::LocalRefGuard list(env, env->GetObjectArrayElement(lists, static_cast<jsize>(i)));
        texts[i].resize(vnbase::jniarray::lengthOf(env, list.ref));
        for (std::size_t j = 0; j < texts[i].size(); ++j) {
            const vnbase::LocalRefGuard bytes(
                env, env->GetObjectArrayElement(static_cast<jobjectArray>(list.ref), static_cast<jsize>(j)));
            std::vector<signed char> chars;
            toCpp(env, static_cast<jbyteArray>(bytes.ref), chars);
            // The bytes are copied one for one without decoding, so a zero byte or an invalid
            // sequence reaches the converter unchanged. A byte of -61 becomes the char with bits
            // 0xC3.
            texts[i][j].assign(chars.begin(), chars.end());
        }
    }
    return converting<jobjectArray>(env, [&](JNIEnv* env) { return toJavaNew(env, texts); });
}

// Each leaves one thing behind, to show that the frame notices.
CONVERTER_NATIVE(void, leaveBehind)(JNIEnv* env, jclass, jint what, jintArray a)
{
    converting<void>(env, [&](JNIEnv* env) {
        switch (what) {
        // The new array's local reference is dropped without being deleted.
        case 0: env->NewIntArray(1); break;
        // The elements are obtained and never released, which JNI expects to be paired with
        // ReleaseIntArrayElements.
        case 1: env->GetIntArrayElements(a, nullptr); break;
        default:
            // The failed lookup leaves a Java exception pending. GetArrayLength is not among the
            // calls JNI permits in that state, so making it here is the misuse to be noticed. The
            // C++ exception then leaves the lambda with the Java one still pending.
            env->FindClass("tqtest/NoSuchElement");
            env->GetArrayLength(a);
            throw vnbase::Exception("converterjni", 1, vnbase::JNI_exception);
        }
    });
}

// This neither uses env nor enters converting, so asking for the count makes no JNI call of its
// own.
CONVERTER_NATIVE(jint, lastCallCount)(JNIEnv*, jclass) { return converterjni::lastCalls(); }
