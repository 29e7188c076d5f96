// Entries of com.tolvex.nativejni.geom.Geom3 that make new 3D objects: empty parts, assemblies
// and virtual geometry, and parts from kernel arrays in three layouts.
#include "geom/geom3entries.h"

#include "frame/geomframe.h"
#include "tqgeom/geommfd.h"
#include "geom/geomtables.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqgeom/tolvexcurve3.h"
#include "tqgeom/tolvexsurf.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/geomprim.h"

#include <jni.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace tqjni::geom3 {

using geomframe::geom3Class;
using geomtables::matrixOf;

// The five real and five integer matrices of the 55 and 32 layouts, copied reals first.
struct CopiedMatrices {
    std::array<Array<double, 2>, 5> reals;
    std::array<Array<int, 2>, 5> ints;

    CopiedMatrices(JNIEnv* env, const std::array<jobjectArray, 10>& javaPairs)
    {
        for (std::size_t k = 0; k < 5; ++k)
            reals[k] = matrixOf<double>(env, javaPairs[2 * k]);
        for (std::size_t k = 0; k < 5; ++k)
            ints[k] = matrixOf<int>(env, javaPairs[2 * k + 1]);
    }
};

}  // namespace tqjni::geom3

using tqjni::geom3::geom3Class;

GEOM3_NATIVE(void, createGeom3)(JNIEnv* env, jclass, jobject result, jint d)
{
    tqjni::geomframe::create(env, __LINE__, result, geom3Class,
                             [&] { return vngeom::GeomPrim::createTolvexPart(3, d); });
}

GEOM3_NATIVE(void, createAssembly3)(JNIEnv* env, jclass, jobject result, jint d)
{
    tqjni::geomframe::create(env, __LINE__, result, geom3Class,
                             [&] { return vngeom::GeomPrim::createGeomAssembly(3, d); });
}

GEOM3_NATIVE(void, createVirtual)(JNIEnv* env, jclass, jobject result, jint d)
{
    tqjni::geomframe::create(env, __LINE__, result, geom3Class, [&] { return vngeom::GeomPrim::createVirtual3D(d); });
}

GEOM3_NATIVE(void, createGeom3Part55)(JNIEnv* env, jclass, jobject result, jint a, jboolean b, jobjectArray r1,
                                      jobjectArray n1, jobjectArray r2, jobjectArray n2, jobjectArray r3,
                                      jobjectArray n3, jobjectArray r4, jobjectArray n4, jobjectArray r5,
                                      jobjectArray n5, jobjectArray curves3, jobjectArray surfs, jobjectArray curves2,
                                      jobject options)
{
    tqjni::geomframe::create(env, __LINE__, result, geom3Class, [&] {
        const tqjni::geom3::CopiedMatrices m(env, {r1, n1, r2, n2, r3, n3, r4, n4, r5, n5});
        const auto c3 = tqjni::geomtables::handlesOf<TolvexCurve3>(env, curves3);
        const auto s = tqjni::geomtables::handlesOf<TolvexSurf>(env, surfs);
        const auto c2 = tqjni::geomtables::handlesOf<TolvexCurve2>(env, curves2);
        vnbase::Prop& opts = tqjni::geomframe::propsOf(env, options, geom3Class);
        return vngeom::GeomPrim::createTolvex3Part55(a, b != JNI_FALSE, m.reals[0], m.ints[0], m.reals[1], m.ints[1],
                                                     m.reals[2], m.ints[2], m.reals[3], m.ints[3], m.reals[4],
                                                     m.ints[4], c3, s, c2, opts);
    });
}

GEOM3_NATIVE(void, createGeom3Part32)(JNIEnv* env, jclass, jobject result, jint a, jboolean b, jobjectArray r1,
                                      jobjectArray n1, jobjectArray r2, jobjectArray n2, jobjectArray r3,
                                      jobjectArray n3, jobjectArray r4, jobjectArray n4, jobjectArray r5,
                                      jobjectArray n5, jobjectArray mfds, jobjectArray curves2, jobject options)
{
    tqjni::geomframe::create(env, __LINE__, result, geom3Class, [&] {
        const tqjni::geom3::CopiedMatrices m(env, {r1, n1, r2, n2, r3, n3, r4, n4, r5, n5});
        const auto mf = tqjni::geomtables::handlesOf<GeomMfd>(env, mfds);
        const auto c2 = tqjni::geomtables::handlesOf<TolvexCurve2>(env, curves2);
        vnbase::Prop& opts = tqjni::geomframe::propsOf(env, options, geom3Class);
        return vngeom::GeomPrim::createTolvex3Part32(a, b != JNI_FALSE, m.reals[0], m.ints[0], m.reals[1], m.ints[1],
                                                     m.reals[2], m.ints[2], m.reals[3], m.ints[3], m.reals[4],
                                                     m.ints[4], mf, c2, opts);
    });
}

GEOM3_NATIVE(void, createGeom3Part31)(JNIEnv* env, jclass, jobject result, jint a, jboolean b, jobjectArray a1,
                                      jintArray a2, jobjectArray a3, jobjectArray a4, jobjectArray a5,
                                      jobjectArray a6, jobjectArray a7, jobjectArray a8, jobjectArray curves2,
                                      jobjectArray mfds, jdouble t)
{
    tqjni::geomframe::create(env, __LINE__, result, geom3Class, [&] {
        namespace gt = tqjni::geomtables;
        gt::PinnedReals t1, t4;
        gt::PinnedInts t3, t5, t6, t7, t8;
        gt::pin(env, a1, 3, t1);
        const gt::PinnedVector v2(env, a2);
        gt::pin(env, a3, 2, t3);
        gt::pin(env, a4, 2, t4);
        gt::pin(env, a5, 1, t5);
        gt::pin(env, a6, 3, t6);
        gt::pin(env, a7, 5, t7);
        gt::pin(env, a8, 3, t8);
        const auto c2 = gt::handlesOf<TolvexCurve2>(env, curves2);
        const auto mf = gt::handlesOf<GeomMfd>(env, mfds);
        return vngeom::GeomPrim::createTolvex3Part31(a, b != JNI_FALSE, t1.rows, t1.columns, v2.values, v2.length,
                                                     t3.rows, t3.columns, t4.rows, t4.columns, t5.rows, t5.columns,
                                                     t6.rows, t6.columns, t7.rows, t7.columns, t8.rows, t8.columns,
                                                     c2, mf, t);
    });
}
