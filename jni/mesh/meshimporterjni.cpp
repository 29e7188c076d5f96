// Natives of com.tolvex.nativejni.mesh.MeshImporterJNI: the conversion of a mesh-file reader, read
// through its handle as the importer it is, and the importer's meshes shared with mesh handles.
#include "frame/meshentry.h"

#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjutil.h"

#include "tqmesh/meshimporter.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tqjni::meshimporterjni {

namespace {

constexpr tqjni::mesh::Source importerClass{"meshimporterjni"};

MeshImporter& importerOf(JNIEnv* env, jobject handle) { return importerClass.object<MeshImporter>(env, handle); }

// Mesh handle i shares mesh i of the list, i from 0 upwards; the array must have the list's
// length (a null array counts as empty), else "JNI_exception" before any handle changes. A null
// element, or a handle without a mesh workspace, fails with "Internal_error_JNI" there.
void shareMeshes(JNIEnv* env, const std::vector<std::shared_ptr<Mesh>>& meshes, jobjectArray handles)
{
    const jsize n = vnbase::jniarray::lengthOf(env, handles);
    if (static_cast<std::size_t>(n) != meshes.size()) throw vnbase::Exception("vnjarray", __LINE__, vnbase::JNI_exception);
    for (jsize i = 0; i < n; ++i) {
        const vnbase::LocalRefGuard element(env, env->GetObjectArrayElement(handles, i));
        vnbase::getWorkspace<Mesh>(env, element.ref) = meshes[static_cast<std::size_t>(i)];
    }
}

}  // namespace

#define IMPORTER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_MeshImporterJNI_##name

IMPORTER_NATIVE(void, convertToMeshes)(JNIEnv* env, jclass, jobject importer, jobject a, jobject b, jobject runnable,
                                       jobject runHandle)
{
    importerClass.entry<void>(env, __LINE__, [&] {
        MeshImporter& reader = importerOf(env, importer);
        vnbase::Prop& first = importerClass.object<vnbase::Prop>(env, a);
        vnbase::Prop& second = importerClass.object<vnbase::Prop>(env, b);
        auto run = tqjni::mesh::runOf(env, runnable, runHandle);
        reader.convertToMeshes(first, second, run.run());
    });
}

IMPORTER_NATIVE(jint, getNofMeshes)(JNIEnv* env, jclass, jobject importer)
{
    return importerClass.entry<jint>(env, __LINE__,
                                     [&] { return static_cast<jint>(importerOf(env, importer).getMeshes().size()); });
}

IMPORTER_NATIVE(void, getMeshes)(JNIEnv* env, jclass, jobject importer, jobjectArray handles)
{
    importerClass.entry<void>(env, __LINE__, [&] { shareMeshes(env, importerOf(env, importer).getMeshes(), handles); });
}

}  // namespace tqjni::meshimporterjni
