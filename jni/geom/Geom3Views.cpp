// Entries of com.tolvex.nativejni.geom.Geom3 that answer questions about a 3D object: work planes
// on faces and edges, per-edge and per-face classifications, the mesh copy mapping, and views of
// virtual geometry on its real geometry.
#include "geom/geom3entries.h"

#include "tqgeom/geom3.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3virtual.h"
#include "frame/geomframe.h"
#include "tqgeom/geomjni.h"
#include "geom/geomtables.h"
#include "tqutil/jniarrayutil.h"
#include "tqarray/array.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::geom3views {

using geomframe::geom3Class;

// A new double[3][3] of the work plane that make gives for the handle's 3D object.
template <typename Make>
jobjectArray workPlane(JNIEnv* env, int line, jobject handle, Make&& make)
{
    return geom3Class.entry<jobjectArray>(env, line, [&] {
        const std::shared_ptr<Geom3> g = geom3entries::geom3Of(env, handle);
        return toJavaNew(env, make(*g));
    });
}

// A new int[] holding 1 for each face k of the handle's 3D object where test(geom, k) holds.
template <typename Test>
jintArray faceFlags(JNIEnv* env, int line, jobject handle, Test&& test)
{
    return geom3Class.entry<jintArray>(env, line, [&] {
        const std::shared_ptr<Geom3> g = geom3entries::geom3Of(env, handle);
        std::vector<int> flags(static_cast<std::size_t>(g->getNumFac()), 0);
        for (std::size_t k = 0; k < flags.size(); ++k) flags[k] = test(*g, static_cast<int>(k)) ? 1 : 0;
        return toJavaNew(env, flags);
    });
}

}  // namespace tqjni::geom3views

using tqjni::geom3views::geom3Class;

GEOM3_NATIVE(jobjectArray, faceParallelWorkPlane)(JNIEnv* env, jclass, jobject geom, jint face, jstring origin,
                                                  jboolean flag)
{
    return tqjni::geom3views::workPlane(env, __LINE__, geom, [&](const Geom3& g) {
        return g.faceParallelWorkPlane(face, tqjni::geomtables::textOf(env, origin), flag != JNI_FALSE);
    });
}

GEOM3_NATIVE(jobjectArray, edgeFaceWorkPlane)(JNIEnv* env, jclass, jobject geom, jint edge, jint face, jboolean flag,
                                              jdouble angle)
{
    return tqjni::geom3views::workPlane(
        env, __LINE__, geom, [&](const Geom3& g) { return g.edgeFaceWorkPlane(edge, face, angle, flag != JNI_FALSE); });
}

GEOM3_NATIVE(jobjectArray, getWorkPlaneFromCircularEdge)(JNIEnv* env, jclass, jobject geom, jint edge, jboolean flag)
{
    return tqjni::geom3views::workPlane(
        env, __LINE__, geom, [&](const Geom3& g) { return g.circularEdgeWorkPlane(edge, flag != JNI_FALSE); });
}

GEOM3_NATIVE(jobjectArray, getWorkPlaneFromPlanarEdge)(JNIEnv* env, jclass, jobject geom, jint edge, jboolean flag)
{
    return tqjni::geom3views::workPlane(
        env, __LINE__, geom, [&](const Geom3& g) { return g.planarEdgeWorkPlane(edge, flag != JNI_FALSE); });
}

GEOM3_NATIVE(jintArray, getEdgeSpannedDimension)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jintArray>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3> g = tqjni::geom3entries::geom3Of(env, geom);
        return toJavaNew(env, g->getEdgeSpannedDimension());
    });
}

GEOM3_NATIVE(jintArray, isFaceCylindrical)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom3views::faceFlags(env, __LINE__, geom, [](const Geom3& g, int k) { return g.isCylindrical(k); });
}

GEOM3_NATIVE(jintArray, isFaceSpherical)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom3views::faceFlags(env, __LINE__, geom, [](const Geom3& g, int k) { return g.isSpherical(k); });
}

// 1 for the faces of virtual geometry that are not plain real faces; real geometry is not asked.
GEOM3_NATIVE(jintArray, isFaceVirtual)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom3views::faceFlags(env, __LINE__, geom,
                                        [](const Geom3& g, int k) { return g.isVirtualGeom() && g.isVirtual(2, k); });
}

// The mapping of the object itself or, with meshGeometry, of its mesh geometry.
GEOM3_NATIVE(void, getCopyMapping)(JNIEnv* env, jclass, jobject geom, jobject options, jobject result,
                                   jboolean meshGeometry)
{
    using tqjni::geomframe::geom3CopyMapping;
    geom3CopyMapping.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3> g = geom3_cast(tqjni::geomframe::geometryOf(env, geom, geom3CopyMapping));
        vnbase::Prop& opts = tqjni::geomframe::propsOf(env, options, geom3CopyMapping);
        vnbase::Prop& out = tqjni::geomframe::propsOf(env, result, geom3CopyMapping);
        if (meshGeometry == JNI_FALSE) {
            g->getCopyMapping(opts, out);
            return;
        }
        std::shared_ptr<const Geom> holder;
        geom3_cast(g->getMeshGeometry({}, holder)).getCopyMapping(opts, out);
    });
}

GEOM3_NATIVE(jboolean, isVirtual)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jboolean>(
        env, __LINE__, [&] { return jboolean(tqjni::geom3entries::geom3Of(env, geom)->isVirtualGeom()); });
}

// A Geom3[1] whose handle shares the real geometry the virtual geometry presents.
GEOM3_NATIVE(jobjectArray, getGeomReal)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        const std::shared_ptr<Geom>& object = tqjni::geomframe::geometryOf(env, geom, geom3Class);
        const std::vector<std::shared_ptr<const Geom3>> real{
            geom3real_cast(geom3virtual_cast(*object).geomRealPtr())};
        jobjectArray out = nullptr;
        toJavaNew(env, real, out);
        return out;
    });
}

GEOM3_NATIVE(jobjectArray, getRealToVirtualMap)(JNIEnv* env, jclass, jobject geom, jobjectArray lists)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3> g = tqjni::geom3entries::geom3Of(env, geom);
        std::vector<std::vector<int>> real, map;
        toCpp(env, lists, real);
        g->getRealToVirtualMap(real, map);
        return toJavaNew(env, map);
    });
}
