/*
 * Keeps the switches and counters through which a test watches guards, arms Java callbacks and
 * measures overlapping exclusive operations. The operations feed it through noteGuard,
 * callBackIfArmed and ExclusiveUse objects, and a test reads the outcome afterwards. Observed
 * guards are kept per thread, while armed callbacks and exclusive counts are shared by the whole
 * process.
 */
#include "tqxmesh/stubcontrol.h"

#include "operations.h"
#include "tqxmesh/nativemodelentityprovider.h"
#include "tqxmesh/xmesh.h"

#include "tqutil/exception.h"
#include "tqutil/vnjcall.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace tqxmesh {

namespace {

std::atomic<bool> observing{false};
// Being thread_local, it must be read on the thread that ran the operation; observeGuards likewise
// clears just the calling thread's value.
thread_local std::string lastGuard;

std::mutex callbackMutex;
// A set, so arming the same operation twice before it runs still gives one callback.
std::set<std::string> armedCallbacks;

std::atomic<int> exclusiveNow{0};
std::atomic<int> exclusiveMost{0};

// The guard of the calling entry: its environment is on this thread's stack; an exclusive probe
// is refused while an exclusive guard holds the mark.
std::string callerGuard()
{
    try {
        vnbase::VnJCall::getEnv();
    } catch (const vnbase::Exception&) {
        return "none";
    }
    try {
        vnbase::VnJCall probe(nullptr, true, "tqxmesh", 0);
    } catch (const vnbase::Exception&) {
        return "exclusive";
    }
    return "shared";
}

bool takeCallback(const std::string& op)
{
    std::lock_guard lock(callbackMutex);
    // Looking up and removing in one step under the mutex lets a single thread claim an armed
    // callback.
    return armedCallbacks.erase(op) > 0;
}

}  // namespace

void observeGuards(bool on)
{
    observing = on;
    lastGuard.clear();
}

std::string observedGuard() { return lastGuard; }

void callBackOnNext(const std::string& op)
{
    std::lock_guard lock(callbackMutex);
    armedCallbacks.insert(op);
}

int mostExclusiveAtOnce() { return exclusiveMost; }

void resetExclusiveCount() { exclusiveMost = 0; }

void noteGuard()
{
    if (observing) lastGuard = callerGuard();
}

namespace detail {

void callBackIfArmed(const std::string& op, const Xmesh& model)
{
    // The callback is disarmed before Java runs, so Java code that calls the same operation again
    // does not recurse.
    if (!takeCallback(op)) return;
    std::shared_ptr<NativeModelEntityProvider> provider = model.getNativeModelEntityProvider();
    jobject javaProvider = provider ? provider->javaProvider.getObj() : nullptr;
    if (!javaProvider) throw vnbase::Exception("tqxmesh", __LINE__, "Internal_callback_error");
    JNIEnv* env = vnbase::VnJCall::getEnv();
    vnbase::LocalRefGuard javaClass(env, env->GetObjectClass(javaProvider));
    jmethodID run = env->GetMethodID(static_cast<jclass>(javaClass.ref), "run", "()V");
    if (run) env->CallVoidMethod(javaProvider, run);
    // Catches both a missing run method, for which GetMethodID leaves a Java error pending, and an
    // exception thrown by run itself.
    if (env->ExceptionCheck()) throw vnbase::Exception("tqxmesh", __LINE__, vnbase::JNI_exception);
}

}  // namespace detail

ExclusiveUse::ExclusiveUse()
{
    const int now = ++exclusiveNow;
    int most = exclusiveMost;
    // A failed exchange reloads most, so the loop ends once another thread has stored a mark at
    // least as high as now.
    while (now > most && !exclusiveMost.compare_exchange_weak(most, now)) {}
    // Long enough for a second exclusive operation to overlap, were it admitted.
    for (int i = 0; i < 8; ++i) std::this_thread::yield();
}

ExclusiveUse::~ExclusiveUse() { --exclusiveNow; }

}  // namespace tqxmesh
