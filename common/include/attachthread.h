#pragma once

#include "omplock.h"
#include "tqutil_export.h"
#include "vmdata.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace vnutil {

// An attachment of the thread that made it; destroying it detaches that thread.
class TQUTIL_API AttachThreadImpl {
public:
    explicit AttachThreadImpl(JavaVM* vm) : vm(vm) {}
    ~AttachThreadImpl();
    AttachThreadImpl(const AttachThreadImpl&) = delete;
    AttachThreadImpl& operator=(const AttachThreadImpl&) = delete;

    JavaVM* vm;  // null when the record owns no attachment
};

// Holds the process-wide nested lock for its life and attaches the calling thread to the VM when
// it is not attached; the attachment stays in the slot of the thread's OpenMP number until clear().
// Without a recorded VM (an empty vm) it throws "Internal_virtual_machine_error".
class TQUTIL_API AttachThread {
public:
    explicit AttachThread(std::shared_ptr<VMData> vm);

    // Releases the calling thread's slot, detaching the thread when the slot held its attachment.
    static void clear();

    static std::shared_ptr<vnbase::NestedLock> nestedLock;
    static std::vector<std::shared_ptr<AttachThreadImpl>> attachThreads;

private:
    std::shared_ptr<vnbase::LockHandler> lock_;
};

}  // namespace vnutil
