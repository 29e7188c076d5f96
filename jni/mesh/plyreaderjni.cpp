// Natives of com.tolvex.nativejni.mesh.PlyReaderJNI: a PLY reader made from a file path behind a
// handle, which the importer entries read, and freed.
#include "mesh/meshreaderentry.h"

#include "tqmesh/plyreader.h"

namespace tqjni::plyreaderjni {

namespace {

constexpr tqjni::mesh::Source plyReaderClass{"plyreaderjni"};

}  // namespace

#define PLY_READER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_PlyReaderJNI_##name

MESH_PATH_READER_ENTRIES(PLY_READER_NATIVE, vnmesh::PlyReader, createPlyReader, cleanupPlyReader, plyReaderClass)

}  // namespace tqjni::plyreaderjni
