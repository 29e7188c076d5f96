#include "tqutil/vnjarray.h"

#include <algorithm>
#include <bit>

using vnbase::Exception;
using vnbase::JNI_exception;
using vnbase::LocalRefGuard;

namespace {

constexpr const char* vnjarraySource = "vnjarray";

// Where a reader reports a wrong row count, a null row and a row of another length.
struct ReaderLines {
    int rowCount;
    int nullRow;
    int rowLength;
};

// Takes the common row length from row 0 and refuses any later row of another length.
struct CommonLength {
    int& nCols;
    int line;
    void operator()(JNIEnv* env, jsize i, jarray row) const
    {
        const jsize length = env->GetArrayLength(row);
        if (i == 0)
            nCols = length;
        else if (length != nCols)
            throw Exception(vnjarraySource, line, "Irregular_number_of_columns");
    }
};

// Pins rows 0 to n - 1 of m into the slots of holders and rows (already of size n); judgeRow
// sees each row before it is pinned.
template <typename Holder, typename JudgeRow>
void pinRows(JNIEnv* env, jobjectArray m, jsize n, std::vector<std::shared_ptr<Holder>>& holders, int mode,
             std::vector<typename Holder::Element*>& rows, int nullRowLine, const JudgeRow& judgeRow)
{
    for (jsize i = 0; i < n; ++i) {
        LocalRefGuard row(env, env->GetObjectArrayElement(m, i));
        if (!row.ref) throw Exception(vnjarraySource, nullRowLine, JNI_exception);
        judgeRow(env, i, static_cast<jarray>(row.ref));
        auto holder = std::make_shared<Holder>(env, static_cast<typename Holder::JArray>(row.ref), nullptr, mode);
        row.take();
        rows[i] = holder->get();
        holders[i] = std::move(holder);
    }
}

template <typename Holder>
void resizeSlots(std::vector<std::shared_ptr<Holder>>& holders, std::vector<typename Holder::Element*>& rows, int n)
{
    const std::size_t slots = std::max(n, 0);
    holders.resize(slots);
    rows.resize(slots);
}

template <typename Holder>
void readGivenRows(JNIEnv* env, jobjectArray m, int nRows, std::vector<std::shared_ptr<Holder>>& holders, int mode,
                   std::vector<typename Holder::Element*>& rows, int& nCols, const ReaderLines& lines)
{
    nCols = 0;
    if (!m) return;
    resizeSlots(holders, rows, nRows);
    if (env->GetArrayLength(m) != nRows) throw Exception(vnjarraySource, lines.rowCount, "Illegal_number_of_rows");
    pinRows(env, m, nRows, holders, mode, rows, lines.nullRow, CommonLength{nCols, lines.rowLength});
}

template <typename Holder>
void readAllRows(JNIEnv* env, jobjectArray m, std::vector<std::shared_ptr<Holder>>& holders, int mode,
                 std::vector<typename Holder::Element*>& rows, int& nRows, int& nCols, const ReaderLines& lines)
{
    nCols = 0;
    nRows = 0;
    if (!m) return;
    nRows = env->GetArrayLength(m);
    resizeSlots(holders, rows, nRows);
    pinRows(env, m, nRows, holders, mode, rows, lines.nullRow, CommonLength{nCols, lines.rowLength});
}

constexpr ReaderLines doubleGivenRows{185, 191, 196};

}  // namespace

void jdM2vdAH(JNIEnv* env, jobjectArray m, std::vector<std::shared_ptr<jdoubleArrayRH>>& holders, int mode,
              std::vector<double*>& rows)
{
    const jsize n = m ? env->GetArrayLength(m) : 0;
    resizeSlots(holders, rows, n);
    pinRows(env, m, n, holders, mode, rows, 222, [](JNIEnv*, jsize, jarray) {});
}

void jdM2vdAH(JNIEnv* env, jobjectArray m, std::vector<std::shared_ptr<jdoubleArrayRH>>& holders, int mode,
              std::vector<double*>& rows, int& nRows, int& nCols)
{
    readAllRows(env, m, holders, mode, rows, nRows, nCols, {0, 249, 254});
}

void jdM2vdAH(JNIEnv* env, jobjectArray m, int nRows, std::vector<std::shared_ptr<jdoubleArrayRH>>& holders, int mode,
              std::vector<double*>& rows, int& nCols)
{
    readGivenRows(env, m, nRows, holders, mode, rows, nCols, doubleGivenRows);
}

void jdA32vvdAH(JNIEnv* env, jobjectArray m, int nSlices, int nRows,
                std::vector<std::vector<std::shared_ptr<jdoubleArrayRH>>>& holders, int mode,
                std::vector<std::vector<double*>>& rows, int& nCols)
{
    nCols = 0;
    if (!m) return;
    const std::size_t slots = std::max(nSlices, 0);
    holders.resize(slots);
    rows.resize(slots);
    if (env->GetArrayLength(m) != nSlices) throw Exception(vnjarraySource, 274, "Illegal_number_of_rows");
    int firstCols = 0;
    for (jsize i = 0; i < nSlices; ++i) {
        LocalRefGuard slice(env, env->GetObjectArrayElement(m, i));
        if (!slice.ref) throw Exception(vnjarraySource, 280, JNI_exception);
        if (env->GetArrayLength(static_cast<jarray>(slice.ref)) != nRows)
            throw Exception(vnjarraySource, 284, "Illegal_number_of_columns");
        readGivenRows(env, static_cast<jobjectArray>(slice.ref), nRows, holders[i], mode, rows[i], nCols,
                      doubleGivenRows);
        if (i == 0)
            firstCols = nCols;
        else if (nCols != firstCols)
            throw Exception(vnjarraySource, 288, "Irregular_number_of_columns");
    }
}

