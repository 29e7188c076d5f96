// Natives of tqtest.bridge.MeshFixture: meshes with known tables, their tables as the mesh
// library holds them, geometry, selection, render-carrier and collection handles, the recorder's tokens of
// handles, the life of a mesh or geometry, and calls of the bridge's mesh entries from native code.
#include "stubkit/recorder.h"
#include "tqgeom/geom0.h"
#include "tqgeom/selectionserializable.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/vnjutil.h"

#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdraw2d.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/rendermeshcollection.h"
#include "tqmesh/interpolationmatrix.h"
#include "tqmesh/mesh.h"
#include "tqmesh/mesherrorlog.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"

#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
jint Java_com_tolvex_nativejni_mesh_Mesh_getNumTypes(JNIEnv*, jclass, jobject);
jdouble Java_com_tolvex_nativejni_mesh_Mesh_getGScale(JNIEnv*, jclass, jobject);
jobjectArray Java_com_tolvex_nativejni_mesh_Mesh_getTypes(JNIEnv*, jclass, jobject);
jobjectArray Java_com_tolvex_nativejni_mesh_Mesh_adj(JNIEnv*, jclass, jobject, jobjectArray);
jdouble Java_com_tolvex_nativejni_mesh_Mesh_getMeanElemSize(JNIEnv*, jclass, jobject, jobjectArray);
jobjectArray Java_com_tolvex_nativejni_mesh_Mesh_getControlEntitiesToKeep(JNIEnv*, jclass, jobject, jobject);
jstring Java_com_tolvex_nativejni_mesh_MeshImportAssoc_getKey(JNIEnv*, jclass, jobject);
void Java_com_tolvex_nativejni_mesh_MeshImportAssoc_getGeomSelection(JNIEnv*, jclass, jobject, jint, jobject, jlong,
                                                                     jboolean, jobject);
}

namespace {

constexpr vnbase::JniSite site(int line) { return {"meshfixture", line, {"Out_of_memory_test", "Internal_error_test"}}; }

Mesh& meshOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<Mesh>(env, handle); }

std::mutex watchedMutex;
std::vector<std::weak_ptr<const void>> watched;

int watchObject(std::weak_ptr<const void> object)
{
    const std::lock_guard lock(watchedMutex);
    watched.push_back(std::move(object));
    return static_cast<int>(watched.size() - 1);
}

using vndatacarrier::RenderDrawGeom;

// The carrier of a render-draw or render-object handle; empty for an empty one.
std::shared_ptr<RenderDrawGeom> carrierOf(JNIEnv* env, jobject handle)
{
    return std::dynamic_pointer_cast<RenderDrawGeom>(vnbase::getSerializable(env, handle));
}

// Clears a pending Java exception and tells whether there was one.
bool clearPending(JNIEnv* env)
{
    const bool pending = env->ExceptionCheck();
    env->ExceptionClear();
    return pending;
}

}  // namespace

#define FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_MeshFixture_##name

// Space dimension 3 with six vertices and three types: three edges (entities 0, 1, 1), three
// triangles (0, 2, 1; the last incomplete) and three tetrahedra (0, 2, none; the last two incomplete).
FIXTURE_NATIVE(void, newFixtureMesh)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        auto mesh = std::make_shared<Mesh>(3);
        mesh->getMeshVtxRef() = {{0, 1, 0, 0, 2, -1}, {0, 0, 1, 0, 2, 3}, {0, 0, 0, 1, 2, 0.5}};
        mesh->getAllGeomDomRef() = {{}, {0, 1, 1}, {0, 2, 1}, {0, 2, -1}};
        mesh->getElementBlocksRef() = {{"edg", {0, 1, 1, 2, 2, 0}},
                                       {"tri", {0, 1, 2, 0, 1, 3, 1, 2, -1}},
                                       {"tet", {0, 1, 2, 3, 1, 2, 3, -1, -1, 0, 1, 2}}};
        vnbase::storeNewWorkspace(env, handle, std::move(mesh));
    });
}

