#pragma once

#include "tqutil/exception.h"
#include "tqutil/tqutil_export.h"

#include <jni.h>

#include <memory>
#include <string>

namespace vnthread {

namespace details {

class ThreadImpl;

// Thrown by value out of the waits, sleeps and interrupt checks of an interrupted Thread.
class TQUTIL_API ThreadInterruptedException {
public:
    static constexpr int interrupted = 0;
    static constexpr int attachRefused = 1;

    explicit ThreadInterruptedException(int reason_) : reason(reason_) {}

    int reason;
};

// Raises java.lang.InterruptedException with the calling thread's name, when the thread is
// registered and the class is found; for a JNI entry that caught e.
TQUTIL_API void throwException(JNIEnv* env, const ThreadInterruptedException& e);

}  // namespace details

class IRunnable {
public:
    virtual void run() = 0;

protected:
    ~IRunnable() = default;
};

// A named POSIX thread that runs a runnable or an overridden run(), or a Thread to which a thread
// started elsewhere binds itself (attachable). Must be owned by a std::shared_ptr before start() or
// doAttachThread(). Names are cut to 15 characters.
class TQUTIL_API Thread : public IRunnable, public std::enable_shared_from_this<Thread> {
public:
    enum State {
        NotStarted = 0,
        Running = 1,
        Waiting = 2,
        Joining = 3,
        Finished = 4,
        FinishedWithException = 5,
        FinishedWithUnknownException = 6,
        Terminated = 7,
        Detached = 8,
        StartFailed = 9
    };

    Thread(const std::string& name, const std::shared_ptr<IRunnable>& runnable);
    // For a subclass that overrides run().
    explicit Thread(const std::string& name);
    Thread(const std::string& name, bool attachable);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void run() override;
    virtual ~Thread();
    // Runs on the ending thread after its final state is stored, under its record's mutex.
    virtual void onThreadExit();

    void start();
    // Interrupts, joins for up to 2000 ms, then cancels and joins for up to 2000 ms more. Also right
    // after start(), before the new thread has begun.
    void stop();
    bool isRunning() const;
    const std::string& getName() const;
    int getStatus() const;
    // An independent copy of the exception run() ended with; empty unless the status is FinishedWithException.
    vnbase::Exception getException() const;
    // Only for an attachable Thread.
    void interrupt();
    bool isInterrupted() const;
    void doAttachThread();
    void doDetachThread();

    // Interruptible when the calling thread is registered.
    static void sleep(unsigned int ms);
    static void checkCurrentInterrupted();
    static bool isCurrentInterrupted();
    // The Thread registered for the calling thread, or empty.
    static std::shared_ptr<Thread> currentThread();
    // Its name, or the calling thread's POSIX identifier in decimal.
    static std::string currentThreadName();

    const std::shared_ptr<details::ThreadImpl>& getImpl() const { return m_impl; }

private:
    bool m_attachable;
    std::shared_ptr<details::ThreadImpl> m_impl;
    std::shared_ptr<IRunnable> m_runnable;
};

}  // namespace vnthread
