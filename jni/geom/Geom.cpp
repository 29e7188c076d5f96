// Entries of com.tolvex.nativejni.geom.Geom: creation, combination and structure; counts,
// tolerances and entity queries.
#include "geom/geomentries.h"

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomjni.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/jniarrayutil.h"

#include <jni.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tqjni::geom {

// A combining entry (guarded): the result of combine over the list stored in the fresh result handle.
template <typename Combine>
void combineInto(JNIEnv* env, int line, jobject result, jobjectArray geoms, jobject options, jobject output,
                 jobject runnable, jobject runHandle, Combine&& combine)
{
    const geomframe::Callbacks guard(env, line, geomClass);
    vnbase::Prop& opts = propsOf(env, options);
    vnbase::Prop& out = propsOf(env, output);
    std::vector<std::shared_ptr<Geom>> list = geomframe::geometriesOf(env, geoms, geomClass);
    CallRun run = geomframe::runOf(env, runnable, runHandle);
    geomframe::deliver(env, result, combine(list, opts, out, run.run()));
}

// The association history before a coercion, when "composeassoc" asks for a non-zero value.
inline std::optional<AssocHistory> historyToCompose(const Geom& geom, vnbase::Prop& opts)
{
    if (!opts.got("composeassoc") || opts.getInt("composeassoc") == 0) return std::nullopt;
    const std::shared_ptr<AssocHistory> before = geom.getAssocHistory();
    if (!before) return std::nullopt;
    return *before;
}

// The domain of each vertex: its number where it lies isolated in one, -1 where not.
inline jintArray vertexDomains(JNIEnv* env, const Geom& geom)
{
    std::vector<std::pair<bool, int>> pairs;
    geom.getVtxIsolDom(pairs, false);
    std::vector<int> domains;
    domains.reserve(pairs.size());
    for (const auto& pair : pairs) domains.push_back(pair.second);
    return toJavaNew(env, domains);
}

// One row per entry of the map of dimension dim, in key order: the key, then its entities.
inline jobjectArray encodedMeshMap(JNIEnv* env, const Geom& geom, int dim)
{
    std::map<int, std::vector<int>> map;
    geom.getGeomToMeshGeom(dim, map);
    std::vector<std::vector<int>> rows;
    rows.reserve(map.size());
    for (const auto& [key, entities] : map) {
        std::vector<int>& row = rows.emplace_back();
        row.reserve(entities.size() + 1);
        row.push_back(key);
        row.insert(row.end(), entities.begin(), entities.end());
    }
    return toJavaNew(env, rows);
}

// The mesh geometry for the selection: a separate one when the geometry builds it, else the
// geometry itself.
inline std::shared_ptr<Geom> meshGeometry(const std::shared_ptr<Geom>& geom, const std::vector<std::vector<int>>& sel)
{
    std::shared_ptr<const Geom> separate;
    geom->getMeshGeometry(sel, separate);
    return separate ? std::const_pointer_cast<Geom>(separate) : geom;
}

}  // namespace tqjni::geom

using tqjni::geomframe::geomClass;

GEOM_NATIVE(void, createGeom)(JNIEnv* env, jclass, jobject result)
{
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
                                     return Geom::group(list, sdim, opts, out, r);
                                 });
    });
}

GEOM_NATIVE(void, getParts)(JNIEnv* env, jclass, jobject geom, jobjectArray parts, jobject options, jobject output)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        const Geom& g = *tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        std::vector<std::shared_ptr<Geom>> pieces;
        g.getParts(opts, out, pieces);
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
        const std::optional<AssocHistory> before = tqjni::geom::historyToCompose(g, opts);
        g.coerce(target, opts, out);
        if (!before) return;
        if (const std::shared_ptr<AssocHistory> after = g.getAssocHistory()) after->preCompose(*before);
    });
}

GEOM_NATIVE(void, del)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        Geom& g = *tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        g.del(opts, tqjni::geom::propsOf(env, output));
    });
}

GEOM_NATIVE(void, canonize)(JNIEnv* env, jclass, jobject geom, jobject options)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        Geom& g = *tqjni::geom::geometryOf(env, geom);
        g.canonize(tqjni::geom::propsOf(env, options));
    });
}

GEOM_NATIVE(void, selfUnion)(JNIEnv* env, jclass, jobject geom, jobject options)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        Geom& g = *tqjni::geom::geometryOf(env, geom);
        g.selfUnion(tqjni::geom::propsOf(env, options));
    });
}

GEOM_NATIVE(void, setUseSurfaceNormal)(JNIEnv* env, jclass, jobject geom, jboolean use)
{
    geomClass.entry<void>(env, __LINE__, [&] { tqjni::geom::geometryOf(env, geom)->setUseSurfaceNormal(use != 0); });
}

GEOM_NATIVE(void, orientBnd)(JNIEnv* env, jclass, jobject geom, jobject options)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        tqjni::geom::byDimension(g, [&](auto& typed) { typed.orientBnd(opts); });
    });
}