// Rows of three lengths in both parts of the handle's interpolation matrix.
FIXTURE_NATIVE(void, fillMatrix)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnmesh::InterpolationMatrix& matrix = *vnbase::getWorkspace<vnmesh::InterpolationMatrix>(env, handle);
        matrix.doubleRows = {{0.5, -1.25, 3}, {}, {8}};
        matrix.intRows = {{4, 5}, {6, 7, 8, 9}, {}};
    });
}

// A log under "meshlog" of the set: errors of two levels, the outer "Outer_key" (detail "detail
// <k>", file "outer.cpp", line 42, parameters A = 1 and B = 2), the inner "Inner_\xE9" (file
// "inner.cpp", line 7, parameter Name = "v\xFF"); warnings of two levels, the outer (dim 2,
// entity 10 + k, tag "tag\xE9", message "message <k>"), the inner (1, 3, "inner", "\xC4nderung").
FIXTURE_NATIVE(void, putErrorLog)(JNIEnv* env, jclass, jobject props, jint errors, jint warnings)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        auto log = std::make_shared<vnmesh::MeshErrorLog>();
        for (int k = 0; k < errors; ++k) {
            vnbase::Exception error("inner.cpp", 7, "Inner_\xE9", "Name", std::string("v\xFF"));
            error.add("outer.cpp", 42, "Outer_key", vnbase::Exception::Params{{"A", "1"}, {"B", "2"}},
                      "detail " + std::to_string(k));
            log->errors.push_back(error);
        }
        for (int k = 0; k < warnings; ++k)
            log->warnings.push_back(
                {{2, 10 + k, "tag\xE9", "message " + std::to_string(k)}, {1, 3, "inner", "\xC4nderung"}});
        vnbase::getWorkspace<vnbase::Prop>(env, props)->set("meshlog", log);
    });
}

// What getKey returns when called from native code: {1 when null, 1 when it left a Java exception
// pending}; the exception is cleared.
FIXTURE_NATIVE(jintArray, callGetKey)(JNIEnv* env, jclass cls, jobject assoc)
{
    jstring key = Java_com_tolvex_nativejni_mesh_MeshImportAssoc_getKey(env, cls, assoc);
    const int isNull = key == nullptr;
    const int pending = clearPending(env);
    if (key) env->DeleteLocalRef(key);
    return toJavaNew(env, std::vector<int>{isNull, pending});
}

// getGeomSelection of feature 1 and tag 0 with the raw boolean value.
FIXTURE_NATIVE(void, callGetGeomSelection)(JNIEnv* env, jclass cls, jobject assoc, jobject mesh, jobject output,
                                           jint flag)
{
    const auto raw = static_cast<jboolean>(flag);
    Java_com_tolvex_nativejni_mesh_MeshImportAssoc_getGeomSelection(env, cls, assoc, 1, mesh, 0, raw, output);
}

// Gives the proxy's workspace an interpolation matrix.
FIXTURE_NATIVE(void, putInterpolationMatrix)(JNIEnv* env, jclass, jobject proxy)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::getWorkspace<vnbase::Serializable>(env, proxy) = std::make_shared<vnmesh::InterpolationMatrix>();
    });
}

FIXTURE_NATIVE(jint, watch)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return watchObject(vnbase::getWorkspace<Mesh>(env, handle)); });
}

// The same for any handle of a persistent object.
FIXTURE_NATIVE(jint, watchSerializable)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return watchObject(vnbase::getSerializable(env, handle)); });
}

FIXTURE_NATIVE(jint, watchGeometry)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return watchObject(vnbase::getWorkspace<Geom>(env, handle)); });
}

// A geometry handle holding a new point geometry, or an empty pointer.
FIXTURE_NATIVE(void, newGeometry)(JNIEnv* env, jclass, jobject handle, jboolean empty)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::storeNewWorkspace(env, handle, empty ? std::shared_ptr<Geom>() : std::make_shared<Geom0>());
    });
}

