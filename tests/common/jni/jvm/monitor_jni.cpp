// Natives of tqtest.MonitorNatives: the Java monitor guards against a real JVM.
#include "tqutil/attachthread.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"
#include "tqutil/synchronize.h"
#include "tqutil/vmobj.h"
#include "tqutil/vnjcall.h"

#include <jni.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

char holdsLock(JNIEnv* env, jobject obj)
{
    jclass threadClass = env->FindClass("java/lang/Thread");
    const jboolean holds = env->CallStaticBooleanMethod(
        threadClass, env->GetStaticMethodID(threadClass, "holdsLock", "(Ljava/lang/Object;)Z"), obj);
    env->DeleteLocalRef(threadClass);
    return holds ? '1' : '0';
}

// The run that recordLevels records into, for readRun; changed under the runnable's monitor.
std::atomic<vnutil::RunInfo*> sharedRun{nullptr};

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

// What the Java side polls while it holds the runnable's monitor (entered here once more, so that
// a ThreadSanitizer build sees it): the number of open levels, -1 while no run is recording, -2
// when the run's texts and values disagree.
MONITOR_NATIVE(jint, readRun)(JNIEnv* env, jclass, jobject runnable)
{
    const vnutil::Synchronize monitor(env, runnable);
    vnutil::RunInfo* run = sharedRun.load();
    if (!run) return -1;
    std::vector<std::string> descriptions;
    std::vector<double> values;
    run->getRunInfoDescr(descriptions);
    run->getRunInfoValues(values);
    // Two texts and three values per shown level, after the run's own.
    const std::size_t shown = (descriptions.size() - 1) / 2;
    const bool consistent = descriptions.size() % 2 == 1 && values.size() == 1 + 3 * shown;
    return consistent ? run->getNLogs() : -2;
}

// Opens, renames and closes nested levels of a run bound to the runnable, rounds times.
MONITOR_NATIVE(void, recordLevels)(JNIEnv* env, jclass, jobject runnable, jint rounds)
{
    vnutil::RunInfo run;
    run.initRun(env, nullptr, false, false);
    run.setjRunnable(env, runnable);
    {
        vnutil::Synchronize monitor(env, runnable);
        sharedRun = &run;
    }
    for (int i = 0; i < rounds; ++i) {
        vnutil::RunLog outer(run, "outer", true, true, false);
        vnutil::RunLog level(run, "level", true, true, false);
        level.setProgress(0.5);
        level.setDescription("a description too long for the string's own buffer, round " + std::to_string(i));
    }
    vnutil::Synchronize monitor(env, runnable);
    sharedRun = nullptr;
}
