// Natives of com.tolvex.nativejni.mesh.SectionwiseReaderJNI: a reader of the sectionwise text made
// from a file path behind a handle, which the importer entries read, and freed.
#include "mesh/meshreaderentry.h"

#include "tqmesh/sectionwisereader.h"

namespace tqjni::sectionwisereaderjni {

namespace {

constexpr tqjni::mesh::Source sectionwiseReaderClass{"sectionwisereaderjni"};

}  // namespace

#define SECTIONWISE_READER_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_SectionwiseReaderJNI_##name

MESH_PATH_READER_ENTRIES(SECTIONWISE_READER_NATIVE, vnmesh::SectionwiseReader, createSectionwiseReader,
                         cleanupSectionwiseReader, sectionwiseReaderClass)

}  // namespace tqjni::sectionwisereaderjni
