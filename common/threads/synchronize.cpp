#include "tqutil/synchronize.h"

#include "tqutil/exception.h"
#include "tqutil/vnjcall.h"

namespace vnutil {

namespace {

constexpr const char* synchronizeSource = "synchronize";

// A Java monitor synchronises inside the JVM, where ThreadSanitizer does not look; in such a build
// the guards tell it so, taking all monitors for one.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TQ_TELL_THREAD_SANITIZER 1
#endif
#endif

#ifdef TQ_TELL_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
char anyMonitor;
void monitorEntered() { __tsan_acquire(&anyMonitor); }
void monitorLeaving() { __tsan_release(&anyMonitor); }
#else
void monitorEntered() {}
void monitorLeaving() {}
#endif

void enterMonitor(JNIEnv* env, jobject obj)
{
    if (env->MonitorEnter(obj) != JNI_OK) throw vnbase::Exception(synchronizeSource, __LINE__, "Internal_synchronization_error");
    monitorEntered();
}

void exitMonitor(JNIEnv* env, jobject obj)
{
    monitorLeaving();
    env->MonitorExit(obj);
}

// The recorded Java VM; without one no thread can be attached.
std::shared_ptr<VMData> recordedVM()
{
    auto vm = vnbase::VnJCall::getVM();
    if (!vm) throw vnbase::Exception(synchronizeSource, __LINE__, "Internal_virtual_machine_error");
    return vm;
}

}  // namespace

Synchronize::Synchronize(JNIEnv* env, jobject obj) : env_(env), obj_(obj)
{
    if (env_) enterMonitor(env_, obj_);
}

Synchronize::~Synchronize()
{
    if (env_) exitMonitor(env_, obj_);
}

PSynchronize::PSynchronize(const VMObj& obj) : vm_(recordedVM()), attached_(recordedVM())
{
    JNIEnv* env = vm_->getJNIEnv();
    local_ = obj.getJObj();
    // A held null reference has no monitor to enter.
    if (!local_ || !local_->ref) throw vnbase::Exception(synchronizeSource, __LINE__, "Internal_synchronization_error");
    enterMonitor(env, local_->ref);
}

PSynchronize::~PSynchronize()
{
    try {
        exitMonitor(vm_->getJNIEnv(), local_->ref);
    } catch (const vnbase::Exception&) {
        // Without an environment no monitor can be exited.
    }
}

}  // namespace vnutil
