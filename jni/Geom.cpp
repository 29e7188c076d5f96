// Entries of com.tolvex.nativejni.geom.Geom: creation, combination and structure.
#include "geomframe.h"

#include "assochistory.h"
#include "geom2.h"
#include "geom3.h"
#include "geomjni.h"
#include "tqtolvexgeom/tolvex2part.h"

#include <jni.h>

#include <memory>
#include <optional>
#include <vector>

namespace tqjni::geom {

using geomframe::geomClass;

// Binds the shared lookup to geomClass. The result is a reference to the shared pointer, so
// calling through it adds no owner.
inline const std::shared_ptr<Geom>& geometryOf(JNIEnv* env, jobject handle)
{
    return geomframe::geometryOf(env, handle, geomClass);
}

// The reference is not const, since the same helper serves the output handles, into which the
// operations write their results.
inline vnbase::Prop& propsOf(JNIEnv* env, jobject handle) { return geomframe::propsOf(env, handle, geomClass); }

// A combining entry (guarded): the result of combine over the list stored in the fresh result handle.
template <typename Combine>
void combineInto(JNIEnv* env, int line, jobject result, jobjectArray geoms, jobject options, jobject output,
                 jobject runnable, jobject runHandle, Combine&& combine)
{
    // Declared first and so destroyed last: the guard is in place while the handles are resolved,
    // during the operation and until the result is delivered. line comes from the calling entry,
    // so it identifies that entry and not this template.
    const geomframe::Callbacks guard(env, line, geomClass);
    vnbase::Prop& opts = propsOf(env, options);
    vnbase::Prop& out = propsOf(env, output);
    // A vector of its own, so combine may change it without touching the Java array.
    std::vector<std::shared_ptr<Geom>> list = geomframe::geometriesOf(env, geoms, geomClass);
    CallRun run = geomframe::runOf(env, runnable, runHandle);
    // deliver runs only once combine has returned, so an exception from the operation leaves the
    // result handle as it was. run is a local object that lives until after this call, as combine
    // works with what it provides.
    geomframe::deliver(env, result, combine(list, opts, out, run.run()));
}

// The association history before a coercion, when "composeassoc" asks for a non-zero value.
inline std::optional<AssocHistory> historyToCompose(const Geom& geom, vnbase::Prop& opts)
{
    // The presence test comes first, so the value is only asked for when the key exists; an absent
    // key and 0 mean the same.
    if (!opts.got("composeassoc") || opts.getInt("composeassoc") == 0) return std::nullopt;
    const std::shared_ptr<AssocHistory> before = geom.getAssocHistory();
    if (!before) return std::nullopt;
    // Returned as a copy, because the coercion that follows may change or replace the history
    // object the geometry holds.
    return *before;
}

// Calls act on the object as Geom2 or Geom3 by its space dimension; other dimensions do nothing.
template <typename Act>
void byDimension(const std::shared_ptr<Geom>& geom, Act&& act)
{
    // act is instantiated for both types, so a generic lambda passed here must compile for Geom2
    // and for Geom3, whichever is met at run time.
    const int sdim = geom->getSDim();
    if (sdim == 2) act(*geom2_cast(geom));
    if (sdim == 3) act(*geom3_cast(geom));
}

}  // namespace tqjni::geom

// The JVM finds a native by its symbol name, so package, class and method must match the Java
// declaration exactly, and extern "C" keeps the name unmangled. The natives are static on the Java
// side, which is why their second parameter is a jclass.
#define GEOM_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_Geom_##name

using tqjni::geomframe::geomClass;

GEOM_NATIVE(void, createGeom)(JNIEnv* env, jclass, jobject result)
{
    // The pointer handed over is null: no geometry is built here.
    geomClass.entry<void>(env, __LINE__, [&] { tqjni::geomframe::deliver(env, result, nullptr); });
}

GEOM_NATIVE(void, duplicate)(JNIEnv* env, jclass, jobject geom, jobject result)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        tqjni::geomframe::deliver(env, result, tqjni::geom::geometryOf(env, geom)->duplicate());
    });
}

GEOM_NATIVE(void, duplicateVirtual)(JNIEnv* env, jclass, jobject geom, jobject result)
{
    // Takes the same path as duplicate, but the new object comes from duplicateVirt.
    geomClass.entry<void>(env, __LINE__, [&] {
        tqjni::geomframe::deliver(env, result, tqjni::geom::geometryOf(env, geom)->duplicateVirt());
    });
}

GEOM_NATIVE(void, comp)(JNIEnv* env, jclass, jobject result, jobjectArray geoms, jint sdim, jobject options,
                        jobject output, jobject runnable, jobject run)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        tqjni::geom::combineInto(env, __LINE__, result, geoms, options, output, runnable, run,
                                 [&](auto& list, auto& opts, auto& out, auto& r) {
                                     // sdim is captured from the entry and is not part of the
                                     // shared frame. The parameters are auto references, so the
                                     // operation works directly on the list, properties and run
                                     // object that combineInto holds.
                                     return Geom::comp(list, sdim, opts, out, r);
                                 });
    });
}

