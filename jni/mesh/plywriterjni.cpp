// Natives of com.tolvex.nativejni.mesh.PlyWriterJNI: one mesh written as a PLY file named by the
// property set; the file is closed when the entry returns, also after a failure.
#include "mesh/meshwriterentry.h"

#include "tqmesh/plywriter.h"

namespace tqjni::plywriterjni {

namespace {

constexpr tqjni::mesh::Source plyWriterClass{"plywriterjni"};

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_mesh_PlyWriterJNI_export(JNIEnv* env, jclass, jobject props,
                                                                                    jobject mesh)
{
    tqjni::mesh::exportWithWriter<vnmesh::PlyWriter>(plyWriterClass, __LINE__, env, props, mesh);
}

}  // namespace tqjni::plywriterjni
