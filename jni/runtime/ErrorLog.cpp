// Natives of com.tolvex.nativejni.ErrorLog: the switches of the process-wide error log.
#include "tqutil/errorlog.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <string>

namespace tqjni::errorlog {

namespace {

constexpr vnbase::JniKeys keys{"Out_of_memory_graphics3d", "Internal_error_graphics3d"};

constexpr vnbase::JniSite site(int line) { return {"jni_errorlog", line, keys}; }

// Java numbers 1 to 6 select error to mouse_debug; every other number selects none.
vnutil::ErrorLog::Level levelOf(jint number)
{
    if (number < 1 || number > 6) return vnutil::ErrorLog::none;
    return static_cast<vnutil::ErrorLog::Level>(number + 1);
}

}  // namespace

#define ERRORLOG_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_ErrorLog_##name

ERRORLOG_NATIVE(jboolean, nSetOutputFile)(JNIEnv* env, jclass, jstring path)
{
    return vnbase::jniEntry<jboolean>(env, site(29), [&]() -> jboolean {
        std::string file;
        vnbase::jStr2CppStr(env, path, file);
        return vnutil::ErrorLog::getInstance()->setTargetToFile(file);
    });
}

ERRORLOG_NATIVE(void, nFlushAfterEachMessage)(JNIEnv* env, jclass, jboolean flush)
{
    vnbase::jniEntry<void>(env, site(40),
                           [&] { vnutil::ErrorLog::getInstance()->flushAfterEachMessage(flush != JNI_FALSE); });
}

ERRORLOG_NATIVE(void, nSetReportLevel)(JNIEnv* env, jclass, jint level)
{
    vnbase::jniEntry<void>(env, site(71), [&] { vnutil::ErrorLog::getInstance()->setReportLevel(levelOf(level)); });
}

ERRORLOG_NATIVE(void, nSetActive)(JNIEnv* env, jclass, jboolean active)
{
    vnbase::jniEntry<void>(env, site(81), [&] { vnutil::ErrorLog::getInstance()->setActive(active != JNI_FALSE); });
}

}  // namespace tqjni::errorlog
