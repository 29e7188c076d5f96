// Natives of com.tolvex.nativejni.mesh.ThreeMFWriterJNI: one mesh written as a 3MF package to the
// file named by the property set; the writer opens and closes the file itself.
#include "mesh/meshwriterentry.h"

#include "tqmesh/threemfwriter.h"

namespace tqjni::threemfwriterjni {

namespace {

constexpr tqjni::mesh::Source threeMFWriterClass{"threemfwriterjni"};

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_mesh_ThreeMFWriterJNI_export(JNIEnv* env, jclass,
                                                                                        jobject props, jobject mesh)
{
    tqjni::mesh::exportMesh(threeMFWriterClass, __LINE__, env, props, mesh, vnmesh::ThreeMFWriter::writeMesh);
}

}  // namespace tqjni::threemfwriterjni
