// Natives of com.tolvex.nativejni.geom.DxfWriterJNI: 2D objects written as one DXF file.
#include "frame/geomframe.h"

#include "tqgeom/dxfwriter.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <string>
#include <vector>

namespace tqjni::dxfwriterjni {

#define DXF_WRITER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_DxfWriterJNI_##name

// A null array writes a file without entities; a handle without object is refused with
// "Internal_error_JNI" before the file is opened.
DXF_WRITER_NATIVE(void, writeDxf)(JNIEnv* env, jclass, jobjectArray geoms, jstring filename)
{
    geomframe::dxfWriterClass.entry<void>(env, __LINE__, [&] {
        const std::vector<std::shared_ptr<Geom>> list = geomframe::geometriesOf(env, geoms, geomframe::dxfWriterClass);
        std::wstring path;
        vnbase::jStr2CppWStr(env, filename, path);
        DxfWriter::write(list, path);
    });
}

}  // namespace tqjni::dxfwriterjni
