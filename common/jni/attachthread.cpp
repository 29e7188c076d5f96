#include "tqutil/attachthread.h"

#include "tqutil/exception.h"

#include <atomic>
#include <cstdio>

namespace vnutil {

namespace {

constexpr const char* attachthreadSource = "attachthread";

std::atomic<unsigned int> attachCounter{0};

// The calling thread's attachment record, if one was made for it; released at the latest when the
// thread ends, which detaches it there.
thread_local std::shared_ptr<AttachThreadImpl> attachment;

std::shared_ptr<AttachThreadImpl> attachCallingThread(const VMData& vm)
{
    auto record = std::make_shared<AttachThreadImpl>(vm.getJavaVM());
    if (!record->vm) return record;
    if (vm.isAttached()) {
        record->vm = nullptr;
        return record;
    }
    char name[30];
    std::snprintf(name, sizeof name, "ClAttachThread-%u", attachCounter.fetch_add(1));
    JavaVMAttachArgs args{vm.getVersion(), name, nullptr};
    void* env = nullptr;
    if (record->vm->AttachCurrentThread(&env, &args) != 0) {
        record->vm = nullptr;
        throw vnbase::Exception(attachthreadSource, 61, "Internal_thread_attach_error");
    }
    return record;
}

}  // namespace

std::shared_ptr<vnbase::NestedLock> AttachThread::nestedLock = std::make_shared<vnbase::NestedLock>(true);

AttachThreadImpl::~AttachThreadImpl()
{
    if (vm) vm->DetachCurrentThread();
}

AttachThread::AttachThread(std::shared_ptr<VMData> vm) : lock_(std::make_shared<vnbase::LockHandler>(nestedLock))
{
    if (!vm) throw vnbase::Exception(attachthreadSource, __LINE__, "Internal_virtual_machine_error");
    if (vm->isAttached()) return;
    // A record of a thread that is no longer attached: someone else detached it.
    if (attachment) throw vnbase::Exception(attachthreadSource, 83, "Internal_thread_attach_error");
    attachment = attachCallingThread(*vm);
}

void AttachThread::clear()
{
    attachment.reset();
}

bool AttachThread::hasAttachment()
{
    return attachment != nullptr;
}

}  // namespace vnutil
