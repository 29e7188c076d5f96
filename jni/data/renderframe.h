#pragma once

// The frame of the entries of the render-data classes: each class's source file and keys, the
// carriers behind their handles, the creation and release of their workspaces and the exchange
// of carriers with serialization proxies.
#include "frame/handleobject.h"
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/serializable.h"
#include "tqutil/vnjutil.h"

#include "tqdatacarrier/renderdrawgeom.h"
#include "tqdatacarrier/rendervalues2d.h"

#include <jni.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <typeinfo>
#include <utility>

namespace tqjni::renderframe {

inline constexpr vnbase::JniKeys transferKeys{"Out_of_memory_when_transferring_data", "Internal_error_exch_processing"};
inline constexpr vnbase::JniKeys geometryKeys{"Out_of_memory_geometry_processing",
                                              "Internal_error_geometry_processing"};
inline constexpr vnbase::JniKeys graphicsKeys{"Out_of_memory_graphics3d", "Internal_error_graphics3d"};
inline constexpr vnbase::JniKeys meshKeys{"Out_of_memory_mesh_processing", "Internal_error_mesh_processing"};

// A source file of render entries with the keys of its entries.
struct Source {
    const char* file;
    vnbase::JniKeys keys = transferKeys;

    // Runs body in the frame; a failure returns Result's default.
    template <typename Result, typename Body>
    Result entry(JNIEnv* env, int line, Body&& body) const
    {
        return vnbase::jniEntry<Result>(env, {file, line, keys}, std::forward<Body>(body));
    }

