#include "tqutil/vmobj.h"

#include "tqutil/attachthread.h"
#include "tqutil/exception.h"
#include "tqutil/vnjcall.h"

#include <utility>

namespace vnutil {

JObjectLocalRef::JObjectLocalRef(JNIEnv* e, jobject obj) : env(e)
{
    if (!env || !obj) return;
    if (env->EnsureLocalCapacity(1) != 0) throw vnbase::Exception("vmobj", 24, "Internal_error_callback");
    ref = env->NewLocalRef(obj);
}

JObjectLocalRef::~JObjectLocalRef()
{
    if (env && ref) env->DeleteLocalRef(ref);
}

VMObj::VMObj(jobject obj, bool own) : vm_(vnbase::VnJCall::getVM()), own_(own)
{
    AttachThread attached(vm_);
    JNIEnv* env = vm_->getJNIEnv();
    if (!own_) {
        ref_ = obj;  // the caller's global reference, which the caller deletes
    } else if (env && obj) {
        ref_ = env->NewGlobalRef(obj);
    }
}

VMObj::~VMObj()
{
    if (!own_ || !ref_) return;
    try {
        AttachThread attached(vm_);
        if (JNIEnv* env = vm_->getJNIEnv()) env->DeleteGlobalRef(ref_);
    } catch (...) {
        // A reference that cannot be reached is left to the VM.
    }
}

std::shared_ptr<JObjectLocalRef> VMObj::getJObj() const
{
    if (!vm_->isAttached()) return {};
    return std::make_shared<JObjectLocalRef>(vm_->getJNIEnv(), ref_);
}

}  // namespace vnutil

namespace {

// The calling thread's environment, attaching the thread if needed; the lock is not kept.
JNIEnv* attachedEnvironment()
{
    const auto vm = vnbase::VnJCall::getVM();
    if (!vm) return nullptr;
    vnutil::AttachThread attached(vm);
    return vm->getJNIEnv();
}

}  // namespace

JGlobalRef::JGlobalRef(jobject obj, bool weak, bool own) : weak_(weak), own_(own) { setObj(obj); }

JGlobalRef::JGlobalRef(const JGlobalRef& other) : weak_(other.weak_), own_(other.own_) { setObj(other.ref_); }

// The ownership travels with the reference, so that each reference is deleted once, by its owner.
JGlobalRef& JGlobalRef::operator=(JGlobalRef other)
{
    std::swap(ref_, other.ref_);
    std::swap(weak_, other.weak_);
    std::swap(own_, other.own_);
    return *this;
}

JGlobalRef::~JGlobalRef()
{
    if (!own_ || !ref_) return;
    try {
        JNIEnv* env = attachedEnvironment();
        if (!env) return;
        if (weak_)
            env->DeleteWeakGlobalRef(ref_);
        else
            env->DeleteGlobalRef(ref_);
    } catch (...) {
        // Without an environment the reference stays.
    }
}

void JGlobalRef::setObj(jobject obj)
{
    if (!obj || !own_) {
        ref_ = obj;  // a holder that does not own adopts the reference it is given
        return;
    }
    JNIEnv* env = attachedEnvironment();
    if (!env) return;
    ref_ = weak_ ? env->NewWeakGlobalRef(obj) : env->NewGlobalRef(obj);
}
