// Entries of com.tolvex.nativejni.data.DrawEditManagerUpdateDataJNI: a handle holding one sketch
// update record of any kind, or none after a handler of the sketch state had none to give.
#include "frame/geomframe.h"

#include "tqutil/draweditmanagerupdatedata.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/selectiondemupdatedata.h"

#include <jni.h>

#include <memory>

namespace tqjni::draweditmanagerupdatedatajni {

using geomframe::drawEditUpdateDataClass;
using Record = vnutil::DrawEditManagerUpdateData;

// The record of a handle that must hold one; none is refused with "Internal_error_JNI".
inline const Record& recordOf(JNIEnv* env, jobject handle)
{
    return tqjni::requiredObject<Record>(env, handle, drawEditUpdateDataClass.file, __LINE__);
}

// The record as one of kind Kind; a record of another kind, or none, is refused with
// "Internal_error_JNI".
template <typename Kind>
std::shared_ptr<Kind> recordAs(JNIEnv* env, jobject handle)
{
    std::shared_ptr<Kind> record = std::dynamic_pointer_cast<Kind>(vnbase::getWorkspace<Record>(env, handle));
    if (!record) throw vnbase::Exception(drawEditUpdateDataClass.file, __LINE__, "Internal_error_JNI");
    return record;
}

inline std::shared_ptr<SelectionDEMUpdateData> selectionOf(JNIEnv* env, jobject handle)
{
    return recordAs<SelectionDEMUpdateData>(env, handle);
}

}  // namespace tqjni::draweditmanagerupdatedatajni

#define DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_DrawEditManagerUpdateDataJNI_##name

// An empty free-drawing record, not yet stamped.
DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(void, create)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    drawEditUpdateDataClass.entry<void>(env, __LINE__, [&] {
        vnbase::storeNewWorkspace<Record>(env, handle, std::make_shared<FreeDEMUpdateData>(-1));
    });
}

DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    drawEditUpdateDataClass.entry<void>(env, __LINE__, [&] { tqjni::shareWithProxy<Record>(env, handle, proxy); });
}

// The handle shares the proxy's record; an empty proxy or one holding no update record is
// refused with "Internal_error_JNI" and the handle keeps its record.
DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    drawEditUpdateDataClass.entry<void>(env, __LINE__, [&] {
        tqjni::geomframe::updateFromProxy<Record>(env, handle, proxy, drawEditUpdateDataClass);
    });
}

DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    drawEditUpdateDataClass.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<Record>(env, handle); });
}

DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(jint, getNumConstraintsToCreate)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    return drawEditUpdateDataClass.entry<jint>(env, __LINE__,
                                               [&] { return recordOf(env, handle).getNumConstraintsToCreate(); });
}

DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(jint, getConstraintType)(JNIEnv* env, jclass, jobject handle, jint index)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    return drawEditUpdateDataClass.entry<jint>(env, __LINE__,
                                               [&] { return recordOf(env, handle).getConstraintType(index); });
}

// False also for a handle that holds no record.
DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(jboolean, isSelectionDiff)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    return drawEditUpdateDataClass.entry<jboolean>(env, __LINE__, [&]() -> jboolean {
        const std::shared_ptr<Record>& record = vnbase::getWorkspace<Record>(env, handle);
        return record && record->kind == Record::SelectionDiff;
    });
}

// The readers of a selection difference refuse every other record with "Internal_error_JNI".
DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(jint, getObjectID)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    return drawEditUpdateDataClass.entry<jint>(env, __LINE__, [&] { return selectionOf(env, handle)->objectId; });
}

DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(jint, getEDim)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    return drawEditUpdateDataClass.entry<jint>(env, __LINE__, [&] { return selectionOf(env, handle)->eDim; });
}

DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(jint, getMarkingType)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    return drawEditUpdateDataClass.entry<jint>(env, __LINE__,
                                               [&] { return selectionOf(env, handle)->markingType; });
}

DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(jintArray, getDeselectEnt)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    return drawEditUpdateDataClass.entry<jintArray>(
        env, __LINE__, [&] { return toJavaNew(env, selectionOf(env, handle)->deselectEnt); });
}

DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(jintArray, getSelectEnt)(JNIEnv* env, jclass, jobject handle)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    return drawEditUpdateDataClass.entry<jintArray>(
        env, __LINE__, [&] { return toJavaNew(env, selectionOf(env, handle)->selectEnt); });
}

// The feature gets count new empty representations; a record other than a free-drawing record is
// refused with "Internal_error_JNI", a negative count with "Out_of_memory_geometry_processing".
DRAWEDITMANAGERUPDATEDATAJNI_NATIVE(void, setGenericRepVecSize)(JNIEnv* env, jclass, jobject handle, jint featureID,
                                                                jint count)
{
    using namespace tqjni::draweditmanagerupdatedatajni;
    drawEditUpdateDataClass.entry<void>(env, __LINE__, [&] {
        recordAs<FreeDEMUpdateData>(env, handle)->setGenericRepVecSize(featureID, count);
    });
}
