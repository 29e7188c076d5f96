// Natives of com.tolvex.nativejni.mesh.Mesh: the operations that build, copy, convert, partition,
// smooth, scale, clean up and renumber a mesh, each one call of the mesh library.
#include "frame/meshentry.h"

#include "tqgeom/geom.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/prop.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <string>
#include <vector>

namespace tqjni::meshoperations {

using tqjni::mesh::CallbackGuard;
using tqjni::mesh::entry;
using tqjni::mesh::meshOf;
using tqjni::mesh::objectOf;
using tqjni::mesh::propsOf;
using tqjni::mesh::runOf;

namespace {

// The source of copyGeneral: the geometry or mesh of the handle as its GeomMesh; empty for a null
// handle, one without workspace or an empty one.
std::shared_ptr<GeomMesh> sourceOrNull(JNIEnv* env, jobject handle)
{
    std::shared_ptr<vnbase::Serializable> object = vnbase::getSerializableOrNull(env, handle);
    std::shared_ptr<GeomMesh> source = std::dynamic_pointer_cast<GeomMesh>(object);
    if (object && !source) throw vnbase::Exception(tqjni::mesh::source, __LINE__, "Internal_error_JNI");
    return source;
}

}  // namespace

MESH_NATIVE(void, enrich)(JNIEnv* env, jclass, jobject handle, jobject first, jobject second, jobject runnable,
                          jobject runHandle)
{
    entry<void>(env, __LINE__, [&] {
        Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& props1 = propsOf(env, first);
        vnbase::Prop& props2 = propsOf(env, second);
        auto run = runOf(env, runnable, runHandle);
        mesh.enrich(props1, props2, run.run());
    });
}

MESH_NATIVE(void, del)(JNIEnv* env, jclass, jobject handle, jobject first, jobject second)
{
    entry<void>(env, __LINE__, [&] {
        Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& props1 = propsOf(env, first);
        mesh.del(props1, propsOf(env, second));
    });
}

MESH_NATIVE(void, copy)(JNIEnv* env, jclass, jobject handle, jobject geometry, jobject first, jobject second,
                        jobject runnable, jobject runHandle)
{
    entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__);
        Mesh& mesh = meshOf(env, handle);
        const Geom& geom = objectOf<Geom>(env, geometry);
        vnbase::Prop& props1 = propsOf(env, first);
        vnbase::Prop& props2 = propsOf(env, second);
        auto run = runOf(env, runnable, runHandle);
        mesh.copy(geom, props1, props2, run.run());
    });
}

// Without a source object the source mesh is the source; without a geometry none is passed.
MESH_NATIVE(void, copyGeneral)(JNIEnv* env, jclass, jobject sourceObject, jobject sourceMesh, jobject targetMesh,
                               jobject geometry, jobject first, jobject second, jobject runnable, jobject runHandle)
{
    entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__);
        const std::shared_ptr<GeomMesh> source = sourceOrNull(env, sourceObject);
        const Mesh& from = meshOf(env, sourceMesh);
        Mesh& target = meshOf(env, targetMesh);
        const Geom* geom = tqjni::mesh::optionalObjectOf<Geom>(env, geometry);
        vnbase::Prop& props1 = propsOf(env, first);
        vnbase::Prop& props2 = propsOf(env, second);
        auto run = runOf(env, runnable, runHandle);
        const GeomMesh& discretization = source ? *source : static_cast<const GeomMesh&>(from);
        target.copy(discretization, from, geom, props1, props2, run.run());
    });
}

// A null reference passes an empty pointer; a reference handle must hold a workspace.
MESH_NATIVE(jobjectArray, canonize)(JNIEnv* env, jclass, jobject handle, jstring first, jstring second,
                                    jobject reference)
{
    return entry<jobjectArray>(env, __LINE__, [&] {
        Mesh& mesh = meshOf(env, handle);
        std::string text1 = tqjni::narrowText(env, first);
        std::string text2 = tqjni::narrowText(env, second);
        std::shared_ptr<const Mesh> referenceMesh;
        if (reference) referenceMesh = vnbase::getWorkspace<Mesh>(env, reference);
        std::vector<std::vector<int>> rows;
        mesh.canonize(std::move(text1), std::move(text2), std::move(referenceMesh), rows);
        return toJavaNew(env, rows);
    });
}

