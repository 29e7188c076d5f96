// Entries of com.tolvex.nativejni.geom.GeomManagerJNI: a handle holding the association graph of
// a model's geometry objects, its versions, the recording of geometry operations and the
// mapping of entities and objects through the graph.
#include "frame/geomframe.h"

#include "tqgeom/geom.h"
#include "tqgeom/geommanager.h"
#include "tqgeom/geomvirtual.h"
#include "frame/handleobject.h"
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace tqjni::geommanagerjni {

using geomframe::geomManagerClass;
using Id = std::vector<int>;
using Ids = std::vector<std::vector<int>>;
using Geoms = std::vector<std::shared_ptr<Geom>>;

inline GeomManager& managerOf(JNIEnv* env, jobject handle)
{
    return tqjni::requiredObject<GeomManager>(env, handle, geomManagerClass.file, __LINE__);
}

// A null int[] is an empty ID; a null int[][] an empty list, a null row an empty ID.
inline Id idOf(JNIEnv* env, jintArray id) { return fromJava<Id>(env, id); }
inline Ids idsOf(JNIEnv* env, jobjectArray ids) { return fromJava<Ids>(env, ids); }
inline std::vector<int> intsOf(JNIEnv* env, jintArray values) { return fromJava<std::vector<int>>(env, values); }
inline std::vector<std::string> namesOf(JNIEnv* env, jobjectArray names)
{
    return fromJava<std::vector<std::string>>(env, names);
}
// One byte per element as Java holds it.
inline std::vector<unsigned char> flagsOf(JNIEnv* env, jbooleanArray flags)
{
    return fromJava<std::vector<unsigned char>>(env, flags);
}

// The geometries of a CPointer[] as they are: a handle without workspace gives an empty pointer,
// which the manager refuses where it needs the geometry.
inline Geoms geometryListOf(JNIEnv* env, jobjectArray handles) { return fromJava<Geoms>(env, handles); }

inline const std::shared_ptr<Geom>& geometryOf(JNIEnv* env, jobject handle)
{
    return geomframe::geometryOf(env, handle, geomManagerClass);
}

// A geometry that may be left out: none for a null reference, else the handle's geometry.
inline std::shared_ptr<Geom> optionalGeometryOf(JNIEnv* env, jobject handle)
{
    return handle ? geometryOf(env, handle) : nullptr;
}

// Switches the virtual geometries of a list to their full mesh geometry while it lives: on in
// list order when made, off in the same order when it ends, whether the scope succeeds or fails.
// Empty elements and real geometry are passed over. A failure to switch back is reported only
// when the scope is not already failing.
class FullMeshGeometry {
public:
    explicit FullMeshGeometry(const Geoms& geoms) : geoms_(geoms), failing_(std::uncaught_exceptions())
    {
        try {
            for (; switched_ < geoms_.size(); ++switched_) useFullMesh(geoms_[switched_], true);
        } catch (...) {
            switchBack();
            throw;
        }
    }
    FullMeshGeometry(const FullMeshGeometry&) = delete;
    FullMeshGeometry& operator=(const FullMeshGeometry&) = delete;

    ~FullMeshGeometry() noexcept(false)
    {
        const std::exception_ptr failure = switchBack();
        if (failure && std::uncaught_exceptions() == failing_) std::rethrow_exception(failure);
    }

private:
    static void useFullMesh(const std::shared_ptr<Geom>& geom, bool full)
    {
        if (geom && geom->isVirtualGeom()) geomvirtual_cast(*geom).useFullMeshGeometry(full);
    }

    // Every element switched on goes back, in list order; the first failure is kept.
    std::exception_ptr switchBack() noexcept
    {
        std::exception_ptr first;
        for (std::size_t i = 0; i < switched_; ++i) {
            try {
                useFullMesh(geoms_[i], false);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        switched_ = 0;
        return first;
    }

    const Geoms& geoms_;
    const int failing_;
    std::size_t switched_ = 0;
};

// Runs act on the manager of the handle in the frame; the manager handle is read first.
template <typename Result = void, typename Act>
Result onManager(JNIEnv* env, int line, jobject manager, Act&& act)
{
    return geomManagerClass.entry<Result>(env, line, [&] { return act(managerOf(env, manager)); });
}

}  // namespace tqjni::geommanagerjni

#define GEOMMANAGERJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_GeomManagerJNI_##name

// Handle, proxy and versions.

GEOMMANAGERJNI_NATIVE(void, create)(JNIEnv* env, jclass, jobject result)
{
    using namespace tqjni::geommanagerjni;
    geomManagerClass.entry<void>(env, __LINE__,
                                 [&] { vnbase::storeNewWorkspace(env, result, std::make_shared<GeomManager>()); });
}

// The copy holds the source's objects at version 0 alone; the source is read before anything is made.
GEOMMANAGERJNI_NATIVE(void, createCopy)(JNIEnv* env, jclass, jobject result, jobject source)
{
    using namespace tqjni::geommanagerjni;
    geomManagerClass.entry<void>(env, __LINE__, [&] {
        const GeomManager& original = managerOf(env, source);
        vnbase::storeNewWorkspace(env, result, std::make_shared<GeomManager>(original));
    });
}

GEOMMANAGERJNI_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject manager, jobject proxy)
{
    using namespace tqjni::geommanagerjni;
    geomManagerClass.entry<void>(env, __LINE__, [&] { tqjni::shareWithProxy<GeomManager>(env, manager, proxy); });
}

// The handle shares the proxy's manager; an empty proxy or one holding another class is refused
// with "Internal_error_JNI" and the handle keeps its manager.
GEOMMANAGERJNI_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject manager, jobject proxy)
{
    using namespace tqjni::geommanagerjni;
    geomManagerClass.entry<void>(env, __LINE__, [&] {
        tqjni::geomframe::updateFromProxy<GeomManager>(env, manager, proxy, geomManagerClass);
    });
}

GEOMMANAGERJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject manager)
{
    using namespace tqjni::geommanagerjni;
    geomManagerClass.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<GeomManager>(env, manager); });
}

GEOMMANAGERJNI_NATIVE(void, createNewVersion)(JNIEnv* env, jclass, jobject manager, jint version)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) { m.createNewVersion(version); });
}

GEOMMANAGERJNI_NATIVE(void, setVersion)(JNIEnv* env, jclass, jobject manager, jint version)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) { m.setVersion(version); });
}

GEOMMANAGERJNI_NATIVE(void, releaseVersion)(JNIEnv* env, jclass, jobject manager, jint version)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) { m.releaseVersion(version); });
}

GEOMMANAGERJNI_NATIVE(void, cleanupGraph)(JNIEnv* env, jclass, jobject manager)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [](GeomManager& m) { m.cleanupGraph(); });
}

GEOMMANAGERJNI_NATIVE(void, printAssocGraph)(JNIEnv* env, jclass, jobject manager)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [](GeomManager& m) { m.printAssocGraph(); });
}

GEOMMANAGERJNI_NATIVE(jint, getNAssocObjects)(JNIEnv* env, jclass, jobject manager)
{
    using namespace tqjni::geommanagerjni;
    return onManager<jint>(env, __LINE__, manager, [](GeomManager& m) { return m.getNAssocObjects(); });
}

GEOMMANAGERJNI_NATIVE(jlong, calculateChecksum)(JNIEnv* env, jclass, jobject manager)
{
    using namespace tqjni::geommanagerjni;
    return onManager<jlong>(env, __LINE__, manager,
                            [](GeomManager& m) { return static_cast<jlong>(m.calculateCheckSum()); });
}

// Recording. Every array is converted in Java order after the handles of single objects, unless
// said otherwise.

// The virtual geometries among the new ones present their full mesh geometry to the manager.
GEOMMANAGERJNI_NATIVE(void, addAssoc)(JNIEnv* env, jclass, jobject manager, jobjectArray geoms, jobjectArray ids,
                                      jobjectArray parentIds, jint keepInfo)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Geoms newGeoms = geometryListOf(env, geoms);
        const Ids newIds = idsOf(env, ids);
        const Ids parents = idsOf(env, parentIds);
        const FullMeshGeometry fullMesh(newGeoms);
        m.addAssoc(newGeoms, newIds, parents, keepInfo);
    });
}

