// Entries of com.tolvex.nativejni.geom.Geom2 on virtual 2D geometry: virtual operations, its real
// geometry and presenting a real geometry anew.
#include "geom/geom2entries.h"

#include "tqgeom/geom2.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geomjni.h"
#include "tqgeom/geomreal.h"
#include "tqutil/vnjarray.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::geom2virtual {

using geomframe::geom2Class;

inline std::shared_ptr<Geom2Virtual> virtualOf(JNIEnv* env, jobject handle)
{
    return geom2virtual_cast(geomframe::geometryOf(env, handle, geom2Class));
}

// The real geometry as a read-only 2D object sharing it; while there is none
// "Internal_error_JNI".
inline std::shared_ptr<const Geom2> realOf(const Geom2Virtual& geom)
{
    const std::shared_ptr<const GeomReal> real = geom.geomRealConstPtr();
    if (!real)
        throw vnbase::Exception(geom2Class.file, __LINE__, "Internal_error_JNI");
    return std::shared_ptr<const Geom2>(real, &geom2_cast(real->geomReal()));
}

}  // namespace tqjni::geom2virtual

using tqjni::geom2virtual::geom2Class;

GEOM2_NATIVE(void, virtualize)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom2Virtual> v = tqjni::geom2virtual::virtualOf(env, geom);
        v->virtualizeVirtual(tqjni::geomframe::propsOf(env, options, geom2Class),
                             tqjni::geomframe::propsOf(env, output, geom2Class));
    });
}

GEOM2_NATIVE(jobjectArray, getGeomReal)(JNIEnv* env, jclass, jobject geom)
{
    return geom2Class.entry<jobjectArray>(env, __LINE__, [&] {
        const std::shared_ptr<Geom2Virtual> v = tqjni::geom2virtual::virtualOf(env, geom);
        const std::vector<std::shared_ptr<const Geom2>> reals{tqjni::geom2virtual::realOf(*v)};
        jobjectArray out = nullptr;
        toJavaNew(env, reals, out);
        return out;
    });
}

GEOM2_NATIVE(void, initVirtual)(JNIEnv* env, jclass, jobject geom, jobject real)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom2Virtual> v = tqjni::geom2virtual::virtualOf(env, geom);
        const std::shared_ptr<GeomReal> r = geom2real_cast(tqjni::geomframe::geometryOf(env, real, geom2Class));
        v->initVirtual(r);
    });
}
