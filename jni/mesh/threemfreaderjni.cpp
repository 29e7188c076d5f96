// Natives of com.tolvex.nativejni.mesh.ThreeMFReaderJNI: an empty 3MF reader behind a handle, fed
// the objects, build items and components of a package that the Java side reads, which the
// importer entries read, and freed. Arrays reach the reader as containers, a null one as empty.
#include "mesh/meshreaderentry.h"

#include "tqutil/jniarrayutil.h"

#include "tqmesh/threemfreader.h"

#include <memory>
#include <vector>

namespace tqjni::threemfreaderjni {

using tqjni::fromJava;
using vnmesh::ThreeMFReader;

namespace {

constexpr tqjni::mesh::Source threeMFReaderClass{"threemfreaderjni"};

ThreeMFReader& threeMFReaderOf(JNIEnv* env, jobject handle)
{
    return tqjni::mesh::readerOf<ThreeMFReader>(threeMFReaderClass, env, handle);
}

using DoubleRows = std::vector<std::vector<double>>;

}  // namespace

#define THREEMF_READER_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_ThreeMFReaderJNI_##name

THREEMF_READER_NATIVE(void, createThreeMFReader)(JNIEnv* env, jclass, jobject handle)
{
    threeMFReaderClass.entry<void>(env, __LINE__,
                                   [&] { tqjni::mesh::storeReader(env, handle, std::make_shared<ThreeMFReader>()); });
}

THREEMF_READER_NATIVE(void, addMesh)(JNIEnv* env, jclass, jobject handle, jint id, jobjectArray vertices,
                                     jobjectArray corners, jintArray entities)
{
    threeMFReaderClass.entry<void>(env, __LINE__, [&] {
        ThreeMFReader& reader = threeMFReaderOf(env, handle);
        const auto vertexRows = fromJava<DoubleRows>(env, vertices);
        const auto cornerRows = fromJava<std::vector<std::vector<int>>>(env, corners);
        reader.addMesh(id, vertexRows, cornerRows, fromJava<std::vector<int>>(env, entities));
    });
}

THREEMF_READER_NATIVE(void, addBuildItem)(JNIEnv* env, jclass, jobject handle, jint id, jobjectArray transform)
{
    threeMFReaderClass.entry<void>(env, __LINE__, [&] {
        ThreeMFReader& reader = threeMFReaderOf(env, handle);
        reader.addBuildItem(id, fromJava<DoubleRows>(env, transform));
    });
}

THREEMF_READER_NATIVE(void, addComponent)(JNIEnv* env, jclass, jobject handle, jint id, jint objectId,
                                          jobjectArray transform)
{
    threeMFReaderClass.entry<void>(env, __LINE__, [&] {
        ThreeMFReader& reader = threeMFReaderOf(env, handle);
        reader.addComponent(id, objectId, fromJava<DoubleRows>(env, transform));
    });
}

MESH_READER_CLEANUP_ENTRY(THREEMF_READER_NATIVE, cleanUp, threeMFReaderClass)

}  // namespace tqjni::threemfreaderjni
