// Natives of com.tolvex.nativejni.mesh.SectionwiseWriterJNI: one mesh written as sectionwise text
// to the file named by the property set; the file is closed, and the writer's share of the mesh
// dropped, when the entry returns, also after a failure.
#include "meshentry.h"

#include "tqmesh/sectionwisewriter.h"

namespace {

constexpr tqjni::mesh::Source sectionwiseWriterClass{"sectionwisewriterjni"};

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_tolvex_nativejni_mesh_SectionwiseWriterJNI_export(JNIEnv* env, jclass,
                                                                                            jobject props, jobject mesh)
{
    sectionwiseWriterClass.entry<void>(env, __LINE__, [&] {
        const vnbase::Prop& options = sectionwiseWriterClass.object<vnbase::Prop>(env, props);
        sectionwiseWriterClass.object<Mesh>(env, mesh);
        vnmesh::SectionwiseWriter writer(options, vnbase::getWorkspace<Mesh>(env, mesh));
        writer.write();
    });
}