    // The same, but a failure returns onFailure.
    template <typename Result, typename Body>
    Result entry(JNIEnv* env, int line, Result onFailure, Body&& body) const
    {
        bool done = false;
        const Result result = entry<Result>(env, line, [&] {
            Result value = body();
            done = true;
            return value;
        });
        return done ? result : onFailure;
    }
};

// By Java class; the entries that the class's keys name report under their own words.
inline constexpr Source renderDrawGeomClass{"renderdrawgeomjni"};
inline constexpr Source renderDrawGeomGeometry{"renderdrawgeomjni", geometryKeys};
inline constexpr Source renderDraw1DClass{"renderdraw1djni"};
inline constexpr Source renderDraw2DClass{"renderdraw2djni"};
inline constexpr Source renderDrawProj2DClass{"renderdrawproj2djni"};
inline constexpr Source renderDrawEdit2DClass{"renderdrawedit2djni"};
inline constexpr Source renderDrawEdit2DGraphics{"renderdrawedit2djni", graphicsKeys};
inline constexpr Source renderDraw3DClass{"renderdraw3djni"};
inline constexpr Source renderDraw3DMesh{"renderdraw3djni", meshKeys};
inline constexpr Source renderMeshCollectionClass{"rendermeshcollectionjni"};
inline constexpr Source renderGeom1DClass{"rendergeom1djni"};
inline constexpr Source renderGeom2DClass{"rendergeom2djni"};
inline constexpr Source renderGeom3DClass{"rendergeom3djni"};
inline constexpr Source renderPostDataClass{"renderpostdatajni"};

// The carrier of a handle of any render class, as a T; a handle without workspace, one of
// another kind or one holding no T fails with "Internal_error_JNI".
template <typename T = vndatacarrier::RenderDrawGeom>
std::shared_ptr<T> carrierOf(JNIEnv* env, jobject handle, const Source& at, int line)
{
    return tqjni::carrierOf<T>(env, handle, at.file, line);
}

// The bounds of a box, per axis minimum then maximum.
inline std::array<float, 2> boundsOf(const vndatacarrier::BoundingBox1D& box) { return {box.getMinX(), box.getMaxX()}; }
inline std::array<float, 4> boundsOf(const vndatacarrier::BoundingBox2D& box)
{
    return {box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY()};
}

// Writes the bounds of the box of the handle's T (of any render class) into the first elements
// of the Java array; a null array or one shorter than the bounds fails with
// "Illegal_number_of_rows" before anything is written.
template <typename T>
void getBoundingBox(JNIEnv* env, int line, jobject handle, jfloatArray box, const Source& at)
{
    at.entry<void>(env, line, [&] {
        const auto bounds = boundsOf(carrierOf<T>(env, handle, at, line)->getBoundingBox());
        if (!box || static_cast<std::size_t>(env->GetArrayLength(box)) < bounds.size())
            throw vnbase::Exception(at.file, line, "Illegal_number_of_rows");
        vnbase::ArrayElementsGuard<float, 0> pinned(env, box);
        std::copy(bounds.begin(), bounds.end(), pinned.elements);
    });
}

// The carrier type code of a Java kind, the kind plus 3, when it lies among the count codes from
// first; any other kind gives first.
constexpr int carrierKind(jint javaKind, int first, int count)
{
    const long long code = static_cast<long long>(javaKind) + 3;
    return code >= first && code < first + count ? static_cast<int>(code) : first;
}

// Runs make in the frame of at and stores the object it returns (a shared pointer) in a new
// workspace of the handle; a handle that holds a workspace keeps it, and the new one and its
// object are released.
template <typename Make>
void create(JNIEnv* env, int line, jobject handle, const Source& at, Make&& make)
{
    at.entry<void>(env, line, [&] { vnbase::storeNewWorkspace(env, handle, make()); });
}

// A new T made from args, for create.
template <typename T, typename... Args>
void createMade(JNIEnv* env, int line, jobject handle, const Source& at, const Args&... args)
{
    create(env, line, handle, at, [&] { return std::make_shared<T>(args...); });
}

// A new T made from args whose label is then read from the Java string, for create.
template <typename T, typename... Args>
void createLabelled(JNIEnv* env, int line, jobject handle, const Source& at, jstring label, const Args&... args)
{
    create(env, line, handle, at, [&] {
        auto carrier = std::make_shared<T>(args...);
        carrier->label = tqjni::narrowText(env, label);
        return carrier;
    });
}

// Releases the handle's workspace of a T, or the carrier workspace of a RenderDrawGeomJNI
// handle, and sets "peer" to 0, also when there is none.
template <typename T>
void cleanup(JNIEnv* env, int line, jobject handle, const Source& at)
{
    at.entry<void>(env, line, [&] {
        const vnbase::HandleWorkspace* workspace = vnbase::getWsPtrOrNull(env, handle);
        if (workspace && workspace->type() == typeid(std::shared_ptr<vndatacarrier::RenderDrawGeom>))
            vnbase::cleanupWorkspace<vndatacarrier::RenderDrawGeom>(env, handle);
        else
            vnbase::cleanupWorkspace<T>(env, handle);
    });
}

// The proxy shares the object of the handle (of any render class), or holds nothing when the
// handle's workspace holds nothing; the proxy's former object loses its share.
inline void initProxy(JNIEnv* env, int line, jobject handle, jobject proxy, const Source& at)
{
    at.entry<void>(env, line, [&] {
        std::shared_ptr<vnbase::Serializable> object = vnbase::getSerializable(env, handle);
        vnbase::getWorkspace<vnbase::Serializable>(env, proxy) = std::move(object);
    });
}

// The handle shares the proxy's object, or holds nothing for an empty proxy; an object of
// another class than the handle's is refused with "Internal_error_JNI" and the handle keeps its
// object.
inline void updateFromProxy(JNIEnv* env, int line, jobject handle, jobject proxy, const Source& at)
{
    at.entry<void>(env, line, [&] {
        if (!vnbase::getWsPtrOrNull(env, handle)) throw vnbase::Exception(at.file, line, "Internal_error_JNI");
        vnbase::setSerializable(env, handle, vnbase::getWorkspace<vnbase::Serializable>(env, proxy));
    });
}

}  // namespace tqjni::renderframe
