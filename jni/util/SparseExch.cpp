// Natives of com.tolvex.nativejni.util.SparseExch: one sparse matrix owned by its handle, built
// from triplets or opened from a property value, read whole, by blocks or through its storage.
#include "util/sparseexch.h"

#include "frame/propaccess.h"

#include <jni.h>

#include <complex>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tqjni::sparseexch {

namespace {

constexpr const char* source = "SparseExch";

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite(source, line); }

Sparse& matrixOf(JNIEnv* env, jobject handle) { return vnbase::workspaceOf<Sparse>(env, handle); }

// The new matrix becomes the handle's workspace; a holding handle keeps its own and the new one
// is freed.
void storeMatrix(JNIEnv* env, jobject handle, std::unique_ptr<Sparse> matrix)
{
    vnbase::storeWorkspace(env, handle, std::move(matrix));
}

// A Java index sign-extended to the library's unsigned counts, so that a negative one lies
// beyond any count.
std::vector<unsigned long> indices(const int* values, int n)
{
    std::vector<unsigned long> out(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) out[k] = static_cast<unsigned long>(static_cast<long>(values[k]));
    return out;
}

void requireBelow(const std::vector<unsigned long>& values, std::uint64_t limit, const char* key, int line)
{
    for (unsigned long value : values)
        if (value >= limit) throw vnbase::Exception(source, line, key);
}

void addTriplets(JNIEnv* env, jobject handle, jintArray rows, jintArray cols, jdoubleArray vals, jboolean real)
{
    Sparse& matrix = matrixOf(env, handle);
    double* values = nullptr;
    int* rowValues = nullptr;
    int* colValues = nullptr;
    int n = 0;
    int nRows = 0;
    int nCols = 0;
    jdoubleArray1RH valsPin(env, vals, nullptr, JNI_ABORT, values, n);
    jintArray1RH rowsPin(env, rows, nullptr, JNI_ABORT, rowValues, nRows);
    jintArray1RH colsPin(env, cols, nullptr, JNI_ABORT, colValues, nCols);
    if (!vals || !rows || !cols || nRows != n || nCols != n)
        throw vnbase::Exception(source, __LINE__, tqjni::sparse::outOfBounds);
    const std::vector<unsigned long> rowIndices = indices(rowValues, n);
    const std::vector<unsigned long> colIndices = indices(colValues, n);
    requireBelow(rowIndices, matrix.getM(), "Invalid_values_in_row_vector", __LINE__);
    requireBelow(colIndices, matrix.getN(), "Invalid_values_in_column_vector", __LINE__);
    Sparse added;
    added.vectorTripletToSparse(rowIndices, colIndices, std::vector<double>(values, values + n), matrix.getM(),
                                matrix.getN());
    const std::complex<double> factor = real ? std::complex<double>(1, 0) : std::complex<double>(0, 1);
    matrix.addScaled(factor, added, 1);
}

}  // namespace

#define SPARSEEXCH_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_SparseExch_##name

// The queries of the matrix, one entry each.
#define SPARSEEXCH_QUERY(type, name, query)                                                                      \
    SPARSEEXCH_NATIVE(type, name)(JNIEnv * env, jclass, jobject handle)                                          \
    {                                                                                                            \
        return vnbase::jniEntry<type>(env, site(__LINE__), [&] { return query(matrixOf(env, handle)); });       \
    }

SPARSEEXCH_QUERY(jboolean, isReal, tqjni::sparse::isReal)
SPARSEEXCH_QUERY(jlong, getM, tqjni::sparse::rowCount)
SPARSEEXCH_QUERY(jlong, getN, tqjni::sparse::columnCount)
SPARSEEXCH_QUERY(jlong, getNnz, tqjni::sparse::storedCount)
SPARSEEXCH_QUERY(jdouble, getColPtr, tqjni::sparse::columnStarts)
SPARSEEXCH_QUERY(jdouble, getRow, tqjni::sparse::rowIndices)
SPARSEEXCH_QUERY(jdouble, getAdr, tqjni::sparse::values)

// A negative count would wrap to a size no matrix has (and a column count of -1 to no column
// starts at all), so it is refused.
SPARSEEXCH_NATIVE(void, initWSDim)(JNIEnv* env, jclass, jobject handle, jint m, jint n, jint nnz, jboolean real)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        if (m < 0 || n < 0 || nnz < 0) throw std::invalid_argument("negative sparse matrix size");
        auto matrix = std::make_unique<Sparse>();
        matrix->zeros(static_cast<std::uint64_t>(m), static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(nnz),
                      !real);
        storeMatrix(env, handle, std::move(matrix));
    });
}

SPARSEEXCH_NATIVE(void, initWSProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::Prop& set = tqjni::propOf(env, prop);
        const std::string key = tqjni::narrowText(env, name);
        auto matrix = std::make_unique<Sparse>();
        *matrix = set.get<Sparse>(key).convertToCol();
        storeMatrix(env, handle, std::move(matrix));
    });
}

SPARSEEXCH_NATIVE(void, toProp)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const Sparse& matrix = matrixOf(env, handle);
        vnbase::Prop& set = tqjni::propOf(env, prop);
        set.setany(tqjni::narrowText(env, name), vnboost::any(matrix));
    });
}

SPARSEEXCH_NATIVE(void, getIdx)(JNIEnv* env, jclass, jobject handle, jobjectArray idx)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const Sparse& matrix = matrixOf(env, handle);
        tqjni::sparse::IndexTable(env, source, idx).write(source, matrix, tqjni::sparse::all(matrix));
    });
}

SPARSEEXCH_NATIVE(void, getIdxBlock)(JNIEnv* env, jclass, jobject handle, jobjectArray idx, jint a, jint b)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const Sparse& matrix = matrixOf(env, handle);
        tqjni::sparse::IndexTable(env, source, idx).write(source, matrix, {a, b});
    });
}

// The part reads, whole and by blocks.
#define SPARSEEXCH_PARTS(name, part)                                                                              \
    SPARSEEXCH_NATIVE(void, name)(JNIEnv * env, jclass, jobject handle, jdoubleArray out)                         \
    {                                                                                                             \
        vnbase::jniEntry<void>(env, site(__LINE__), [&] {                                                         \
            const Sparse& matrix = matrixOf(env, handle);                                                         \
            tqjni::sparse::PartsOut(env, source, out).write(source, matrix, part, tqjni::sparse::all(matrix));  \
        });                                                                                                       \
    }                                                                                                             \
    SPARSEEXCH_NATIVE(void, name##Block)(JNIEnv * env, jclass, jobject handle, jdoubleArray out, jint a, jint b) \
    {                                                                                                             \
        vnbase::jniEntry<void>(env, site(__LINE__), [&] {                                                         \
            const Sparse& matrix = matrixOf(env, handle);                                                         \
            tqjni::sparse::PartsOut(env, source, out).write(source, matrix, part, {a, b});                       \
        });                                                                                                       \
    }

SPARSEEXCH_PARTS(getReal, tqjni::sparse::Part::real)
SPARSEEXCH_PARTS(getImag, tqjni::sparse::Part::imag)

SPARSEEXCH_NATIVE(void, addSparseMatrixVals)
(JNIEnv* env, jclass, jobject handle, jintArray rows, jintArray cols, jdoubleArray vals, jboolean real)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { addTriplets(env, handle, rows, cols, vals, real); });
}

SPARSEEXCH_NATIVE(void, cleanupSparseExch)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::freeWorkspace<Sparse>(env, handle);
    });
}

}  // namespace tqjni::sparseexch
