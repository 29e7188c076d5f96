// Natives of com.tolvex.nativejni.mesh.MeshErrorLogJNI: the workspace behind a log handle, which
// Prop's getMeshErrorLog fills with a share of a log held by a property set, and the reading of
// that log's errors, through the log's operations, and warnings, from its data. A handle whose
// workspace holds no log yet is refused; a warning index outside the lists fails as a
// std::out_of_range.
#include "frame/meshentry.h"

#include "tqutil/vnjstring.h"

#include "tqmesh/mesherrorlog.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tqjni::mesherrorlogjni {

using vnmesh::MeshErrorLog;

namespace {

constexpr tqjni::mesh::Source logClass{"mesherrorlogjni"};

const MeshErrorLog& logOf(JNIEnv* env, jobject handle) { return logClass.object<MeshErrorLog>(env, handle); }

const MeshErrorLog::WarningLevel& warningLevel(JNIEnv* env, jobject handle, jint w, jint l)
{
    return logOf(env, handle).warnings.at(static_cast<std::size_t>(w)).at(static_cast<std::size_t>(l));
}

jstring javaText(JNIEnv* env, const std::string& text) { return tqjni::javaOf(env, text, vnbase::cppStr2jStr); }

}  // namespace

#define LOG_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_MeshErrorLogJNI_##name

LOG_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject handle)
{
    logClass.entry<void>(env, __LINE__,
                         [&] { vnbase::storeNewWorkspace(env, handle, std::shared_ptr<MeshErrorLog>()); });
}

LOG_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    logClass.entry<void>(env, __LINE__, [&] { vnbase::cleanupWorkspace<MeshErrorLog>(env, handle); });
}

LOG_NATIVE(jint, nErrors)(JNIEnv* env, jclass, jobject handle)
{
    return logClass.entry<jint>(env, __LINE__, [&] { return static_cast<jint>(logOf(env, handle).errors.size()); });
}

LOG_NATIVE(jint, nWarnings)(JNIEnv* env, jclass, jobject handle)
{
    return logClass.entry<jint>(env, __LINE__,
                                [&] { return static_cast<jint>(logOf(env, handle).warnings.size()); });
}

LOG_NATIVE(jboolean, hasProblems)(JNIEnv* env, jclass, jobject handle)
{
    return logClass.entry<jboolean>(env, __LINE__, [&]() -> jboolean {
        const MeshErrorLog& log = logOf(env, handle);
        return !log.errors.empty() || !log.warnings.empty();
    });
}

LOG_NATIVE(jint, errorDepth)(JNIEnv* env, jclass, jobject handle, jint e)
{
    return logClass.entry<jint>(env, __LINE__, [&] { return logOf(env, handle).errorDepth(e); });
}

LOG_NATIVE(jstring, getErrorMessage)(JNIEnv* env, jclass, jobject handle, jint e, jint l)
{
    return logClass.entry<jstring>(env, __LINE__,
                                   [&] { return javaText(env, logOf(env, handle).getErrorMessage(e, l)); });
}

LOG_NATIVE(jstring, getErrorDetail)(JNIEnv* env, jclass, jobject handle, jint e, jint l)
{
    return logClass.entry<jstring>(env, __LINE__,
                                   [&] { return javaText(env, logOf(env, handle).getErrorDetail(e, l)); });
}

LOG_NATIVE(jstring, getErrorFile)(JNIEnv* env, jclass, jobject handle, jint e, jint l)
{
    return logClass.entry<jstring>(env, __LINE__,
                                   [&] { return javaText(env, logOf(env, handle).getErrorFile(e, l)); });
}

LOG_NATIVE(jstring, getErrorLine)(JNIEnv* env, jclass, jobject handle, jint e, jint l)
{
    return logClass.entry<jstring>(env, __LINE__,
                                   [&] { return javaText(env, logOf(env, handle).getErrorLine(e, l)); });
}

LOG_NATIVE(jint, nErrorParams)(JNIEnv* env, jclass, jobject handle, jint e, jint l)
{
    return logClass.entry<jint>(env, __LINE__, [&] { return logOf(env, handle).nErrorParams(e, l); });
}

LOG_NATIVE(jstring, getErrorParamFirst)(JNIEnv* env, jclass, jobject handle, jint e, jint l, jint p)
{
    return logClass.entry<jstring>(env, __LINE__,
                                   [&] { return javaText(env, logOf(env, handle).getErrorParamFirst(e, l, p)); });
}

LOG_NATIVE(jstring, getErrorParamSecond)(JNIEnv* env, jclass, jobject handle, jint e, jint l, jint p)
{
    return logClass.entry<jstring>(env, __LINE__,
                                   [&] { return javaText(env, logOf(env, handle).getErrorParamSecond(e, l, p)); });
}

LOG_NATIVE(jint, warningDepth)(JNIEnv* env, jclass, jobject handle, jint w)
{
    return logClass.entry<jint>(env, __LINE__, [&] {
        return static_cast<jint>(logOf(env, handle).warnings.at(static_cast<std::size_t>(w)).size());
    });
}

LOG_NATIVE(jstring, getWarningMessage)(JNIEnv* env, jclass, jobject handle, jint w, jint l)
{
    return logClass.entry<jstring>(env, __LINE__,
                                   [&] { return javaText(env, warningLevel(env, handle, w, l).message); });
}

LOG_NATIVE(jstring, getWarningTag)(JNIEnv* env, jclass, jobject handle, jint w, jint l)
{
    return logClass.entry<jstring>(env, __LINE__, [&] { return javaText(env, warningLevel(env, handle, w, l).tag); });
}

LOG_NATIVE(jint, getWarningEntIx)(JNIEnv* env, jclass, jobject handle, jint w, jint l)
{
    return logClass.entry<jint>(env, __LINE__, [&] { return warningLevel(env, handle, w, l).entity; });
}

LOG_NATIVE(jint, getWarningDim)(JNIEnv* env, jclass, jobject handle, jint w, jint l)
{
    return logClass.entry<jint>(env, __LINE__, [&] { return warningLevel(env, handle, w, l).dim; });
}

}  // namespace tqjni::mesherrorlogjni
