#include "tqutil/mutex.h"

#include "mutexhandle.h"
#include "tqutil/exception.h"
#include "tqutil/thread.h"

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

// Taking the recursive POSIX mutex once more succeeds at once for its holder only and lets the count
// be read: a caller that does not hold the mutex is refused before the count is touched.
void Mutex::unlock()
{
    pthread_mutex_t* posix = m_handle->get();
    int rc = pthread_mutex_trylock(posix);
    if (rc == EBUSY) rc = EPERM;  // another thread holds it
    if (rc == 0 && m_lockCount > 0) {
        --m_lockCount;
        pthread_mutex_unlock(posix);
        rc = pthread_mutex_unlock(posix);
    } else if (rc == 0) {
        pthread_mutex_unlock(posix);  // it was free: the try took it
        rc = EPERM;
    }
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
