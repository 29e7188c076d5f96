#include "threadimpl.h"

#include "condvarinternal.h"
#include "nocancellation.h"
#include "tqutil/condvar.h"
#include "tqutil/errorlog.h"

#include <cxxabi.h>
#include <sys/prctl.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>
#include <utility>

namespace vnthread::details {

namespace {

const vnutil::ModuleErrorLogger threadimplLogger(vnutil::getUtilModuleId(), 0);

constexpr unsigned int joinTimeoutMs = 2000;

// A number of its own for every OS thread that asks, never reused; POSIX identifiers are.
std::uint64_t osThreadSerial()
{
    static std::atomic<std::uint64_t> counter{0};
    thread_local const std::uint64_t serial = ++counter;
    return serial;
}

// The registry of the calling threads. An entry left by a thread that ended without removing it is
// stale once its identifier is reused: a new registration replaces it. Logs nothing and reads no
// Thread's name while its mutex is held.
class ThreadRegistry {
public:
    // False when the calling thread has an entry already.
    bool add(const std::shared_ptr<Thread>& thread)
    {
        std::shared_ptr<Thread> stale;  // released after the mutex
        LockGuard guard(m_mutex);
        Entry& entry = m_threads[pthread_self()];
        if (entry.thread && entry.serial == osThreadSerial()) return false;
        stale = std::exchange(entry.thread, thread);
        entry.serial = osThreadSerial();
        return true;
    }

    // Removes the calling thread's entry when it still stands for thread.
    void remove(const Thread* thread)
    {
        std::shared_ptr<Thread> removed;  // released after the mutex
        LockGuard guard(m_mutex);
        const auto entry = m_threads.find(pthread_self());
        if (entry == m_threads.end() || entry->second.thread.get() != thread) return;
        removed = std::move(entry->second.thread);
        m_threads.erase(entry);
    }

    std::shared_ptr<Thread> find(pthread_t id)
    {
        LockGuard guard(m_mutex);
        const auto entry = m_threads.find(id);
        return entry == m_threads.end() ? nullptr : entry->second.thread;
    }

private:
    struct ByNumber {
        bool operator()(pthread_t a, pthread_t b) const
        {
            return static_cast<std::uint64_t>(a) < static_cast<std::uint64_t>(b);
        }
    };
    struct Entry {
        std::shared_ptr<Thread> thread;
        std::uint64_t serial = 0;  // of the OS thread that registered
    };

    Mutex m_mutex{true, false};
    std::map<pthread_t, Entry, ByNumber> m_threads;
};

// Never destroyed: threads still end and remove themselves while the process exits.
ThreadRegistry& threadimplRegistry()
{
    static ThreadRegistry* const threads = new ThreadRegistry;
    return *threads;
}


// Publishes the end of a thread when destroyed, on that thread: its final state, onThreadExit() and the
// removal of its registry entry; with status Terminated (made by stop()) only the state.
class ThreadExitGuard {
public:
    ThreadExitGuard(std::shared_ptr<Thread> thread, std::shared_ptr<ThreadImpl> record, int status)
        : m_thread(std::move(thread)), m_record(std::move(record)), m_status(status)
    {
    }
    ThreadExitGuard(const ThreadExitGuard&) = delete;
    ThreadExitGuard& operator=(const ThreadExitGuard&) = delete;

    ~ThreadExitGuard()
    {
        NoCancellation noCancellation;
        const char* name = m_record->getName().c_str();
        if (m_status == Thread::Terminated) {
            VN_LOG(warning, threadimplLogger, "Thread %s was terminated", name);
            LockGuard guard(m_record->getMutex());
            m_record->setState(Thread::Terminated);
            return;
        }
        if (m_status == Thread::FinishedWithException || m_status == Thread::FinishedWithUnknownException) {
            VN_LOG(error, threadimplLogger, "Thread %s exited with status %d", name, m_status);
        } else {
            VN_LOG(info, threadimplLogger, "Thread %s exited with status %d", name, m_status);
        }
        LockGuard guard(m_record->getMutex());
        m_record->setState(m_status);
        if (m_thread) m_thread->onThreadExit();
        threadimplRegistry().remove(m_thread.get());
    }

