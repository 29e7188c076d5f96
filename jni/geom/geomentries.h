#pragma once

// What the source files of com.tolvex.nativejni.geom.Geom share: their export names and the
// objects behind their handles.
#include "frame/geomframe.h"

#include "tqgeom/geom2.h"
#include "tqgeom/geom3.h"

#include <jni.h>

#include <memory>
#include <utility>

#define GEOM_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_Geom_##name

namespace tqjni::geom {

using geomframe::geomClass;

inline const std::shared_ptr<Geom>& geometryOf(JNIEnv* env, jobject handle)
{
    return geomframe::geometryOf(env, handle, geomClass);
}

inline vnbase::Prop& propsOf(JNIEnv* env, jobject handle) { return geomframe::propsOf(env, handle, geomClass); }

// Calls act on the object as Geom2 or Geom3 by its space dimension; other dimensions do nothing.
template <typename Act>
void byDimension(const std::shared_ptr<Geom>& geom, Act&& act)
{
    const int sdim = geom->getSDim();
    if (sdim == 2) act(*geom2_cast(geom));
    if (sdim == 3) act(*geom3_cast(geom));
}

// The entry of a table that read fills from the geometry, returned as a new Java array.
template <typename Table, typename Read>
jobjectArray tableEntry(JNIEnv* env, int line, jobject geom, Read&& read)
{
    return geomClass.entry<jobjectArray>(env, line, [&] {
        Table table;
        read(geometryOf(env, geom), table);
        return toJavaNew(env, table);
    });
}

}  // namespace tqjni::geom
