// Natives of com.tolvex.nativejni.mesh.Mesh: vertex, element and element-entity blocks that the
// mesh library reads from, or writes into, the pinned Java arrays in place.
#include "frame/meshentry.h"

#include "tqmesh/bmtype.h"

#include <string>

namespace tqjni::meshblocks {

using tqjni::narrowText;
using tqjni::mesh::entry;
using tqjni::mesh::JArray2RH;
using tqjni::mesh::meshOf;

namespace {

// Runs call(mesh, type name, view) on the array pinned by a Holder, in the frame.
template <typename Holder, typename JavaArray, typename Call>
void withTypedBlock(JNIEnv* env, int line, jobject handle, jstring type, JavaArray array, Call&& call)
{
    entry<void>(env, line, [&] {
        Mesh& mesh = meshOf(env, handle);
        const std::string name = narrowText(env, type);
        Holder view(env, array);
        call(mesh, name, view.view());
    });
}

}  // namespace

MESH_NATIVE(void, setMeshVertexBlk)(JNIEnv* env, jclass, jobject handle, jobjectArray rows, jint first)
{
    entry<void>(env, __LINE__, [&] {
        Mesh& mesh = meshOf(env, handle);
        JArray2RH<double> view(env, rows);
        mesh.setMeshVertexBlk(first, view.view());
    });
}

MESH_NATIVE(void, getMeshVertexBlk)(JNIEnv* env, jclass, jobject handle, jobjectArray rows, jint first)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        JArray2RH<double> view(env, rows);
        mesh.getMeshVertexBlk(first, view.view());
    });
}

MESH_NATIVE(void, setElemBlk)(JNIEnv* env, jclass, jobject handle, jstring type, jobjectArray rows, jint first)
{
    withTypedBlock<JArray2RH<int>>(env, __LINE__, handle, type, rows, [&](Mesh& mesh, const std::string& name, auto& view) {
        mesh.setElemBlk(name, first, view);
    });
}

// The element type is made before anything is pinned, so its failure leaves the rows untouched.
MESH_NATIVE(void, getElemBlk)(JNIEnv* env, jclass, jobject handle, jstring type, jobjectArray rows, jint first)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        const std::string name = narrowText(env, type);
        const std::shared_ptr<BMType> elementType = BMType::make(name);
        JArray2RH<int> view(env, rows);
        mesh.getElemBlk(name, first, view.view());
    });
}

MESH_NATIVE(void, setElemEntityBlk)(JNIEnv* env, jclass, jobject handle, jstring type, jintArray values, jint first)
{
    withTypedBlock<JArrayRH<int>>(env, __LINE__, handle, type, values, [&](Mesh& mesh, const std::string& name, auto& view) {
        mesh.setElemEntityBlk(name, first, view);
    });
}

MESH_NATIVE(void, getElemEntityBlk)(JNIEnv* env, jclass, jobject handle, jstring type, jintArray values, jint first)
{
    withTypedBlock<JArrayRH<int>>(env, __LINE__, handle, type, values, [&](const Mesh& mesh, const std::string& name, auto& view) {
        mesh.getElemEntityBlk(name, first, view);
    });
}

}  // namespace tqjni::meshblocks
