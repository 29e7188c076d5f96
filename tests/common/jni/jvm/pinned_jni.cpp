// Natives of tqtest.ConverterNatives for the pinned-array holders and the matrix readers. The
// readers' natives describe what the reader left in the caller's vectors, also after a failure.
#include "frame.h"

#include "tqutil/vnjarray.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using converterjni::converting;

namespace {

// Six significant digits without trailing zeros: 3.0 gives "3", 2.5 gives "2.5" and 1000000 gives
// "1e+06".
std::string text(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string joined(const std::vector<int>& values)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

// Gives 0 for a null matrix, an index past its end and a null row alike, so callers can loop up to
// it without checks of their own.
jsize rowLength(JNIEnv* env, jobjectArray m, std::size_t i)
{
    // The bounds check comes first because fetching an element past the end would raise a Java
    // exception.
    if (!m || static_cast<jsize>(i) >= env->GetArrayLength(m)) return 0;
    // The fetched row is a new local reference; it goes into a guard because one left undeleted
    // would make expectClean fail.
    vnbase::LocalRefGuard row(env, env->GetObjectArrayElement(m, static_cast<jsize>(i)));
    return row.ref ? env->GetArrayLength(static_cast<jarray>(row.ref)) : 0;
}

// "slots=N", then per slot its row read through the row pointer as long as the Java row is,
// "[-]" for an empty slot.
template <typename Element>
std::string slots(JNIEnv* env, jobjectArray m, const std::vector<Element*>& rows)
{
    // For two slots, the first pointing at a row of 1 and 2.5 and the second null, the text is
    // "slots=2 [1,2.5] [-]". A non-null slot whose Java row is empty or absent gives "[]".
    std::string out = "slots=" + std::to_string(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) {
            out += " [-]";
            continue;
        }
        out += " [";
        for (jsize j = 0; j < rowLength(env, m, i); ++j) out += (j ? "," : "") + text(rows[i][j]);
        out += "]";
    }
    return out;
}

// Runs the reader and appends "!key@line" when it failed.
template <typename Read>
std::string described(Read&& read)
{
    // The failure becomes text, so the enclosing converting call sees a normal return and the
    // vectors can still be reported. Other exception types pass through. A Java exception still
    // pending is not cleared here, so later calls for the report would count as made while
    // pending.
    std::string failure;
    try {
        read();
    } catch (const vnbase::Exception& e) {
        failure = " !" + e.getMessage(0) + "@" + e.getLine(0);
    }
    return failure;
}

template <typename Holder>
std::vector<std::shared_ptr<Holder>> emptySlots(jint n)
{
    // The slots start as null pointers. The count becomes an unsigned size, so it must not be
    // negative.
    return std::vector<std::shared_ptr<Holder>>(n);
}

}  // namespace

// Forms of jdM2vdAH: 0 rows as they come, 1 row count from the matrix, 2 row count given.
CONVERTER_NATIVE(jstring, readDoubleRows)(JNIEnv* env, jclass, jobjectArray m, jint form, jint nRows, jint before)
{
    // The lambda's env hides the outer one and is the counting environment, so the calls in the
    // body are counted, those for the report included.
    return converting<jstring>(env, [&](JNIEnv* env) {
        // Declared outside the reader's lambda because slots reads through the row pointers
        // afterwards. The holders are destroyed when the body returns, before converting checks
        // for pins.
        auto holders = emptySlots<jdoubleArrayRH>(before);
        std::vector<double*> rows(before);
        // Stays -1 unless the reader sets it: form 0 passes neither count and form 2 passes only
        // nCols, so it reports "rows=-1".
        int rowCount = -1;
        int nCols = -1;
        const std::string failure = described([&] {
            if (form == 0)
                jdM2vdAH(env, m, holders, JNI_ABORT, rows);
            else if (form == 1)
                jdM2vdAH(env, m, holders, JNI_ABORT, rows, rowCount, nCols);
            else
                jdM2vdAH(env, m, nRows, holders, JNI_ABORT, rows, nCols);
        });
        // This string is the one local reference the body may leave, as converting passes it to
        // expectClean as the result.
        return toJavaNew(env, "rows=" + std::to_string(rowCount) + " cols=" + std::to_string(nCols) + " " +
                                  slots(env, m, rows) + failure);
    });
}

