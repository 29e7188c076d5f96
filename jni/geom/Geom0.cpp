// Entries of com.tolvex.nativejni.geom.Geom0: point objects.
#include "frame/geomframe.h"

#include "tqgeom/geom0.h"

#include <jni.h>

#include <memory>

#define GEOM0_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_Geom0_##name

namespace tqjni::geom0 {

inline constexpr double defaultPointTolerance = 1e-10;

inline void createPoint(JNIEnv* env, int line, jobject result, jint type, jint points, double tolerance)
{
    geomframe::geom0Class.entry<void>(env, line, [&] {
        geomframe::deliver(env, result, std::make_shared<Geom0>(type, points, tolerance));
    });
}

}  // namespace tqjni::geom0

GEOM0_NATIVE(void, createGeom0)(JNIEnv* env, jclass, jobject result, jint type, jint points)
{
    tqjni::geom0::createPoint(env, __LINE__, result, type, points, tqjni::geom0::defaultPointTolerance);
}

GEOM0_NATIVE(void, createGeom0f)(JNIEnv* env, jclass, jobject result, jint type, jint points, jdouble tolerance)
{
    tqjni::geom0::createPoint(env, __LINE__, result, type, points, tolerance);
}