// A geometry handle holding the unit square as a 2D part: entities in dimensions 0 to 2.
FIXTURE_NATIVE(void, newRectangle)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        std::shared_ptr<Geom> part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
        vnbase::storeNewWorkspace(env, handle, std::move(part));
    });
}

FIXTURE_NATIVE(void, newSelection)(JNIEnv* env, jclass, jobject handle, jstring label)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        std::string text;
        vnbase::jStr2CppStr(env, label, text);
        vnbase::storeNewWorkspace(env, handle, std::make_shared<SelectionSerializable>(text, "tag", 1, std::vector<int>{0}));
    });
}

FIXTURE_NATIVE(jstring, selectionToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        const auto& selection = vnbase::getWorkspace<SelectionSerializable>(env, handle);
        return env->NewStringUTF(tqstub::detail::pointerToken(selection.get()).c_str());
    });
}

FIXTURE_NATIVE(void, cleanupGeometry)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::cleanupWorkspace<Geom>(env, handle); });
}

// The recorder's token of the geometry and of the run behind a handle.
FIXTURE_NATIVE(jstring, geometryToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return env->NewStringUTF(tqstub::detail::pointerToken(vnbase::getWorkspace<Geom>(env, handle).get()).c_str());
    });
}

FIXTURE_NATIVE(jstring, runToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return env->NewStringUTF(tqstub::detail::pointerToken(&vnbase::workspaceOf<vnutil::RunInfo>(env, handle)).c_str());
    });
}

// A render-draw handle: a shared pointer to the base carrier, empty or holding a new 3D carrier.
FIXTURE_NATIVE(void, newRenderDraw)(JNIEnv* env, jclass, jobject handle, jboolean empty)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::storeNewWorkspace(env, handle, empty ? std::shared_ptr<RenderDrawGeom>()
                                                     : std::make_shared<vndatacarrier::RenderDraw3D>(3, 0));
    });
}

// A render-object handle: a shared pointer to a new carrier of that space dimension (1, 2 or 3),
// typed as the carrier's class.
FIXTURE_NATIVE(void, newRenderObject)(JNIEnv* env, jclass, jobject handle, jint sdim)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        if (sdim == 1)
            vnbase::storeNewWorkspace(env, handle, std::make_shared<vndatacarrier::RenderDraw1D>(10, 0));
        else if (sdim == 2)
            vnbase::storeNewWorkspace(env, handle, std::make_shared<vndatacarrier::RenderDraw2D>(7, 0));
        else
            vnbase::storeNewWorkspace(env, handle, std::make_shared<vndatacarrier::RenderDraw3D>(3, 0));
    });
}

// A collection handle holding a new collection of that space dimension.
FIXTURE_NATIVE(void, newCollection)(JNIEnv* env, jclass, jobject handle, jint sdim)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::storeNewWorkspace(env, handle, std::make_shared<vndatacarrier::RenderMeshCollection>(sdim));
    });
}

// Frees the workspace of any kind of handle.
FIXTURE_NATIVE(void, cleanup)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        delete vnbase::getWsPtrOrNull(env, handle);
        vnbase::setNullWsPtr(env, handle);
    });
}

// The recorder's token of the carrier of a render handle and of the collection of a collection handle.
FIXTURE_NATIVE(jstring, carrierToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return env->NewStringUTF(tqstub::detail::pointerToken(carrierOf(env, handle).get()).c_str());
    });
}

FIXTURE_NATIVE(jstring, collectionToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        const auto& collection = vnbase::getWorkspace<vndatacarrier::RenderMeshCollection>(env, handle);
        return env->NewStringUTF(tqstub::detail::pointerToken(collection.get()).c_str());
    });
}

// "class id, kind, id, label" of the carrier of a render handle.
FIXTURE_NATIVE(jstring, carrierFields)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        const auto carrier = carrierOf(env, handle);
        const std::string fields = carrier->getClassID() + ", " + std::to_string(carrier->type) + ", " +
                                   std::to_string(carrier->id) + ", " + carrier->label;
        return env->NewStringUTF(fields.c_str());
    });
}

