#include "synchronize.h"

#include "exception.h"
#include "vnjcall.h"

namespace vnutil {

namespace {

constexpr const char* source = "synchronize";

void enterMonitor(JNIEnv* env, jobject obj)
{
    if (env->MonitorEnter(obj) != JNI_OK) throw vnbase::Exception(source, __LINE__, "Internal_synchronization_error");
}

// The recorded Java VM; without one no thread can be attached.
std::shared_ptr<VMData> recordedVM()
{
    auto vm = vnbase::VnJCall::getVM();
    if (!vm) throw vnbase::Exception(source, __LINE__, "Internal_virtual_machine_error");
    return vm;
}

}  // namespace

Synchronize::Synchronize(JNIEnv* env, jobject obj) : env_(env), obj_(obj)
{
    if (env_) enterMonitor(env_, obj_);
}

Synchronize::~Synchronize()
{
    if (env_) env_->MonitorExit(obj_);
}

PSynchronize::PSynchronize(const VMObj& obj) : vm_(recordedVM()), attached_(recordedVM())
{
    JNIEnv* env = vm_->getJNIEnv();
    local_ = obj.getJObj();
    // A held null reference has no monitor to enter.
    if (!local_ || !local_->ref) throw vnbase::Exception(source, __LINE__, "Internal_synchronization_error");
    enterMonitor(env, local_->ref);
}

PSynchronize::~PSynchronize()
{
    try {
        vm_->getJNIEnv()->MonitorExit(local_->ref);
    } catch (const vnbase::Exception&) {
        // Without an environment no monitor can be exited.
    }
}

}  // namespace vnutil
