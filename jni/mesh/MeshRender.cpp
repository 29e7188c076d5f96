// Natives of com.tolvex.nativejni.mesh.Mesh: render data of a mesh for display, the render data of
// a list of geometries, the render mesh collection, and a mesh built from render data.
#include "frame/meshentry.h"

#include "tqgeom/geom.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjarray.h"

#include "tqdatacarrier/renderdrawgeom.h"
#include "tqdatacarrier/rendermeshcollection.h"

#include <memory>
#include <string>
#include <vector>

namespace tqjni::meshrender {

using tqjni::mesh::entry;
using tqjni::mesh::meshOf;
using tqjni::mesh::objectOf;
using tqjni::mesh::runOf;
using tqjni::mesh::source;
using tqjni::mesh::zeroBased;

namespace {

using Carrier = vndatacarrier::RenderDrawGeom;
using EntityLists = std::vector<std::vector<int>>;

// The count rows of a Java int[][], each of its own length, pinned read-only while they are
// copied; another row count fails with "Illegal_number_of_rows", a null row with "JNI_exception".
EntityLists entityLists(JNIEnv* env, jobjectArray rows, int count)
{
    if (count > 0 && env->EnsureLocalCapacity(count) < 0) throw vnbase::Exception(source, __LINE__, vnbase::JNI_exception);
    std::vector<std::shared_ptr<jintArrayRH>> holders;
    std::vector<int*> pinned;
    std::vector<int> lengths;
    jiM2viAH(env, rows, count, holders, JNI_ABORT, pinned, lengths);
    EntityLists lists(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < lists.size(); ++i) lists[i].assign(pinned[i], pinned[i] + lengths[i]);
    return lists;
}

// The carrier behind a render-draw or render-object handle; a handle of no carrier, or holding an
// empty pointer, fails with "Internal_error_JNI".
std::shared_ptr<Carrier> carrierOf(JNIEnv* env, jobject handle)
{
    std::shared_ptr<Carrier> carrier = std::dynamic_pointer_cast<Carrier>(vnbase::getSerializable(env, handle));
    if (!carrier) throw vnbase::Exception(source, __LINE__, "Internal_error_JNI");
    return carrier;
}

// Element i of a Java array of handles, as fn's argument.
template <typename Fn>
auto withElement(JNIEnv* env, jobjectArray handles, jsize i, Fn&& fn)
{
    const vnbase::LocalRefGuard element(env, env->GetObjectArrayElement(handles, i));
    return fn(element.ref);
}

// Fills the collection from the mesh's render data: one entity row per dimension 0 to the mesh's
// space dimension, and no other count (a null array has none).
void fillCollection(JNIEnv* env, const Mesh& mesh, const std::shared_ptr<Geom>& geometry, jobjectArray rows,
                    vndatacarrier::RenderMeshCollection& collection)
{
    const int count = mesh.getSDim() + 1;
    if (!rows) throw vnbase::Exception(source, __LINE__, "Illegal_number_of_rows");
    mesh.generateMeshCollection(geometry, entityLists(env, rows, count), collection);
}

}  // namespace

extern "C" JNIEXPORT void JNICALL
Java_com_tolvex_nativejni_mesh_Mesh_generateRenderDrawGeom__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2IIILcom_tolvex_nativejni_CPointer_2_3_3ILjava_lang_String_2Lcom_tolvex_nativejni_server_VnRunnable_2Lcom_tolvex_nativejni_CPointer_2(
    JNIEnv* env, jclass, jobject handle, jobject geometry, jint first, jint second, jint third, jobject renderHandle,
    jobjectArray entities, jstring text, jobject runnable, jobject runHandle)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        const std::shared_ptr<Geom>& geom = vnbase::getWorkspace<Geom>(env, geometry);
        std::shared_ptr<Carrier>& carrier = vnbase::getWorkspace<Carrier>(env, renderHandle);
        const EntityLists lists = entityLists(env, entities, vnbase::jniarray::lengthOf(env, entities));
        const std::string label = tqjni::narrowText(env, text);
        auto run = runOf(env, runnable, runHandle);
        mesh.generateRenderDrawGeom(geom, lists, first, second, third, label, carrier, run.run());
    });
}

