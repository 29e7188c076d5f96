// Natives of com.tolvex.nativejni.post.PostDataMesh: data sets on meshes.
#include "frame/postentry.h"

#include "tqpost/postdatamesh.h"

#include <jni.h>

namespace tqjni::postdatameshjni {

namespace {
constexpr tqjni::post::Source postDataMeshSource{"postdatameshjni"};
}  // namespace

#define POST_MESH_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_post_PostDataMesh_##name

POST_MESH_NATIVE(void, getGridInterpolationData)(JNIEnv* env, jclass, jobject set, jobject mesh, jobject result)
{
    postDataMeshSource.forward(env, __LINE__, &PostDataMesh::getGridInterpolationData, set, mesh, result);
}

// The mesh handle is read before anything else, and again for the copy of its pointer.
POST_MESH_NATIVE(void, copyToMesh)(JNIEnv* env, jclass, jobject mesh, jobject set, jobjectArray sets, jint n)
{
    postDataMeshSource.forward(env, __LINE__, &PostDataMesh::copyToMesh, mesh, set, sets, n);
}

POST_MESH_NATIVE(void, wireframe)(JNIEnv* env, jclass, jobject result, jobject s, jobject t, jint n, jboolean flag)
{
    postDataMeshSource.forward(env, __LINE__, &PostDataMesh::wireframe, result, s, t, n, flag);
}

#undef POST_MESH_NATIVE

}  // namespace tqjni::postdatameshjni
