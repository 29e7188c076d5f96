// Natives of com.tolvex.nativejni.server.VnRunLog: progress levels that Java code opens on the run
// of a VnRunnable. The workspace is a heap vnutil::RunLog.
#include "tqutil/jnientry.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <string>

namespace tqjni::vnrunlog {

namespace {

// The source name its errors report.
constexpr const char* source = "vnrunlogjni";

constexpr vnbase::JniSite site(int line)
{
    return {source, line, {"Out_of_memory_runnable_processing", "Internal_error_runnable_processing"}};
}

vnutil::RunLog& logOf(JNIEnv* env, jobject handle) { return vnbase::workspaceOf<vnutil::RunLog>(env, handle); }

// Runs action(log, text) with the text in the VM's modified UTF-8, the handle resolved first.
template <typename Action>
void withText(JNIEnv* env, int line, jobject handle, jstring text, Action&& action)
{
    vnbase::jniEntry<void>(env, site(line), [&] {
        vnutil::RunLog& log = logOf(env, handle);
        action(log, vnbase::jStr2CppUTF8Str(env, text));
    });
}

}  // namespace

#define RUNLOG_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_server_VnRunLog_##name

// The level follows no process-wide stop and cancels nothing; it is pushed only on a started run.
RUNLOG_NATIVE(void, createNativeRunLog)(JNIEnv* env, jclass, jobject handle, jobject runHandle, jobject runnable,
                                        jstring description, jboolean stoppable)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        auto& run = vnbase::workspaceOf<vnutil::RunInfo>(env, runHandle);
        run.setjRunnable(env, runnable);
        const std::string text = vnbase::jStr2CppUTF8Str(env, description);
        auto log = std::make_unique<vnutil::RunLog>(run, false, false);
        log->init(text, stoppable != JNI_FALSE);
        vnbase::storeWorkspace(env, handle, std::move(log));
    });
}

RUNLOG_NATIVE(void, setParam)(JNIEnv* env, jclass, jobject handle, jstring name, jdouble value)
{
    withText(env, __LINE__, handle, name, [&](vnutil::RunLog& log, const std::string& text) { log.setParam(text, value); });
}

RUNLOG_NATIVE(void, setProgress)(JNIEnv* env, jclass, jobject handle, jdouble progress)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { logOf(env, handle).setProgress(progress); });
}

RUNLOG_NATIVE(void, setProgressScale)(JNIEnv* env, jclass, jobject handle, jdouble scale)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { logOf(env, handle).setProgressScale(scale); });
}

RUNLOG_NATIVE(void, setDescription)(JNIEnv* env, jclass, jobject handle, jstring description)
{
    withText(env, __LINE__, handle, description,
             [](vnutil::RunLog& log, const std::string& text) { log.setDescription(text); });
}

RUNLOG_NATIVE(void, addMessage)(JNIEnv* env, jclass, jobject handle, jstring message)
{
    withText(env, __LINE__, handle, message, [](vnutil::RunLog& log, const std::string& text) { log.addMessage(text); });
}

RUNLOG_NATIVE(void, addGUIMessage)(JNIEnv* env, jclass, jobject handle, jstring message)
{
    withText(env, __LINE__, handle, message,
             [](vnutil::RunLog& log, const std::string& text) { log.addGUIMessage(text); });
}

RUNLOG_NATIVE(void, addWarning)(JNIEnv* env, jclass, jobject handle, jstring message)
{
    withText(env, __LINE__, handle, message, [](vnutil::RunLog& log, const std::string& text) { log.addWarning(text); });
}

RUNLOG_NATIVE(jboolean, isStopped)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&]() -> jboolean { return logOf(env, handle).isStopped(); });
}

// Closing the level folds its progress into the run; reported under the property keys.
RUNLOG_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(
        env, {source, __LINE__, {"Out_of_memory_property_processing", "Internal_error_property_processing"}}, [&] {
            vnbase::freeWorkspace<vnutil::RunLog>(env, handle);
        });
}

}  // namespace tqjni::vnrunlog
