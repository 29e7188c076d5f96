// Entries of com.tolvex.nativejni.geom.Geom that read or record data of an object: extents and
// bounds, sizes and checksums, linearity and edge lengths, the association history, the exchange
// with a serializable proxy, the operations handed property sets (linear classification,
// curvature, partition-edge projections, domain partitioning, automatic virtual processing) and
// the rendering-mesh cache of 3D geometry.
#include "geom/geomentries.h"

#include "tqarray/array.h"
#include "tqdatacarrier/renderdrawgeom.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geommanager.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjarray.h"

#include <jni.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace tqjni::geomdata {

using geom::geometryOf;
using geom::propsOf;
using geomframe::geomClass;

inline GeomMesh::BoxType boxType(jboolean second) { return second ? GeomMesh::SecondBox : GeomMesh::FirstBox; }

// The kernel's number of a 1-based entity number from Java; the least int has none and is
// refused with "Invalid_function_argument".
inline int zeroBased(jint oneBased)
{
    if (oneBased == INT_MIN) throw vnbase::Exception(geomClass.file, __LINE__, "Invalid_function_argument");
    return oneBased - 1;
}

// A selection table of two rows of one length (or none), whose columns the kernel reads as
// (object index, entity index); any other shape fails with "Internal_geometry_error".
inline Array<int, 2> selectionOf(JNIEnv* env, jobjectArray table, const geomframe::Source& at)
{
    namespace ja = vnbase::jniarray;
    const jsize rows = ja::lengthOf(env, table);
    if (rows != 0) {
        const vnbase::LocalRefGuard first(env, env->GetObjectArrayElement(table, 0));
        const vnbase::LocalRefGuard second(env, rows == 2 ? env->GetObjectArrayElement(table, 1) : nullptr);
        if (rows != 2 || ja::lengthOf(env, first.ref) != ja::lengthOf(env, second.ref))
            throw vnbase::Exception(at.file, __LINE__, "Internal_geometry_error");
    }
    Array<int, 2> columns;
    toCpp(env, table, columns);
    return columns;
}

// An entry asking the guarded object for one value.
template <typename Result, typename Ask>
Result guardedQuery(JNIEnv* env, int line, jobject geom, Ask&& ask)
{
    return geomClass.entry<Result>(env, line, [&] {
        const geomframe::Callbacks guard(env, line, geomClass);
        return ask(*geometryOf(env, geom));
    });
}

// An entry asking the object for one value.
template <typename Result, typename Ask>
Result query(JNIEnv* env, int line, jobject geom, Ask&& ask)
{
    return geomClass.entry<Result>(env, line, [&] { return ask(*geometryOf(env, geom)); });
}

// The arc length of every edge's polygon, after all polygons were built; an edge without one
// fails with "TOLVEX_assertion_failure". An object without edges has no polygons to build.
inline std::vector<double> edgeLengths(const Geom& g)
{
    std::vector<double> lengths(static_cast<std::size_t>(g.getNumEdg()), 0.0);
    if (lengths.empty()) return lengths;
    g.computeEdgePolygons();
    for (std::size_t e = 0; e < lengths.size(); ++e) {
        const std::shared_ptr<EdgePolygon>& polygon = g.getEdgePolygon(static_cast<int>(e), false);
        if (!polygon) throw vnbase::Exception(geomClass.file, __LINE__, "TOLVEX_assertion_failure");
        lengths[e] = polygon->getArcLength();
    }
    return lengths;
}

// The history as integers (no type word), after its extra domain maps were merged into it; null
// without a history.
inline jintArray historySerialization(JNIEnv* env, const Geom& g)
{
    const std::shared_ptr<AssocHistory> history = g.getAssocHistory();
    if (!history) return nullptr;
    history->appendExtraDomainAssocHistory();
    std::vector<int> values;
    history->getSerialization(0, values);
    return toJavaNew(env, values);
}

// A double[] that can take the 2 sdim bounds; a shorter or null one is refused with
// "Illegal_number_of_rows" before anything is written.
inline void fillBounds(JNIEnv* env, const Geom& g, jdoubleArray bounds, bool second)
{
    const jsize needed = 2 * g.getSDim();
    if (vnbase::jniarray::lengthOf(env, bounds) < needed)
        throw vnbase::Exception(geomClass.file, __LINE__, "Illegal_number_of_rows");
    if (needed == 0) return;
    const vnbase::jniarray::WritePin<double> pinned(env, bounds);
    g.getBounds(pinned.elements, second);
}

// The level of the render cache and its flag: level 0 reads as level 1 with the flag.
struct CacheLevel {
    int level;
    bool flag;
};

inline CacheLevel cacheLevel(jint level) { return level == 0 ? CacheLevel{1, true} : CacheLevel{level, false}; }

}  // namespace tqjni::geomdata

using tqjni::geomdata::guardedQuery;
using tqjni::geomdata::query;
using tqjni::geomframe::geomClass;

