// Natives of com.tolvex.nativejni.mesh.VrmlMeshReaderJNI: a VRML reader made from a file path
// behind a handle, which the importer entries read, and freed.
#include "mesh/meshreaderentry.h"

#include "tqmesh/vrmlmeshreader.h"

namespace tqjni::vrmlmeshreaderjni {

namespace {

constexpr tqjni::mesh::Source vrmlReaderClass{"vrmlmeshreaderjni"};

}  // namespace

#define VRML_READER_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_VrmlMeshReaderJNI_##name

MESH_PATH_READER_ENTRIES(VRML_READER_NATIVE, VrmlMeshReader, createVrmlMeshReader, cleanupVrmlMeshReader, vrmlReaderClass)

}  // namespace tqjni::vrmlmeshreaderjni
