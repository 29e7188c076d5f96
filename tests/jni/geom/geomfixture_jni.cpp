// Natives of tqtest.bridge.GeomFixture: geometry handles holding objects of the kernel stand-in's
// tables, and what the objects behind handles are.
#include "tqgeom/assochistory.h"
#include "tqutil/cleardemupdatedata.h"
#include "tqutil/freedemupdatedata.h"
#include "tqgeom/geom0.h"
#include "tqgeom/geom1part.h"
#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomattrib.h"
#include "tqgeom/geommanager.h"
#include "copymappingchecks.h"
#include "tqutil/initializeutil.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/prop.h"
#include "stubkit/recorder.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/vnjutil.h"

#include <algorithm>
#include <numbers>

#include <jni.h>

#include <memory>
#include <vector>

namespace {

constexpr vnbase::JniSite site(int line)
{
    return {"geomfixture", line, {"Out_of_memory_test", "Internal_error_test"}};
}

// The unit squares [k, k + 1] x [0, 1] for k below n in a row: vertices along the bottom, then
// along the top; edges the bottoms, the tops, then the verticals from the left; domain k + 1.
tqtolvexgeom::PartTables rowOfSquares(int n)
{
    tqtolvexgeom::PartTables t;
    for (int y = 0; y <= 1; ++y)
        for (int x = 0; x <= n; ++x) t.vertices.push_back({{double(x), double(y), 0.0}});
    const auto line = [&](int a, int b, int up, int down) {
        const vnvec::DVec3& p = t.vertices[static_cast<std::size_t>(a)].coord;
        const vnvec::DVec3& q = t.vertices[static_cast<std::size_t>(b)].coord;
        const auto curve = std::make_shared<TolvexLine2>(vnvec::DVec2(p.x(), p.y()), vnvec::DVec2(q.x(), q.y()));
        t.edges.push_back(tqtolvexgeom::edge2(a, b, curve, 0.0, 1.0, up, down));
    };
    for (int k = 0; k < n; ++k) line(k, k + 1, 0, k + 1);
    for (int k = 0; k < n; ++k) line(n + 1 + k, n + 2 + k, k + 1, 0);
    for (int k = 0; k <= n; ++k) line(k, n + 1 + k, k < n ? k + 1 : 0, k > 0 ? k : 0);
    t.numDomains = n;
    return t;
}

// The unit block whose face 0 runs over the parameters [0, 1] x [2, 3], with two more edges on
// no face: edge 12 isolated in a finite void, edge 13 isolated in the block's domain.
tqtolvexgeom::PartTables blockWithIsolatedEdges()
{
    using vnvec::DVec3;
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    tqtolvexgeom::PartTables::Face& bottom = t.faces[0];
    bottom.surface = std::make_shared<TolvexPlane>(DVec3(-2, 0, 0), DVec3(0, 1, 0), DVec3(1, 0, 0), 0.0, 1.0, 2.0, 3.0);
    bottom.vmin = 2;
    bottom.vmax = 3;
    const auto isolatedEdge = [&t](const DVec3& a, const DVec3& b, int region) {
        const int first = static_cast<int>(t.vertices.size());
        t.vertices.push_back({a});
        t.vertices.push_back({b});
        tqtolvexgeom::PartTables::Edge e =
            tqtolvexgeom::edge3(first, first + 1, std::make_shared<TolvexLine3>(a, b), 0, (b - a).norm());
        e.region = region;
        t.edges.push_back(e);
    };
    t.numVoids = 1;
    isolatedEdge(DVec3(0.2, 0.2, 0.2), DVec3(0.4, 0.2, 0.2), -1);
    isolatedEdge(DVec3(0.6, 0.6, 0.6), DVec3(0.8, 0.6, 0.6), 1);
    return t;
}

// Kernel parts that claim to be virtual geometry.
template <class Part>
class VirtualLike final : public Part {
public:
    using Part::Part;
    bool isVirtualGeom() const override { return true; }
};

// The unit squares [0, 1] x [0, 1] and [2, 3] x [0, 1] as the two parts of a 2D assembly.
std::shared_ptr<Geom> assemblyOfTwoSquares()
{
    std::vector<std::shared_ptr<Geom2Part>> parts{Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1)),
                                                  Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(2, 0, 3, 1))};
    auto assembly = std::make_shared<Geom2Assembly>();
    assembly->initFromParts(2, false, parts[0]->getGTol(), parts[0]->getResTol(), parts);
    return assembly;
}

