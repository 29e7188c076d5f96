// Entries of com.tolvex.nativejni.data.DrawEditManagerStateJNI: a handle holding the server-side
// state of one sketch, which fills, stamps and takes back the records of update-record handles.
#include "frame/geomframe.h"

#include "tqgeom/draweditmanagerstate.h"
#include "tqutil/draweditmanagerupdatedata.h"
#include "tqutil/jniarrayutil.h"
#include "frame/serialjni.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::draweditmanagerstatejni {

using geomframe::drawEditStateClass;
using Record = vnutil::DrawEditManagerUpdateData;

inline DrawEditManagerState& stateOf(JNIEnv* env, jobject handle)
{
    return tqjni::requiredObject<DrawEditManagerState>(env, handle, drawEditStateClass.file, __LINE__);
}

// The record pointer of an update-record handle, which may be empty.
inline std::shared_ptr<Record>& recordSlotOf(JNIEnv* env, jobject handle)
{
    return vnbase::getWorkspace<Record>(env, handle);
}

// The record of an update-record handle that must hold one; none is refused with
// "Internal_error_JNI".
inline Record& recordOf(JNIEnv* env, jobject handle)
{
    return tqjni::requiredObject<Record>(env, handle, drawEditStateClass.file, __LINE__);
}

// None for a null array.
inline std::vector<int> idsOf(JNIEnv* env, jintArray ids)
{
    std::vector<int> list;
    toCpp(env, ids, list);
    return list;
}

// One list per inner array, a null one as an empty list; none for a null outer array.
inline std::vector<std::vector<int>> featureListsOf(JNIEnv* env, jobjectArray lists)
{
    std::vector<std::vector<int>> converted;
    toCpp(env, lists, converted);
    return converted;
}

}  // namespace tqjni::draweditmanagerstatejni

#define DRAWEDITMANAGERSTATEJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_DrawEditManagerStateJNI_##name

DRAWEDITMANAGERSTATEJNI_NATIVE(void, create)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerstatejni;
    drawEditStateClass.entry<void>(
        env, __LINE__, [&] { vnbase::storeNewWorkspace(env, handle, std::make_shared<DrawEditManagerState>()); });
}

DRAWEDITMANAGERSTATEJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerstatejni;
    drawEditStateClass.entry<void>(env, __LINE__,
                                   [&] { vnbase::cleanupWorkspace<DrawEditManagerState>(env, handle); });
}

// Each inner array is a feature ID followed by its visible objects; an empty or null one is
// refused with "TOLVEX_assertion_failure" and the state keeps its lists.
DRAWEDITMANAGERSTATEJNI_NATIVE(void, setVisibleObjectIDs)(JNIEnv* env, jclass, jobject handle, jobjectArray lists,
                                                          jintArray ids)
{
    using namespace tqjni::draweditmanagerstatejni;
    drawEditStateClass.entry<void>(env, __LINE__, [&] {
        DrawEditManagerState& state = stateOf(env, handle);
        const std::vector<std::vector<int>> features = featureListsOf(env, lists);
        state.setVisibleObjectIDs(features, idsOf(env, ids));
    });
}

DRAWEDITMANAGERSTATEJNI_NATIVE(void, clearCGHandlerState)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerstatejni;
    drawEditStateClass.entry<void>(env, __LINE__, [&] { stateOf(env, handle).cgHandlerState.reset(); });
}

DRAWEDITMANAGERSTATEJNI_NATIVE(void, clearFreeDrawEditState)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerstatejni;
    drawEditStateClass.entry<void>(env, __LINE__, [&] { stateOf(env, handle).featureByteData.clear(); });
}

// A null array stores an empty entry.
DRAWEDITMANAGERSTATEJNI_NATIVE(void, setFeatureByteData)(JNIEnv* env, jclass, jobject handle, jint featureID,
                                                         jbyteArray data)
{
    using namespace tqjni::draweditmanagerstatejni;
    drawEditStateClass.entry<void>(env, __LINE__, [&] {
        DrawEditManagerState& state = stateOf(env, handle);
        state.setFeatureByteData(featureID, tqjni::serial::bytesOf<unsigned char>(env, data));
    });
}

// An empty array for a feature without bytes.
DRAWEDITMANAGERSTATEJNI_NATIVE(jbyteArray, getFeatureByteData)(JNIEnv* env, jclass, jobject handle, jint featureID)
{
    using namespace tqjni::draweditmanagerstatejni;
    return drawEditStateClass.entry<jbyteArray>(env, __LINE__, [&] {
        const std::vector<unsigned char> bytes = stateOf(env, handle).getFeatureByteData(featureID);
        return toJavaNew(env, std::vector<signed char>(bytes.begin(), bytes.end()));
    });
}

DRAWEDITMANAGERSTATEJNI_NATIVE(void, featureDeleteUnused)(JNIEnv* env, jclass, jobject handle, jintArray featureIDs)
{
    using namespace tqjni::draweditmanagerstatejni;
    drawEditStateClass.entry<void>(env, __LINE__, [&] {
        DrawEditManagerState& state = stateOf(env, handle);
        state.featureDeleteUnused(idsOf(env, featureIDs));
    });
}

// -1 once the record handle's record is filled or replaced and stamped; when a handler has no
// record left, the handle holds none and the handler's status is returned.
DRAWEDITMANAGERSTATEJNI_NATIVE(jint, getEventData)(JNIEnv* env, jclass, jobject handle, jobject record)
{
    using namespace tqjni::draweditmanagerstatejni;
    return drawEditStateClass.entry<jint>(env, __LINE__, [&] {
        DrawEditManagerState& state = stateOf(env, handle);
        return state.getEventData(recordSlotOf(env, record));
    });
}

// The record handle gets a new stamped selection difference; owners of its earlier record keep it.
DRAWEDITMANAGERSTATEJNI_NATIVE(void, getSelectionDiffEventData)(JNIEnv* env, jclass, jobject handle, jobject record,
                                                                jint objectID, jint eDim, jint markingType,
                                                                jintArray selectEnt, jintArray deselectEnt,
                                                                jboolean flag)
{
    using namespace tqjni::draweditmanagerstatejni;
    drawEditStateClass.entry<void>(env, __LINE__, [&] {
        DrawEditManagerState& state = stateOf(env, handle);
        std::shared_ptr<Record>& slot = recordSlotOf(env, record);
        const std::vector<int> selected = idsOf(env, selectEnt);
        const std::vector<int> deselected = idsOf(env, deselectEnt);
        slot = state.getSelectionDiffEventData(objectID, eDim, markingType, selected, deselected, flag == JNI_TRUE);
    });
}

DRAWEDITMANAGERSTATEJNI_NATIVE(void, setRevision)(JNIEnv* env, jclass, jobject handle, jobject record)
{
    using namespace tqjni::draweditmanagerstatejni;
    drawEditStateClass.entry<void>(env, __LINE__, [&] {
        DrawEditManagerState& state = stateOf(env, handle);
        state.setRevision(recordOf(env, record));
    });
}

// False, changing nothing, for a record other than the newest stamped in the process.
DRAWEDITMANAGERSTATEJNI_NATIVE(jboolean, applyEventData)(JNIEnv* env, jclass, jobject handle, jobject record)
{
    using namespace tqjni::draweditmanagerstatejni;
    return drawEditStateClass.entry<jboolean>(env, __LINE__, [&]() -> jboolean {
        DrawEditManagerState& state = stateOf(env, handle);
        return state.applyEventData(recordOf(env, record));
    });
}
