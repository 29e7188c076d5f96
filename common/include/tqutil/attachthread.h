#pragma once

#include "tqutil/omplock.h"
#include "tqutil/tqutil_export.h"
#include "tqutil/vmdata.h"

#include <jni.h>

#include <memory>

namespace vnutil {

// An attachment of the thread that made it; destroying it (on that thread) detaches the thread.
class TQUTIL_API AttachThreadImpl {
public:
    explicit AttachThreadImpl(JavaVM* vm) : vm(vm) {}
    ~AttachThreadImpl();
    AttachThreadImpl(const AttachThreadImpl&) = delete;
    AttachThreadImpl& operator=(const AttachThreadImpl&) = delete;

    JavaVM* vm;  // null when the record owns no attachment
};

// Holds the process-wide nested lock for its life and attaches the calling thread to the VM when
// it is not attached; the attachment belongs to the calling thread and stays until clear() or the
// end of the thread, which detach it. Without a recorded VM (an empty vm) it throws
// "Internal_virtual_machine_error".
class TQUTIL_API AttachThread {
public:
    explicit AttachThread(std::shared_ptr<VMData> vm);

    // Releases the calling thread's attachment, detaching the thread when one was made here.
    static void clear();
    // Whether the calling thread holds an attachment record made here.
    static bool hasAttachment();

    static std::shared_ptr<vnbase::NestedLock> nestedLock;

private:
    std::shared_ptr<vnbase::LockHandler> lock_;
};

}  // namespace vnutil
