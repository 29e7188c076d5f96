// Natives of tqtest.bridge.ManagerFixture: geometries for the graph entries of the bridge, a
// virtual geometry that counts its switches to the full mesh geometry, and an entry called
// with a boolean that Java cannot pass.
#include "tqgeom/assochistory.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomreal.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

extern "C" jintArray Java_com_tolvex_nativejni_geom_GeomManagerJNI_mapObjects(JNIEnv*, jclass, jobject,
                                                                              jobjectArray, jobjectArray,
                                                                              jobjectArray, jboolean);

namespace managerfixture {

constexpr vnbase::JniSite site(int line)
{
    return {"managerfixture", line, {"Out_of_memory_test", "Internal_error_test"}};
}

// The unit square presented unchanged through a virtual topology, each switch recorded.
class CountingVirtual final : public Geom2Virtual {
public:
    void useFullMeshGeometry(bool full) override
    {
        switches.push_back(full ? 1 : 0);
        Geom2Virtual::useFullMeshGeometry(full);
    }

    std::vector<int> switches;
};

std::shared_ptr<Geom> countingVirtual()
{
    auto made = std::make_shared<CountingVirtual>();
    made->initVirtual(std::dynamic_pointer_cast<GeomReal>(
        Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1))));
    return made;
}

// A unit block standing for a CAD body; linkFrom: the candidate positions its link history
// names, each by an identity map (null: no link history).
std::shared_ptr<Geom> cadBlock(const std::string& bodyId, const std::vector<int>* linkFrom)
{
    tqtolvexgeom::PartTables tables = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    tables.cad = true;
    tables.bodyId = bodyId;
    if (linkFrom) {
        std::vector<AssocHistory::Entry> entries;
        for (int p : *linkFrom) entries.emplace_back(p, vngeom::GeomAssoc::createIdentity({8, 12, 6, 1}, false));
        tables.cadLink = std::make_shared<AssocHistory>(entries);
    }
    return Tolvex3Part::fromTables(tables);
}

}  // namespace managerfixture

#define MANAGER_FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_ManagerFixture_##name

MANAGER_FIXTURE_NATIVE(void, newCountingVirtual)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, managerfixture::site(__LINE__),
                           [&] { vnbase::storeNewWorkspace(env, handle, managerfixture::countingVirtual()); });
}

// The switches of a counting virtual geometry so far, in order: 1 to the full mesh geometry, 0 back.
MANAGER_FIXTURE_NATIVE(jintArray, switches)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, managerfixture::site(__LINE__), [&] {
        const Geom& geom = *vnbase::getWorkspace<Geom>(env, handle);
        return toJavaNew(env, dynamic_cast<const managerfixture::CountingVirtual&>(geom).switches);
    });
}

MANAGER_FIXTURE_NATIVE(void, newCadBlock)(JNIEnv* env, jclass, jobject handle, jstring bodyId, jintArray linkFrom)
{
    vnbase::jniEntry<void>(env, managerfixture::site(__LINE__), [&] {
        std::string body;
        vnbase::jStr2CppStr(env, bodyId, body);
        std::vector<int> positions;
        toCpp(env, linkFrom, positions);
        vnbase::storeNewWorkspace(env, handle, managerfixture::cadBlock(body, linkFrom ? &positions : nullptr));
    });
}

// mapObjects with the raw value of its boolean.
MANAGER_FIXTURE_NATIVE(jintArray, mapObjectsRaw)(JNIEnv* env, jclass cls, jobject manager, jobjectArray fromIds,
                                                 jobjectArray stopIds, jobjectArray toIds, jint all)
{
    return Java_com_tolvex_nativejni_geom_GeomManagerJNI_mapObjects(env, cls, manager, fromIds, stopIds, toIds,
                                                                    static_cast<jboolean>(all));
}
