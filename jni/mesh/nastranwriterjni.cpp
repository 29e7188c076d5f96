// Natives of com.tolvex.nativejni.mesh.NastranWriterJNI: one mesh written as NASTRAN bulk data to
// the file named by the property set; the file is closed when the entry returns, also after a
// failure.
#include "mesh/meshwriterentry.h"

#include "tqmesh/nastranwriter.h"

namespace tqjni::nastranwriterjni {

namespace {

constexpr tqjni::mesh::Source nastranWriterClass{"nastranwriterjni"};

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_mesh_NastranWriterJNI_export(JNIEnv* env, jclass,
                                                                                        jobject props, jobject mesh)
{
    tqjni::mesh::exportWithWriter<vnmesh::NastranWriter>(nastranWriterClass, __LINE__, env, props, mesh);
}

}  // namespace tqjni::nastranwriterjni
