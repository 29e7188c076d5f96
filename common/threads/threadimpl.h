#pragma once

#include "tqutil/exception.h"
#include "tqutil/mutex.h"
#include "tqutil/thread.h"

#include <pthread.h>

#include <memory>
#include <string>

namespace vnthread::details {

class CondVarInternal;

// The shared state of one Thread. Its recursive mutex guards the state, the interrupted flag, the
// wait condition and the exception; the name and the handle are written once.
// Lock order: a CondVar's mutex, then a record's mutex, then the registry mutex.
class ThreadImpl : public std::enable_shared_from_this<ThreadImpl> {
public:
    static constexpr std::size_t maxNameLength = 15;

    explicit ThreadImpl(const std::string& name);
    virtual ~ThreadImpl();
    ThreadImpl(const ThreadImpl&) = delete;
    ThreadImpl& operator=(const ThreadImpl&) = delete;

    const std::string& getName() const { return m_name; }
    Mutex& getMutex() { return m_mutex; }

    // With the mutex held:
    // Clears a pending interrupt and throws ThreadInterruptedException.
    void checkInterrupted();
    void setState(int state) { m_state = state; }
    int getState() const { return m_state; }
    // waiting true: the thread waits on condition; false: it waits on nothing.
    void setWaitCondition(const std::shared_ptr<CondVarInternal>& condition, bool waiting);
    bool isInterruptedFlag() const { return m_interrupted; }
    void setException(const vnbase::Exception& exception) { m_exception = exception; }
    const vnbase::Exception& getException() const { return m_exception; }

    // These take the mutex themselves:
    int getStatus();
    // True when the interrupt was delivered now.
    bool interrupt();
    // True when the POSIX thread was created.
    bool start(const std::shared_ptr<Thread>& thread);
    bool hasOwnThread() const { return m_handle != 0; }
    void join();
    void attach(const std::shared_ptr<Thread>& thread);
    // thread: the Thread of this record.
    void detach(const Thread* thread);
    // Sleeps interruptibly on the record's mutex; returns at once when the thread is not running.
    void sleep(unsigned int ms);

private:
    // Only one stopper joins the POSIX thread.
    bool claimJoin();
    void joinOrCancel();

    std::string m_name;
    std::weak_ptr<CondVarInternal> m_waitCondition;
    Mutex m_mutex;
    int m_state;
    bool m_interrupted;
    vnbase::Exception m_exception;
    pthread_t m_handle;
    // The POSIX thread was joined, or is being joined by stop().
    bool m_joinTaken;
};

bool isRunningState(int state);

// The thread registry: POSIX identifier to Thread, guarded by its own mutex, and never destroyed.
// Callers must not log or read a Thread's name while it is held; these functions never do.
std::shared_ptr<Thread> findRegisteredThread(pthread_t id);

}  // namespace vnthread::details