GEOM_NATIVE(void, convertUnion)(JNIEnv* env, jclass, jobject result, jint target, jobjectArray geoms, jint sdim,
                                jobject options, jobject output, jobject runnable, jobject run)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        tqjni::geom::combineInto(env, __LINE__, result, geoms, options, output, runnable, run,
                                 [&](auto& list, auto& opts, auto& out, auto& r) {
                                     // target goes ahead of the list here, the one difference in
                                     // arguments from comp and group.
                                     return Geom::convertUnion(target, list, sdim, opts, out, r);
                                 });
    });
}

GEOM_NATIVE(void, group)(JNIEnv* env, jclass, jobject result, jobjectArray geoms, jint sdim, jobject options,
                         jobject output, jobject runnable, jobject run)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        tqjni::geom::combineInto(env, __LINE__, result, geoms, options, output, runnable, run,
                                 [&](auto& list, auto& opts, auto& out, auto& r) {
                                     // Resolving handles, guarding and delivery are those of the
                                     // other combining entries, so a change in combineInto affects
                                     // all three.
                                     return Geom::group(list, sdim, opts, out, r);
                                 });
    });
}

GEOM_NATIVE(void, getParts)(JNIEnv* env, jclass, jobject geom, jobjectArray parts, jobject options, jobject output)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        // The guard precedes the handle lookups, so it covers them as well as the operation.
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        const Geom& g = *tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        std::vector<std::shared_ptr<Geom>> pieces;
        g.getParts(opts, out, pieces);
        // The pieces go into the array the caller passed in, whereas split returns a new one. This
        // is reached only if getParts did not throw.
        fillJavaHandles(env, pieces, parts);
    });
}

GEOM_NATIVE(void, coerce)(JNIEnv* env, jclass, jobject geom, jint target, jobject options, jobject output)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        Geom& g = *tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        // Must be read before coerce: afterwards the geometry may hold another history, and the
        // earlier one could no longer be composed in.
        const std::optional<AssocHistory> before = tqjni::geom::historyToCompose(g, opts);
        g.coerce(target, opts, out);
        // Empty when composing was not asked for or there was no earlier history; the coercion has
        // been done all the same.
        if (!before) return;
        // The history is fetched again instead of reusing a pointer from before the call, and the
        // saved copy is composed in ahead of it. Without a history after the coercion there is
        // nothing to compose with.
        if (const std::shared_ptr<AssocHistory> after = g.getAssocHistory()) after->preCompose(*before);
    });
}

GEOM_NATIVE(void, del)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        Geom& g = *tqjni::geom::geometryOf(env, geom);
        // The options are bound by a statement of their own, so they are resolved before the
        // output handle. As arguments of one call, the two lookups would have no fixed order.
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        g.del(opts, tqjni::geom::propsOf(env, output));
    });
}

GEOM_NATIVE(void, canonize)(JNIEnv* env, jclass, jobject geom, jobject options)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        // Works on the object behind the handle itself, so there is no result handle and other
        // holders of the same geometry see the change.
        Geom& g = *tqjni::geom::geometryOf(env, geom);
        g.canonize(tqjni::geom::propsOf(env, options));
    });
}

GEOM_NATIVE(void, selfUnion)(JNIEnv* env, jclass, jobject geom, jobject options)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        // In place like canonize: the object behind the handle is the one changed.
        Geom& g = *tqjni::geom::geometryOf(env, geom);
        g.selfUnion(tqjni::geom::propsOf(env, options));
    });
}

GEOM_NATIVE(void, setUseSurfaceNormal)(JNIEnv* env, jclass, jobject geom, jboolean use)
{
    // jboolean is an unsigned 8-bit integer, and the comparison makes each non-zero value true.
    geomClass.entry<void>(env, __LINE__, [&] { tqjni::geom::geometryOf(env, geom)->setUseSurfaceNormal(use != 0); });
}

GEOM_NATIVE(void, orientBnd)(JNIEnv* env, jclass, jobject geom, jobject options)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        // Resolved before the dimension is looked at, so the options handle is needed even for a
        // geometry on which the call does nothing.
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        tqjni::geom::byDimension(g, [&](auto& typed) { typed.orientBnd(opts); });
    });
}

GEOM_NATIVE(void, swapBndOrient)(JNIEnv* env, jclass, jobject geom)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        // Takes no options; in 1D neither branch of byDimension applies, and the geometry keeps
        // its orientation.
        tqjni::geom::byDimension(tqjni::geom::geometryOf(env, geom), [](auto& typed) { typed.swapBndOrient(); });
    });
}

GEOM_NATIVE(jobjectArray, split)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output)
{
    return geomClass.entry<jobjectArray>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        const Geom& g = *tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        // The Java array is built from this vector only after split returns, so a throwing split
        // creates no array.
        std::vector<std::shared_ptr<Geom>> pieces;
        g.split(opts, out, pieces);
        return toJavaNew(env, pieces);
    });
}

GEOM_NATIVE(void, splitToPrim)(JNIEnv* env, jclass, jobject geom, jobjectArray geoms, jobject options, jobject output)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        // The vector holds shared pointers and lives until the entry ends, so the geometries in it
        // stay owned for the whole call.
        std::vector<std::shared_ptr<Geom>> list = tqjni::geomframe::geometriesOf(env, geoms, geomClass);
        // The cast result is used at once, so the geometry must be of the kind that
        // tolvex2part_cast accepts.
        tolvex2part_cast(g)->splitToPrim(opts, out, list);
    });
}