// By kind: 0 a point object, 1 the unit square, 2 a row of two unit squares, 3 the unit block,
// 4 an empty holder, 5 the intervals [0, 1] and [1, 2] of a 1D part, 6 a point object of no
// points, 7 the disk of radius 1 about the origin (two arcs on one circle), 8 an assembly of two
// unit squares, 9 the unit square and 10 the unit block claiming to be virtual, 11 the rectangle
// [0, 2] x [0, 1], 12 the block of blockWithIsolatedEdges.
std::shared_ptr<Geom> madeGeometry(jint kind)
{
    switch (kind) {
    case 7: return Tolvex2Part::fromTables(tqtolvexgeom::diskTables(vnvec::DVec2(0, 0), 1));
    case 8: return assemblyOfTwoSquares();
    case 9: return std::make_shared<VirtualLike<Tolvex2Part>>(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    case 10:
        return std::make_shared<VirtualLike<Tolvex3Part>>(
            tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1)));
    case 11: return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    case 12: return Tolvex3Part::fromTables(blockWithIsolatedEdges());
    case 0: return std::make_shared<Geom0>(0, 1, 0.0);
    case 1: return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    case 2: return Tolvex2Part::fromTables(rowOfSquares(2));
    case 3: return Tolvex3Part::fromTables(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1)));
    case 5: {
        const double coords[] = {0.0, 1.0, 2.0};
        return std::make_shared<Geom1Part>(-1, coords, 3, 0.0);
    }
    case 6: return std::make_shared<Geom0>(0, 0, 0.0);
    default: return nullptr;
    }
}

const std::shared_ptr<Geom>& geometryOf(JNIEnv* env, jobject handle) { return vnbase::getWorkspace<Geom>(env, handle); }

// Kind 0 the line from (0, 0) to (3, 4), 1 the unit circle, 2 the line from (0, 0, 0) to (1, 2, 2).
template <typename Store>
void storeCurve(jint kind, Store&& store)
{
    if (kind == 0) store(std::shared_ptr<TolvexCurve2>(std::make_shared<TolvexLine2>(vnvec::DVec2(0, 0), vnvec::DVec2(3, 4))));
    if (kind == 1)
        store(std::shared_ptr<TolvexCurve2>(
            std::make_shared<TolvexArc2>(vnvec::DVec2(0, 0), 1.0, 0.0, 2 * std::numbers::pi)));
    if (kind == 2)
        store(std::shared_ptr<TolvexCurve3>(
            std::make_shared<TolvexLine3>(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 2, 2))));
}

// The block's tessellation with the curves of the edges made invalid, which leaves them and their
// faces without render data in a mesh built from it (edge 0 bounds faces 0 and 2, edge 6 faces 1
// and 4).
std::shared_ptr<vndatacarrier::RenderGeom3D> blockRendering(const Tolvex3Part& part, const std::vector<int>& invalid)
{
    std::shared_ptr<vndatacarrier::RenderGeom3D> carrier = tqtolvexgeom::tessellate(part);
    for (int e : invalid) carrier->curve(e).setValid(false);
    return carrier;
}

}  // namespace

#define GEOM_FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_GeomFixture_##name

GEOM_FIXTURE_NATIVE(void, newGeometry)(JNIEnv* env, jclass, jobject handle, jint kind)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::storeNewWorkspace(env, handle, madeGeometry(kind)); });
}

// What the application's start-up does before the first import: the base library's global
// checks and factories.
GEOM_FIXTURE_NATIVE(void, startApplication)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [] { vnutil::initializeUtil(); });
}

// What the application's start-up does for the geometry kernel: its option checks and factories,
// and the checks of the copy-mapping keys.
GEOM_FIXTURE_NATIVE(void, startGeometry)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [] { registerCopyMappingChecks(); });
}

// {space dimension, vertices, edges, domains} of the handle's object.
GEOM_FIXTURE_NATIVE(jintArray, counts)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__), [&] {
        const Geom& g = *geometryOf(env, handle);
        const jint values[] = {g.getSDim(), g.getNumVtx(), g.getNumEdg(), g.getNumDom()};
        jintArray out = env->NewIntArray(4);
        env->SetIntArrayRegion(out, 0, 4, values);
        return out;
    });
}

// The recorder's token of the handle's object ("null" for an empty holder).
GEOM_FIXTURE_NATIVE(jstring, token)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return env->NewStringUTF(tqstub::detail::pointerToken(geometryOf(env, handle).get()).c_str());
    });
}

GEOM_FIXTURE_NATIVE(jlong, useCount)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__),
                                   [&] { return static_cast<jlong>(geometryOf(env, handle).use_count()); });
}

GEOM_FIXTURE_NATIVE(jboolean, holdsEmpty)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&] { return jboolean(!geometryOf(env, handle)); });
}

// {space dimension, 1 when virtual geometry} of the handle's object, asking nothing else of it.
GEOM_FIXTURE_NATIVE(jintArray, kind)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__), [&] {
        const Geom& g = *geometryOf(env, handle);
        const jint values[] = {g.getSDim(), g.isVirtualGeom() ? 1 : 0};
        jintArray out = env->NewIntArray(2);
        env->SetIntArrayRegion(out, 0, 2, values);
        return out;
    });
}

