// Natives of tqtest.geom.GeomWrapperNatives: fixed native objects of each kind handed to Java as
// wrappers, and what the wrappers' handles hold.
#include "tqdatacarrier/renderdraw3d.h"
#include "tqgeom/geom0.h"
#include "tqgeom/geomjni.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr vnbase::JniKeys wrapperKeys{"Out_of_memory_test", "Internal_error_test"};
constexpr const char* wrapperSource = "geomwrapperjni";

// By kind: 0 a point object, 1 the unit square, 2 the unit block, 3 render data.
struct WrappedObjects {
    std::shared_ptr<Geom0> point = std::make_shared<Geom0>(0, 1, 0.0);
    std::shared_ptr<Tolvex2Part> square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    std::shared_ptr<Tolvex3Part> block =
        Tolvex3Part::fromTables(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1)));
    std::shared_ptr<vndatacarrier::RenderDraw3D> render = std::make_shared<vndatacarrier::RenderDraw3D>();
};

WrappedObjects& wrapped()
{
    static WrappedObjects objects;
    return objects;
}

std::shared_ptr<Geom> geometryOf(jint kind)
{
    WrappedObjects& o = wrapped();
    if (kind == 0) return o.point;
    if (kind == 1) return o.square;
    return o.block;
}

// Form 0 through the Geom form, 1 the class's own, 2 its const form.
template <typename G, typename P>
jobject wrapInForm(JNIEnv* env, const std::shared_ptr<P>& p, jint form)
{
    if (form == 0) return toJavaNew(env, std::shared_ptr<Geom>(p));
    if (form == 1) return toJavaNew(env, std::shared_ptr<G>(p));
    return toJavaNew(env, std::shared_ptr<const G>(p));
}

jobject wrapKind(JNIEnv* env, jint kind, jint form)
{
    WrappedObjects& o = wrapped();
    switch (kind) {
    case 0: return toJavaNew(env, std::shared_ptr<Geom>(o.point));
    case 1: return wrapInForm<Geom2>(env, o.square, form);
    case 2: return wrapInForm<Geom3>(env, o.block, form);
    default: return toJavaNew(env, o.render);
    }
}

// The class name of the Java exception pending, cleared; "" for none.
std::string takePendingJavaException(JNIEnv* env)
{
    const vnbase::LocalRefGuard pending(env, env->ExceptionOccurred());
    if (!pending.ref) return "";
    env->ExceptionClear();
    const vnbase::LocalRefGuard type(env, env->GetObjectClass(pending.ref));
    const vnbase::LocalRefGuard classClass(env, env->FindClass("java/lang/Class"));
    const jmethodID getName = env->GetMethodID(static_cast<jclass>(classClass.ref), "getName", "()Ljava/lang/String;");
    const vnbase::LocalRefGuard name(env, env->CallObjectMethod(type.ref, getName));
    if (env->ExceptionCheck()) return "unnamed";
    return vnbase::jStr2CppUTF8Str(env, static_cast<jstring>(name.ref));
}

}  // namespace

#define GEOM_WRAPPER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_geom_GeomWrapperNatives_##name

GEOM_WRAPPER_NATIVE(void, initIDs)(JNIEnv* env, jclass) { vnbase::initIDs(env); }

GEOM_WRAPPER_NATIVE(jobjectArray, classNames)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jobjectArray>(env, {wrapperSource, __LINE__, wrapperKeys}, [&] {
        return toJavaNew(env, std::vector<std::string>{
                                  getClassSignature(static_cast<const std::shared_ptr<Geom>*>(nullptr)),
                                  getClassSignature(static_cast<const std::shared_ptr<Geom2>*>(nullptr)),
                                  getClassSignature(static_cast<const std::shared_ptr<const Geom2>*>(nullptr)),
                                  getClassSignature(static_cast<const std::shared_ptr<Geom3>*>(nullptr)),
                                  getClassSignature(static_cast<const std::shared_ptr<const Geom3>*>(nullptr)),
                                  getClassSignature(
                                      static_cast<const std::shared_ptr<vndatacarrier::RenderDraw3D>*>(nullptr))});
    });
}

