#pragma once

// The Java arguments the geometry factories take: tables pinned row by row, pinned int vectors,
// copied matrices, texts and lists of handles.
#include "tqarray/array.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace tqjni::geomtables {

// The rows of a Java table pinned for the call, released without copying back; a null table
// has no rows and 0 columns.
template <typename Holder, typename Element>
struct PinnedTable {
    std::vector<std::shared_ptr<Holder>> holders;
    std::vector<Element*> rows;
    int columns = 0;
};

using PinnedInts = PinnedTable<jintArrayRH, int>;
using PinnedReals = PinnedTable<jdoubleArrayRH, double>;

// Pins a table of exactly rows rows.
inline void pin(JNIEnv* env, jobjectArray table, int rows, PinnedInts& out)
{
    jiM2viAH(env, table, rows, out.holders, JNI_ABORT, out.rows, out.columns);
}

inline void pin(JNIEnv* env, jobjectArray table, int rows, PinnedReals& out)
{
    jdM2vdAH(env, table, rows, out.holders, JNI_ABORT, out.rows, out.columns);
}

// An int[] pinned for the call; a null array gives a null pointer and length 0.
struct PinnedVector {
    int* values = nullptr;
    int length = 0;
    jintArray1RH holder;

    PinnedVector(JNIEnv* env, jintArray array) : holder(env, array, nullptr, JNI_ABORT, values, length) {}
};

// A copy of a Java table: Java rows as rows, the first row's length as the column count.
template <typename T>
Array<T, 2> matrixOf(JNIEnv* env, jobjectArray table)
{
    Array<T, 2> m;
    toCpp(env, table, m);
    return m;
}

// One character per UTF-16 unit, '_' above 255; a null String gives "".
inline std::string textOf(JNIEnv* env, jstring s)
{
    std::string text;
    vnbase::jStr2CppStr(env, s, text);
    return text;
}

// The objects of a CPointer[] whose workspaces hold std::shared_ptr<T>: none for a null array, an
// empty pointer for a handle without workspace; a null element fails with "JNI_exception".
template <typename T>
std::vector<std::shared_ptr<T>> handlesOf(JNIEnv* env, jobjectArray handles)
{
    std::vector<std::shared_ptr<T>> out;
    toCpp(env, handles, out);
    return out;
}

}  // namespace tqjni::geomtables
