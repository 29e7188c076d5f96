// Natives of tqtest.SupportNatives: each exercises one piece of the JNI support layer.
#include "tqutil/attachthread.h"
#include "tqutil/jnientry.h"
#include "tqutil/thread.h"
#include "tqutil/vmdata.h"
#include "tqutil/vnjcall.h"
#include "tqutil/vmobj.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr vnbase::JniKeys keys{"Out_of_memory_test", "Internal_error_test"};

std::atomic<int> liveObjects{0};

struct Counted {
    int value;
    explicit Counted(int v) : value(v) { ++liveObjects; }
    ~Counted() { --liveObjects; }
};

}  // namespace

#define SUPPORT_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_SupportNatives_##name

SUPPORT_NATIVE(void, initIDs)(JNIEnv* env, jclass) { vnbase::initIDs(env); }

SUPPORT_NATIVE(void, create)(JNIEnv* env, jclass, jobject handle, jint value)
{
    vnbase::jniEntry<void>(env, {"supportjni", 40, keys},
                           [&] { vnbase::storeNewWorkspace(env, handle, std::make_shared<Counted>(value)); });
}

SUPPORT_NATIVE(jint, value)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, {"supportjni", 47, keys},
                                  [&] { return vnbase::getWorkspace<Counted>(env, handle)->value; });
}

SUPPORT_NATIVE(void, share)(JNIEnv* env, jclass, jobject from, jobject to)
{
    vnbase::jniEntry<void>(env, {"supportjni", 53, keys}, [&] {
        vnbase::storeNewWorkspace(env, to, vnbase::getWorkspace<Counted>(env, from));
    });
}

SUPPORT_NATIVE(void, cleanup)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, {"supportjni", 60, keys}, [&] { vnbase::cleanupWorkspace<Counted>(env, handle); });
}

SUPPORT_NATIVE(void, setNullAddress)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, {"supportjni", 65, keys}, [&] { vnbase::setWsPtr(env, handle, nullptr); });
}

SUPPORT_NATIVE(jboolean, isNullWorkspace)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::getWsPtrOrNull(env, handle) == nullptr;
}

SUPPORT_NATIVE(jint, liveObjects)(JNIEnv*, jclass) { return liveObjects; }

SUPPORT_NATIVE(jboolean, findClass)(JNIEnv* env, jclass, jstring name)
{
    const char* chars = env->GetStringUTFChars(name, nullptr);
    jclass found = vnbase::findClass(env, chars);
    env->ReleaseStringUTFChars(name, chars);
    if (!found) return false;
    env->DeleteLocalRef(found);
    return true;
}

// Raises an IllegalStateException, then looks the class up with it pending.
SUPPORT_NATIVE(jboolean, findClassWhilePending)(JNIEnv* env, jclass, jstring name)
{
    env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "pending");
    const char* chars = env->GetStringUTFChars(name, nullptr);
    jclass found = vnbase::findClass(env, chars);
    env->ReleaseStringUTFChars(name, chars);
    return found != nullptr;
}

// The failure kinds of the entry frame.
SUPPORT_NATIVE(jint, fail)(JNIEnv* env, jclass, jint kind)
{
    return vnbase::jniEntry<jint>(env, {"supportjni", 97, keys}, [&]() -> jint {
        switch (kind) {
        case 0: {
            vnbase::Exception e("/src/inner.cpp", 12, "Inner_key", "Filename", std::string("a.txt"), "inner detail");
            e.add("outer.cpp", 34, "Outer_key", vnbase::Exception::Params{{"Filename", "b"}, {"Line", "7"}});
            throw e;
        }
        case 1: throw std::bad_alloc();
        case 2: throw std::runtime_error("boom");
        case 3: throw 42;
        case 4: throw vnbase::Exception("supportjni", 105, vnbase::JNI_exception);
        case 5:
            env->ThrowNew(env->FindClass("java/lang/IllegalArgumentException"), "from java");
            throw vnbase::Exception("supportjni", 108, vnbase::JNI_exception);
        case 6: throw vnbase::Exception();
        default: return kind;
        }
    });
}