    void setStatus(int status) { m_status = status; }

private:
    std::shared_ptr<Thread> m_thread;
    std::shared_ptr<ThreadImpl> m_record;
    int m_status;
};

// Runs the Thread's body and tells how it ended. A cancellation unwinds through.
TQ_LETS_CANCELLATION_THROUGH int runToEnd(Thread& thread, ThreadImpl& record)
{
    try {
        thread.run();
        return Thread::Finished;
    } catch (const ThreadInterruptedException&) {
        return Thread::Finished;
    } catch (const vnbase::Exception& e) {
        LockGuard guard(record.getMutex());
        record.setException(e.copy());
        return Thread::FinishedWithException;
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        return Thread::FinishedWithUnknownException;
    }
}

void* threadRoutine(void* arg)
{
    auto* started = static_cast<std::shared_ptr<Thread>*>(arg);
    const std::shared_ptr<Thread> thread = std::move(*started);
    delete started;
    const std::shared_ptr<ThreadImpl> record = thread->getImpl();
    ThreadExitGuard exitGuard(thread, record, Thread::FinishedWithUnknownException);
    prctl(PR_SET_NAME, record->getName().c_str(), 0, 0, 0);
    // A new thread has no entry of its own yet: one under its identifier is stale and replaced.
    threadimplRegistry().add(thread);
    exitGuard.setStatus(runToEnd(*thread, *record));
    return nullptr;
}

int joinBefore(pthread_t handle, const AbsoluteTime& deadline)
{
    return pthread_timedjoin_np(handle, nullptr, &deadline.getDeadline().time);
}

}  // namespace

bool isRunningState(int state)
{
    return state == Thread::Running || state == Thread::Waiting || state == Thread::Joining;
}

std::shared_ptr<Thread> findRegisteredThread(pthread_t id)
{
    return threadimplRegistry().find(id);
}

ThreadImpl::ThreadImpl(const std::string& name)
    : m_name(name.substr(0, maxNameLength)), m_mutex(true), m_state(Thread::NotStarted), m_interrupted(false),
      m_handle(0), m_joinTaken(false)
{
}

// A POSIX thread that nobody joined is joined here, or detached when its own routine releases the record.
ThreadImpl::~ThreadImpl()
{
    if (m_handle == 0 || m_joinTaken) return;
    NoCancellation noCancellation;
    if (pthread_equal(m_handle, pthread_self())) {
        pthread_detach(m_handle);
    } else {
        pthread_join(m_handle, nullptr);
    }
}

void ThreadImpl::checkInterrupted()
{
    if (m_state != Thread::Running) {
        VN_LOG(error, threadimplLogger, "Illegal state (%d) of thread %s when checking interrupted.", m_state, m_name.c_str());
    }
    if (!m_interrupted) return;
    m_interrupted = false;
    VN_LOG(info, threadimplLogger, "Thread %s interrupted, throw ThreadInterruptedException", m_name.c_str());
    throw ThreadInterruptedException(ThreadInterruptedException::interrupted);
}

void ThreadImpl::setWaitCondition(const std::shared_ptr<CondVarInternal>& condition, bool waiting)
{
    if (waiting) {
        m_waitCondition = condition;
    } else {
        m_waitCondition.reset();
    }
}

int ThreadImpl::getStatus()
{
    LockGuard guard(m_mutex);
    return m_state;
}

bool ThreadImpl::interrupt()
{
    std::shared_ptr<CondVarInternal> waitCondition;
    {
        LockGuard guard(m_mutex);
        if (m_interrupted) return false;
        switch (m_state) {
        case Thread::Running:
            VN_LOG(info, threadimplLogger, "Interrupting thread %s", m_name.c_str());
            m_interrupted = true;
            return true;
        case Thread::Waiting:
            m_interrupted = true;
            waitCondition = m_waitCondition.lock();
            break;
        case Thread::Joining:
            m_interrupted = true;
            return true;
        case Thread::Finished:
        case Thread::FinishedWithException:
        case Thread::FinishedWithUnknownException:
            VN_LOG(info, threadimplLogger, "Thread stopped (status %d) when interrupting.", m_state);
            return false;
        default:
            VN_LOG(error, threadimplLogger, "Illegal thread state (status %d) when trying to interrupt.", m_state);
            return false;
        }
    }
    // Outside the record's mutex: the wake-up takes the wait's mutex, which comes first in the lock order.
    if (waitCondition) waitCondition->wakeAll();
    return true;
}

bool ThreadImpl::start(const std::shared_ptr<Thread>& thread)
{
    LockGuard guard(m_mutex);
    if (m_state != Thread::NotStarted) {
        VN_LOG(error, threadimplLogger, "Illegal thread state (%d) when starting.", m_state);
        return false;
    }
    VN_LOG(info, threadimplLogger, "Starting thread %s", m_name.c_str());
    auto* started = new std::shared_ptr<Thread>(thread);
    // Running from now on, so that a stop() right after start() finds the thread to stop.
    m_state = Thread::Running;
    if (pthread_create(&m_handle, nullptr, threadRoutine, started) != 0) {
        delete started;
        m_handle = 0;
        VN_LOG(error, threadimplLogger, "Failed to start thread %s", m_name.c_str());
        m_state = Thread::StartFailed;
        return false;
    }
    return true;
}

TQ_LETS_CANCELLATION_THROUGH void ThreadImpl::join()
{
    const std::shared_ptr<Thread> caller = Thread::currentThread();
    ThreadImpl* callerRecord = caller ? caller->getImpl().get() : nullptr;
    if (callerRecord == this) {
        VN_LOG(error, threadimplLogger, "Tried to join thread from itself, thread \"%s\"", m_name.c_str());
        return;
    }
    if (callerRecord != nullptr) {
        VN_LOG(info, threadimplLogger, "Joining thread %s from thread %s", m_name.c_str(), callerRecord->m_name.c_str());
        LockGuard guard(callerRecord->m_mutex);
        callerRecord->m_state = Thread::Joining;
    } else {
        VN_LOG(info, threadimplLogger, "Joining thread %s", m_name.c_str());
    }
    try {
        if (claimJoin()) joinOrCancel();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
    if (callerRecord != nullptr) {
        LockGuard guard(callerRecord->m_mutex);
        callerRecord->m_state = Thread::Running;
        callerRecord->checkInterrupted();
    }
}

bool ThreadImpl::claimJoin()
{
    LockGuard guard(m_mutex);
    if (m_joinTaken) return false;
    m_joinTaken = true;
    return true;
}

void ThreadImpl::joinOrCancel()
{
    if (joinBefore(m_handle, AbsoluteTime(joinTimeoutMs)) != ETIMEDOUT) return;
    int rc;
    {
        ThreadExitGuard terminated(nullptr, shared_from_this(), Thread::Terminated);
        const AbsoluteTime deadline(joinTimeoutMs);
        pthread_cancel(m_handle);
        rc = joinBefore(m_handle, deadline);
    }
    if (rc == ETIMEDOUT) {
        // Still running: whoever releases the record last joins it.
        LockGuard guard(m_mutex);
        m_joinTaken = false;
    }
}

void ThreadImpl::attach(const std::shared_ptr<Thread>& thread)
{
    LockGuard guard(m_mutex);
    if (m_state != Thread::NotStarted && m_state != Thread::Detached) {
        VN_LOG(error, threadimplLogger, "Illegal thread state (%d) when attaching.", m_state);
        return;
    }
    if (!threadimplRegistry().add(thread)) {
        VN_LOG(error, threadimplLogger, "Trying to attach thread \"%s\" twice", m_name.c_str());
        m_state = Thread::StartFailed;
        throw ThreadInterruptedException(ThreadInterruptedException::attachRefused);
    }
    m_state = Thread::Running;
}

void ThreadImpl::detach(const Thread* thread)
{
    LockGuard guard(m_mutex);
    if (m_state != Thread::Running) {
        VN_LOG(error, threadimplLogger, "Illegal thread state (%d) when detaching.", m_state);
        return;
    }
    threadimplRegistry().remove(thread);
    m_state = Thread::Detached;
}

void ThreadImpl::sleep(unsigned int ms)
{
    LockGuard guard(m_mutex);
    checkInterrupted();
    if (m_state != Thread::Running) {
        VN_LOG(error, threadimplLogger, "Illegal thread state (%d) when trying to sleep.", m_state);
        return;
    }
    CondVar condVar(m_mutex);
    const AbsoluteTime deadline(ms);
    while (condVar.wait(guard, deadline)) {
    }
}

}  // namespace vnthread::details