// As addAssoc, the virtual geometries switched the same way.
GEOMMANAGERJNI_NATIVE(void, addImportAssoc)(JNIEnv* env, jclass, jobject manager, jobjectArray geoms,
                                            jobjectArray ids, jobjectArray oldIds)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Geoms newGeoms = geometryListOf(env, geoms);
        const Ids newIds = idsOf(env, ids);
        const Ids earlier = idsOf(env, oldIds);
        const FullMeshGeometry fullMesh(newGeoms);
        m.addImportAssoc(newGeoms, newIds, earlier);
    });
}

GEOMMANAGERJNI_NATIVE(void, addCADImportAssoc)(JNIEnv* env, jclass, jobject manager, jobjectArray geoms,
                                               jobjectArray oldGeoms, jobjectArray ids, jobjectArray oldIds)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Geoms newGeoms = geometryListOf(env, geoms);
        const Geoms earlierGeoms = geometryListOf(env, oldGeoms);
        const Ids newIds = idsOf(env, ids);
        const Ids earlierIds = idsOf(env, oldIds);
        m.addCADImportAssoc(newGeoms, earlierGeoms, newIds, earlierIds);
    });
}

GEOMMANAGERJNI_NATIVE(void, addAssocRef)(JNIEnv* env, jclass, jobject manager, jobjectArray ids)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) { m.addAssocRef(idsOf(env, ids)); });
}

GEOMMANAGERJNI_NATIVE(void, addRemoveRefs)(JNIEnv* env, jclass, jobject manager, jobjectArray ids, jintArray signs)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Ids objects = idsOf(env, ids);
        m.addRemoveRefs(objects, intsOf(env, signs));
    });
}

// Per new ID the position in the earlier lists of the geometry it was linked to, or -1; null
// after a failure.
GEOMMANAGERJNI_NATIVE(jintArray, addCADLinkAssoc)(JNIEnv* env, jclass, jobject manager, jobjectArray geoms,
                                                  jobjectArray oldGeoms, jobjectArray ids, jobjectArray oldIds,
                                                  jobjectArray names, jobjectArray oldNames, jbooleanArray useBodyId,
                                                  jboolean option)
{
    using namespace tqjni::geommanagerjni;
    return onManager<jintArray>(env, __LINE__, manager, [&](GeomManager& m) {
        const Geoms newGeoms = geometryListOf(env, geoms);
        const Geoms earlierGeoms = geometryListOf(env, oldGeoms);
        const Ids newIds = idsOf(env, ids);
        const Ids earlierIds = idsOf(env, oldIds);
        const std::vector<std::string> newNames = namesOf(env, names);
        const std::vector<std::string> earlierNames = namesOf(env, oldNames);
        const std::vector<unsigned char> byBodyId = flagsOf(env, useBodyId);
        std::vector<int> matches;
        m.addCADLinkAssoc(newGeoms, earlierGeoms, newIds, earlierIds, newNames, earlierNames, byBodyId, matches,
                          option != 0);
        return toJavaNew(env, matches);
    });
}

GEOMMANAGERJNI_NATIVE(void, addArrayAssoc)(JNIEnv* env, jclass, jobject manager, jobjectArray arrayIds,
                                           jobjectArray inputIds, jobjectArray refArrayIds, jobjectArray refInputIds,
                                           jintArray cells, jobjectArray geoms)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Ids copies = idsOf(env, arrayIds);
        const Ids inputs = idsOf(env, inputIds);
        const Ids refCopies = idsOf(env, refArrayIds);
        const Ids refInputs = idsOf(env, refInputIds);
        const std::vector<int> positions = intsOf(env, cells);
        m.addArrayAssoc(copies, inputs, refCopies, refInputs, positions, geometryListOf(env, geoms));
    });
}

// The earlier objects' geometries may be left out by handles without workspace.
GEOMMANAGERJNI_NATIVE(void, addEmbedAssoc)(JNIEnv* env, jclass, jobject manager, jobjectArray ids,
                                           jobjectArray sourceIds, jobjectArray refIds, jobjectArray refSourceIds,
                                           jobjectArray sourceGeoms, jobjectArray refSourceGeoms)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Ids embedded = idsOf(env, ids);
        const Ids sources = idsOf(env, sourceIds);
        const Ids refs = idsOf(env, refIds);
        const Ids refSources = idsOf(env, refSourceIds);
        const Geoms geoms = geometryListOf(env, sourceGeoms);
        m.addEmbedAssoc(embedded, sources, refs, refSources, geoms, geometryListOf(env, refSourceGeoms));
    });
}