extern "C" JNIEXPORT void JNICALL
Java_com_tolvex_nativejni_mesh_Mesh_generateRenderDrawGeom__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2(
    JNIEnv* env, jclass, jobject handle, jobject renderHandle)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        std::shared_ptr<Carrier>& carrier = vnbase::getWorkspace<Carrier>(env, renderHandle);
        tqjni::CallRun run;
        mesh.generateRenderDrawGeom(nullptr, {}, -1, -1, -1, "Creating_visualization_mesh", carrier, run.run());
    });
}

// Carrier i belongs to geometry i; a carrier array shorter than the geometry array is refused
// before any handle is read, and carriers past the geometries are not read.
MESH_NATIVE(void, generateRenderDraw)(JNIEnv* env, jclass, jobjectArray carrierHandles, jobjectArray geometryHandles,
                                      jbooleanArray flags, jint option, jstring text, jobject runnable,
                                      jobject runHandle)
{
    entry<void>(env, __LINE__, [&] {
        const jsize count = vnbase::jniarray::lengthOf(env, geometryHandles);
        if (vnbase::jniarray::lengthOf(env, carrierHandles) < count)
            throw vnbase::Exception(source, __LINE__, "Incorrect_size_of_input_argument");
        std::vector<std::shared_ptr<Carrier>> carriers;
        std::vector<std::shared_ptr<Geom>> geometries;
        carriers.reserve(static_cast<std::size_t>(count));
        geometries.reserve(static_cast<std::size_t>(count));
        for (jsize i = 0; i < count; ++i) {
            carriers.push_back(withElement(env, carrierHandles, i, [&](jobject h) { return carrierOf(env, h); }));
            geometries.push_back(withElement(env, geometryHandles, i, [&](jobject h) {
                return vnbase::getWorkspace<Geom>(env, h);
            }));
        }
        const auto marks = tqjni::fromJava<std::vector<unsigned char>>(env, flags);
        const std::string label = tqjni::narrowText(env, text);
        auto run = runOf(env, runnable, runHandle);
        Mesh::generateRenderDraw(geometries, marks, option, label, carriers, run.run());
    });
}

extern "C" JNIEXPORT void JNICALL
Java_com_tolvex_nativejni_mesh_Mesh_getRenderMeshCollection__Lcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2_3_3ILcom_tolvex_nativejni_CPointer_2(
    JNIEnv* env, jclass, jobject handle, jobject geometry, jobjectArray entities, jobject collectionHandle)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        const std::shared_ptr<Geom>& geom = vnbase::getWorkspace<Geom>(env, geometry);
        auto& collection = objectOf<vndatacarrier::RenderMeshCollection>(env, collectionHandle);
        fillCollection(env, mesh, geom, entities, collection);
    });
}

extern "C" JNIEXPORT void JNICALL
Java_com_tolvex_nativejni_mesh_Mesh_getRenderMeshCollection__Lcom_tolvex_nativejni_CPointer_2_3_3ILcom_tolvex_nativejni_CPointer_2(
    JNIEnv* env, jclass, jobject handle, jobjectArray entities, jobject collectionHandle)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        auto& collection = objectOf<vndatacarrier::RenderMeshCollection>(env, collectionHandle);
        fillCollection(env, mesh, nullptr, entities, collection);
    });
}

MESH_NATIVE(void, createFromRenderDrawGeom)(JNIEnv* env, jclass, jobject handle, jobject renderHandle)
{
    entry<void>(env, __LINE__, [&] {
        Mesh& mesh = meshOf(env, handle);
        mesh.createFromRenderDrawGeom(*carrierOf(env, renderHandle));
    });
}

// The index and the list are 1-based in Java and 0-based in the library; a null list is empty.
MESH_NATIVE(void, updateTriMeshCollEdg)(JNIEnv* env, jclass, jobject handle, jint index, jintArray list)
{
    entry<void>(env, __LINE__, [&] {
        Mesh& mesh = meshOf(env, handle);
        int* values = nullptr;
        int length = 0;
        const jintArray1RH pinned(env, list, nullptr, JNI_ABORT, values, length);
        std::vector<int> edges(static_cast<std::size_t>(length));
        for (std::size_t k = 0; k < edges.size(); ++k) edges[k] = zeroBased(values[k]);
        mesh.updateTriMeshCollEdg(zeroBased(index), edges);
    });
}

}  // namespace tqjni::meshrender
