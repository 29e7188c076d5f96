// Natives of tqtest.bridge.SketchFixture: a constraint-geometry handler installed into a sketch
// state, and what the records and representations behind handles hold.
#include "frame/geomframe.h"

#include "tqgeom/draweditmanagerstate.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/freedraweditgenericrep.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/selectiondemupdatedata.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sketchfixture {

using Record = vnutil::DrawEditManagerUpdateData;

constexpr tqjni::geomframe::Source fixtureSource{"sketchfixture"};

// By mode: "none" gives no record, "status4" none with status 4, "fail" fails with
// "Handler_failure", "selection" a selection difference of object 9. Keeps the revisions of the
// records it takes.
class FixtureHandler final : public CGHandlerState {
public:
    explicit FixtureHandler(std::string mode) : mode_(std::move(mode)) {}

    std::shared_ptr<Record> nextUpdate(int& status) override
    {
        if (mode_ == "fail") throw vnbase::Exception(fixtureSource.file, __LINE__, "Handler_failure");
        if (mode_ == "status4") status = 4;
        if (mode_ != "selection") return nullptr;
        auto record = std::make_shared<SelectionDEMUpdateData>();
        record->objectId = 9;
        return record;
    }

    void applyUpdate(const Record& data) override { taken.push_back(data.revision); }

    std::vector<int> taken;

private:
    std::string mode_;
};

FreeDEMUpdateData& freeRecordOf(JNIEnv* env, jobject handle)
{
    return dynamic_cast<FreeDEMUpdateData&>(*vnbase::getWorkspace<Record>(env, handle));
}

// One row per feature: its ID, then its values.
template <typename Value>
jobjectArray rowsOf(JNIEnv* env, const std::map<int, std::vector<Value>>& features)
{
    std::vector<std::vector<int>> rows;
    for (const auto& [feature, values] : features) {
        rows.push_back({feature});
        rows.back().insert(rows.back().end(), values.begin(), values.end());
    }
    return toJavaNew(env, rows);
}

}  // namespace sketchfixture

#define SKETCH_FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_SketchFixture_##name

SKETCH_FIXTURE_NATIVE(void, installHandler)(JNIEnv* env, jclass, jobject state, jstring mode)
{
    using namespace sketchfixture;
    fixtureSource.entry<void>(env, __LINE__, [&] {
        std::string text;
        vnbase::jStr2CppStr(env, mode, text);
        vnbase::getWorkspace<DrawEditManagerState>(env, state)->cgHandlerState =
            std::make_shared<FixtureHandler>(std::move(text));
    });
}

// The revisions of the records the state's handler took, in order.
SKETCH_FIXTURE_NATIVE(jintArray, takenRevisions)(JNIEnv* env, jclass, jobject state)
{
    using namespace sketchfixture;
    return fixtureSource.entry<jintArray>(env, __LINE__, [&] {
        const auto& handler =
            dynamic_cast<const FixtureHandler&>(*vnbase::getWorkspace<DrawEditManagerState>(env, state)->cgHandlerState);
        return toJavaNew(env, handler.taken);
    });
}

SKETCH_FIXTURE_NATIVE(jint, revisionOf)(JNIEnv* env, jclass, jobject record)
{
    using namespace sketchfixture;
    return fixtureSource.entry<jint>(env, __LINE__,
                                     [&] { return vnbase::getWorkspace<Record>(env, record)->revision; });
}

SKETCH_FIXTURE_NATIVE(jobjectArray, featureObjects)(JNIEnv* env, jclass, jobject record)
{
    using namespace sketchfixture;
    return fixtureSource.entry<jobjectArray>(env, __LINE__,
                                             [&] { return rowsOf(env, freeRecordOf(env, record).featureObjectIds); });
}

SKETCH_FIXTURE_NATIVE(jobjectArray, featureBytes)(JNIEnv* env, jclass, jobject record)
{
    using namespace sketchfixture;
    return fixtureSource.entry<jobjectArray>(
        env, __LINE__, [&] { return rowsOf(env, freeRecordOf(env, record).featureProperties); });
}

// Per representation of the feature the number of vertices and edges it counts or holds; null
// when the feature has no entry.
SKETCH_FIXTURE_NATIVE(jintArray, genericReps)(JNIEnv* env, jclass, jobject record, jint feature)
{
    using namespace sketchfixture;
    return fixtureSource.entry<jintArray>(env, __LINE__, [&]() -> jintArray {
        const auto& reps = freeRecordOf(env, record).genericReps;
        const auto found = reps.find(feature);
        if (found == reps.end()) return nullptr;
        std::vector<int> sizes;
        for (const vnutil::FreeDrawEditGenericRep& rep : found->second)
            sizes.push_back(rep.numVertices + rep.numEdges + static_cast<int>(rep.vertices.size() + rep.edges.size()));
        return toJavaNew(env, sizes);
    });
}

SKETCH_FIXTURE_NATIVE(jboolean, sameRep)(JNIEnv* env, jclass, jobject first, jobject second)
{
    using namespace sketchfixture;
    return fixtureSource.entry<jboolean>(env, __LINE__, [&]() -> jboolean {
        using vnutil::FreeDrawEditGenericRep;
        return vnbase::getWorkspace<FreeDrawEditGenericRep>(env, first) ==
               vnbase::getWorkspace<FreeDrawEditGenericRep>(env, second);
    });
}
