// Entries of com.tolvex.nativejni.geom.Geom on the kernel's parts: validity, chamfers and fillets
// of 2D parts, parts made from one native curve or surface, the parts' entity data, manifold
// types and their curve and surface lists.
#include "geom/geomentries.h"

#include "tqarray/array.h"
#include "tqgeom/geom1part.h"
#include "tqtolvexgeom/geomprim.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace tqjni::geomparts {

using geom::geometryOf;
using geom::propsOf;
using geomframe::geomClass;

// The fixed tolerance of the native-curve builder and the least one of the surface builder.
inline constexpr double nativeTolerance = 1e-10;

// Calls act on the kernel part of the object by its space dimension: 2 the 2D part, any other
// value the 3D part; another kind of object is refused by the cast.
template <typename Act>
decltype(auto) onKernelPart(const std::shared_ptr<Geom>& g, Act&& act)
{
    if (g->getSDim() == 2) return act(*tolvex2part_cast(g));
    return act(*tolvex3part_cast(g));
}

// The same, with 1D parts of the kernel's own.
template <typename Act>
decltype(auto) onPart(const std::shared_ptr<Geom>& g, Act&& act)
{
    if (g->getSDim() == 1) return act(*geom1part_cast(g));
    return onKernelPart(g, act);
}

// A 2D part's edit (chamfer, fillet): virtual geometry is refused before the property sets are read.
template <typename Edit>
void editPart(JNIEnv* env, int line, jobject geom, jobject options, jobject output, Edit&& edit)
{
    geomClass.entry<void>(env, line, [&] {
        const std::shared_ptr<Geom>& g = geometryOf(env, geom);
        if (g->isVirtualGeom())
            throw vnbase::Exception(geomClass.file, line, "Unsupported_operation_on_virtual_geometry");
        vnbase::Prop& opts = propsOf(env, options);
        vnbase::Prop& out = propsOf(env, output);
        edit(*tolvex2part_cast(g), opts, out);
    });
}

// The part of the native curve behind the handle, of the curve type of the space dimension.
template <typename Part>
void becomeCurve(JNIEnv* env, Part& part, jobject curve)
{
    using Curve = typename Part::Curve;
    part.createNativeCurve(tqjni::requiredPointer<Curve>(env, curve, geomClass.file, __LINE__), nativeTolerance);
}

// The tolerance raised to the least one; one that is not a number becomes the least one too.
inline double surfaceTolerance(double tol) { return tol > nativeTolerance ? tol : nativeTolerance; }

}  // namespace tqjni::geomparts

using tqjni::geomframe::geomClass;
using tqjni::geomparts::editPart;
using tqjni::geomparts::onKernelPart;
using tqjni::geomparts::onPart;

GEOM_NATIVE(void, checkValidity)(JNIEnv* env, jclass, jobject geom)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        const Geom& g = *tqjni::geom::geometryOf(env, geom);
        g.checkValidityImpl(g.getGScale(GeomMesh::FirstBox));
    });
}

GEOM_NATIVE(void, chamfer)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output)
{
    editPart(env, __LINE__, geom, options, output,
             [](Tolvex2Part& part, vnbase::Prop& opts, vnbase::Prop& out) { part.chamfer(opts, out); });
}

GEOM_NATIVE(void, fillet)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output)
{
    editPart(env, __LINE__, geom, options, output,
             [](Tolvex2Part& part, vnbase::Prop& opts, vnbase::Prop& out) { part.fillet(opts, out); });
}

// The part is made first; a curve handle without curve is refused afterwards and the part released.
GEOM_NATIVE(void, createNativeCurve)(JNIEnv* env, jclass, jobject result, jint sdim, jobject curve)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom> part = vngeom::GeomPrim::createTolvexPart(sdim, 1);
        onKernelPart(part, [&](auto& typed) { tqjni::geomparts::becomeCurve(env, typed, curve); });
        tqjni::geomframe::deliver(env, result, part);
    });
}

// The surface handle is read before anything is made; the builder may re-point its pointer.
GEOM_NATIVE(void, createNativeSurface)(JNIEnv* env, jclass, jobject result, jobject surface, jdouble tol)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        std::shared_ptr<TolvexSurf>& held = vnbase::getWorkspace<TolvexSurf>(env, surface);
        if (!held) throw vnbase::Exception(geomClass.file, __LINE__, "Internal_error_JNI");
        const std::shared_ptr<Tolvex3Part> part = tolvex3part_cast(vngeom::GeomPrim::createTolvexPart(3, 2));
        part->createNativeSurf(held, tqjni::geomparts::surfaceTolerance(tol));
        tqjni::geomframe::deliver(env, result, part);
    });
}

GEOM_NATIVE(jobjectArray, getVtxInt)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom::tableEntry<Array<int, 2>>(env, __LINE__, geom, [](const auto& g, auto& table) {
        onPart(g, [&](auto& part) { part.getVtxInt(table, true); });
    });
}

GEOM_NATIVE(jobjectArray, getVtxDbl)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom::tableEntry<Array<double, 2>>(env, __LINE__, geom, [](const auto& g, auto& table) {
        onPart(g, [&](auto& part) { part.getVtxDbl(table); });
    });
}

GEOM_NATIVE(jobjectArray, getEdgInt)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom::tableEntry<Array<int, 2>>(env, __LINE__, geom, [](const auto& g, auto& table) {
        onKernelPart(g, [&](auto& part) { part.getEdgInt(table, true); });
    });
}

GEOM_NATIVE(jobjectArray, getEdgDbl)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom::tableEntry<Array<double, 2>>(env, __LINE__, geom, [](const auto& g, auto& table) {
        onKernelPart(g, [&](auto& part) { part.getEdgDbl(table); });
    });
}

GEOM_NATIVE(jobjectArray, getMfdTypes)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jobjectArray>(env, __LINE__, [&] {
        std::vector<std::string> names;
        onKernelPart(tqjni::geom::geometryOf(env, geom), [&](auto& part) { part.getMfdTypes(names); });
        jobjectArray out = nullptr;
        vnbase::cppVStr2jVStr(env, names, out);
        return out;
    });
}

GEOM_NATIVE(void, getCurves)(JNIEnv* env, jclass, jobject geom, jobjectArray curves)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        onKernelPart(tqjni::geom::geometryOf(env, geom),
                     [&](auto& part) { toJavaExisting(env, part.getCurveList(), curves); });
    });
}

GEOM_NATIVE(void, getSurfaces)(JNIEnv* env, jclass, jobject geom, jobjectArray surfaces)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        if (g->getSDim() == 3) toJavaExisting(env, tolvex3part_cast(g)->getSurfaceList(), surfaces);
    });
}

GEOM_NATIVE(jint, getNrCurves)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jint>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        const int sdim = g->getSDim();
        if (sdim != 2 && sdim != 3) return jint(0);
        return onKernelPart(g, [](auto& part) { return static_cast<jint>(part.getCurveList().size()); });
    });
}

GEOM_NATIVE(jint, getNrSurfaces)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jint>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        if (g->getSDim() != 3) return jint(0);
        return static_cast<jint>(tolvex3part_cast(g)->getSurfaceList().size());
    });
}