// The subsequence's manager is read right after this one, before any array; its inputs'
// geometries may be left out by handles without workspace.
GEOMMANAGERJNI_NATIVE(void, addSubsequenceAssoc)(JNIEnv* env, jclass, jobject manager, jobjectArray geoms,
                                                 jobjectArray inputGeoms, jobjectArray ids, jobjectArray inputIds,
                                                 jobject sequence, jobjectArray seqIds, jobjectArray seqInputIds)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        GeomManager& inner = managerOf(env, sequence);
        const Geoms results = geometryListOf(env, geoms);
        const Geoms inputs = geometryListOf(env, inputGeoms);
        const Ids resultIds = idsOf(env, ids);
        const Ids inputIdList = idsOf(env, inputIds);
        const Ids innerIds = idsOf(env, seqIds);
        m.addSubsequenceAssoc(results, inputs, resultIds, inputIdList, inner, innerIds, idsOf(env, seqInputIds));
    });
}

// The seven ID lists are converted before the section geometries, and those before the earlier
// ones, which may be left out by handles without workspace.
GEOMMANAGERJNI_NATIVE(void, addCrossSectionAssoc)(JNIEnv* env, jclass, jobject manager, jobjectArray geoms,
                                                  jobjectArray ids, jobjectArray sourceIds, jobjectArray sameDimIds,
                                                  jobjectArray raisedIds, jobjectArray refGeoms, jobjectArray refIds,
                                                  jobjectArray refSameDimIds, jobjectArray refRaisedIds)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Ids sections = idsOf(env, ids);
        const Ids sources = idsOf(env, sourceIds);
        const Ids sameDim = idsOf(env, sameDimIds);
        const Ids raised = idsOf(env, raisedIds);
        const Ids refs = idsOf(env, refIds);
        const Ids refSameDim = idsOf(env, refSameDimIds);
        const Ids refRaised = idsOf(env, refRaisedIds);
        const Geoms sectionGeoms = geometryListOf(env, geoms);
        const Geoms earlierGeoms = geometryListOf(env, refGeoms);
        m.addCrossSectionAssoc(sectionGeoms, sections, sources, sameDim, raised, earlierGeoms, refs, refSameDim,
                               refRaised);
    });
}

GEOMMANAGERJNI_NATIVE(void, addExtrudeBaseAssoc)(JNIEnv* env, jclass, jobject manager, jobjectArray ids,
                                                 jobjectArray baseIds, jobjectArray refIds, jobjectArray refBaseIds,
                                                 jboolean byOrdinal)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Ids extruded = idsOf(env, ids);
        const Ids bases = idsOf(env, baseIds);
        const Ids refs = idsOf(env, refIds);
        m.addExtrudeBaseAssoc(extruded, bases, refs, idsOf(env, refBaseIds), byOrdinal != 0);
    });
}

GEOMMANAGERJNI_NATIVE(void, addIntervalAssoc)(JNIEnv* env, jclass, jobject manager, jobject geom,
                                              jobject parentGeom, jintArray id, jintArray parentId)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Geom& made = *geometryOf(env, geom);
        const Geom& parent = *geometryOf(env, parentGeom);
        const Id newId = idOf(env, id);
        m.addIntervalAssoc(made, parent, newId, idOf(env, parentId));
    });
}

GEOMMANAGERJNI_NATIVE(void, addExplicitAssoc)(JNIEnv* env, jclass, jobject manager, jobject geom,
                                              jobjectArray entityPairs, jintArray id, jintArray parentId)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Geom& made = *geometryOf(env, geom);
        const Ids pairs = idsOf(env, entityPairs);
        const Id newId = idOf(env, id);
        m.addExplicitAssoc(made, pairs, newId, idOf(env, parentId));
    });
}

