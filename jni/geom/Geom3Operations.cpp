// Entries of com.tolvex.nativejni.geom.Geom3 that run one operation on an existing 3D object:
// placement, the kernel part's extrusion and revolution, extrusion and revolution of faces, edge
// partitioning, cross sections, manifold bodies and the virtual operations.
#include "geom/geom3entries.h"

#include "tqgeom/geom3.h"
#include "tqgeom/geom3part.h"
#include "tqgeom/geom3real.h"
#include "frame/geomframe.h"
#include "tqgeom/geomjni.h"
#include "geom/geomtables.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/icadgeomutil.h"
#include "tqutil/jniarrayutil.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/vnjarray.h"

#include <jni.h>

#include <memory>
#include <utility>
#include <vector>

namespace tqjni::geom3operations {

using geomframe::geom3Class;

inline const std::shared_ptr<Geom>& geometryOf(JNIEnv* env, jobject handle)
{
    return geomframe::geometryOf(env, handle, geom3Class);
}

inline std::shared_ptr<Geom3> geom3Of(JNIEnv* env, jobject handle) { return geom3_cast(geometryOf(env, handle)); }

inline std::shared_ptr<Tolvex3Part> kernelPartOf(JNIEnv* env, jobject handle)
{
    return tolvex3part_cast(geometryOf(env, handle));
}

inline vnbase::Prop& propsOf(JNIEnv* env, jobject handle) { return geomframe::propsOf(env, handle, geom3Class); }

template <typename Make>
void create(JNIEnv* env, int line, jobject result, Make&& make)
{
    geomframe::create(env, line, result, geom3Class, std::forward<Make>(make));
}

// A double[] pinned for the call and released without copying back; fewer than three values
// (or none) are refused before anything is touched.
struct PinnedPoint {
    double* values = nullptr;
    int length = 0;
    jdoubleArray1RH holder;

    PinnedPoint(JNIEnv* env, jdoubleArray array) : holder(env, array, nullptr, JNI_ABORT, values, length) {}
};

inline void requireThreeValues(const PinnedPoint& position, const PinnedPoint& direction)
{
    if (position.length < 3 || direction.length < 3)
        throw vnbase::Exception(geom3Class.file, __LINE__, "Internal_geometry_error",
                                "Position and direction need three values");
}

// The real geometry a manifold split works on: the one under a virtual geometry or the object
// itself, replaced by a version with a CAD representation when it has none.
inline std::shared_ptr<Geom3Real> cadRealOf(const std::shared_ptr<Geom3>& geom)
{
    std::shared_ptr<Geom3Real> real;
    if (geom->isVirtualGeom()) {
        real = geom3real_cast(geom3virtual_cast(*geom).geomRealPtr());
    } else {
        real = geom3real_cast(geom);
    }
    if (!real->hasCadRep())
        real = geom3real_cast(cadGeomUtil()->createCadRep(real));
    return real;
}

}  // namespace tqjni::geom3operations

using tqjni::geom3operations::geom3Class;

GEOM3_NATIVE(void, transform)(JNIEnv* env, jclass, jobject geom, jdoubleArray position, jdoubleArray direction,
                              jobjectArray matrix, jdouble angle)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        namespace go = tqjni::geom3operations;
        const std::shared_ptr<Geom3> object = go::geom3Of(env, geom);
        const go::PinnedPoint pos(env, position);
        const go::PinnedPoint dir(env, direction);
        go::requireThreeValues(pos, dir);
        Array<double, 2> m;
        toCpp(env, matrix, m);
        object->transformPrim(pos.values, dir.values, angle, m);
    });
}

GEOM3_NATIVE(void, extrude)(JNIEnv* env, jclass, jobject geom, jobject options)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        namespace go = tqjni::geom3operations;
        go::kernelPartOf(env, geom)->extrude(go::propsOf(env, options), false);
    });
}

GEOM3_NATIVE(void, revolve)(JNIEnv* env, jclass, jobject geom, jobject first, jobject second)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        namespace go = tqjni::geom3operations;
        go::kernelPartOf(env, geom)->revolve(go::propsOf(env, first), go::propsOf(env, second), false);
    });
}

GEOM3_NATIVE(void, extrudeFaces)(JNIEnv* env, jclass, jobject result, jobject geom, jobject options)
{
    tqjni::geom3operations::create(env, __LINE__, result, [&] {
        namespace go = tqjni::geom3operations;
        const std::shared_ptr<Geom3> object = go::geom3Of(env, geom);
        return Geom3::extrudeFaces(object, go::propsOf(env, options));
    });
}

GEOM3_NATIVE(void, revolveFaces)(JNIEnv* env, jclass, jobject result, jobject geom, jobject first, jobject second)
{
    tqjni::geom3operations::create(env, __LINE__, result, [&] {
        namespace go = tqjni::geom3operations;
        const std::shared_ptr<Geom3> object = go::geom3Of(env, geom);
        return Geom3::revolveFaces(object, go::propsOf(env, first), go::propsOf(env, second));
    });
}

GEOM3_NATIVE(void, partitionEdges)(JNIEnv* env, jclass, jobject geom, jintArray edges, jobject options)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        namespace go = tqjni::geom3operations;
        const std::shared_ptr<Geom3> object = go::geom3Of(env, geom);
        std::vector<int> list;
        toCpp(env, edges, list);
        object->partitionEdges(list, go::propsOf(env, options));
    });
}

GEOM3_NATIVE(void, extractCrossSection)(JNIEnv* env, jclass, jobject geom, jobject result, jobject options)
{
    tqjni::geom3operations::create(env, __LINE__, result, [&] {
        namespace go = tqjni::geom3operations;
        const std::shared_ptr<Geom>& object = go::geometryOf(env, geom);
        if (object->isVirtualGeom())
            throw vnbase::Exception(geom3Class.file, __LINE__, "Unsupported_operation_on_virtual_geometry");
        return geom3part_cast(object)->extractCrossSection(go::propsOf(env, options));
    });
}

GEOM3_NATIVE(jobjectArray, makeManifoldBodies)(JNIEnv* env, jclass, jobject geom)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        namespace go = tqjni::geom3operations;
        const std::shared_ptr<Geom3Real> real = go::cadRealOf(go::geom3Of(env, geom));
        std::vector<std::shared_ptr<Geom3>> bodies;
        real->makeManifoldBodies(bodies);
        jobjectArray out = nullptr;
        toJavaNew(env, bodies, out);
        return out;
    });
}

GEOM3_NATIVE(void, virtualize)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        namespace go = tqjni::geom3operations;
        const std::shared_ptr<Geom> object = go::geometryOf(env, geom);
        geom3virtual_cast(*object).virtualize(go::propsOf(env, options), go::propsOf(env, output));
    });
}

GEOM3_NATIVE(void, initVirtual)(JNIEnv* env, jclass, jobject virtualGeom, jobject realGeom)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        namespace go = tqjni::geom3operations;
        const std::shared_ptr<Geom> object = go::geometryOf(env, virtualGeom);
        Geom3Virtual& target = geom3virtual_cast(*object);
        const std::shared_ptr<GeomReal> real = geom3real_cast(go::geometryOf(env, realGeom));
        target.initVirtual(real);
    });
}
