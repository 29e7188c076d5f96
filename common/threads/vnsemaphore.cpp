/*
 * Counting semaphore in which the mutex guards m_count and waiters block while it is zero.
 */
#include "tqutil/vnsemaphore.h"

namespace vnthread {

Semaphore::Semaphore(unsigned int count) : m_mutex(true, false), m_condVar(m_mutex), m_count(count) {}

Semaphore::~Semaphore() = default;

void Semaphore::wait()
{
    LockGuard guard(m_mutex);
    while (m_count == 0) m_condVar.wait(guard);
    --m_count;
}

bool Semaphore::wait(unsigned int ms)
{
    LockGuard guard(m_mutex);
    // Fixed once before the loop, so a wake-up that finds the count still zero does not prolong
    // the total wait.
    const AbsoluteTime deadline(ms);
    while (m_count == 0) {
        if (!m_condVar.wait(guard, deadline)) return false;
    }
    --m_count;
    return true;
}

void Semaphore::post()
{
    LockGuard guard(m_mutex);
    ++m_count;
    m_condVar.notify(guard);
}

}  // namespace vnthread
