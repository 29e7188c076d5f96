/*
 * Hands native geometry and draw data to Java. The single-object toJavaNew overloads for derived
 * or const pointers convert to a Geom share first and meet in newWrapper, which resolves the
 * class, calls its static factory, fetches the wrapper's CPointer handle and stores a share of the
 * native object there. The Java wrapper therefore co-owns the object with native code. A failing
 * JNI step ends in an exception instead of a half-filled wrapper.
 */
#include "tqgeom/geomjni.h"

#include "tqdatacarrier/renderdraw3d.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geom3.h"
#include "tqutil/exception.h"
#include "tqutil/vnjutil.h"

#include <string>

namespace {

constexpr const char* geomJniSource = "geomjni";
constexpr const char* geomClassName = "com/tolvex/nativejni/geom/Geom";
constexpr const char* geom2ClassName = "com/tolvex/nativejni/geom/Geom2";
constexpr const char* geom3ClassName = "com/tolvex/nativejni/geom/Geom3";
constexpr const char* renderDraw3DClassName = "com/tolvex/nativejni/data/RenderDraw3DJNI";

// The Java class of a wrapper and its static factory.
struct WrapperFactory {
    const char* className;
    const char* name;
    const char* signature;
};

constexpr WrapperFactory geomFactory{geomClassName, "getBaseInstance", "(I)Lcom/tolvex/nativejni/geom/Geom;"};
constexpr WrapperFactory renderDraw3DFactory{renderDraw3DClassName, "getInstance",
                                             "()Lcom/tolvex/nativejni/data/RenderDraw3DJNI;"};

[[noreturn]] void failWrapperStep(int line)
{
    throw vnbase::Exception(geomJniSource, line, vnbase::JNI_exception);
}

// The lookup through vnbase comes first and FindClass is only the fallback, so the result can
// still be null, which newWrapper checks.
jclass wrapperClass(JNIEnv* env, const char* name)
{
    const jclass registered = vnbase::findClass(env, name);
    return registered ? registered : env->FindClass(name);
}

// The new wrapper of the factory, called with the int arguments given, whose handle takes a
// workspace holding a share of p.
template <typename T, typename... Args>
jobject newWrapper(JNIEnv* env, const WrapperFactory& factory, const std::shared_ptr<T>& p, Args... args)
{
    vnbase::LocalRefGuard type(env, wrapperClass(env, factory.className));
    if (!type.ref) failWrapperStep(__LINE__);
    const auto cls = static_cast<jclass>(type.ref);
    const jmethodID make = env->GetStaticMethodID(cls, factory.name, factory.signature);
    if (!make) failWrapperStep(__LINE__);
    // The arguments travel through C varargs without conversion, so their types must match the
    // factory's signature exactly: "(I)" needs one jint, "()" none.
    vnbase::LocalRefGuard wrapper(env, env->CallStaticObjectMethod(cls, make, args...));
    // The exception test comes before the next JNI lookup, since most JNI functions must not be
    // called while an exception is pending.
    if (env->ExceptionCheck() || !wrapper.ref) failWrapperStep(__LINE__);
    const jmethodID getCPointer = env->GetMethodID(cls, "getCPointer", "()Lcom/tolvex/nativejni/CPointer;");
    if (!getCPointer) failWrapperStep(__LINE__);
    const vnbase::LocalRefGuard handle(env, env->CallObjectMethod(wrapper.ref, getCPointer));
    if (env->ExceptionCheck()) failWrapperStep(__LINE__);
    vnbase::storeNewWorkspace(env, handle.ref, p);
    // Taking the reference out of the guard keeps it alive for the caller; the class and handle
    // references are released here.
    return wrapper.take();
}

}  // namespace

// The pointer argument only selects the overload and is never read, so it may be null.
const char* getClassSignature(const std::shared_ptr<Geom>*) { return geomClassName; }
const char* getClassSignature(const std::shared_ptr<Geom2>*) { return geom2ClassName; }
const char* getClassSignature(const std::shared_ptr<const Geom2>*) { return geom2ClassName; }
const char* getClassSignature(const std::shared_ptr<Geom3>*) { return geom3ClassName; }
const char* getClassSignature(const std::shared_ptr<const Geom3>*) { return geom3ClassName; }
const char* getClassSignature(const std::shared_ptr<vndatacarrier::RenderDraw3D>*) { return renderDraw3DClassName; }

jobject toJavaNew(JNIEnv* env, const std::shared_ptr<Geom>& p)
{
    if (!p) return nullptr;
    return newWrapper(env, geomFactory, p, static_cast<jint>(p->getSDim()));
}

// The explicit conversion to a Geom share picks the base overload; passing p on unchanged would
// call this function again.
jobject toJavaNew(JNIEnv* env, const std::shared_ptr<Geom2>& p) { return toJavaNew(env, std::shared_ptr<Geom>(p)); }

jobject toJavaNew(JNIEnv* env, const std::shared_ptr<Geom3>& p) { return toJavaNew(env, std::shared_ptr<Geom>(p)); }

jobject toJavaNew(JNIEnv* env, const std::shared_ptr<const Geom2>& p)
{
    // The cast shares ownership and copies nothing, so Java gets a mutable view of the very object
    // that native code holds as const.
    return toJavaNew(env, std::const_pointer_cast<Geom2>(p));
}

jobject toJavaNew(JNIEnv* env, const std::shared_ptr<const Geom3>& p)
{
    return toJavaNew(env, std::const_pointer_cast<Geom3>(p));
}

jobject toJavaNew(JNIEnv* env, const std::shared_ptr<vndatacarrier::RenderDraw3D>& p)
{
    if (!p) return nullptr;
    return newWrapper(env, renderDraw3DFactory, p);
}

jobjectArray toJavaNew(JNIEnv* env, const std::vector<std::shared_ptr<Geom>>& geoms)
{
    return vnbase::jniarray::newJava<jobjectArray>(env, geoms);
}
