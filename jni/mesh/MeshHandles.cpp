// Natives of com.tolvex.nativejni.mesh.Mesh: the workspace behind a mesh handle, its exchange
// with serialization proxies, and the operations on a whole mesh.
#include "frame/meshentry.h"

#include "tqgeom/geom.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/prop.h"
#include "tqutil/serializable.h"

#include <memory>

namespace tqjni::meshhandles {

using tqjni::mesh::entry;
using tqjni::mesh::meshOf;

MESH_OBJECT_HANDLE_ENTRIES(MESH_NATIVE, Mesh, tqjni::mesh::meshClass)

// Dimensions 0 to 3 make a mesh of that dimension, any other value one of dimension 0.
MESH_NATIVE(void, initWS1)(JNIEnv* env, jclass, jobject handle, jint sdim)
{
    entry<void>(env, __LINE__, [&] {
        const bool known = static_cast<unsigned>(sdim) <= 3;
        vnbase::storeNewWorkspace(env, handle, known ? std::make_shared<Mesh>(sdim) : std::make_shared<Mesh>());
    });
}

MESH_NATIVE(void, initOriginIndices)(JNIEnv* env, jclass, jobject handle)
{
    entry<void>(env, __LINE__, [&] { meshOf(env, handle).initOriginIndices(); });
}

MESH_NATIVE(void, duplicate)(JNIEnv* env, jclass, jobject handle, jobject target)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        mesh.duplicate(meshOf(env, target));
    });
}

MESH_NATIVE(void, merge)(JNIEnv* env, jclass, jobject handle, jobject other)
{
    entry<void>(env, __LINE__, [&] {
        Mesh& mesh = meshOf(env, handle);
        mesh.merge(meshOf(env, other));
    });
}

MESH_NATIVE(jlong, getSizeInMemory)(JNIEnv* env, jclass, jobject handle)
{
    return entry<jlong>(env, __LINE__, [&] { return static_cast<jlong>(meshOf(env, handle).getSizeInMemory()); });
}

MESH_NATIVE(jlong, calculateCheckSum)(JNIEnv* env, jclass, jobject handle)
{
    return entry<jlong>(env, __LINE__, [&] {
        const vnbase::Serializable& object = meshOf(env, handle);
        return static_cast<jlong>(object.calculateCheckSum());
    });
}

MESH_NATIVE(jboolean, needResave)(JNIEnv* env, jclass, jobject handle)
{
    return entry<jboolean>(env, __LINE__, [&]() -> jboolean {
        const vnmesh::MeshBase& mesh = meshOf(env, handle);
        return mesh.hasUpdatedHighOrderData();
    });
}

MESH_NATIVE(jintArray, storedHighOrderDataOrders)(JNIEnv* env, jclass, jobject handle)
{
    return entry<jintArray>(env, __LINE__, [&] { return toJavaNew(env, meshOf(env, handle).storedHighOrderDataOrders()); });
}

// A null geometry handle, one without workspace or with an empty one passes a null geometry.
MESH_NATIVE(void, getOperationDefaults)(JNIEnv* env, jclass, jobject handle, jobject geometry, jobject first,
                                        jobject second)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        const Geom* geom = tqjni::mesh::optionalObjectOf<Geom>(env, geometry);
        vnbase::Prop& props1 = tqjni::mesh::objectOf<vnbase::Prop>(env, first);
        vnbase::Prop& props2 = tqjni::mesh::objectOf<vnbase::Prop>(env, second);
        mesh.getOperationDefaults(geom, props1, props2);
    });
}

// Outside the frame: it cannot fail.
MESH_NATIVE(void, setRenumberElemVersion)(JNIEnv*, jclass, jint version) { Mesh::renumberElemVersion = version; }

}  // namespace tqjni::meshhandles
