// Entries of com.tolvex.nativejni.geom.Geom1: 1D parts from coordinates and up/down rows, and
// 1D assemblies.
#include "frame/geomframe.h"

#include "tqtolvexgeom/geomprim.h"

#include <jni.h>

#include <memory>
#include <vector>

#define GEOM1_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_Geom1_##name

namespace tqjni::geom1 {

using geomframe::geom1Class;

// The coordinates pinned for the call.
struct Coordinates {
    double* values = nullptr;
    int count = 0;
    jdoubleArray1RH pin;

    Coordinates(JNIEnv* env, jdoubleArray array) : pin(env, array, nullptr, JNI_ABORT, values, count) {}
};

// The two up/down rows pinned for the call; a null matrix gives no rows and length 0.
struct UpDownRows {
    std::vector<std::shared_ptr<jintArrayRH>> holders;
    std::vector<int*> rows;
    int length = 0;

    UpDownRows(JNIEnv* env, jobjectArray matrix) { jiM2viAH(env, matrix, 2, holders, JNI_ABORT, rows, length); }
};

}  // namespace tqjni::geom1

using tqjni::geom1::geom1Class;

GEOM1_NATIVE(void, createGeom1s)(JNIEnv* env, jclass, jobject result, jint type, jdoubleArray coords)
{
    geom1Class.entry<void>(env, __LINE__, [&] {
        const tqjni::geom1::Coordinates c(env, coords);
        tqjni::geomframe::deliver(env, result, vngeom::GeomPrim::createGeom1Part(type, c.values, c.count));
    });
}

GEOM1_NATIVE(void, createGeom1)(JNIEnv* env, jclass, jobject result, jint type, jdoubleArray coords,
                                jobjectArray upDown)
{
    geom1Class.entry<void>(env, __LINE__, [&] {
        const tqjni::geom1::Coordinates c(env, coords);
        const tqjni::geom1::UpDownRows ud(env, upDown);
        tqjni::geomframe::deliver(env, result,
                                  vngeom::GeomPrim::createGeom1Part(type, c.values, c.count, ud.rows, ud.length));
    });
}

GEOM1_NATIVE(void, createGeom1f)(JNIEnv* env, jclass, jobject result, jint type, jdoubleArray coords,
                                 jobjectArray upDown, jdouble tolerance)
{
    geom1Class.entry<void>(env, __LINE__, [&] {
        const tqjni::geom1::Coordinates c(env, coords);
        const tqjni::geom1::UpDownRows ud(env, upDown);
        tqjni::geomframe::deliver(
            env, result, vngeom::GeomPrim::createGeom1Part(type, c.values, c.count, ud.rows, ud.length, tolerance));
    });
}

GEOM1_NATIVE(void, createAssembly1)(JNIEnv* env, jclass, jobject result, jint type)
{
    geom1Class.entry<void>(env, __LINE__, [&] {
        tqjni::geomframe::deliver(env, result, vngeom::GeomPrim::createGeomAssembly(1, type));
    });
}
