/*
 * Runs code on a POSIX thread that is either created by start() or already exists and is bound by
 * doAttachThread(). The state lives in the shared record m_impl: a started thread calls run() and
 * then onThreadExit(), while stop() interrupts it and joins it. The static methods look up the
 * caller's Thread in a registry keyed by pthread_self(), and cope with callers that have none.
 */
#include "tqutil/thread.h"

#include "threadimpl.h"
#include "tqutil/errorlog.h"

#include <pthread.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sstream>

namespace vnthread {

namespace {

const vnutil::ModuleErrorLogger threadLogger(vnutil::getUtilModuleId(), 0);

// A sleep that no interrupt reaches.
void plainSleep(unsigned int ms)
{
    // Splits 2500 ms into 2 s and 500000000 ns. On a signal nanosleep() writes the remaining time
    // back into left, so the loop continues the sleep instead of restarting it.
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace

Thread::Thread(const std::string& name, const std::shared_ptr<IRunnable>& runnable)
    : m_attachable(false), m_impl(std::make_shared<details::ThreadImpl>(name)), m_runnable(runnable)
{
    VN_LOG(info, threadLogger, "Creating thread %s with runnable.", name.c_str());
}

Thread::Thread(const std::string& name) : m_attachable(false), m_impl(std::make_shared<details::ThreadImpl>(name))
{
    VN_LOG(info, threadLogger, "Creating thread %s from subclass.", name.c_str());
}

Thread::Thread(const std::string& name, bool attachable)
    : m_attachable(attachable), m_impl(std::make_shared<details::ThreadImpl>(name))
{
}

Thread::~Thread() = default;

void Thread::run()
{
    if (m_attachable || !m_runnable) return;
    VN_LOG(info, threadLogger, "Entering Thread %s IRunnable::run()", getName().c_str());
    m_runnable->run();
    VN_LOG(info, threadLogger, "Thread %s IRunnable::run() returned", getName().c_str());
}

void Thread::onThreadExit() {}

void Thread::start()
{
    VN_LOG(info, threadLogger, "Starting thread \"%s\"", getName().c_str());
    if (isRunning() || m_attachable) return;
    // The Thread must already be owned by a shared_ptr, so this cannot run from a constructor. The
    // new thread holds its own reference until its routine ends. The record starts only from
    // NotStarted, so a finished Thread cannot be started again.
    if (m_impl->start(shared_from_this())) VN_LOG(info, threadLogger, "Thread \"%s\" started.", getName().c_str());
}

void Thread::stop()
{
    VN_LOG(info, threadLogger, "Stopping thread %s", getName().c_str());
    if (!isRunning() || m_attachable) return;
    // A pending interrupt, or a thread that ended just now, still leaves our own thread to join.
    m_impl->interrupt();
    // A thread bound by doAttachThread() is not ours to join or cancel: it only gets the interrupt.
    if (!m_impl->hasOwnThread()) return;
    // Waits up to 2 s, then cancels the thread and waits up to 2 s more. If the calling thread has
    // a Thread with a pending interrupt, this throws ThreadInterruptedException once the join is
    // over.
    m_impl->join();
    VN_LOG(info, threadLogger, "Thread %s stopped", getName().c_str());
}

bool Thread::isRunning() const
{
    return details::isRunningState(m_impl->getStatus());
}

const std::string& Thread::getName() const
{
    return m_impl->getName();
}

int Thread::getStatus() const
{
    return m_impl->getStatus();
}

vnbase::Exception Thread::getException() const
{
    // The ending thread stores its exception under the same mutex, so the copy has to be made
    // while it is held.
    LockGuard guard(m_impl->getMutex());
    return m_impl->getException().copy();
}

void Thread::interrupt()
{
    if (!m_attachable) return;
    VN_LOG(info, threadLogger, "Interrupt thread %s", getName().c_str());
    if (isRunning()) m_impl->interrupt();
}

bool Thread::isInterrupted() const
{
    LockGuard guard(m_impl->getMutex());
    return m_impl->isInterruptedFlag();
}

void Thread::doAttachThread()
{
    VN_LOG(info, threadLogger, "Attaching thread \"%s\"", getName().c_str());
    // Binds the calling thread, so this must run on the thread to be attached. Throws
    // ThreadInterruptedException when that thread is registered already.
    m_impl->attach(shared_from_this());
}

void Thread::doDetachThread()
{
    VN_LOG(info, threadLogger, "Detaching thread \"%s\"", getName().c_str());
    m_impl->detach(this);
}

void Thread::sleep(unsigned int ms)
{
    VN_LOG(info, threadLogger, "Sleeping %d ms.", static_cast<int>(ms));
    if (const std::shared_ptr<Thread> current = currentThread()) {
        current->m_impl->sleep(ms);
    } else {
        VN_LOG(warning, threadLogger, "Unattached sleep");
        plainSleep(ms);
    }
    VN_LOG(info, threadLogger, "Sleep finished");
}

void Thread::checkCurrentInterrupted()
{
    const std::shared_ptr<Thread> current = currentThread();
    if (!current) return;
    LockGuard guard(current->m_impl->getMutex());
    // Clears the flag as it throws, so one interrupt is reported once; isCurrentInterrupted()
    // leaves it set.
    current->m_impl->checkInterrupted();
}

bool Thread::isCurrentInterrupted()
{
    const std::shared_ptr<Thread> current = currentThread();
    return current && current->isInterrupted();
}

std::shared_ptr<Thread> Thread::currentThread()
{
    return details::findRegisteredThread(pthread_self());
}

std::string Thread::currentThreadName()
{
    if (const std::shared_ptr<Thread> current = currentThread()) return current->getName();
    std::ostringstream number;
    number << static_cast<std::uint64_t>(pthread_self());
    return number.str();
}

}  // namespace vnthread
