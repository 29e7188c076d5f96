#pragma once

// The frame of the entries of the geometry classes: each class's source file and area word, the
// objects behind their handles, their lists of geometry handles, their runs and their results.
#include "frame/callrun.h"
#include "frame/handleobject.h"
#include "tqutil/jnientry.h"
#include "tqutil/prop.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjcall.h"
#include "tqutil/vnjutil.h"

#include "tqgeom/geom.h"

#include <jni.h>

#include <memory>
#include <utility>
#include <vector>

namespace tqjni::geomframe {

inline constexpr vnbase::JniKeys geometryArea{"Out_of_memory_geometry_processing",
                                              "Internal_error_geometry_processing"};
inline constexpr vnbase::JniKeys meshArea{"Out_of_memory_mesh_processing", "Internal_error_mesh_processing"};
inline constexpr vnbase::JniKeys xmeshArea{"Out_of_memory_xmesh_processing", "Internal_error_xmesh_processing"};
inline constexpr vnbase::JniKeys propertyArea{"Out_of_memory_property_processing",
                                              "Internal_error_property_processing"};
// Out of memory as a mesh failure, anything else as a geometry failure.
inline constexpr vnbase::JniKeys meshMemoryArea{"Out_of_memory_mesh_processing", "Internal_error_geometry_processing"};
inline constexpr vnbase::JniKeys noArea{"Out_of_memory", "Internal_error"};

// A source file of geometry entries with the keys of its area word.
struct Source {
    const char* file;
    vnbase::JniKeys keys = geometryArea;

    // Runs body in the frame; guards, conversions and local runs made inside it end before the
    // handlers run.
    template <typename Result, typename Body>
    Result entry(JNIEnv* env, int line, Body&& body) const
    {
        return vnbase::jniEntry<Result>(env, {file, line, keys}, std::forward<Body>(body));
    }
};

// By Java class; the Geom entries of the mesh and xmesh areas report under their own words.
inline constexpr Source geomClass{"Geom"};
inline constexpr Source geomMeshEntries{"Geom", meshArea};
inline constexpr Source geomXmeshEntries{"Geom", xmeshArea};
inline constexpr Source geom0Class{"Geom0"};
inline constexpr Source geom1Class{"Geom1"};
inline constexpr Source geom2Class{"Geom2"};
inline constexpr Source dxfReaderClass{"dxfreaderjni"};
inline constexpr Source dxfWriterClass{"dxfwriterjni"};
inline constexpr Source geom3Class{"Geom3"};
inline constexpr Source geom3CopyMapping{"Geom3", propertyArea};
inline constexpr Source geomManagerClass{"GeomManagerJNI"};
inline constexpr Source drawEditUpdateDataClass{"draweditmanagerupdatedatajni"};
inline constexpr Source freeDrawEditRepCreate{"freedraweditgenericrepjni"};
inline constexpr Source drawEditStateClass{"draweditmanagerstatejni"};
inline constexpr Source manifoldClass{"Manifold"};
inline constexpr Source odbppClass{"ODBppNativeUtil"};
inline constexpr Source vrmlReaderClass{"vrmlreaderjni"};
inline constexpr Source stlReaderClass{"stlreaderjni"};
inline constexpr Source geomImporterClass{"geomimporterjni", meshArea};
// init, initWithGeomProp, setRenderGeom and cleanupWS; the other process entries use the plain row.
inline constexpr Source virtualProcessMeshEntries{"automaticvirtualprocessjni", meshMemoryArea};
inline constexpr Source virtualProcessClass{"automaticvirtualprocessjni"};
inline constexpr Source selectionClass{"selectionserializablejni", noArea};

// The geometry of a required handle; a handle without workspace fails with "Internal_error_JNI"
// from the handle layer, one whose holder is empty with "Internal_error_JNI" from the source.
inline const std::shared_ptr<Geom>& geometryOf(JNIEnv* env, jobject handle, const Source& at)
{
    return tqjni::requiredPointer<Geom>(env, handle, at.file, __LINE__);
}

// The property set of a required options or output handle.
inline vnbase::Prop& propsOf(JNIEnv* env, jobject handle, const Source& at)
{
    return tqjni::requiredObject<vnbase::Prop>(env, handle, at.file, __LINE__);
}

// The geometries of a CPointer[] handed to an operation: none for a null array; a null element
// fails with "JNI_exception", a handle without object with "Internal_error_JNI".
inline std::vector<std::shared_ptr<Geom>> geometriesOf(JNIEnv* env, jobjectArray handles, const Source& at)
{
    std::vector<std::shared_ptr<Geom>> geoms;
    toCpp(env, handles, geoms);
    for (const auto& g : geoms)
        if (!g) throw vnbase::Exception(at.file, __LINE__, "Internal_error_JNI");
    return geoms;
}

// Stores the result in a fresh result handle; a handle that holds a workspace is refused with
// "Internal_error_JNI", keeps it, and the result's share is released.
inline void deliver(JNIEnv* env, jobject result, std::shared_ptr<Geom> geom)
{
    vnbase::storeNewWorkspace(env, result, std::move(geom));
}

// Runs make in the frame of at and stores the object it returns in the fresh result handle.
template <typename Make>
void create(JNIEnv* env, int line, jobject result, const Source& at, Make&& make)
{
    at.entry<void>(env, line, [&] { deliver(env, result, make()); });
}

// The handle shares the proxy's object, narrowed to T; an empty proxy or one holding another
// class fails with "Internal_error_JNI" and the handle keeps its object.
template <typename T>
void updateFromProxy(JNIEnv* env, jobject handle, jobject proxy, const Source& at)
{
    tqjni::takeFromProxy<T>(env, handle, proxy, at.file, __LINE__);
}

// The non-exclusive guard of an entry whose operation may call back into Java.
struct Callbacks : vnbase::VnJCall {
    Callbacks(JNIEnv* env, int line, const Source& at) : vnbase::VnJCall(env, false, at.file, line) {}
};

// The run of an entry taking a runnable and a run handle: the handle's run bound to the
// runnable, or for a null handle or one without workspace a fresh run for the call.
inline CallRun runOf(JNIEnv* env, jobject runnable, jobject runHandle)
{
    return CallRun(env, runHandle, runnable, false);
}

}  // namespace tqjni::geomframe
