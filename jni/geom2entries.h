#pragma once

// What the source files of com.tolvex.nativejni.geom.Geom2 share: their export names, the
// tables they pin and the kernel curves of their handles.
#include "geomframe.h"

#include "tolvexcurve2.h"
#include "vnjarray.h"

#include <jni.h>

#include <memory>
#include <vector>

#define GEOM2_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_Geom2_##name

namespace tqjni::geom2entries {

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

// The kernel curves of a CPointer[]: none for a null array, an empty pointer for a handle
// without workspace; a null element fails with "JNI_exception".
inline std::vector<std::shared_ptr<TolvexCurve2>> curvesOf(JNIEnv* env, jobjectArray handles)
{
    std::vector<std::shared_ptr<TolvexCurve2>> curves;
    toCpp(env, handles, curves);
    return curves;
}

}  // namespace tqjni::geom2entries
