/*
 * Lets a thread sleep under a Mutex until it is notified or a deadline passes, on top of the POSIX
 * condition variable in CondVarInternal. Both forms of wait go through waitInternal, which enters
 * the wait in the thread's ThreadImpl record beforehand and takes it out after waking. The caller
 * holds the guard on entry and again on return. Wake-ups can be spurious, so callers must test
 * their condition in a loop.
 */
#include "tqutil/condvar.h"

#include "condvarinternal.h"
#include "mutexhandle.h"
#include "threadimpl.h"
#include "tqutil/errorlog.h"
#include "tqutil/exception.h"
#include "tqutil/thread.h"

#include <cerrno>
#include <cstdint>

namespace vnthread {

namespace {

const vnutil::ModuleErrorLogger condvarLogger(vnutil::getUtilModuleId(), 0);

constexpr long nanosPerSecond = 1000000000L;
constexpr long nanosPerMilli = 1000000L;

// The condition variable is created with default attributes, so its timed wait measures against
// CLOCK_REALTIME; deadlines must come from the same clock.
timespec realtimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The POSIX wait releases the mutex and takes it back; the lock count follows, also when a
// cancellation unwinds out of the wait.
class LockCountRelease {
public:
    explicit LockCountRelease(std::int32_t& count) : m_count(count) { --m_count; }
    ~LockCountRelease() { ++m_count; }
    LockCountRelease(const LockCountRelease&) = delete;
    LockCountRelease& operator=(const LockCountRelease&) = delete;

private:
    std::int32_t& m_count;
};

}  // namespace

AbsoluteTime::AbsoluteTime(unsigned int ms) : m_hasDeadline(ms != noDeadline)
{
    if (!m_hasDeadline) return;
    const timespec now = realtimeNow();
    // The sum can carry into the seconds: 1500 ms from 8 s + 700000000 ns gives ns = 1200000000,
    // hence 8 + 1 + 1 = 10 s and 200000000 ns. The POSIX wait rejects a tv_nsec of a full second
    // or more.
    const long ns = now.tv_nsec + static_cast<long>(ms % 1000) * nanosPerMilli;
    m_deadline = std::make_shared<details::AbsoluteTimeValue>();
    m_deadline->time.tv_sec = now.tv_sec + ms / 1000 + ns / nanosPerSecond;
    m_deadline->time.tv_nsec = ns % nanosPerSecond;
}

unsigned int AbsoluteTime::timeLeft() const
{
    if (!m_hasDeadline) return noDeadline;
    const timespec now = realtimeNow();
    const timespec& deadline = m_deadline->time;
    if (deadline.tv_sec < now.tv_sec) return 0;
    std::uint64_t left;
    // Borrows a second where the nanoseconds would go negative: from 8 s + 900000000 ns to 10 s +
    // 100000000 ns leaves 1000 + 200 = 1200 ms. Parts of a millisecond are dropped, so 0 can come
    // back shortly before the deadline.
    if (deadline.tv_nsec < now.tv_nsec) {
        if (deadline.tv_sec == now.tv_sec) return 0;
        left = static_cast<std::uint64_t>(deadline.tv_sec - now.tv_sec - 1) * 1000 +
               static_cast<std::uint64_t>(deadline.tv_nsec + nanosPerSecond - now.tv_nsec) / nanosPerMilli;
    } else {
        left = static_cast<std::uint64_t>(deadline.tv_sec - now.tv_sec) * 1000 +
               static_cast<std::uint64_t>(deadline.tv_nsec - now.tv_nsec) / nanosPerMilli;
    }
    return static_cast<unsigned int>(left);
}

CondVar::CondVar(Mutex& mutex) : m_internal(std::make_shared<details::CondVarInternal>(mutex.m_handle))
{
    VN_LOG(info, condvarLogger, "Creating CondVar (0x%016llX)", address());
}

CondVar::~CondVar()
{
    VN_LOG(info, condvarLogger, "Destroying CondVar (0x%016llX)", address());
}

void CondVar::wait(LockGuard& guard)
{
    const int rc = waitInternal(guard, nullptr);
    if (rc != 0) throw vnbase::Exception(__FILE__, __LINE__, "Error waiting on condition variable", "Error", rc);
}

bool CondVar::wait(LockGuard& guard, const AbsoluteTime& deadline)
{
    const int rc = waitInternal(guard, &deadline);
    if (rc == 0) return true;
    if (rc == ETIMEDOUT) return false;
    throw vnbase::Exception(__FILE__, __LINE__, "Error waiting on condition variable", "Error", rc);
}

int CondVar::waitInternal(LockGuard& guard, const AbsoluteTime* deadline)
{
    const std::shared_ptr<Thread> thread = Thread::currentThread();
    details::ThreadImpl* record = thread ? thread->getImpl().get() : nullptr;
    if (record != nullptr) {
        // The record's mutex is held for this block alone, so that other threads can reach the
        // record during the wait.
        LockGuard recordGuard(record->getMutex());
        record->checkInterrupted();
        record->setState(Thread::Waiting);
        record->setWaitCondition(m_internal, true);
    }
    VN_LOG(info, condvarLogger, "CondVar (0x%016llX), waiting for notification.", address());
    Mutex& mutex = guard.getMutex();
    int rc;
    {
        // The count drops while the mutex is still held and rises once the POSIX call has taken it
        // back. Otherwise Mutex::lock on a non-recursive mutex would see a count above 0 and
        // refuse another thread's lock as nested.
        LockCountRelease release(mutex.m_lockCount);
        pthread_mutex_t* posixMutex = mutex.m_handle->get();
        if (deadline != nullptr && deadline->hasDeadline()) {
            rc = pthread_cond_timedwait(m_internal->get(), posixMutex, &deadline->getDeadline().time);
        } else {
            rc = pthread_cond_wait(m_internal->get(), posixMutex);
        }
    }
    VN_LOG(info, condvarLogger, "CondVar (0x%016llX), notified.", address());
    if (record != nullptr) {
        LockGuard recordGuard(record->getMutex());
        record->setWaitCondition(m_internal, false);
        record->setState(Thread::Running);
        // Checked again because the wake-up may have come from an interrupt rather than from a
        // notify.
        record->checkInterrupted();
    }
    return rc;
}

void CondVar::notify(LockGuard&)
{
    VN_LOG(info, condvarLogger, "CondVar (0x%016llX), notify", address());
    pthread_cond_signal(m_internal->get());
}

void CondVar::notifyAll(LockGuard&)
{
    VN_LOG(info, condvarLogger, "CondVar (0x%016llX), notifyAll", address());
    pthread_cond_broadcast(m_internal->get());
}

unsigned long long CondVar::address() const
{
    return reinterpret_cast<std::uintptr_t>(this);
}

}  // namespace vnthread
