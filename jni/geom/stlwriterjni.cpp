// Natives of com.tolvex.nativejni.geom.StlWriterJNI: meshes or 3D render objects written as one
// ASCII STL file by the mesh library, with a name per solid and the options of a property set.
#include "frame/meshentry.h"

#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"

#include "tqdatacarrier/renderdraw3d.h"
#include "tqmesh/stlwriter.h"

#include <memory>
#include <string>
#include <vector>

namespace tqjni::stlwriterjni {

namespace {

constexpr tqjni::mesh::Source stlWriterClass{
    "stlwriterjni", {"Out_of_memory_geometry_processing", "Internal_error_geometry_processing"}};

// Each byte of a name as the wide character of the same unsigned value.
std::vector<std::wstring> widened(const std::vector<std::string>& names)
{
    std::vector<std::wstring> wide(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        for (char c : names[i]) wide[i] += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

// The handles' objects, the path, the names and the options, converted in that order, then the
// writer; nothing is written when a conversion fails.
template <typename T>
void writeStl(JNIEnv* env, int line, jstring path, jobjectArray handles, jobjectArray names, jobject options)
{
    stlWriterClass.entry<void>(env, line, [&] {
        std::vector<std::shared_ptr<T>> objects;
        toCpp(env, handles, objects);
        std::wstring file;
        vnbase::jStr2CppWStr(env, path, file);
        std::vector<std::string> narrow;
        vnbase::jVStr2CppVStr(env, names, narrow);
        const std::vector<std::wstring> wide = widened(narrow);
        vnbase::Prop& props = stlWriterClass.object<vnbase::Prop>(env, options);
        vnmesh::StlWriter::write(file, objects, wide, props);
    });
}

}  // namespace

#define STL_WRITER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_StlWriterJNI_##name

STL_WRITER_NATIVE(void, writeMeshToStl)(JNIEnv* env, jclass, jstring path, jobjectArray meshes, jobjectArray names,
                                        jobject options)
{
    writeStl<Mesh>(env, __LINE__, path, meshes, names, options);
}

STL_WRITER_NATIVE(void, writeGeomToStl)(JNIEnv* env, jclass, jstring path, jobjectArray objects, jobjectArray names,
                                        jobject options)
{
    writeStl<vndatacarrier::RenderDraw3D>(env, __LINE__, path, objects, names, options);
}

}  // namespace tqjni::stlwriterjni