GEOM_NATIVE(jdouble, getMinCoord)(JNIEnv* env, jclass, jobject geom, jint axis, jboolean box)
{
    return guardedQuery<jdouble>(env, __LINE__, geom, [&](const Geom& g) {
        return g.getMinCoord(axis, tqjni::geomdata::boxType(box));
    });
}

GEOM_NATIVE(jdouble, getMaxCoord)(JNIEnv* env, jclass, jobject geom, jint axis, jboolean box)
{
    return guardedQuery<jdouble>(env, __LINE__, geom, [&](const Geom& g) {
        return g.getMaxCoord(axis, tqjni::geomdata::boxType(box));
    });
}

GEOM_NATIVE(void, getBounds)(JNIEnv* env, jclass, jobject geom, jdoubleArray bounds, jboolean box)
{
    tqjni::geomframe::geomMeshEntries.entry<void>(env, __LINE__, [&] {
        tqjni::geomdata::fillBounds(env, *tqjni::geom::geometryOf(env, geom), bounds, box != 0);
    });
}

GEOM_NATIVE(jlong, getSizeInMemory)(JNIEnv* env, jclass, jobject geom)
{
    return query<jlong>(env, __LINE__, geom, [](const Geom& g) { return static_cast<jlong>(g.getSizeInMemory()); });
}

// The 64 bits of the checksum as a Java long.
GEOM_NATIVE(jlong, calculateCheckSum)(JNIEnv* env, jclass, jobject geom)
{
    return query<jlong>(env, __LINE__, geom, [](const Geom& g) { return static_cast<jlong>(g.calculateCheckSum()); });
}

GEOM_NATIVE(jint, calcAdjChecksum)(JNIEnv* env, jclass, jobject geom)
{
    return query<jint>(env, __LINE__, geom, [](const Geom& g) { return g.calcAdjChecksum(); });
}

GEOM_NATIVE(jboolean, hasCadRep)(JNIEnv* env, jclass, jobject geom)
{
    return query<jboolean>(env, __LINE__, geom, [](const Geom& g) { return jboolean(g.hasCadRep()); });
}

GEOM_NATIVE(jboolean, voidsAreLabeled)(JNIEnv* env, jclass, jobject geom)
{
    return query<jboolean>(env, __LINE__, geom, [](const Geom& g) { return jboolean(g.voidsAreLabeled()); });
}

GEOM_NATIVE(jint, getNFiniteVoids)(JNIEnv* env, jclass, jobject geom)
{
    return query<jint>(env, __LINE__, geom, [](const Geom& g) { return g.getNumFiniteVoids(); });
}

GEOM_NATIVE(jboolean, isEntityLinear)(JNIEnv* env, jclass, jobject geom, jint dim, jint entity)
{
    return query<jboolean>(env, __LINE__, geom, [&](const Geom& g) { return jboolean(g.isEntityLinear(dim, entity)); });
}

GEOM_NATIVE(jintArray, isEdgeCircular)(JNIEnv* env, jclass, jobject geom)
{
    return query<jintArray>(env, __LINE__, geom, [&](const Geom& g) { return toJavaNew(env, g.isEdgeCircular()); });
}

GEOM_NATIVE(jdoubleArray, getEdgLength)(JNIEnv* env, jclass, jobject geom)
{
    return query<jdoubleArray>(env, __LINE__, geom,
                               [&](const Geom& g) { return toJavaNew(env, tqjni::geomdata::edgeLengths(g)); });
}

GEOM_NATIVE(void, setIdentityAssocHistory)(JNIEnv* env, jclass, jobject geom)
{
    geomClass.entry<void>(env, __LINE__, [&] { tqjni::geom::geometryOf(env, geom)->setIdentityAssocHistory(false); });
}

GEOM_NATIVE(jintArray, getAssocHistorySerialization)(JNIEnv* env, jclass, jobject geom)
{
    return query<jintArray>(env, __LINE__, geom,
                            [&](const Geom& g) { return tqjni::geomdata::historySerialization(env, g); });
}

GEOM_NATIVE(jint, getNInputObjects)(JNIEnv* env, jclass, jobject geom)
{
    return query<jint>(env, __LINE__, geom, [](const Geom& g) {
        const std::shared_ptr<AssocHistory> history = g.getAssocHistory();
        return history ? history->getNParents() : 0;
    });
}

GEOM_NATIVE(void, create35aAssocHistory)(JNIEnv* env, jclass, jobject geom, jobjectArray inputs)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        Geom& g = *tqjni::geom::geometryOf(env, geom);
        const std::vector<std::shared_ptr<Geom>> list = tqjni::geomframe::geometriesOf(env, inputs, geomClass);
        g.setAssocHistory(std::make_shared<AssocHistory>(list));
    });
}

GEOM_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject geom, jobject proxy)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        tqjni::geom::geometryOf(env, geom);
        tqjni::shareWithProxy<Geom>(env, geom, proxy);
    });
}

