// Entries of com.tolvex.nativejni.geom.Geom3 that build 3D geometry through the kernel: the
// primitives, the helix and curve sweeps, interpolation curves and edge extraction.
#include "geom/geom3entries.h"

#include "tqgeom/geom3part.h"
#include "frame/geomframe.h"
#include "geom/geomtables.h"
#include "tqutil/jniarrayutil.h"
#include "tqtolvexgeom/geomprim.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <jni.h>

#include <memory>
#include <utility>
#include <vector>

namespace tqjni::geom3shapes {

using geomframe::geom3Class;
using geomtables::textOf;

template <typename Make>
void create(JNIEnv* env, int line, jobject result, Make&& make)
{
    geomframe::create(env, line, result, geom3Class, std::forward<Make>(make));
}

inline const std::shared_ptr<Geom>& geometryOf(JNIEnv* env, jobject handle)
{
    return geomframe::geometryOf(env, handle, geom3Class);
}

inline vnbase::Prop& propsOf(JNIEnv* env, jobject handle) { return geomframe::propsOf(env, handle, geom3Class); }

// The geometry behind a sweep handle; virtual geometry is refused.
inline const std::shared_ptr<Geom>& sweepInputOf(JNIEnv* env, jobject handle)
{
    const std::shared_ptr<Geom>& geom = geometryOf(env, handle);
    if (geom->isVirtualGeom())
        throw vnbase::Exception(geom3Class.file, __LINE__, "Unsupported_operation_on_virtual_geometry");
    return geom;
}

// The kernel parts of a CPointer[], each narrowed: none for a null array; a null element fails
// with "JNI_exception", a handle without object with "Internal_error_JNI", any other object than a
// kernel 3D part in the cast.
inline std::vector<std::shared_ptr<Tolvex3Part>> kernelPartsOf(JNIEnv* env, jobjectArray handles)
{
    std::vector<std::shared_ptr<Tolvex3Part>> parts;
    for (const auto& geom : geomframe::geometriesOf(env, handles, geom3Class))
        parts.push_back(tolvex3part_cast(geom));
    return parts;
}

}  // namespace tqjni::geom3shapes

using tqjni::geom3shapes::geom3Class;

GEOM3_NATIVE(void, createNativeBlock)(JNIEnv* env, jclass, jobject result, jint c, jstring s, jdouble d1,
                                      jdouble d2, jdouble d3)
{
    tqjni::geom3shapes::create(env, __LINE__, result, [&] {
        return vngeom::GeomPrim::createBlock(c, tqjni::geom3shapes::textOf(env, s), d1, d2, d3);
    });
}

GEOM3_NATIVE(void, createNativeSphere)(JNIEnv* env, jclass, jobject result, jint c, jstring s)
{
    tqjni::geom3shapes::create(env, __LINE__, result, [&] {
        return vngeom::GeomPrim::createSphere(c, tqjni::geom3shapes::textOf(env, s));
    });
}

GEOM3_NATIVE(void, createNativeTorus)(JNIEnv* env, jclass, jobject result, jint c, jstring s, jdouble d1,
                                      jdouble d2, jdouble d3)
{
    tqjni::geom3shapes::create(env, __LINE__, result, [&] {
        return vngeom::GeomPrim::createTorus(c, tqjni::geom3shapes::textOf(env, s), d1, d2, d3);
    });
}

GEOM3_NATIVE(void, createNativeCone)(JNIEnv* env, jclass, jobject result, jint c, jstring s, jobject profile,
                                     jdouble d1, jdouble d2)
{
    tqjni::geom3shapes::create(env, __LINE__, result, [&] {
        const std::string text = tqjni::geom3shapes::textOf(env, s);
        std::shared_ptr<Tolvex2Part> part = tolvex2part_cast(tqjni::geom3shapes::geometryOf(env, profile));
        return vngeom::GeomPrim::createCone(c, text, std::move(part), d1, d2);
    });
}

GEOM3_NATIVE(void, createNativeCone2)(JNIEnv* env, jclass, jobject result, jint c, jdouble d1, jdouble d2,
                                      jdouble d3)
{
    tqjni::geom3shapes::create(env, __LINE__, result, [&] { return vngeom::GeomPrim::createCone(c, d1, d2, d3); });
}

GEOM3_NATIVE(void, createNativeHelix)(JNIEnv* env, jclass, jobject part, jobject options)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Tolvex3Part> kernelPart = tolvex3part_cast(tqjni::geom3shapes::geometryOf(env, part));
        kernelPart->helixSweep(tqjni::geom3shapes::propsOf(env, options));
    });
}

GEOM3_NATIVE(void, createNativeSweep)(JNIEnv* env, jclass, jobject result, jobject g1, jobject g2, jobject g3,
                                      jobject g4, jobject options)
{
    tqjni::geom3shapes::create(env, __LINE__, result, [&] {
        namespace gs = tqjni::geom3shapes;
        const std::shared_ptr<Geom3Part> first = geom3part_cast(gs::sweepInputOf(env, g1));
        const std::shared_ptr<Tolvex3Part> second = tolvex3part_cast(gs::sweepInputOf(env, g2));
        const std::shared_ptr<Tolvex3Part> third = tolvex3part_cast(gs::sweepInputOf(env, g3));
        const std::shared_ptr<Tolvex3Part> fourth = tolvex3part_cast(gs::sweepInputOf(env, g4));
        return Tolvex3Part::curveSweep(*first, *second, *third, *fourth, gs::propsOf(env, options));
    });
}

GEOM3_NATIVE(void, createInterpolationCurve)(JNIEnv* env, jclass, jobject result, jobject options)
{
    tqjni::geom3shapes::create(env, __LINE__, result, [&] {
        return vngeom::GeomPrim::createInterpolationCurve3D(tqjni::geom3shapes::propsOf(env, options));
    });
}

GEOM3_NATIVE(jdoubleArray, extractEdges)(JNIEnv* env, jclass, jobject part, jobjectArray parts, jobjectArray edges,
                                         jboolean flag, jdouble value)
{
    return geom3Class.entry<jdoubleArray>(env, __LINE__, [&] {
        const std::shared_ptr<Tolvex3Part> kernelPart = tolvex3part_cast(tqjni::geom3shapes::geometryOf(env, part));
        const auto others = tqjni::geom3shapes::kernelPartsOf(env, parts);
        std::vector<std::vector<int>> lists;
        toCpp(env, edges, lists);
        std::vector<double> values;
        kernelPart->extractEdgesFrom(others, lists, value, flag != JNI_FALSE, values);
        return toJavaNew(env, values);
    });
}
