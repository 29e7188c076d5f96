// Natives of tqtest.MonitorNatives: the Java monitor guards against a real JVM.
#include "attachthread.h"
#include "synchronize.h"
#include "vmobj.h"
#include "vnjcall.h"

#include <jni.h>

#include <string>
#include <thread>

namespace {

char holdsLock(JNIEnv* env, jobject obj)
{
    jclass threadClass = env->FindClass("java/lang/Thread");
    const jboolean holds = env->CallStaticBooleanMethod(
        threadClass, env->GetStaticMethodID(threadClass, "holdsLock", "(Ljava/lang/Object;)Z"), obj);
    env->DeleteLocalRef(threadClass);
    return holds ? '1' : '0';
}

void run(JNIEnv* env, jobject action)
{
    jclass runnable = env->GetObjectClass(action);
    env->CallVoidMethod(action, env->GetMethodID(runnable, "run", "()V"));
    env->DeleteLocalRef(runnable);
}

}  // namespace

#define MONITOR_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_MonitorNatives_##name

MONITOR_NATIVE(void, recordJavaVM)(JNIEnv* env, jclass) { vnbase::VnJCall::setJavaVM(env); }

// Whether the thread holds the monitor inside the outer guard, inside the inner one, after the
// inner one and after both.
MONITOR_NATIVE(jstring, nestedGuards)(JNIEnv* env, jclass, jobject obj)
{
    std::string report;
    {
        vnutil::Synchronize outer(env, obj);
        report += holdsLock(env, obj);
        {
            vnutil::Synchronize inner(env, obj);
            report += holdsLock(env, obj);
        }
        report += holdsLock(env, obj);
    }
    report += holdsLock(env, obj);
    return env->NewStringUTF(report.c_str());
}

// Runs the action while a guard of the chosen kind holds the object's monitor.
MONITOR_NATIVE(void, guardAndRun)(JNIEnv* env, jclass, jobject obj, jboolean fromAnyThread, jobject action)
{
    if (fromAnyThread) {
        vnutil::VMObj held(obj, true);
        vnutil::PSynchronize guard(held);
        run(env, action);
    } else {
        vnutil::Synchronize guard(env, obj);
        run(env, action);
    }
}

// A native thread that is not attached: attached before the guard, holding the monitor inside it,
// still attached after it, detached by clear().
MONITOR_NATIVE(jstring, nativeThreadGuard)(JNIEnv* env, jclass, jobject obj)
{
    std::string report;
    {
        vnutil::VMObj held(obj, true);
        std::thread([&] {
            const auto vm = vnbase::VnJCall::getVM();
            report += vm->isAttached() ? '1' : '0';
            {
                vnutil::PSynchronize guard(held);
                report += holdsLock(vm->getJNIEnv(), held.getJObj()->ref);
            }
            report += vm->isAttached() ? '1' : '0';
            report += holdsLock(vm->getJNIEnv(), held.getJObj()->ref);
            vnutil::AttachThread::clear();
            report += vm->isAttached() ? '1' : '0';
        }).join();
    }
    return env->NewStringUTF(report.c_str());
}
