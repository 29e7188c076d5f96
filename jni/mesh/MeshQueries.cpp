// Natives of com.tolvex.nativejni.mesh.Mesh: read-only queries of one mesh. Entries that write
// into a caller's array refuse one too short for what they would write, and then write nothing.
#include "frame/meshentry.h"

#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::meshqueries {

using tqjni::fromJava;
using tqjni::mesh::entry;
using tqjni::mesh::meshOf;
using tqjni::mesh::requireRoom;

namespace {

// Runs query on the mesh of the handle in the frame and returns its answer as a Java value.
template <typename Result, typename Query>
Result ask(JNIEnv* env, int line, jobject handle, Query&& query)
{
    return entry<Result>(env, line, [&]() -> Result { return static_cast<Result>(query(std::as_const(meshOf(env, handle)))); });
}

}  // namespace

#define MESH_QUERY(type, name, ...)                                                             \
    MESH_NATIVE(type, name)(JNIEnv * env, jclass, jobject handle)                               \
    {                                                                                           \
        return ask<type>(env, __LINE__, handle, [&](const Mesh& mesh) { return __VA_ARGS__; }); \
    }
#define MESH_TYPE_QUERY(type, name, ...)                                                        \
    MESH_NATIVE(type, name)(JNIEnv * env, jclass, jobject handle, jint arg)                     \
    {                                                                                           \
        return ask<type>(env, __LINE__, handle, [&](const Mesh& mesh) { return __VA_ARGS__; }); \
    }

MESH_QUERY(jint, getSdim, mesh.getSDim())
MESH_TYPE_QUERY(jint, getNumEntity, mesh.getNumEnt(arg))
MESH_QUERY(jint, getNumConComp, mesh.getNumConComp())
MESH_QUERY(jint, getNumTypes, mesh.getNumTypes())
MESH_TYPE_QUERY(jint, getNumVertices, mesh.getNumVertices(arg))
MESH_TYPE_QUERY(jint, getNumNodes, mesh.getNumNodes(arg))
MESH_TYPE_QUERY(jint, getEDim, mesh.getEDim(arg))
MESH_TYPE_QUERY(jint, getElemOrder, mesh.getElemOrder(arg))
MESH_TYPE_QUERY(jboolean, isSimplexElem, mesh.isSimplexElem(arg))
MESH_TYPE_QUERY(jboolean, isBlockElem, mesh.isBlockElem(arg))
MESH_TYPE_QUERY(jboolean, isPrismElem, mesh.isPrismElem(arg))
MESH_TYPE_QUERY(jint, getNumEntityType, mesh.getNumDom(arg))
MESH_QUERY(jint, getNumMeshVtx, static_cast<const vnmesh::MeshBase&>(mesh).getNumMeshVtx())
MESH_QUERY(jdouble, getGScale, mesh.getGScale(GeomMesh::FirstBox))
MESH_QUERY(jboolean, hasIncompleteDomains, mesh.hasIncompleteDomains())
MESH_QUERY(jintArray, getIncompleteDomains, toJavaNew(env, mesh.getIncompleteDomains()))

MESH_NATIVE(jobjectArray, getTypes)(JNIEnv* env, jclass, jobject handle)
{
    return ask<jobjectArray>(env, __LINE__, handle, [&](const Mesh& mesh) {
        std::vector<std::string> names;
        mesh.getTypes(names);
        return tqjni::javaOf(env, names, vnbase::cppVStr2jVStr);
    });
}

MESH_NATIVE(jintArray, getEntityRank)(JNIEnv* env, jclass, jobject handle, jint dim)
{
    return ask<jintArray>(env, __LINE__, handle, [&](const Mesh& mesh) {
        std::vector<int> ranks;
        mesh.getEntityRank(dim, ranks);
        return toJavaNew(env, ranks);
    });
}

MESH_NATIVE(jint, getNumMeshVtxSel)(JNIEnv* env, jclass, jobject handle, jint dim, jintArray entities)
{
    return ask<jint>(env, __LINE__, handle, [&](const Mesh& mesh) {
        return mesh.getNumMeshVtxSel(dim, fromJava<std::vector<int>>(env, entities));
    });
}

// The complete elements of the type.
MESH_NATIVE(jint, getNumElem__Lcom_tolvex_nativejni_CPointer_2I)(JNIEnv* env, jclass, jobject handle, jint type)
{
    return ask<jint>(env, __LINE__, handle, [&](const Mesh& mesh) {
        const int all = mesh.getNumAllElem(type);
        return all - mesh.getNumIncompleteElem(type);
    });
}

// A null list of entities is an empty one.
MESH_NATIVE(jint, getNumElem__Lcom_tolvex_nativejni_CPointer_2I_3I)(JNIEnv* env, jclass, jobject handle, jint type,
                                                                    jintArray entities)
{
    return ask<jint>(env, __LINE__, handle, [&](const Mesh& mesh) {
        return mesh.getNumElem(type, fromJava<std::vector<int>>(env, entities));
    });
}

// Two values per space dimension.
MESH_NATIVE(void, getBounds)(JNIEnv* env, jclass, jobject handle, jdoubleArray bounds)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        JArrayRH<double> out(env, bounds);
        requireRoom(out.view().size, 2 * static_cast<std::size_t>(std::max(mesh.getSDim(), 0)), __LINE__);
        mesh.getBounds(out.view().data, false);
    });
}

// Coordinate list i goes to the start of row i; a row's values past its list keep their contents.
MESH_NATIVE(void, getVtxCoord)(JNIEnv* env, jclass, jobject handle, jobjectArray rows)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        const int sdim = mesh.getSDim();
        std::vector<std::shared_ptr<jdoubleArrayRH>> holders;
        std::vector<double*> pinned;
        int length = 0;
        jdM2vdAH(env, rows, sdim, holders, 0, pinned, length);
        std::vector<std::vector<double>> lists;
        mesh.getVtxCoord(lists);
        const std::size_t n = std::min(lists.size(), static_cast<std::size_t>(std::max(sdim, 0)));
        for (std::size_t i = 0; i < n; ++i) requireRoom(length, lists[i].size(), __LINE__);
        for (std::size_t i = 0; i < n && i < pinned.size(); ++i) std::copy(lists[i].begin(), lists[i].end(), pinned[i]);
    });
}

MESH_NATIVE(void, getGeomEntities)(JNIEnv* env, jclass, jobject handle, jintArray entities, jint dim)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        JArrayRH<int> out(env, entities);
        const std::vector<int>& list = mesh.getGeomDom(dim);
        requireRoom(out.view().size, list.size(), __LINE__);
        std::copy(list.begin(), list.end(), out.view().data);
    });
}

// With dim the space dimension, the entries of the incomplete domains (1-based, up to n) become 0.
MESH_NATIVE(void, meshedEntities)(JNIEnv* env, jclass, jobject handle, jint dim, jint n, jintArray entities)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        JArrayRH<int> out(env, entities);
        requireRoom(out.view().size, static_cast<std::size_t>(std::max(n, 0)), __LINE__);
        mesh.meshedDomains(dim, n, out.view().data);
        if (dim != mesh.getSDim()) return;
        for (const int k : mesh.getIncompleteDomains())
            if (k >= 1 && k <= n) out.view().data[k - 1] = 0;
    });
}

}  // namespace tqjni::meshqueries