GEOM_WRAPPER_NATIVE(jobject, wrap)(JNIEnv* env, jclass, jint kind, jint form)
{
    return vnbase::jniEntry<jobject>(env, {wrapperSource, __LINE__, wrapperKeys},
                                     [&] { return wrapKind(env, kind, form); });
}

// Every form of an empty pointer gives null.
GEOM_WRAPPER_NATIVE(jboolean, emptyPointersGiveNull)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jboolean>(env, {wrapperSource, __LINE__, wrapperKeys}, [&] {
        const jobject wrappers[] = {toJavaNew(env, std::shared_ptr<Geom>()),
                                    toJavaNew(env, std::shared_ptr<Geom2>()),
                                    toJavaNew(env, std::shared_ptr<Geom3>()),
                                    toJavaNew(env, std::shared_ptr<const Geom2>()),
                                    toJavaNew(env, std::shared_ptr<const Geom3>()),
                                    toJavaNew(env, std::shared_ptr<vndatacarrier::RenderDraw3D>())};
        for (jobject w : wrappers)
            if (w) return false;
        return true;
    });
}

// Wraps the object of the kind repeats times through its Geom form, each time expected to fail:
// "key file pending" of the last failure, pending the class of the Java exception left pending
// (cleared); "wrapped" when a call succeeds.
GEOM_WRAPPER_NATIVE(jstring, wrapFailure)(JNIEnv* env, jclass, jint kind, jint repeats)
{
    std::string outcome;
    for (jint i = 0; i < repeats; ++i) {
        try {
            env->DeleteLocalRef(wrapKind(env, kind, 0));
            outcome = "wrapped";
            break;
        } catch (const vnbase::Exception& e) {
            outcome = e.getMessage(0) + " " + e.getFile(0) + " " + takePendingJavaException(env);
        }
    }
    return env->NewStringUTF(outcome.c_str());
}

// A Java array of count wrappers of the square and the block in turn.
GEOM_WRAPPER_NATIVE(jobjectArray, wrapAll)(JNIEnv* env, jclass, jint count)
{
    return vnbase::jniEntry<jobjectArray>(env, {wrapperSource, __LINE__, wrapperKeys}, [&] {
        std::vector<std::shared_ptr<Geom>> geometries;
        for (jint i = 0; i < count; ++i) geometries.push_back(geometryOf(1 + i % 2));
        return vnbase::jniarray::newJava<jobjectArray>(env, geometries);
    });
}

GEOM_WRAPPER_NATIVE(jlong, useCount)(JNIEnv*, jclass, jint kind)
{
    const WrappedObjects& o = wrapped();
    switch (kind) {
    case 0: return o.point.use_count();
    case 1: return o.square.use_count();
    case 2: return o.block.use_count();
    default: return o.render.use_count();
    }
}

// The handle's workspace is the shared pointer of the kind's class to the kind's object.
GEOM_WRAPPER_NATIVE(jboolean, holds)(JNIEnv* env, jclass, jobject handle, jint kind)
{
    return vnbase::jniEntry<jboolean>(env, {wrapperSource, __LINE__, wrapperKeys}, [&] {
        if (kind == 3) return vnbase::getWorkspace<vndatacarrier::RenderDraw3D>(env, handle) == wrapped().render;
        return vnbase::getWorkspace<Geom>(env, handle) == geometryOf(kind);
    });
}

GEOM_WRAPPER_NATIVE(void, cleanup)(JNIEnv* env, jclass, jobject handle, jint kind)
{
    vnbase::jniEntry<void>(env, {wrapperSource, __LINE__, wrapperKeys}, [&] {
        if (kind == 3)
            vnbase::cleanupWorkspace<vndatacarrier::RenderDraw3D>(env, handle);
        else
            vnbase::cleanupWorkspace<Geom>(env, handle);
    });
}