// A failure of two levels that names the caller's tag in every text and parameter.
SUPPORT_NATIVE(void, failTagged)(JNIEnv* env, jclass, jint tag)
{
    vnbase::jniEntry<void>(env, {"supportjni", 112, keys}, [&] {
        const std::string t = std::to_string(tag);
        vnbase::Exception e("inner" + t + ".cpp", tag, "Inner_" + t, "Tag", t, "detail " + t);
        e.add("outer" + t + ".cpp", tag + 1, "Outer_" + t, vnbase::Exception::Params{{"Tag", t}, {"Next", t + "+1"}});
        throw e;
    });
}

// Runs the Java callback inside a guard; exclusive guards refuse each other process-wide.
SUPPORT_NATIVE(void, runGuarded)(JNIEnv* env, jclass, jboolean exclusive, jobject callback)
{
    vnbase::jniEntry<void>(env, {"supportjni", 120, keys}, [&] {
        vnbase::VnJCall guard(env, exclusive, "supportjni", 121);
        if (vnbase::VnJCall::getEnv() != env) throw std::logic_error("guard environment not served");
        if (!callback) return;
        jclass runnable = env->GetObjectClass(callback);
        env->CallVoidMethod(callback, env->GetMethodID(runnable, "run", "()V"));
        env->DeleteLocalRef(runnable);
        if (env->ExceptionCheck()) throw vnbase::Exception("supportjni", 127, vnbase::JNI_exception);
    });
}

// getEnv outside any guard.
SUPPORT_NATIVE(void, getEnvUnguarded)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, {"supportjni", 134, keys}, [] { vnbase::VnJCall::getEnv(); });
}

SUPPORT_NATIVE(jboolean, recordJavaVM)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jboolean>(env, {"supportjni", 139, keys}, [&]() -> jboolean {
        vnbase::VnJCall::setJavaVM(env);
        const auto first = vnbase::VnJCall::getVM();
        vnbase::VnJCall::setJavaVM(env);
        return first && first == vnbase::VnJCall::getVM() && first->getJNIEnv() == env && first->isAttached();
    });
}

