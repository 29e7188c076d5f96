// Natives of tqtest.bridge.GeomFixture: geometry handles holding objects of the kernel stand-in's
// tables, and what the objects behind handles are.
#include "assochistory.h"
#include "geom0.h"
#include "geom1part.h"
#include "jniarrayutil.h"
#include "jnientry.h"
#include "prop.h"
#include "stubkit/recorder.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "vnjutil.h"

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

// By kind: 0 a point object, 1 the unit square, 2 a row of two unit squares, 3 the unit block,
// 4 an empty holder, 5 the intervals [0, 1] and [1, 2] of a 1D part, 6 a point object of no
// points.
std::shared_ptr<Geom> madeGeometry(jint kind)
{
    switch (kind) {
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

}  // namespace

#define GEOM_FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_GeomFixture_##name

GEOM_FIXTURE_NATIVE(void, newGeometry)(JNIEnv* env, jclass, jobject handle, jint kind)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::storeNewWorkspace(env, handle, madeGeometry(kind)); });
}

GEOM_FIXTURE_NATIVE(void, cleanup)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::cleanupWorkspace<Geom>(env, handle); });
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
