// Natives of com.tolvex.nativejni.JniThread: a native thread identity for a Java thread.
#include "tqutil/jnientry.h"
#include "tqutil/thread.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <memory>
#include <string>

namespace tqjni::jnithread {

namespace {

constexpr vnbase::JniKeys keys{"Out_of_memory_graphics3d", "Internal_error_graphics3d"};

constexpr vnbase::JniSite site(int line) { return {"jni_thread", line, keys}; }

// A thread object that is never started: a Java thread attaches itself to it.
class AttachableThread : public vnthread::Thread {
public:
    explicit AttachableThread(const std::string& name) : Thread(name, true) {}
    ~AttachableThread() override = default;
};

AttachableThread& threadOf(JNIEnv* env, jobject handle)
{
    return *vnbase::getWorkspace<AttachableThread>(env, handle);
}

}  // namespace

#define JNITHREAD_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_JniThread_##name

JNITHREAD_NATIVE(void, createNative)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    vnbase::jniEntry<void>(env, site(50), [&] {
        std::string threadName;
        vnbase::jStr2CppStr(env, name, threadName);
        vnbase::storeNewWorkspace(env, handle, std::make_shared<AttachableThread>(threadName));
    });
}

JNITHREAD_NATIVE(void, attachThread)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(62), [&] { threadOf(env, handle).doAttachThread(); });
}

JNITHREAD_NATIVE(void, detachThread)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(74), [&] { threadOf(env, handle).doDetachThread(); });
}

JNITHREAD_NATIVE(void, cleanupNative)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(84), [&] { vnbase::cleanupWorkspace<AttachableThread>(env, handle); });
}

JNITHREAD_NATIVE(void, interrupt)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(96), [&] { threadOf(env, handle).interrupt(); });
}

JNITHREAD_NATIVE(jboolean, isInterrupted)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jboolean>(env, site(108), [&]() -> jboolean { return threadOf(env, handle).isInterrupted(); });
}

}  // namespace tqjni::jnithread
