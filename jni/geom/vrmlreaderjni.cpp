// Natives of com.tolvex.nativejni.geom.VrmlReaderJNI: a VRML 1.0 import in steps on a reader behind
// a handle, which reads its file when made, converts under the import options and a run, hands out
// its 3D objects, and is freed.
#include "geom/geomimportreader.h"

#include "tqgeom/vrmlreader.h"

namespace tqjni::vrmlreaderjni {

#define VRML_READER_JNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_VrmlReaderJNI_##name

GEOM_IMPORT_READER_ENTRIES(VRML_READER_JNI_NATIVE, vngeom::VrmlReader, createVrmlReader, cleanupVrmlReader,
                           geomframe::vrmlReaderClass)

}  // namespace tqjni::vrmlreaderjni