GEOM_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject geom, jobject proxy)
{
    geomClass.entry<void>(env, __LINE__,
                          [&] { tqjni::takeFromProxy<Geom>(env, geom, proxy, geomClass.file, __LINE__); });
}

GEOM_NATIVE(void, classifyLinearEntities)(JNIEnv* env, jclass, jobject geom, jint dim, jintArray entities,
                                          jobject output)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geomClass);
        const Geom& g = *tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        std::vector<int> indices;
        toCpp(env, entities, indices);
        for (int& index : indices) index = tqjni::geomdata::zeroBased(index);
        g.classifyLinearEntities(dim, indices, out);
    });
}

GEOM_NATIVE(void, getCurvatureProperties)(JNIEnv* env, jclass, jobject geom, jint dim, jint entity,
                                          jboolean cylindrical, jobject output)
{
    tqjni::geomframe::geomMeshEntries.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, tqjni::geomframe::geomMeshEntries);
        const Geom& g = *tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        g.getCurvatureProperties(dim, tqjni::geomdata::zeroBased(entity), cylindrical != 0, out);
    });
}

// The arrays are converted before the output handle is read.
GEOM_NATIVE(void, findPartitionEdgeProjections)(JNIEnv* env, jclass, jobjectArray geoms, jobjectArray vertices,
                                                jobjectArray edges, jobject output)
{
    const tqjni::geomframe::Source& at = tqjni::geomframe::geomXmeshEntries;
    at.entry<void>(env, __LINE__, [&] {
        std::vector<std::shared_ptr<Geom>> list = tqjni::geomframe::geometriesOf(env, geoms, at);
        const Array<int, 2> vertexColumns = tqjni::geomdata::selectionOf(env, vertices, at);
        const Array<int, 2> edgeColumns = tqjni::geomdata::selectionOf(env, edges, at);
        std::shared_ptr<vnbase::Prop>& out = vnbase::getWorkspace<vnbase::Prop>(env, output);
        Geom::findPartitionEdgeProjections(list, vertexColumns, edgeColumns, out);
    });
}

GEOM_NATIVE(void, partitionDomains)(JNIEnv* env, jclass, jobject result, jobject geom, jintArray domains,
                                    jobjectArray tools, jobject options, jobject output, jobject runnable, jobject run)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        std::vector<int> domainList;
        toCpp(env, domains, domainList);
        const std::vector<std::shared_ptr<Geom>> toolList = tqjni::geomframe::geometriesOf(env, tools, geomClass);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        tqjni::CallRun callRun = tqjni::geomframe::runOf(env, runnable, run);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        tqjni::geomframe::deliver(env, result, Geom::partitionDomains(g, domainList, toolList, opts, out, callRun.run()));
    });
}

// 1 when a step of the process changed the geometry, else 0.
GEOM_NATIVE(jint, automaticVirtualProcessing)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output,
                                              jobject runnable, jobject run)
{
    return geomClass.entry<jint>(env, __LINE__, [&] {
        Geom& g = *tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        tqjni::CallRun callRun = tqjni::geomframe::runOf(env, runnable, run);
        return jint(g.automaticVirtualProcessing(opts, out, callRun.run()) ? 1 : 0);
    });
}

// Only real 3D geometry has the cache; for other objects nothing is converted.
GEOM_NATIVE(void, assembleRenderingMeshCache)(JNIEnv* env, jclass, jobject geom, jobjectArray geoms, jobject manager,
                                              jobject options)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        const GeomManager& graph = tqjni::requiredObject<GeomManager>(env, manager, geomClass.file, __LINE__);
        vnbase::Prop& opts = tqjni::geom::propsOf(env, options);
        if (g->getSDim() != 3 || g->isVirtualGeom()) return;
        std::vector<std::shared_ptr<Geom>> list;
        toCpp(env, geoms, list);
        const std::vector<std::shared_ptr<const Geom>> earlier(list.begin(), list.end());
        geom3real_const_ptr_cast(g)->assembleRenderingMeshCache(earlier, graph, opts);
    });
}

GEOM_NATIVE(void, getRenderDrawGeomFromRenderingMeshCache)(JNIEnv* env, jclass, jobject geom, jobject renderData,
                                                           jint level)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom>& g = tqjni::geom::geometryOf(env, geom);
        const std::shared_ptr<vndatacarrier::RenderDrawGeom>& carrier =
            tqjni::requiredPointer<vndatacarrier::RenderDrawGeom>(env, renderData, geomClass.file, __LINE__);
        if (g->getSDim() != 3) return;
        const tqjni::geomdata::CacheLevel read = tqjni::geomdata::cacheLevel(level);
        if (g->isVirtualGeom())
            geom3virtual_const_ptr_cast(g)->getRenderDrawGeomFromRenderingMeshCache(carrier.get(), read.level,
                                                                                     read.flag);
        else
            geom3real_const_ptr_cast(g)->getRenderDrawGeomFromRenderingMeshCache(carrier.get(), read.level, read.flag);
    });
}
