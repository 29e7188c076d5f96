#include "attachthread.h"

#include "availablethreads.h"
#include "exception.h"

#include <omp.h>

#include <cstdio>
#include <mutex>

namespace vnutil {

namespace {

constexpr const char* source = "attachthread";

unsigned int attachCounter = 0;

// The nested lock is an OpenMP lock and acts only inside parallel regions; the table and the
// counter are also touched by threads outside any region, so their changes are serialised here.
std::mutex& tableMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<AttachThreadImpl>& slotOfCallingThread()
{
    auto& table = AttachThread::attachThreads;
    if (table.empty()) table.resize(static_cast<std::size_t>(MAXAVAILABLETHREADS()));
    const auto slot = static_cast<std::size_t>(omp_get_thread_num());
    if (slot >= table.size()) table.resize(slot + 1);
    return table[slot];
}

std::shared_ptr<AttachThreadImpl> attachCallingThread(const VMData& vm)
{
    auto record = std::make_shared<AttachThreadImpl>(vm.getJavaVM());
    if (!record->vm) return record;
    if (vm.isAttached()) {
        record->vm = nullptr;
        return record;
    }
    char name[30];
    std::snprintf(name, sizeof name, "ClAttachThread-%u", attachCounter++);
    JavaVMAttachArgs args{vm.getVersion(), name, nullptr};
    void* env = nullptr;
    if (record->vm->AttachCurrentThread(&env, &args) != 0) {
        record->vm = nullptr;
        throw vnbase::Exception(source, 61, "Internal_thread_attach_error");
    }
    return record;
}

}  // namespace

std::shared_ptr<vnbase::NestedLock> AttachThread::nestedLock = std::make_shared<vnbase::NestedLock>(true);
std::vector<std::shared_ptr<AttachThreadImpl>> AttachThread::attachThreads;

AttachThreadImpl::~AttachThreadImpl()
{
    if (vm) vm->DetachCurrentThread();
}

AttachThread::AttachThread(std::shared_ptr<VMData> vm) : lock_(std::make_shared<vnbase::LockHandler>(nestedLock))
{
    if (!vm) throw vnbase::Exception(source, __LINE__, "Internal_virtual_machine_error");
    if (vm->isAttached()) return;
    std::lock_guard table(tableMutex());
    std::shared_ptr<AttachThreadImpl>& slot = slotOfCallingThread();
    if (slot) throw vnbase::Exception(source, 83, "Internal_thread_attach_error");
    slot = attachCallingThread(*vm);
}

void AttachThread::clear()
{
    std::shared_ptr<AttachThreadImpl> released;  // detaches, if it must, after the table is unlocked
    {
        std::lock_guard table(tableMutex());
        if (attachThreads.empty()) return;
        const auto slot = static_cast<std::size_t>(omp_get_thread_num());
        if (slot < attachThreads.size()) released.swap(attachThreads[slot]);
    }
}

}  // namespace vnutil
