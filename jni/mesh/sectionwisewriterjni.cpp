// Natives of com.tolvex.nativejni.mesh.SectionwiseWriterJNI: one mesh written as sectionwise text
// to the file named by the property set; the file is closed, and the writer's share of the mesh
// dropped, when the entry returns, also after a failure.
#include "mesh/meshwriterentry.h"

#include "tqmesh/sectionwisewriter.h"

namespace tqjni::sectionwisewriterjni {

namespace {

constexpr tqjni::mesh::Source sectionwiseWriterClass{"sectionwisewriterjni"};

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_mesh_SectionwiseWriterJNI_export(JNIEnv* env, jclass,
                                                                                            jobject props, jobject mesh)
{
    tqjni::mesh::exportWithWriter<vnmesh::SectionwiseWriter>(sectionwiseWriterClass, __LINE__, env, props, mesh);
}

}  // namespace tqjni::sectionwisewriterjni