CONVERTER_NATIVE(jstring, readFloatRows)(JNIEnv* env, jclass, jobjectArray m, jint nRows, jint before)
{
    return converting<jstring>(env, [&](JNIEnv* env) {
        auto holders = emptySlots<jfloatArrayRH>(before);
        std::vector<float*> rows(before);
        int nCols = -1;
        // The reader runs to its end or its failure before the next statement, so the report shows
        // the vectors as it left them.
        const std::string failure = described([&] { jfM2vfAH(env, m, nRows, holders, JNI_ABORT, rows, nCols); });
        return toJavaNew(env, "cols=" + std::to_string(nCols) + " " + slots(env, m, rows) + failure);
    });
}

// Forms of jiM2viAH: 0 row count given, 1 row count from the matrix, 2 row count given with
// each row's length.
CONVERTER_NATIVE(jstring, readIntRows)(JNIEnv* env, jclass, jobjectArray m, jint form, jint nRows, jint before)
{
    return converting<jstring>(env, [&](JNIEnv* env) {
        auto holders = emptySlots<jintArrayRH>(before);
        std::vector<int*> rows(before);
        int rowCount = -1;
        int nCols = -1;
        // Only form 2 passes the lengths to the reader. In the other forms each entry stays -1, so
        // before = 2 reports "lengths=-1,-1".
        std::vector<int> lengths(before, -1);
        const std::string failure = described([&] {
            if (form == 0)
                jiM2viAH(env, m, nRows, holders, JNI_ABORT, rows, nCols);
            else if (form == 1)
                jiM2viAH(env, m, holders, JNI_ABORT, rows, rowCount, nCols);
            else
                jiM2viAH(env, m, nRows, holders, JNI_ABORT, rows, lengths);
        });
        return toJavaNew(env, "rows=" + std::to_string(rowCount) + " cols=" + std::to_string(nCols) + " lengths=" +
                                  joined(lengths) + " " + slots(env, m, rows) + failure);
    });
}

// "cols=C", then per slice "{...}" with its slots.
CONVERTER_NATIVE(jstring, readSlices)(JNIEnv* env, jclass, jobjectArray m, jint nSlices, jint nRows, jint before)
{
    return converting<jstring>(env, [&](JNIEnv* env) {
        std::vector<std::vector<std::shared_ptr<jdoubleArrayRH>>> holders(before);
        // The outer vector has the given number of slices, but each inner one starts empty, so an
        // untouched slice reads "{slots=0}".
        std::vector<std::vector<double*>> rows(before);
        int nCols = -1;
        const std::string failure =
            described([&] { jdA32vvdAH(env, m, nSlices, nRows, holders, JNI_ABORT, rows, nCols); });
        std::string out = "cols=" + std::to_string(nCols) + " slices=" + std::to_string(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The slice is fetched only when it exists and has rows, which avoids a Java exception
            // for an index past the end. Otherwise slots gets a null matrix and prints any
            // non-null row pointer as "[]".
            vnbase::LocalRefGuard slice(env, rowLength(env, m, i) > 0 ? env->GetObjectArrayElement(m, i) : nullptr);
            out += " {" + slots(env, static_cast<jobjectArray>(slice.ref), rows[i]) + "}";
        }
        return toJavaNew(env, out + failure);
    });
}

CONVERTER_NATIVE(void, checkSize)(JNIEnv* env, jclass, jobjectArray m, jint nRows)
{
    // Not wrapped in described, so a failure leaves through converting, which names a pending Java
    // exception before rethrowing.
    converting<void>(env, [&](JNIEnv* env) { checkSizeMatrix(env, m, nRows); });
}