// The profiles are converted before the IDs; the parent list the operation extends stays native.
GEOMMANAGERJNI_NATIVE(void, addLoftAssoc)(JNIEnv* env, jclass, jobject manager, jobject geom, jintArray id,
                                          jobjectArray parentIds, jobjectArray profiles, jobjectArray frameIds,
                                          jobjectArray refFrameIds)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Geom& loft = *geometryOf(env, geom);
        const Geoms profileGeoms = geometryListOf(env, profiles);
        const Id loftId = idOf(env, id);
        Ids parents = idsOf(env, parentIds);
        const Ids frames = idsOf(env, frameIds);
        m.addLoftAssoc(loft, loftId, parents, profileGeoms, frames, idsOf(env, refFrameIds));
    });
}

GEOMMANAGERJNI_NATIVE(void, addSketchAuxPointAssoc)(JNIEnv* env, jclass, jobject manager, jintArray newId,
                                                    jintArray baseId, jobjectArray pointIds)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Id made = idOf(env, newId);
        const Id base = idOf(env, baseId);
        m.addSketchAuxPointAssoc(made, base, idsOf(env, pointIds));
    });
}

GEOMMANAGERJNI_NATIVE(void, addSketchAuxEntAssoc)(JNIEnv* env, jclass, jobject manager, jintArray newId,
                                                  jintArray baseId, jint nVertices, jint nEdges)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Id made = idOf(env, newId);
        m.addSketchAuxEntAssoc(made, idOf(env, baseId), nVertices, nEdges);
    });
}

GEOMMANAGERJNI_NATIVE(void, addSketchCircleSectorAssoc)(JNIEnv* env, jclass, jobject manager, jintArray newId,
                                                        jintArray baseId, jintArray previousId)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Id made = idOf(env, newId);
        const Id base = idOf(env, baseId);
        m.addSketchCircleSectorAssoc(made, base, idOf(env, previousId));
    });
}

GEOMMANAGERJNI_NATIVE(void, addSketchPolygonAssoc)(JNIEnv* env, jclass, jobject manager, jintArray newId,
                                                   jobjectArray segmentIds, jint nVertices)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Id made = idOf(env, newId);
        m.addSketchPolygonAssoc(made, idsOf(env, segmentIds), nVertices);
    });
}

GEOMMANAGERJNI_NATIVE(void, addSketchIpolCurveAssoc)(JNIEnv* env, jclass, jobject manager, jintArray newId,
                                                     jintArray baseId, jobjectArray pointIds, jint nBaseEdges,
                                                     jint nEndVertices)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Id made = idOf(env, newId);
        const Id base = idOf(env, baseId);
        m.addSketchIpolCurveAssoc(made, base, idsOf(env, pointIds), nBaseEdges, nEndVertices);
    });
}

GEOMMANAGERJNI_NATIVE(void, addSketchCompositeCurveAssoc)(JNIEnv* env, jclass, jobject manager, jintArray newId,
                                                          jobjectArray memberIds, jintArray nChainEdges,
                                                          jintArray nExtraVertices, jintArray nExtraEdges,
                                                          jboolean closed)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Id made = idOf(env, newId);
        const Ids members = idsOf(env, memberIds);
        const std::vector<int> chainEdges = intsOf(env, nChainEdges);
        const std::vector<int> extraVertices = intsOf(env, nExtraVertices);
        m.addSketchCompositeCurveAssoc(made, members, chainEdges, extraVertices, intsOf(env, nExtraEdges),
                                       closed != 0);
    });
}

// Mapping and queries.

// Per to-object the sorted entities of dimension dim that the from-objects' entities reach.
GEOMMANAGERJNI_NATIVE(jobjectArray, mapEntities)(JNIEnv* env, jclass, jobject manager, jobjectArray fromIds,
                                                 jobjectArray entities, jint dim, jobjectArray stopIds,
                                                 jobjectArray toIds)
{
    using namespace tqjni::geommanagerjni;
    return onManager<jobjectArray>(env, __LINE__, manager, [&](GeomManager& m) {
        const Ids from = idsOf(env, fromIds);
        const Ids fromEntities = idsOf(env, entities);
        const Ids stops = idsOf(env, stopIds);
        const Ids to = idsOf(env, toIds);
        Ids reached;
        m.mapEntities(from, fromEntities, dim, stops, to, reached);
        return toJavaNew(env, reached);
    });
}

