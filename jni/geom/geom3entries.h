#pragma once

// What the source files of com.tolvex.nativejni.geom.Geom3 share: their export names and the
// objects behind their geometry handles.
#include "tqgeom/geom3.h"
#include "frame/geomframe.h"

#include <jni.h>

#include <memory>

#define GEOM3_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_Geom3_##name

namespace tqjni::geom3entries {

// The 3D geometry of a required handle, shared for the call; an object of another space
// dimension fails with "Internal_geometry_error", "Geom3 object expected".
inline std::shared_ptr<Geom3> geom3Of(JNIEnv* env, jobject handle)
{
    return geom3_cast(geomframe::geometryOf(env, handle, geomframe::geom3Class));
}

}  // namespace tqjni::geom3entries
