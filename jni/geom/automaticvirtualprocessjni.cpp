// Natives of com.tolvex.nativejni.geom.AutomaticVirtualProcessJNI: an automatic remove-details
// process behind a handle, made empty or for a geometry under options, given the 3D render carrier
// it fills, read for its next render level, sizes, findings and removed details, and freed.
#include "frame/geomframe.h"

#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/automaticvirtualprocess.h"
#include "tqutil/jniarrayutil.h"

#include <jni.h>

#include <memory>

namespace tqjni::automaticvirtualprocessjni {

namespace {

using geomframe::virtualProcessClass;
using geomframe::virtualProcessMeshEntries;
using Process = vngeom::AutomaticVirtualProcess;

Process& processOf(JNIEnv* env, jobject handle)
{
    return tqjni::requiredObject<Process>(env, handle, virtualProcessClass.file, __LINE__);
}

// Reads the process of the handle in the frame of the plain row.
template <typename Result, typename Read>
Result readProcess(JNIEnv* env, int line, jobject handle, Read&& readOf)
{
    return virtualProcessClass.entry<Result>(env, line, [&]() -> Result { return readOf(processOf(env, handle)); });
}

}  // namespace

#define AUTOMATIC_VIRTUAL_PROCESS_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_AutomaticVirtualProcessJNI_##name

// The empty process: no steps, finished from the start.
AUTOMATIC_VIRTUAL_PROCESS_NATIVE(void, init)(JNIEnv* env, jclass, jobject result)
{
    virtualProcessMeshEntries.entry<void>(env, __LINE__,
                                          [&] { vnbase::storeNewWorkspace(env, result, Process::createProcess()); });
}

// The mesh geometry may be any handle of a geometry or mesh object. A handle without object, of
// another kind or holding an empty pointer fails with "Internal_error_JNI" before the process is
// made; a result handle that holds a workspace is refused after it was made, and keeps its own.
AUTOMATIC_VIRTUAL_PROCESS_NATIVE(void, initWithGeomProp)(JNIEnv* env, jclass, jobject result, jobject geometry,
                                                         jobject meshGeometry, jobject options)
{
    const geomframe::Source& at = virtualProcessMeshEntries;
    at.entry<void>(env, __LINE__, [&] {
        const Geom& geom = *geomframe::geometryOf(env, geometry, at);
        const std::shared_ptr<GeomMesh> mesh = tqjni::carrierOf<GeomMesh>(env, meshGeometry, at.file, __LINE__);
        vnbase::Prop& opts = geomframe::propsOf(env, options, at);
        vnbase::storeNewWorkspace(env, result, Process::createProcess(geom, mesh, opts));
    });
}

// -1 when the process has no next step, as a process made by init.
AUTOMATIC_VIRTUAL_PROCESS_NATIVE(jint, getNextRenderLevel)(JNIEnv* env, jclass, jobject process)
{
    return readProcess<jint>(env, __LINE__, process, [](const Process& p) { return p.getNextRenderLevel(); });
}

// The carrier may be any render handle holding a 3D carrier; one holding no carrier or a 1D or 2D
// one fails with "Internal_error_JNI". A level other than -1, 0 and 13 fails in the process. On
// failure the process keeps the carrier it had.
AUTOMATIC_VIRTUAL_PROCESS_NATIVE(void, setRenderGeom)(JNIEnv* env, jclass, jobject process, jobject carrier,
                                                      jint level)
{
    const geomframe::Source& at = virtualProcessMeshEntries;
    at.entry<void>(env, __LINE__, [&] {
        Process& p = processOf(env, process);
        std::shared_ptr<vndatacarrier::RenderDrawGeom3D> render =
            tqjni::carrierOf<vndatacarrier::RenderDrawGeom3D>(env, carrier, at.file, __LINE__);
        p.setRenderDrawGeom(render, level);
    });
}

AUTOMATIC_VIRTUAL_PROCESS_NATIVE(jdouble, getMaxRelSize)(JNIEnv* env, jclass, jobject process)
{
    return readProcess<jdouble>(env, __LINE__, process, [](const Process& p) { return p.maxRelSize; });
}

AUTOMATIC_VIRTUAL_PROCESS_NATIVE(jdouble, getMaxAbsSize)(JNIEnv* env, jclass, jobject process)
{
    return readProcess<jdouble>(env, __LINE__, process, [](const Process& p) { return p.maxAbsSize; });
}

AUTOMATIC_VIRTUAL_PROCESS_NATIVE(jboolean, anyDetailFound)(JNIEnv* env, jclass, jobject process)
{
    return readProcess<jboolean>(env, __LINE__, process,
                                 [](const Process& p) { return static_cast<jboolean>(p.anyDetailFound); });
}

// One {key, count} row per kind of removed detail with a positive count; String[0][] for none.
AUTOMATIC_VIRTUAL_PROCESS_NATIVE(jobjectArray, getRemovedDetailsInfo)(JNIEnv* env, jclass, jobject process)
{
    return readProcess<jobjectArray>(env, __LINE__, process,
                                     [&](const Process& p) { return toJavaNew(env, *p.getRemovedDetailsInfo()); });
}

AUTOMATIC_VIRTUAL_PROCESS_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject process)
{
    virtualProcessMeshEntries.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<Process>(env, process); });
}

}  // namespace tqjni::automaticvirtualprocessjni