namespace {

std::string javaThreadName(JNIEnv* env)
{
    jclass threadClass = env->FindClass("java/lang/Thread");
    jobject current = env->CallStaticObjectMethod(
        threadClass, env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;"));
    auto name = static_cast<jstring>(
        env->CallObjectMethod(current, env->GetMethodID(threadClass, "getName", "()Ljava/lang/String;")));
    const char* chars = env->GetStringUTFChars(name, nullptr);
    std::string text = chars;
    env->ReleaseStringUTFChars(name, chars);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(current);
    env->DeleteLocalRef(threadClass);
    return text;
}

std::string failureText(const vnbase::Exception& e) { return e.getMessage(0) + ":" + e.getLine(0); }

}  // namespace

// A native thread attaches, is found attached by a second AttachThread, and is detached by clear().
SUPPORT_NATIVE(jstring, attachNativeThread)(JNIEnv* env, jclass)
{
    std::string report;
    std::thread([&] {
        const auto vm = vnbase::VnJCall::getVM();
        const bool before = vm->isAttached();
        { vnutil::AttachThread first(vm); }
        const std::string name = javaThreadName(vm->getJNIEnv());
        { vnutil::AttachThread again(vm); }
        vnutil::AttachThread::clear();
        report = name + " " + std::to_string(before) + std::to_string(vm->isAttached());
    }).join();
    return env->NewStringUTF(report.c_str());
}

// Two native threads outside any parallel region attach at once; the clear() of one leaves the
// other's attachment alone. The second's result, then whether the first is still attached and
// holds its record after the second's clear(), and whether it is attached after its own.
SUPPORT_NATIVE(jstring, twoNativeThreadsAttach)(JNIEnv* env, jclass)
{
    const auto vm = vnbase::VnJCall::getVM();
    std::latch attached(1), cleared(1);
    std::string report = "accepted";
    std::thread holder([&] {
        { vnutil::AttachThread first(vm); }
        attached.count_down();
        cleared.wait();
        report += std::string(" ") + (vm->isAttached() ? '1' : '0') + (vnutil::AttachThread::hasAttachment() ? '1' : '0');
        vnutil::AttachThread::clear();
        report += vm->isAttached() ? '1' : '0';
    });
    std::thread([&] {
        attached.wait();
        try {
            vnutil::AttachThread second(vm);
        } catch (const vnbase::Exception& e) {
            report = failureText(e);
        }
        vnutil::AttachThread::clear();
        cleared.count_down();
    }).join();
    holder.join();
    return env->NewStringUTF(report.c_str());
}

// A Java thread is attached already: nothing is recorded and clear() leaves it attached.
SUPPORT_NATIVE(jboolean, attachJavaThread)(JNIEnv*, jclass)
{
    const auto vm = vnbase::VnJCall::getVM();
    { vnutil::AttachThread attached(vm); }
    const bool recorded = vnutil::AttachThread::hasAttachment();
    vnutil::AttachThread::clear();
    return !recorded && vm->isAttached();
}

// The workers of two parallel regions that run at once all attach, each by itself, and detach again:
// 100 times the number attached together plus the number still attached after clear().
SUPPORT_NATIVE(jint, attachConcurrentRegions)(JNIEnv*, jclass, jint threadsPerRegion)
{
    const auto vm = vnbase::VnJCall::getVM();
    std::atomic<int> attachedWorkers{0};
    std::atomic<int> stillAttached{0};
    std::atomic<int> arrived{0};
    const auto region = [&] {
#pragma omp parallel num_threads(threadsPerRegion)
        {
            try {
                { vnutil::AttachThread attached(vm); }
                if (vm->isAttached()) ++attachedWorkers;
            } catch (const vnbase::Exception&) {
            }
            // All workers of both regions hold their attachments together for a moment.
            ++arrived;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (arrived < 2 * threadsPerRegion && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            vnutil::AttachThread::clear();
            if (vm->isAttached()) ++stillAttached;
        }
    };
    std::thread first(region), second(region);
    first.join();
    second.join();
    return 100 * attachedWorkers + stillAttached;
}

// Local references for attached threads only; copies of a global reference hold their own.
SUPPORT_NATIVE(jstring, holdObject)(JNIEnv* env, jclass, jobject obj)
{
    std::string report;
    {
        vnutil::VMObj held(obj, true);
        const auto local = held.getJObj();
        report += local && env->IsSameObject(local->ref, obj) ? "local " : "nolocal ";
        std::thread([&] { report += held.getJObj() ? "unattached-served " : "unattached-empty "; }).join();

        JGlobalRef first(obj, false);
        {
            JGlobalRef copy(first);
            report += copy.getObj() != first.getObj() ? "copy-own " : "copy-shared ";
        }
        report += env->GetObjectRefType(first.getObj()) == JNIGlobalRefType ? "first-kept" : "first-lost";
    }
    return env->NewStringUTF(report.c_str());
}

// Holders that do not own adopt the caller's global references, and an assignment takes the
// ownership along with the reference; afterwards nothing made here keeps obj reachable.
SUPPORT_NATIVE(jstring, holdWithoutOwning)(JNIEnv* env, jclass, jobject obj)
{
    std::string report;
    jobject strong = env->NewGlobalRef(obj);
    jobject weak = env->NewWeakGlobalRef(obj);
    {
        const vnutil::VMObj unowned(strong, false);
        const vnutil::VMObj unownedWeak(weak, false);
        const JGlobalRef borrowed(strong, false, false);
        report += borrowed.getObj() == strong ? "adopted " : "copied ";
        const JGlobalRef copy(borrowed);
        report += copy.getObj() == strong ? "copy-adopted " : "copy-made ";
        JGlobalRef target(obj, false);
        target = JGlobalRef(weak, true, false);
        report += target.getObj() == weak ? "assigned " : "not-assigned ";
    }
    report += env->GetObjectRefType(strong) == JNIGlobalRefType ? "strong-kept " : "strong-lost ";
    report += env->GetObjectRefType(weak) == JNIWeakGlobalRefType ? "weak-kept" : "weak-lost";
    env->DeleteGlobalRef(strong);
    env->DeleteWeakGlobalRef(weak);
    return env->NewStringUTF(report.c_str());
}

// An interrupted Java thread reports itself; registered under a name longer than fifteen characters.
SUPPORT_NATIVE(void, reportInterrupt)(JNIEnv* env, jclass, jboolean registered)
{
    const vnthread::details::ThreadInterruptedException interrupted(vnthread::details::ThreadInterruptedException::interrupted);
    if (!registered) {
        vnthread::details::throwException(env, interrupted);
        return;
    }
    auto thread = std::make_shared<vnthread::Thread>("java-worker-with-a-long-name", true);
    thread->doAttachThread();
    vnthread::details::throwException(env, interrupted);
    thread->doDetachThread();
}