void jfM2vfAH(JNIEnv* env, jobjectArray m, int nRows, std::vector<std::shared_ptr<jfloatArrayRH>>& holders, int mode,
              std::vector<float*>& rows, int& nCols)
{
    readGivenRows(env, m, nRows, holders, mode, rows, nCols, {303, 309, 314});
}

void jiM2viAH(JNIEnv* env, jobjectArray m, int nRows, std::vector<std::shared_ptr<jintArrayRH>>& holders, int mode,
              std::vector<int*>& rows, int& nCols)
{
    readGivenRows(env, m, nRows, holders, mode, rows, nCols, {334, 340, 345});
}

void jiM2viAH(JNIEnv* env, jobjectArray m, std::vector<std::shared_ptr<jintArrayRH>>& holders, int mode,
              std::vector<int*>& rows, int& nRows, int& nCols)
{
    readAllRows(env, m, holders, mode, rows, nRows, nCols, {0, 372, 377});
}

void jiM2viAH(JNIEnv* env, jobjectArray m, int nRows, std::vector<std::shared_ptr<jintArrayRH>>& holders, int mode,
              std::vector<int*>& rows, std::vector<int>& rowLengths)
{
    if (!m) return;
    resizeSlots(holders, rows, nRows);
    rowLengths.resize(std::max(nRows, 0));
    if (env->GetArrayLength(m) != nRows) throw Exception(vnjarraySource, 398, "Illegal_number_of_rows");
    pinRows(env, m, nRows, holders, mode, rows, 404,
            [&](JNIEnv*, jsize i, jarray row) { rowLengths[i] = env->GetArrayLength(row); });
}

void checkSizeMatrix(JNIEnv* env, jobjectArray m, int nRows)
{
    const jsize n = m ? env->GetArrayLength(m) : 0;
    if (n != nRows) throw Exception(vnjarraySource, 553, "Illegal_number_of_rows");
    int nCols = 0;
    const CommonLength sameLength{nCols, 562};
    for (jsize i = 0; i < n; ++i) {
        LocalRefGuard row(env, env->GetObjectArrayElement(m, i));
        if (!row.ref) throw Exception(vnjarraySource, 558, JNI_exception);
        sameLength(env, i, static_cast<jarray>(row.ref));
    }
}

void jdA1cppdA2(JNIEnv* env, jdoubleArray a, Array<double, 2>& out)
{
    if (!a) {
        out = Array<double, 2>();
        return;
    }
    const jsize n = env->GetArrayLength(a);
    out.resize(n, 1);
    jdoubleArrayRH values(env, a, nullptr, JNI_ABORT);
    std::copy_n(values.get(), n, out.data());
}

namespace {

constexpr const char* notAnArrayValue = "Internal_error_array_processing";

template <std::size_t N>
using SingleArray = Array<double, N>;
template <std::size_t N>
using ArrayVector = std::vector<Array<double, N>>;

// use(held) for the first of std::shared_ptr<Holds<1>>, <2>, <3> that the value holds, through a
// share of its own.
template <template <std::size_t> class Holds, std::size_t N = 1, typename Use>
auto useHeld(vnboost::any& value, int line, const Use& use)
{
    if (auto* held = vnboost::any_cast<std::shared_ptr<Holds<N>>>(&value)) {
        const std::shared_ptr<Holds<N>> share = *held;
        if (!share) throw Exception(vnjarraySource, line, notAnArrayValue);
        return use(*share);
    }
    if constexpr (N < 3)
        return useHeld<Holds, N + 1>(value, line, use);
    else
        throw Exception(vnjarraySource, line, notAnArrayValue);
}

template <typename Arrays>
const typename Arrays::value_type& arrayAt(const Arrays& arrays, int index, int line)
{
    if (index < 0 || static_cast<std::size_t>(index) >= arrays.size()) throw Exception(vnjarraySource, line, notAnArrayValue);
    return arrays[index];
}

template <typename A>
jdouble addressOf(const A& a)
{
    return std::bit_cast<jdouble>(a.data());
}

}  // namespace

jintArray getDoubleArrayDim(JNIEnv* env, vnboost::any& value)
{
    return useHeld<SingleArray>(value, 501, [&](const auto& a) { return vnbase::jniarray::extentsToJava(env, a); });
}

jdoubleArray getDoubleArrayVal(JNIEnv* env, vnboost::any& value)
{
    return useHeld<SingleArray>(value, 517, [&](const auto& a) { return vnbase::jniarray::valuesToJava(env, a); });
}

jdouble getDoubleArrayAdr(JNIEnv*, vnboost::any& value)
{
    return useHeld<SingleArray>(value, 533, [](const auto& a) { return addressOf(a); });
}

int getDoubleArrayLen(JNIEnv*, vnboost::any& value)
{
    return useHeld<ArrayVector>(value, 486, [](const auto& arrays) { return static_cast<int>(arrays.size()); });
}

jintArray getDoubleArrayDim(JNIEnv* env, vnboost::any& value, int index)
{
    return useHeld<ArrayVector>(value, 429, [&](const auto& arrays) {
        return vnbase::jniarray::extentsToJava(env, arrayAt(arrays, index, 429));
    });
}

jdoubleArray getDoubleArrayVal(JNIEnv* env, vnboost::any& value, int index)
{
    return useHeld<ArrayVector>(value, 448, [&](const auto& arrays) {
        return vnbase::jniarray::valuesToJava(env, arrayAt(arrays, index, 448));
    });
}

jdouble getDoubleArrayAdr(JNIEnv*, vnboost::any& value, int index)
{
    return useHeld<ArrayVector>(value, 467, [&](const auto& arrays) { return addressOf(arrayAt(arrays, index, 467)); });
}
