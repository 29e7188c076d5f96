#include "mutex.h"

#include "exception.h"
#include "mutexhandle.h"
#include "thread.h"

#include <cerrno>

namespace vnthread {

Mutex::Mutex(bool recursive) : m_recursive(recursive), m_lockCount(0), m_handle(std::make_shared<details::MutexHandle>())
{
}

Mutex::Mutex(bool, bool recursive) : Mutex(recursive) {}

Mutex::~Mutex() = default;

void Mutex::lock()
{
    const int rc = pthread_mutex_lock(m_handle->get());
    if (rc != 0) throw vnbase::Exception(__FILE__, __LINE__, "Error when locking mutex", "Error", rc);
    if (!m_recursive && m_lockCount > 0) refuseNestedLock();
    ++m_lockCount;
}

bool Mutex::tryLock()
{
    const int rc = pthread_mutex_trylock(m_handle->get());
    if (rc == EBUSY) return false;
    if (rc != 0) throw vnbase::Exception(__FILE__, __LINE__, "Error when trying to lock mutex", "Error", rc);
    if (!m_recursive && m_lockCount > 0) refuseNestedLock();
    ++m_lockCount;
    return true;
}

void Mutex::unlock()
{
    --m_lockCount;
    const int rc = pthread_mutex_unlock(m_handle->get());
    if (rc != 0) throw vnbase::Exception(__FILE__, __LINE__, "Error when unlocking mutex", "Error", rc);
}

// The caller holds the mutex already: undo the nested lock and refuse it.
void Mutex::refuseNestedLock()
{
    pthread_mutex_unlock(m_handle->get());
    throw vnbase::Exception(__FILE__, __LINE__, "Tried recursive lock of mutex", "Thread ID",
                            Thread::currentThreadName());
}

}  // namespace vnthread
