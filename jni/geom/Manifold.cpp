// Entries of com.tolvex.nativejni.geom.Manifold: a handle holding a manifold of the kernel, or an
// empty pointer for the null manifold.
#include "frame/geomframe.h"

#include "tqgeom/geommfd.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/serializable.h"

#include <jni.h>

#include <memory>

namespace tqjni::manifold {

// The manifold of a curve or surface handle (a handle of any persistent kind, its pointer as held);
// an object that is not a manifold is refused with "Internal_error_JNI".
inline std::shared_ptr<GeomMfd> sourceManifold(JNIEnv* env, jobject handle)
{
    const std::shared_ptr<vnbase::Serializable> object = vnbase::getSerializable(env, handle);
    std::shared_ptr<GeomMfd> manifold = std::dynamic_pointer_cast<GeomMfd>(object);
    if (object && !manifold) throw vnbase::Exception(geomframe::manifoldClass.file, __LINE__, "Internal_error_JNI");
    return manifold;
}

}  // namespace tqjni::manifold

#define MANIFOLD_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_Manifold_##name

using tqjni::geomframe::manifoldClass;

MANIFOLD_NATIVE(void, createNullManifold)(JNIEnv* env, jclass, jobject result)
{
    manifoldClass.entry<void>(env, __LINE__,
                              [&] { vnbase::storeNewWorkspace(env, result, std::shared_ptr<GeomMfd>()); });
}

// The kernel's manifold made from the source handle's curve or surface (an empty one is the
// kernel's to refuse), stored in the fresh result handle.
MANIFOLD_NATIVE(void, createManifold)(JNIEnv* env, jclass, jobject result, jobject source)
{
    manifoldClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<GeomMfd> object = tqjni::manifold::sourceManifold(env, source);
        vnbase::storeNewWorkspace(env, result, tolvexGeomUtil()->toManifold(object));
    });
}

MANIFOLD_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    manifoldClass.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<GeomMfd>(env, handle); });
}