GEOM_FIXTURE_NATIVE(jdouble, gtol)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jdouble>(env, site(__LINE__), [&] { return geometryOf(env, handle)->getGTol(); });
}

// Gives the object a history with an entry per parent, each the map of a coercion of the object
// onto itself.
GEOM_FIXTURE_NATIVE(void, setParents)(JNIEnv* env, jclass, jobject handle, jintArray parents)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        std::vector<int> indices;
        toCpp(env, parents, indices);
        Geom& g = *geometryOf(env, handle);
        vnbase::Prop none;
        g.coerce(g.getSDim(), none, none);
        const std::shared_ptr<vngeom::GeomAssoc> map = g.getAssocHistory()->getParentMap(0);
        std::vector<AssocHistory::Entry> entries;
        for (int parent : indices) entries.emplace_back(parent, map);
        g.setAssocHistory(std::make_shared<AssocHistory>(entries));
    });
}

// The parent indices of the object's history; none without one.
GEOM_FIXTURE_NATIVE(jintArray, parents)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__), [&] {
        std::vector<int> indices;
        if (const auto history = geometryOf(env, handle)->getAssocHistory())
            for (int k = 0; k < history->getNParents(); ++k) indices.push_back(history->getParentIndex(k));
        return toJavaNew(env, indices);
    });
}

// A handle of a native curve by kind, its workspace the shared pointer of its dimension.
GEOM_FIXTURE_NATIVE(void, newCurve)(JNIEnv* env, jclass, jobject handle, jint kind)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { storeCurve(kind, [&](auto curve) { vnbase::storeNewWorkspace(env, handle, curve); }); });
}

// The recorder's token of the curve of a 2D (sdim 2) or 3D curve handle.
GEOM_FIXTURE_NATIVE(jstring, curveToken)(JNIEnv* env, jclass, jobject handle, jint sdim)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        const void* curve = sdim == 2 ? static_cast<const void*>(vnbase::getWorkspace<TolvexCurve2>(env, handle).get())
                                      : static_cast<const void*>(vnbase::getWorkspace<TolvexCurve3>(env, handle).get());
        return env->NewStringUTF(tqstub::detail::pointerToken(curve).c_str());
    });
}

namespace {

// The 2D curve of a curve handle, watched without being kept.
std::weak_ptr<TolvexCurve2>& watchedCurve()
{
    static std::weak_ptr<TolvexCurve2> curve;
    return curve;
}

}  // namespace

GEOM_FIXTURE_NATIVE(void, watchCurve)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { watchedCurve() = vnbase::getWorkspace<TolvexCurve2>(env, handle); });
}

GEOM_FIXTURE_NATIVE(jboolean, watchedCurveDestroyed)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [] { return jboolean(watchedCurve().expired()); });
}

// The tokens of the curves of the part's curve list, in order.
GEOM_FIXTURE_NATIVE(jobjectArray, partCurveTokens)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jobjectArray>(env, site(__LINE__), [&] {
        std::vector<std::string> tokens;
        for (const auto& curve : tolvex2part_cast(geometryOf(env, handle))->getCurveList())
            tokens.push_back(tqstub::detail::pointerToken(curve.get()));
        return toJavaNew(env, tokens);
    });
}

// A handle of a plane, its workspace a shared pointer to a native surface.
GEOM_FIXTURE_NATIVE(void, newSurface)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::storeNewWorkspace(env, handle, std::shared_ptr<TolvexSurf>(std::make_shared<TolvexPlane>()));
    });
}

GEOM_FIXTURE_NATIVE(jstring, surfaceToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return env->NewStringUTF(
            tqstub::detail::pointerToken(vnbase::getWorkspace<TolvexSurf>(env, handle).get()).c_str());
    });
}

// The recorder's token of the property set of a prop handle.
GEOM_FIXTURE_NATIVE(jstring, propToken)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        return env->NewStringUTF(
            tqstub::detail::pointerToken(vnbase::getWorkspace<vnbase::Prop>(env, handle).get()).c_str());
    });
}

// Frees a handle made by newCurve, newSurface, newManager or newRenderData.
GEOM_FIXTURE_NATIVE(void, cleanupOther)(JNIEnv* env, jclass, jobject handle, jstring kind)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const char* chars = env->GetStringUTFChars(kind, nullptr);
        const std::string name(chars);
        env->ReleaseStringUTFChars(kind, chars);
        if (name == "curve2") vnbase::cleanupWorkspace<TolvexCurve2>(env, handle);
        if (name == "curve3") vnbase::cleanupWorkspace<TolvexCurve3>(env, handle);
        if (name == "surface") vnbase::cleanupWorkspace<TolvexSurf>(env, handle);
        if (name == "manager") vnbase::cleanupWorkspace<GeomManager>(env, handle);
        if (name == "render") vnbase::cleanupWorkspace<vndatacarrier::RenderDrawGeom>(env, handle);
        if (name == "update") vnbase::cleanupWorkspace<vnutil::DrawEditManagerUpdateData>(env, handle);
    });
}