// "EXT1xEXT2 v,v,..." of the matrix made from a.
CONVERTER_NATIVE(jstring, toColumn)(JNIEnv* env, jclass, jdoubleArray a)
{
    return converting<jstring>(env, [&](JNIEnv* env) {
        // Starts as 2 by 2, so the reported extents show what size the conversion left, not merely
        // what was allocated here.
        Array<double, 2> column(2, 2);
        jdA1cppdA2(env, a, column);
        std::string out = std::to_string(column.dim(0)) + "x" + std::to_string(column.dim(1)) + " ";
        for (std::size_t i = 0; i < column.numel(); ++i) out += (i ? "," : "") + text(column[i]);
        return toJavaNew(env, out);
    });
}

// Sets every element through a holder made with the mode.
template <typename Holder, typename JArray, typename T>
void fillThrough(JNIEnv* env, JArray a, jint mode, T value)
{
    // Read before the holder is made, so this function makes no JNI call of its own while the
    // elements are held. The array must not be null.
    const jsize n = env->GetArrayLength(a);
    // The mode decides whether the writes reach Java if the JVM handed out a copy: in JNI, 0
    // copies back and frees, while JNI_ABORT frees without copying.
    Holder holder(env, a, nullptr, mode);
    auto* elements = static_cast<T*>(holder.get());
    for (jsize i = 0; i < n; ++i) elements[i] = value;
}

CONVERTER_NATIVE(void, fillDoubles)(JNIEnv* env, jclass, jdoubleArray a, jint mode, jdouble value)
{
    converting<void>(env, [&](JNIEnv* env) { fillThrough<jdoubleArrayRH>(env, a, mode, value); });
}

CONVERTER_NATIVE(void, fillFloats)(JNIEnv* env, jclass, jfloatArray a, jint mode, jfloat value)
{
    converting<void>(env, [&](JNIEnv* env) { fillThrough<jfloatArrayRH>(env, a, mode, value); });
}

CONVERTER_NATIVE(void, fillInts)(JNIEnv* env, jclass, jintArray a, jint mode, jint value)
{
    converting<void>(env, [&](JNIEnv* env) { fillThrough<jintArrayRH>(env, a, mode, value); });
}

CONVERTER_NATIVE(void, fillBytes)(JNIEnv* env, jclass, jbyteArray a, jint mode, jbyte value)
{
    // The element type is deduced from the value, so the cast makes fillThrough write through a
    // signed char pointer.
    converting<void>(
        env, [&](JNIEnv* env) { fillThrough<jbyteArrayRH>(env, a, mode, static_cast<signed char>(value)); });
}

// "len=N sum=S", or "len=0 null" when the holder has no elements.
template <typename Holder, typename JArray, typename T>
std::string sumThrough(JNIEnv* env, JArray a)
{
    // A non-null dummy, so that a null seen after construction must have been stored by the
    // holder; likewise -1 for the length. It must not be read before the holder replaces it.
    T* elements = reinterpret_cast<T*>(1);
    int length = -1;
    Holder holder(env, a, nullptr, JNI_ABORT, elements, length);
    if (!elements) return "len=" + std::to_string(length) + " null";
    // Summed as double, so large ints do not overflow: two elements of 2000000000 give "len=2
    // sum=4e+09".
    double sum = 0;
    for (int i = 0; i < length; ++i) sum += elements[i];
    return "len=" + std::to_string(length) + " sum=" + text(sum);
}

CONVERTER_NATIVE(jstring, sumOptionalDoubles)(JNIEnv* env, jclass, jdoubleArray a)
{
    return converting<jstring>(env, [&](JNIEnv* env) {
        const std::string described = sumThrough<jdoubleArray1RH, jdoubleArray, double>(env, a);
        // Read after sumThrough has returned and its holder is gone, but before toJavaNew, so
        // creating the string is not in the reported number, though it is in lastCalls.
        const int calls = CountingEnv::active().calls();
        return toJavaNew(env, described + " calls=" + std::to_string(calls));
    });
}

CONVERTER_NATIVE(jstring, sumOptionalInts)(JNIEnv* env, jclass, jintArray a)
{
    return converting<jstring>(env, [&](JNIEnv* env) {
        const std::string described = sumThrough<jintArray1RH, jintArray, int>(env, a);
        // Taken before the string is made, as for the doubles, so both reports count the same span
        // of work.
        const int calls = CountingEnv::active().calls();
        return toJavaNew(env, described + " calls=" + std::to_string(calls));
    });
}
