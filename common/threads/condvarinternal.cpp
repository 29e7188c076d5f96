/*
 * Creates, destroys and broadcasts a POSIX condition variable. It refers weakly to the mutex used
 * with it and so does not keep that mutex alive.
 */
#include "condvarinternal.h"

#include "mutexhandle.h"
#include "tqutil/errorlog.h"
#include "tqutil/exception.h"

namespace vnthread::details {

namespace {

const vnutil::ModuleErrorLogger condvar_internalLogger(vnutil::getUtilModuleId(), 0);

}  // namespace

CondVarInternal::CondVarInternal(const std::shared_ptr<MutexHandle>& mutex) : m_mutex(mutex)
{
    const int rc = pthread_cond_init(&m_cond, nullptr);
    if (rc != 0) throw vnbase::Exception(__FILE__, __LINE__, "Error creating condition variable", "Error", rc);
}

CondVarInternal::~CondVarInternal()
{
    const int rc = pthread_cond_destroy(&m_cond);
    // A destructor must not throw, so the failure is logged.
    if (rc != 0) VN_LOG(error, condvar_internalLogger, "Error destroying condition variable with error code %d", rc);
}

void CondVarInternal::wakeAll()
{
    // If the mutex is gone or cannot be locked, the broadcast goes out without it. The local
    // shared pointer keeps the handle alive until the unlock.
    const std::shared_ptr<MutexHandle> mutex = m_mutex.lock();
    const bool locked = mutex && pthread_mutex_lock(mutex->get()) == 0;
    pthread_cond_broadcast(&m_cond);
    if (locked) pthread_mutex_unlock(mutex->get());
}

}  // namespace vnthread::details