// Gives the object an association map: the identity of its entities.
GEOM_FIXTURE_NATIVE(void, giveGeomAssoc)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        Geom& g = *geometryOf(env, handle);
        std::vector<int> counts;
        g.getNEnt(counts);
        std::shared_ptr<vnbase::Attribute> attribute =
            std::make_shared<vngeom::AssocAttrib>(vngeom::GeomAssoc::createIdentity(counts, false));
        g.addAttrib(attribute);
    });
}

// A sketch update record: a free record with reps empty representations of the feature, or
// with reps below 0 a record of another kind.
GEOM_FIXTURE_NATIVE(void, newUpdateData)(JNIEnv* env, jclass, jobject handle, jint feature, jint reps)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        std::shared_ptr<vnutil::DrawEditManagerUpdateData> record;
        if (reps < 0) {
            record = std::make_shared<vnutil::ClearDEMUpdateData>();
        } else {
            auto free = std::make_shared<FreeDEMUpdateData>(1);
            free->setGenericRepVecSize(feature, reps);
            record = free;
        }
        vnbase::storeNewWorkspace(env, handle, record);
    });
}

// The vertex count of each representation of the feature in a free update record.
GEOM_FIXTURE_NATIVE(jintArray, repVertexCounts)(JNIEnv* env, jclass, jobject handle, jint feature)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__), [&] {
        const auto record = std::dynamic_pointer_cast<FreeDEMUpdateData>(
            vnbase::getWorkspace<vnutil::DrawEditManagerUpdateData>(env, handle));
        std::vector<int> counts;
        for (const auto& rep : record->genericReps[feature]) counts.push_back(rep.numVertices);
        return toJavaNew(env, counts);
    });
}

GEOM_FIXTURE_NATIVE(void, newManager)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__),
                           [&] { vnbase::storeNewWorkspace(env, handle, std::make_shared<GeomManager>()); });
}

// A render-data handle: a shared pointer to the base carrier holding a new 3D carrier.
GEOM_FIXTURE_NATIVE(void, newRenderData)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::storeNewWorkspace(env, handle,
                                  std::shared_ptr<vndatacarrier::RenderDrawGeom>(
                                      std::make_shared<vndatacarrier::RenderDraw3D>()));
    });
}

// {curves, sheets} of the 3D carrier that have render data.
GEOM_FIXTURE_NATIVE(jintArray, renderContent)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__), [&] {
        const auto& carrier = dynamic_cast<const vndatacarrier::RenderDrawGeom3D&>(
            *vnbase::getWorkspace<vndatacarrier::RenderDrawGeom>(env, handle));
        const auto filled = [](const std::vector<std::vector<int>>& ids) {
            return static_cast<int>(std::count_if(ids.begin(), ids.end(), [](const auto& s) { return !s.empty(); }));
        };
        return toJavaNew(env, std::vector<int>{filled(carrier.curveVertexIds()), filled(carrier.sheetVertexIds())});
    });
}

// Builds the block's rendering meshes of cache entries 0 (edges only: all twelve), 3 (eleven edges,
// four faces) and 4 (ten edges, two faces).
GEOM_FIXTURE_NATIVE(void, fillRenderCache)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const auto block = tolvex3part_cast(geometryOf(env, handle));
        block->updateRenderingMeshCache(1, true, *blockRendering(*block, {}), {});
        block->updateRenderingMeshCache(1, false, *blockRendering(*block, {0}), {});
        block->updateRenderingMeshCache(2, false, *blockRendering(*block, {0, 6}), {});
    });
}

// Renders the kernel part behind the 3D virtual geometry completely into its cache entry 3
// (level 1) and gives the virtual geometry a render cache over the part's meshes.
GEOM_FIXTURE_NATIVE(void, giveVirtualRenderCache)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        Geom3Virtual& v = geom3virtual_cast(*geometryOf(env, handle));
        auto& part = dynamic_cast<Tolvex3Part&>(v.geomRealRef().geomReal());
        part.updateRenderingMeshCache(1, false, *tqtolvexgeom::tessellate(part), {});
        v.setRenderCache(std::make_shared<vngeom::Geom3VirtualRenderCache>(part));
    });
}

// The proxy holds a new object that is not geometry.
GEOM_FIXTURE_NATIVE(void, proxyOfOtherClass)(JNIEnv* env, jclass, jobject proxy)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::getWorkspace<vnbase::Serializable>(env, proxy) = std::make_shared<GeomManager>();
    });
}
