/*
 * Holds threads in await until countDown has brought the count to 0 or below; one mutex guards the
 * count and one condition variable announces the end.
 */
#include "tqutil/countdownlatch.h"

namespace vnthread {

CountDownLatch::CountDownLatch(int count) : m_count(count), m_mutex(true, false), m_condVar(m_mutex) {}

void CountDownLatch::await()
{
    LockGuard guard(m_mutex);
    while (m_count > 0) m_condVar.wait(guard);
}

bool CountDownLatch::await(int ms)
{
    LockGuard guard(m_mutex);
    // Fixed once before the loop, so that spurious wake-ups do not extend the total wait.
    const AbsoluteTime deadline(static_cast<unsigned int>(ms));
    while (m_count > 0) {
        if (!m_condVar.wait(guard, deadline)) return false;
    }
    return true;
}

void CountDownLatch::countDown()
{
    LockGuard guard(m_mutex);
    --m_count;
    if (m_count <= 0) m_condVar.notifyAll(guard);
}

void CountDownLatch::reset(int count)
{
    LockGuard guard(m_mutex);
    m_count = count;
}

}  // namespace vnthread
