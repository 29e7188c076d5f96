// Natives of com.tolvex.nativejni.util.VSparseExch: read access to a vector of sparse matrices
// held in a property value and shared with it, each matrix named by its position from 0.
#include "util/sparseexch.h"

#include "frame/propaccess.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::vsparseexch {

namespace {

constexpr const char* source = "VSparseExch";

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite(source, line); }

using Matrices = std::vector<Sparse>;

const Matrices& matricesOf(JNIEnv* env, jobject handle)
{
    return tqjni::sparse::sharedVectorOf<Matrices>(env, handle, source);
}

// The matrix at position i, checked before anything else is done.
const Sparse& matrixAt(JNIEnv* env, jobject handle, jint i)
{
    return tqjni::sparse::elementAt(source, matricesOf(env, handle), i);
}

}  // namespace

#define VSPARSEEXCH_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_VSparseExch_##name

// The queries of the matrix at a position, one entry each.
#define VSPARSEEXCH_QUERY(type, name, query)                                                                     \
    VSPARSEEXCH_NATIVE(type, name)(JNIEnv * env, jclass, jobject handle, jint i)                                 \
    {                                                                                                            \
        return vnbase::jniEntry<type>(env, site(__LINE__), [&] { return query(matrixAt(env, handle, i)); });    \
    }

VSPARSEEXCH_QUERY(jboolean, isReal, tqjni::sparse::isReal)
VSPARSEEXCH_QUERY(jlong, getM, tqjni::sparse::rowCount)
VSPARSEEXCH_QUERY(jlong, getN, tqjni::sparse::columnCount)
VSPARSEEXCH_QUERY(jlong, getNnz, tqjni::sparse::storedCount)
VSPARSEEXCH_QUERY(jdouble, getColPtr, tqjni::sparse::columnStarts)
VSPARSEEXCH_QUERY(jdouble, getRow, tqjni::sparse::rowIndices)
VSPARSEEXCH_QUERY(jdouble, getAdr, tqjni::sparse::values)

VSPARSEEXCH_NATIVE(void, create)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::Prop& set = tqjni::propOf(env, prop);
        const std::string key = tqjni::narrowText(env, name);
        vnbase::storeNewWorkspace(env, handle, set.get<std::shared_ptr<Matrices>>(key));
    });
}

VSPARSEEXCH_NATIVE(jint, getLen)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return static_cast<jint>(matricesOf(env, handle).size()); });
}

VSPARSEEXCH_NATIVE(void, getIdx)(JNIEnv* env, jclass, jobject handle, jobjectArray idx, jint i)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const Sparse& matrix = matrixAt(env, handle, i);
        tqjni::sparse::IndexTable(env, source, idx).write(source, matrix, tqjni::sparse::all(matrix));
    });
}

VSPARSEEXCH_NATIVE(void, getReal)(JNIEnv* env, jclass, jobject handle, jdoubleArray out, jint i)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const Sparse& matrix = matrixAt(env, handle, i);
        tqjni::sparse::PartsOut(env, source, out)
            .write(source, matrix, tqjni::sparse::Part::real, tqjni::sparse::all(matrix));
    });
}

VSPARSEEXCH_NATIVE(void, cleanupVSparseExch)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::cleanupWorkspace<Matrices>(env, handle); });
}

}  // namespace tqjni::vsparseexch