FIXTURE_NATIVE(jboolean, alive)(JNIEnv*, jclass, jint id)
{
    const std::lock_guard lock(watchedMutex);
    return !watched.at(static_cast<std::size_t>(id)).expired();
}

FIXTURE_NATIVE(jint, sdim)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] {
        const Mesh& mesh = meshOf(env, handle);
        return static_cast<jint>(mesh.getMeshVtxRef().size());
    });
}

FIXTURE_NATIVE(jobjectArray, vertices)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(env, site(__LINE__), [&] { return toJavaNew(env, meshOf(env, handle).getMeshVtxRef()); });
}

FIXTURE_NATIVE(jobjectArray, domains)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(env, site(__LINE__), [&] { return toJavaNew(env, meshOf(env, handle).getAllGeomDomRef()); });
}

// The block's vertex indices, element after element; null when the mesh has no block of that name.
FIXTURE_NATIVE(jintArray, block)(JNIEnv* env, jclass, jobject handle, jstring type)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__), [&]() -> jintArray {
        std::string name;
        vnbase::jStr2CppStr(env, type, name);
        const auto& blocks = meshOf(env, handle).getElementBlocksRef();
        const auto found = blocks.find(name);
        return found == blocks.end() ? nullptr : toJavaNew(env, found->second);
    });
}

FIXTURE_NATIVE(jint, renumberElemVersion)(JNIEnv*, jclass) { return Mesh::renumberElemVersion; }

// What three bridge entries return when called from native code: {getNumTypes, getGScale,
// getTypes is null (1) or not (0)}, each followed by 1 when it left a Java exception pending.
FIXTURE_NATIVE(jdoubleArray, callEntries)(JNIEnv* env, jclass cls, jobject mesh)
{
    std::vector<double> results;
    results.push_back(Java_com_tolvex_nativejni_mesh_Mesh_getNumTypes(env, cls, mesh));
    results.push_back(clearPending(env));
    results.push_back(Java_com_tolvex_nativejni_mesh_Mesh_getGScale(env, cls, mesh));
    results.push_back(clearPending(env));
    jobjectArray types = Java_com_tolvex_nativejni_mesh_Mesh_getTypes(env, cls, mesh);
    results.push_back(types == nullptr);
    results.push_back(clearPending(env));
    if (types) env->DeleteLocalRef(types);
    return toJavaNew(env, results);
}

namespace {

// Appends whether result is null and whether a Java exception was pending, which is cleared.
void addResult(JNIEnv* env, std::vector<double>& results, jobject result)
{
    results.push_back(result == nullptr);
    results.push_back(clearPending(env));
    if (result) env->DeleteLocalRef(result);
}

}  // namespace

// What adj, getMeanElemSize and getControlEntitiesToKeep return when called from native code.
FIXTURE_NATIVE(jdoubleArray, callResultEntries)(JNIEnv* env, jclass cls, jobject mesh, jobject geometry)
{
    std::vector<double> results;
    addResult(env, results, Java_com_tolvex_nativejni_mesh_Mesh_adj(env, cls, mesh, nullptr));
    results.push_back(Java_com_tolvex_nativejni_mesh_Mesh_getMeanElemSize(env, cls, mesh, nullptr));
    results.push_back(clearPending(env));
    addResult(env, results, Java_com_tolvex_nativejni_mesh_Mesh_getControlEntitiesToKeep(env, cls, mesh, geometry));
    return toJavaNew(env, results);
}

// Mesh::copy called without the guard of a bridge entry.
FIXTURE_NATIVE(void, copyUnguarded)(JNIEnv* env, jclass, jobject mesh, jobject geometry, jobject props)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnutil::RunInfo run;
        vnbase::Prop& options = *vnbase::getWorkspace<vnbase::Prop>(env, props);
        meshOf(env, mesh).copy(*vnbase::getWorkspace<Geom>(env, geometry), options, options, run);
    });
}
