#pragma once

#include "tqdatacarrier/fwd.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/jniarrayutil.h"

#include <jni.h>

#include <cstddef>
#include <memory>
#include <vector>

class Geom;
class Geom2;
class Geom3;

// The Java class (slash form) of the wrappers of each kind; the argument only selects the overload.
TQGEOM_API const char* getClassSignature(const std::shared_ptr<Geom>*);
TQGEOM_API const char* getClassSignature(const std::shared_ptr<Geom2>*);
TQGEOM_API const char* getClassSignature(const std::shared_ptr<const Geom2>*);
TQGEOM_API const char* getClassSignature(const std::shared_ptr<Geom3>*);
TQGEOM_API const char* getClassSignature(const std::shared_ptr<const Geom3>*);
TQGEOM_API const char* getClassSignature(const std::shared_ptr<vndatacarrier::RenderDraw3D>*);

// A new local reference to a Java wrapper made by its class's static factory ("getBaseInstance"
// with the space dimension for geometry, "getInstance" for render objects), whose CPointer handle
// gets a workspace holding its own share of p: a std::shared_ptr<Geom> for every geometry form.
// The class is found through the registered class loader, else the environment's lookup. An empty
// p gives a null reference. A missing class or method, a pending Java exception after the factory
// and a null wrapper fail with "JNI_exception", a refused handle as setWsPtr refuses it; a failure
// leaves p's use count as it was and no local reference behind.
TQGEOM_API jobject toJavaNew(JNIEnv* env, const std::shared_ptr<Geom>& p);
TQGEOM_API jobject toJavaNew(JNIEnv* env, const std::shared_ptr<Geom2>& p);
TQGEOM_API jobject toJavaNew(JNIEnv* env, const std::shared_ptr<Geom3>& p);
TQGEOM_API jobject toJavaNew(JNIEnv* env, const std::shared_ptr<const Geom2>& p);
TQGEOM_API jobject toJavaNew(JNIEnv* env, const std::shared_ptr<const Geom3>& p);
TQGEOM_API jobject toJavaNew(JNIEnv* env, const std::shared_ptr<vndatacarrier::RenderDraw3D>& p);
// A new Java Geom[] of one wrapper per geometry, in order.
TQGEOM_API jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::shared_ptr<Geom>>& geoms);

namespace vnbase::jniarray {

// A wrapped object is a leaf element: a vector of them becomes a Java array of wrappers.
template <typename P>
struct WrapperShape {
    using Leaf = P;
    static constexpr std::size_t depth = 0;

    static jobject newJava(JNIEnv* env, const P& p) { return toJavaNew(env, p); }
};

template <>
struct JavaShape<std::shared_ptr<Geom>> : WrapperShape<std::shared_ptr<Geom>> {};
template <>
struct JavaShape<std::shared_ptr<Geom2>> : WrapperShape<std::shared_ptr<Geom2>> {};
template <>
struct JavaShape<std::shared_ptr<Geom3>> : WrapperShape<std::shared_ptr<Geom3>> {};
template <>
struct JavaShape<std::shared_ptr<const Geom2>> : WrapperShape<std::shared_ptr<const Geom2>> {};
template <>
struct JavaShape<std::shared_ptr<const Geom3>> : WrapperShape<std::shared_ptr<const Geom3>> {};
template <>
struct JavaShape<std::shared_ptr<vndatacarrier::RenderDraw3D>> : WrapperShape<std::shared_ptr<vndatacarrier::RenderDraw3D>> {};

}  // namespace vnbase::jniarray