// The new geometry replaces the geometry handle's object; on failure the handle keeps it.
MESH_NATIVE(void, toGeom)(JNIEnv* env, jclass, jobject handle, jobject geometry, jobject props, jobject runnable,
                          jobject runHandle)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        std::shared_ptr<Geom>& slot = vnbase::getWorkspace<Geom>(env, geometry);
        vnbase::Prop& options = propsOf(env, props);
        auto run = runOf(env, runnable, runHandle);
        slot = mesh.toGeom(options, run.run());
    });
}

// What the library stores stays in the second handle; without one it ends with the call.
MESH_NATIVE(void, improveParameterization)(JNIEnv* env, jclass, jobject handle, jobject second, jobject props,
                                           jobject runnable, jobject runHandle)
{
    entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__);
        Mesh& mesh = meshOf(env, handle);
        std::shared_ptr<Mesh>* held = vnbase::workspaceOrNull<std::shared_ptr<Mesh>>(env, second);
        vnbase::Prop& options = propsOf(env, props);
        auto run = runOf(env, runnable, runHandle);
        std::shared_ptr<Mesh> local;
        mesh.improveParameterization(held ? *held : local, options, run.run());
    });
}

MESH_NATIVE(jintArray, partitionClosedEdges)(JNIEnv* env, jclass, jobject handle, jint option)
{
    return entry<jintArray>(env, __LINE__, [&] { return toJavaNew(env, meshOf(env, handle).partitionClosedEdges(option)); });
}

MESH_NATIVE(void, buildMeshImportOperation)(JNIEnv* env, jclass, jobject handle, jobject first, jobject second,
                                            jobject runnable, jobject runHandle)
{
    entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__);
        auto run = runOf(env, runnable, runHandle);
        Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& props1 = propsOf(env, first);
        vnbase::Prop& props2 = propsOf(env, second);
        mesh.buildMeshImportOperation(props1, props2, run.run());
    });
}

MESH_NATIVE(void, buildMeshOperation)(JNIEnv* env, jclass, jobject handle, jobject geometry, jobject first,
                                      jobject second, jobject runnable, jobject runHandle)
{
    entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__);
        auto run = runOf(env, runnable, runHandle);
        Mesh& mesh = meshOf(env, handle);
        const std::shared_ptr<Geom> geom = vnbase::shareOrNull<Geom>(env, geometry);
        vnbase::Prop& props1 = propsOf(env, first);
        vnbase::Prop& props2 = propsOf(env, second);
        mesh.buildMeshOperation(geom.get(), props1, props2, run.run());
    });
}

MESH_NATIVE(void, smooth)(JNIEnv* env, jclass, jobject handle, jobject first, jobject second, jobject geometry)
{
    entry<void>(env, __LINE__, [&] {
        Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& props1 = propsOf(env, first);
        vnbase::Prop& props2 = propsOf(env, second);
        const std::shared_ptr<Geom> geom = vnbase::shareOrNull<Geom>(env, geometry);
        mesh.smooth(props1, props2, geom);
    });
}

// Scales the coordinates about the origin by the three factors.
MESH_NATIVE(void, scale)(JNIEnv* env, jclass, jobject handle, jdouble x, jdouble y, jdouble z)
{
    entry<void>(env, __LINE__, [&] {
        const vnvec::DVec3 zero(0.0, 0.0, 0.0);
        meshOf(env, handle).transform(zero, zero, 0.0, vnvec::DVec3(x, y, z), zero);
    });
}

MESH_NATIVE(void, getCopyMapping)(JNIEnv* env, jclass, jobject handle, jobject first, jobject second)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& props1 = propsOf(env, first);
        mesh.getCopyMapping(props1, propsOf(env, second));
    });
}

MESH_NATIVE(void, removeUnusedMeshVtx)(JNIEnv* env, jclass, jobject handle)
{
    entry<void>(env, __LINE__, [&] { meshOf(env, handle).removeUnusedMeshVtx(); });
}

MESH_NATIVE(void, makeLinear)(JNIEnv* env, jclass, jobject handle)
{
    entry<void>(env, __LINE__, [&] { meshOf(env, handle).makeLinear(); });
}

MESH_NATIVE(void, convertTo3D)(JNIEnv* env, jclass, jobject handle)
{
    entry<void>(env, __LINE__, [&] { meshOf(env, handle).convertTo3D(); });
}

MESH_NATIVE(void, renumberElem)(JNIEnv* env, jclass, jobject handle, jboolean flag)
{
    entry<void>(env, __LINE__, [&] { meshOf(env, handle).renumberElem(flag != JNI_FALSE); });
}

}  // namespace tqjni::meshoperations
