// Natives of com.tolvex.nativejni.util.VVSparseExch: read access to a vector of vectors of sparse
// matrices held in a property value and shared with it, each matrix named by two positions from 0.
#include "util/sparseexch.h"

#include "frame/propaccess.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::vvsparseexch {

namespace {

constexpr const char* source = "VVSparseExch";

constexpr vnbase::JniSite site(int line) { return tqjni::exchSite(source, line); }

using Matrices = std::vector<std::vector<Sparse>>;

const Matrices& matricesOf(JNIEnv* env, jobject handle)
{
    return tqjni::sparse::sharedVectorOf<Matrices>(env, handle, source);
}

const std::vector<Sparse>& innerAt(JNIEnv* env, jobject handle, jint i)
{
    return tqjni::sparse::elementAt(source, matricesOf(env, handle), i);
}

const Sparse& sparseAt(JNIEnv* env, jobject handle, jint i, jint j)
{
    return tqjni::sparse::elementAt(source, innerAt(env, handle, i), j);
}

}  // namespace

#define VVSPARSEEXCH_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_VVSparseExch_##name

// The queries of the matrix at a pair of positions, one entry each.
#define VVSPARSEEXCH_QUERY(type, name, query)                                                                        \
    VVSPARSEEXCH_NATIVE(type, name)(JNIEnv * env, jclass, jobject handle, jint i, jint j)                            \
    {                                                                                                                \
        return vnbase::jniEntry<type>(env, site(__LINE__), [&] { return query(sparseAt(env, handle, i, j)); });     \
    }

VVSPARSEEXCH_QUERY(jboolean, isReal, tqjni::sparse::isReal)
VVSPARSEEXCH_QUERY(jlong, getM, tqjni::sparse::rowCount)
VVSPARSEEXCH_QUERY(jlong, getN, tqjni::sparse::columnCount)
VVSPARSEEXCH_QUERY(jlong, getNnz, tqjni::sparse::storedCount)
VVSPARSEEXCH_QUERY(jdouble, getColPtr, tqjni::sparse::columnStarts)
VVSPARSEEXCH_QUERY(jdouble, getRow, tqjni::sparse::rowIndices)
VVSPARSEEXCH_QUERY(jdouble, getAdr, tqjni::sparse::values)

VVSPARSEEXCH_NATIVE(void, initVVSparseExch)(JNIEnv* env, jclass, jobject handle, jobject prop, jstring name)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::Prop& set = tqjni::propOf(env, prop);
        const std::string key = tqjni::narrowText(env, name);
        vnbase::storeNewWorkspace(env, handle, set.get<std::shared_ptr<Matrices>>(key));
    });
}

VVSPARSEEXCH_NATIVE(jint, getLen)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return static_cast<jint>(matricesOf(env, handle).size()); });
}

VVSPARSEEXCH_NATIVE(jint, getVectorLen)(JNIEnv* env, jclass, jobject handle, jint i)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return static_cast<jint>(innerAt(env, handle, i).size()); });
}

// The table is pinned before the positions are checked.
VVSPARSEEXCH_NATIVE(void, getIdx)(JNIEnv* env, jclass, jobject handle, jobjectArray idx, jint i, jint j)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::sparse::IndexTable table(env, source, idx);
        const Sparse& matrix = sparseAt(env, handle, i, j);
        table.write(source, matrix, tqjni::sparse::all(matrix));
    });
}

VVSPARSEEXCH_NATIVE(void, getReal)(JNIEnv* env, jclass, jobject handle, jdoubleArray out, jint i, jint j)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::sparse::PartsOut parts(env, source, out);
        const Sparse& matrix = sparseAt(env, handle, i, j);
        parts.write(source, matrix, tqjni::sparse::Part::real, tqjni::sparse::all(matrix));
    });
}

VVSPARSEEXCH_NATIVE(void, cleanupVVSparseExch)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::cleanupWorkspace<Matrices>(env, handle); });
}

}  // namespace tqjni::vvsparseexch
