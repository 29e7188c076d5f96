// Natives of com.tolvex.nativejni.geom.GeomImporterJNI: the options of a 3D geometry import with
// their defaults.
#include "frame/geomframe.h"

#include "tqgeom/geommeshimport.h"

#include <jni.h>

namespace tqjni::geomimporterjni {

#define GEOM_IMPORTER_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_GeomImporterJNI_##name

// Validates every 3D import option of the set in place and gives each absent one its default; a
// property that is no import option fails with "Unknown_or_unsupported_property".
GEOM_IMPORTER_NATIVE(void, getDefaults)(JNIEnv* env, jclass, jobject options)
{
    using geomframe::geomImporterClass;
    geomImporterClass.entry<void>(env, __LINE__, [&] {
        vngeom::GeomMeshImport::checkGeomImport(geomframe::propsOf(env, options, geomImporterClass), 3, true);
    });
}

}  // namespace tqjni::geomimporterjni
