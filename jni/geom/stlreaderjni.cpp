// Natives of com.tolvex.nativejni.geom.StlReaderJNI: an STL import in steps on a reader behind a
// handle, which reads its file when made, converts under the import options and a run, hands out
// its 3D objects, and is freed.
#include "geom/geomimportreader.h"

#include "tqgeom/stlreader.h"

namespace tqjni::stlreaderjni {

#define STL_READER_JNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_StlReaderJNI_##name

GEOM_IMPORT_READER_ENTRIES(STL_READER_JNI_NATIVE, vngeom::StlReader, createStlReader, cleanupStlReader,
                           geomframe::stlReaderClass)

}  // namespace tqjni::stlreaderjni