// Per to-object, for each dimension 0 .. top, the sorted entities reached from any entity of the
// from-objects.
GEOMMANAGERJNI_NATIVE(jobjectArray, mapObjectsToEntities)(JNIEnv* env, jclass, jobject manager,
                                                          jobjectArray fromIds, jint top, jobjectArray stopIds,
                                                          jobjectArray toIds)
{
    using namespace tqjni::geommanagerjni;
    return onManager<jobjectArray>(env, __LINE__, manager, [&](GeomManager& m) {
        const Ids from = idsOf(env, fromIds);
        const Ids stops = idsOf(env, stopIds);
        const Ids to = idsOf(env, toIds);
        std::vector<Ids> reached;
        m.mapObjectsToEntities(from, top, stops, to, reached);
        return toJavaNew(env, reached);
    });
}

// The positions in toIds, ascending, of the to-objects reached from the from-objects.
GEOMMANAGERJNI_NATIVE(jintArray, mapObjects)(JNIEnv* env, jclass, jobject manager, jobjectArray fromIds,
                                             jobjectArray stopIds, jobjectArray toIds, jboolean all)
{
    using namespace tqjni::geommanagerjni;
    return onManager<jintArray>(env, __LINE__, manager, [&](GeomManager& m) {
        const Ids from = idsOf(env, fromIds);
        const Ids stops = idsOf(env, stopIds);
        const Ids to = idsOf(env, toIds);
        std::vector<int> mapped;
        m.mapObjects(from, stops, to, mapped, all != 0);
        return toJavaNew(env, mapped);
    });
}

// Per from-object the position in toIds of the to-object paired with it, or -1.
GEOMMANAGERJNI_NATIVE(jintArray, mapIndividualObjects)(JNIEnv* env, jclass, jobject manager, jobjectArray fromIds,
                                                       jobjectArray toIds, jintArray preferred)
{
    using namespace tqjni::geommanagerjni;
    return onManager<jintArray>(env, __LINE__, manager, [&](GeomManager& m) {
        const Ids from = idsOf(env, fromIds);
        const Ids to = idsOf(env, toIds);
        const std::vector<int> hints = intsOf(env, preferred);
        std::vector<int> matches;
        m.mapIndividualObjects(from, to, hints, matches);
        return toJavaNew(env, matches);
    });
}

// Per dimension, for every entity of the first object, the corresponding entity of the second.
// A null geometry handle gives no geometry; the geometries given present their full mesh
// geometry to the manager, the first before the second.
GEOMMANAGERJNI_NATIVE(jobjectArray, calcEntityMaps)(JNIEnv* env, jclass, jobject manager, jintArray firstId,
                                                    jintArray secondId, jobject firstGeom, jobject secondGeom)
{
    using namespace tqjni::geommanagerjni;
    return onManager<jobjectArray>(env, __LINE__, manager, [&](GeomManager& m) {
        const Geoms geoms{optionalGeometryOf(env, firstGeom), optionalGeometryOf(env, secondGeom)};
        const Id first = idOf(env, firstId);
        const Id second = idOf(env, secondId);
        Ids maps;
        {
            const FullMeshGeometry fullMesh(geoms);
            m.calcEntityMaps(first, second, geoms[0], geoms[1], maps);
        }
        return toJavaNew(env, maps);
    });
}

// A new array of the entity counts stored with the object.
GEOMMANAGERJNI_NATIVE(jintArray, getNEntities)(JNIEnv* env, jclass, jobject manager, jintArray id)
{
    using namespace tqjni::geommanagerjni;
    return onManager<jintArray>(env, __LINE__, manager,
                                [&](GeomManager& m) { return toJavaNew(env, m.getNEntities(idOf(env, id))); });
}

// The ID is read before the geometry handle.
GEOMMANAGERJNI_NATIVE(void, setAdjInfo)(JNIEnv* env, jclass, jobject manager, jintArray id, jobject geom)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) {
        const Id object = idOf(env, id);
        m.setAdjInfo(object, *geometryOf(env, geom));
    });
}

GEOMMANAGERJNI_NATIVE(void, removeAssoc)(JNIEnv* env, jclass, jobject manager, jintArray id)
{
    using namespace tqjni::geommanagerjni;
    onManager(env, __LINE__, manager, [&](GeomManager& m) { m.removeAssoc(idOf(env, id)); });
}
