// Natives of com.tolvex.nativejni.mesh.StlMeshReaderJNI: an STL reader made from a file path behind
// a handle, which the importer entries read, its solids' names as Java strings, and freed.
#include "mesh/meshreaderentry.h"

#include "tqutil/vnjstring.h"

#include "tqmesh/stlmeshreader.h"

#include <string>
#include <vector>

namespace tqjni::stlmeshreaderjni {

namespace {

constexpr tqjni::mesh::Source stlReaderClass{"stlmeshreaderjni"};

}  // namespace

#define STL_READER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_StlMeshReaderJNI_##name

MESH_PATH_READER_ENTRIES(STL_READER_NATIVE, StlMeshReader, createStlMeshReader, cleanupStlMeshReader, stlReaderClass)

// The labels read as UTF-8, a String[] of length 0 for none.
STL_READER_NATIVE(jobjectArray, getSelLabels)(JNIEnv* env, jclass, jobject handle)
{
    return stlReaderClass.entry<jobjectArray>(env, __LINE__, [&] {
        const auto& reader = tqjni::mesh::readerOf<StlMeshReader>(stlReaderClass, env, handle);
        std::vector<std::string> labels;
        reader.getSelectionLabels(labels);
        return vnbase::cppVUTF8Str2jVStr(env, labels);
    });
}

}  // namespace tqjni::stlmeshreaderjni
