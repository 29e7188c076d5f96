#pragma once

// What the source files of com.tolvex.nativejni.geom.Geom2 share: their export names, the
// tables they pin and the kernel curves of their handles.
#include "frame/geomframe.h"
#include "geom/geomtables.h"

#include "tqgeom/tolvexcurve2.h"

#include <jni.h>

#include <memory>
#include <vector>

#define GEOM2_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_Geom2_##name

namespace tqjni::geom2entries {

using geomtables::pin;
using geomtables::PinnedInts;
using geomtables::PinnedReals;

// The kernel curves of a CPointer[]: none for a null array, an empty pointer for a handle
// without workspace; a null element fails with "JNI_exception".
inline std::vector<std::shared_ptr<TolvexCurve2>> curvesOf(JNIEnv* env, jobjectArray handles)
{
    return geomtables::handlesOf<TolvexCurve2>(env, handles);
}

}  // namespace tqjni::geom2entries