GEOM_NATIVE(void, swapBndOrient)(JNIEnv* env, jclass, jobject geom)
{
    geomClass.entry<void>(env, __LINE__, [&] {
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
        std::vector<std::shared_ptr<Geom>> list = tqjni::geomframe::geometriesOf(env, geoms, geomClass);
        tolvex2part_cast(g)->splitToPrim(opts, out, list);
    });
}

GEOM_NATIVE(jint, getNDom)(JNIEnv* env, jclass, jobject geom, jint dim)
{
    return geomClass.entry<jint>(env, __LINE__, [&] { return tqjni::geom::geometryOf(env, geom)->getNumEnt(dim); });
}

GEOM_NATIVE(jintArray, getNEntitiesMesh)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jintArray>(env, __LINE__, [&] {
        std::vector<int> counts;
        tqjni::geom::geometryOf(env, geom)->getNEntMesh(counts);
        return toJavaNew(env, counts);
    });
}

GEOM_NATIVE(void, getMeshGeom)(JNIEnv* env, jclass, jobject result, jobject geom, jobjectArray selection)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        std::vector<std::vector<int>> sel;
        toCpp(env, selection, sel);
        tqjni::geomframe::deliver(env, result, tqjni::geom::meshGeometry(g, sel));
    });
}

GEOM_NATIVE(jint, getNPrimEnt)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jint>(env, __LINE__,
                                 [&] { return tolvex2part_cast(tqjni::geom::geometryOf(env, geom))->getNumPrimEnt(); });
}

GEOM_NATIVE(jdouble, getGTol)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jdouble>(env, __LINE__, [&] { return tqjni::geom::geometryOf(env, geom)->getGTol(); });
}

GEOM_NATIVE(jdouble, getGScale)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jdouble>(env, __LINE__,
                                    [&] { return tqjni::geom::geometryOf(env, geom)->getGScale(GeomMesh::FirstBox); });
}

GEOM_NATIVE(void, setType)(JNIEnv* env, jclass, jobject geom, jint type)
{
    geomClass.entry<void>(env, __LINE__, [&] { tqjni::geom::geometryOf(env, geom)->setType(type); });
}

GEOM_NATIVE(jint, getType)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jint>(env, __LINE__, [&] { return tqjni::geom::geometryOf(env, geom)->getType(); });
}

GEOM_NATIVE(jboolean, isAssembly)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jboolean>(env, __LINE__,
                                     [&] { return jboolean(tqjni::geom::geometryOf(env, geom)->isAssembly()); });
}

GEOM_NATIVE(jint, getNumVtx)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jint>(env, __LINE__, [&] { return tqjni::geom::geometryOf(env, geom)->getNumVtx(); });
}

GEOM_NATIVE(jint, getNumEdg)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jint>(env, __LINE__, [&] { return tqjni::geom::geometryOf(env, geom)->getNumEdg(); });
}

GEOM_NATIVE(jint, getNumSub)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jint>(env, __LINE__, [&] { return tqjni::geom::geometryOf(env, geom)->getNumDom(); });
}

GEOM_NATIVE(jint, getNumParts)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jint>(env, __LINE__, [&] { return tqjni::geom::geometryOf(env, geom)->getNumParts(); });
}

GEOM_NATIVE(jint, getNumConComp)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jint>(env, __LINE__, [&] { return tqjni::geom::geometryOf(env, geom)->getNumConComp(); });
}

GEOM_NATIVE(jobjectArray, getVtxCoord)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom::tableEntry<Array<double, 2>>(env, __LINE__, geom,
                                                     [](const auto& g, auto& t) { g->getVtxCoord(t); });
}

GEOM_NATIVE(jobjectArray, getVtxCoordMesh)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom::tableEntry<Array<double, 2>>(env, __LINE__, geom,
                                                     [](const auto& g, auto& t) { g->getVtxCoordMesh(t); });
}

GEOM_NATIVE(jintArray, getVtxDom)(JNIEnv* env, jclass, jobject geom)
{
    return geomClass.entry<jintArray>(env, __LINE__, [&] {
        return tqjni::geom::vertexDomains(env, *tqjni::geom::geometryOf(env, geom));
    });
}

GEOM_NATIVE(jobjectArray, getEdgParam)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom::tableEntry<Array<double, 2>>(env, __LINE__, geom,
                                                     [](const auto& g, auto& t) { g->getEdgParam(t); });
}

GEOM_NATIVE(jobjectArray, getEdgVtx)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom::tableEntry<Array<int, 2>>(env, __LINE__, geom, [](const auto& g, auto& t) { g->getEdgVtx(t); });
}

GEOM_NATIVE(jobjectArray, getUpDownExt)(JNIEnv* env, jclass, jobject geom)
{
    return tqjni::geom::tableEntry<Array<int, 2>>(env, __LINE__, geom,
                                                  [](const auto& g, auto& t) { g->getUpDownExt(t); });
}

GEOM_NATIVE(jobjectArray, getGeomToMeshMapEncoded)(JNIEnv* env, jclass, jobject geom, jint dim)
{
    return geomClass.entry<jobjectArray>(
        env, __LINE__, [&] { return tqjni::geom::encodedMeshMap(env, *tqjni::geom::geometryOf(env, geom), dim); });
}

GEOM_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject geom)
{
    geomClass.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<Geom>(env, geom); });
}
