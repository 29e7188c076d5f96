/*
 * Checks the life of a Thread from creation to its final state: start, interrupt, stop, attach and
 * detach, sleep and the registry that maps the running OS thread to its Thread object. Tests steer
 * threads with latches and reachesStatus(), so that a stop or interrupt lands in a known state,
 * then compare the status, the exit callback's records and the captured log. Started threads run a
 * body of their own, while attachable ones are bound to an OS thread that the test creates. Bodies
 * refer to the test's local variables, so a thread must be over before its test returns.
 */
#include "childprocess.h"
#include "logcapture.h"
#include "threadsupport.h"
#include "tqutil/condvar.h"
#include "tqutil/countdownlatch.h"
#include "tqutil/exception.h"
#include "tqutil/mutex.h"
#include "tqutil/thread.h"
#include "tqutil/vnsemaphore.h"

#include <gtest/gtest.h>

#include <omp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using vnthread::CondVar;
using vnthread::LockGuard;
using vnthread::Mutex;
using vnthread::Thread;
using vnthread::details::ThreadInterruptedException;

namespace {

using Clock = std::chrono::steady_clock;

// The cast rounds down, so 19.9 ms counts as 19. The limits in the tests lie a little under the
// nominal times.
long long threadMillisSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Starts the thread, lets it run and stops it; how long stop() took.
long long millisToStop(Thread& thread)
{
    thread.start();
    // Waiting for Running first keeps the start-up time out of the measurement and makes sure that
    // stop() meets a thread that has begun.
    EXPECT_TRUE(reachesStatus(thread, Thread::Running));
    const auto start = Clock::now();
    thread.stop();
    return threadMillisSince(start);
}

// The decimal form of the identifier is the name an unregistered thread is expected to have. The
// cast selects one fixed integer type for to_string().
std::string numberOf(pthread_t id)
{
    return std::to_string(static_cast<unsigned long long>(id));
}

std::string kernelName()
{
    // Linux keeps thread names in 16 bytes including the terminator, which leaves 15 characters
    // for the name.
    char name[16] = {};
    prctl(PR_GET_NAME, name, 0, 0, 0);
    return name;
}

// Runs body on a new OS thread that is bound to `bound` while body runs.
void runAttached(const std::shared_ptr<Thread>& bound, const std::function<void()>& body)
{
    // The body must not let an exception out: leaving a std::thread function that way ends the
    // process. The join below keeps the captured references valid for as long as the thread uses
    // them.
    std::thread os([&] {
        bound->doAttachThread();
        body();
        bound->doDetachThread();
    });
    os.join();
}

}  // namespace

// The 20 letters lose their last five and end at O, while a name of exactly 15 characters stays
// whole. The cut name must be the same in getName(), inside the thread, in the kernel and in the
// exit callback.
TEST(Thread, NameIsCutTo15Characters)
{
    const struct {
        std::string given;
        std::string used;
    } cases[] = {{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"}, {"exactly15chars!", "exactly15chars!"}, {"w", "w"}};
    for (const auto& c : cases) {
        const LogCapture log;
        std::string inside;
        std::string kernel;
        const auto thread = std::make_shared<BodyThread>(c.given, [&] {
            inside = Thread::currentThreadName();
            kernel = kernelName();
        });
        EXPECT_EQ(thread->getName(), c.used);
        thread->start();
        thread->exited.wait();
        EXPECT_EQ(inside, c.used);
        EXPECT_EQ(kernel, c.used);
        EXPECT_EQ(thread->exitName, c.used);
        // The creation line still shows the name as given; the exit line shows the cut one. Status
        // 4 is Finished.
        EXPECT_EQ(log.count("Creating thread " + c.given + " from subclass."), 1);
        EXPECT_EQ(log.count("Thread " + c.used + " exited with status 4"), 1);
    }
}

// How run() ends decides the final state; onThreadExit runs once, on the ending thread.
TEST(Thread, EndOfRunDecidesFinalState)
{
    const vnbase::Exception thrown("worker.cpp", 7, "Worker_failed", "Step", 3);
    // An interrupt counts as a normal end. A vnbase exception, CancelException included, is an
    // error whose record is kept, while a foreign exception or a thrown int is an error without a
    // record.
    const struct {
        std::function<void()> body;
        int status;
        const char* level;
    } cases[] = {
        {[] {}, Thread::Finished, "info"},
        {[] { throw ThreadInterruptedException(0); }, Thread::Finished, "info"},
        {[&] { throw thrown; }, Thread::FinishedWithException, "error"},
        {[] { throw vnbase::CancelException("c.cpp", 1, "Stop"); }, Thread::FinishedWithException, "error"},
        {[] { throw std::runtime_error("plain"); }, Thread::FinishedWithUnknownException, "error"},
        {[] { throw 42; }, Thread::FinishedWithUnknownException, "error"},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        const auto thread = std::make_shared<BodyThread>("ender", c.body);
        thread->start();
        thread->exited.wait();
        // The exit signal alone is not taken as the final state; the status is awaited separately.
        ASSERT_TRUE(reachesStatus(*thread, c.status));
        EXPECT_FALSE(thread->isRunning());
        EXPECT_EQ(thread->exits, 1);
        EXPECT_FALSE(pthread_equal(thread->exitThread, pthread_self()));
        const std::string exitLine = "Thread ender exited with status " + std::to_string(c.status);
        EXPECT_EQ(log.levelOf(exitLine), c.level);
        // Only FinishedWithException leaves something to read here. After runtime_error or the
        // thrown 42 the record must be empty.
        EXPECT_EQ(thread->getException().empty(), c.status != Thread::FinishedWithException);
    }
    // The kept exception is an equal, independent copy.
    const auto thread = std::make_shared<BodyThread>("ender", [&] { throw thrown; });
    thread->start();
    thread->exited.wait();
    const vnbase::Exception kept = thread->getException();
    ASSERT_EQ(kept.getDepth(), 1);
    EXPECT_EQ(kept.toString(), thrown.toString());
    // Adding to another copy of the thrown exception must not deepen the record the thread has
    // kept, so its depth stays 1.
    vnbase::Exception shared(thrown);
    shared.add("outer.cpp", 1, "Outer");
    EXPECT_EQ(kept.getDepth(), 1);
    // Each caller gets a copy of its own: adding to it leaves the record as it was.
    vnbase::Exception mine = thread->getException();
    mine.add("caller.cpp", 2, "Caller");
    EXPECT_EQ(thread->getException().getDepth(), 1);
}

// A Thread can be given a runnable instead of overriding its own run method. The runnable is then
// executed on the new thread, under that thread's name.
TEST(Thread, RunsItsRunnable)
{
    struct Runnable final : vnthread::IRunnable {
        void run() override { ran = Thread::currentThreadName(); }
        std::string ran;
    };
    const LogCapture log;
    const auto runnable = std::make_shared<Runnable>();
    const auto thread = std::make_shared<Thread>("with runnable", runnable);
    thread->start();
    ASSERT_TRUE(reachesStatus(*thread, Thread::Finished));
    EXPECT_EQ(runnable->ran, "with runnable");
    EXPECT_EQ(log.count("Creating thread with runnable with runnable."), 1);
    EXPECT_LT(log.indexOf("Entering Thread with runnable IRunnable::run()"),
              log.indexOf("Thread with runnable IRunnable::run() returned"));
    // The order check alone would also pass if the first line were absent and had a negative
    // index, so its presence is checked as well.
    EXPECT_GE(log.indexOf("Entering Thread with runnable IRunnable::run()"), 0);
}

// start() is called three times: before the thread runs, while it runs and after it has finished.
// Each call logs the attempt, but only the first one starts anything, so there are three
// "Starting" lines, one "started" line and one run of the body.
TEST(Thread, StartsOnlyOnce)
{
    const LogCapture log;
    // Holds the body open so that the second start() certainly meets a running thread.
    std::latch release(1);
    std::atomic<int> runs{0};
    const auto thread = std::make_shared<BodyThread>("once", [&] {
        ++runs;
        release.wait();
    });
    thread->start();
    ASSERT_TRUE(reachesStatus(*thread, Thread::Running));
    thread->start();
    release.count_down();
    thread->exited.wait();
    ASSERT_TRUE(reachesStatus(*thread, Thread::Finished));
    thread->start();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(log.count("Starting thread \"once\""), 3);
    EXPECT_EQ(log.count("Thread \"once\" started."), 1);
    EXPECT_EQ(log.levelOf("Illegal thread state (4) when starting."), "error");

    // An attachable Thread is meant to be bound to an existing OS thread, so start() logs the
    // attempt and leaves it in NotStarted.
    const auto attachable = std::make_shared<Thread>("attachable", true);
    attachable->start();
    EXPECT_EQ(attachable->getStatus(), Thread::NotStarted);
    EXPECT_EQ(log.count("Starting thread \"attachable\""), 1);
    EXPECT_EQ(log.count("Starting thread attachable"), 0);

    // Both start() and doAttachThread() need the object to be owned by a shared_ptr already. A
    // Thread on the stack has no owner, which surfaces as bad_weak_ptr.
    Thread unowned("unowned");
    EXPECT_THROW(unowned.start(), std::bad_weak_ptr);
    Thread unownedAttachable("unowned", true);
    EXPECT_THROW(unownedAttachable.doAttachThread(), std::bad_weak_ptr);
}

// stop() ends a thread at its next interrupt check, sleep or wait, well within the join's 2000 ms.
TEST(Thread, StopInterruptsChecksSleepsAndWaits)
{
    Mutex mutex(false);
    CondVar condVar(mutex);
    vnthread::CountDownLatch latch(1);
    vnthread::Semaphore semaphore(0);
    // The state says where each body settles before it is stopped. The checker never blocks and
    // stays Running; the others show Waiting.
    const struct {
        const char* name;
        int waitingState;
        std::function<void()> body;
    } cases[] = {
        {"checker", Thread::Running,
         [] {
             for (;;) {
                 Thread::checkCurrentInterrupted();
                 std::this_thread::yield();
             }
         }},
        {"sleeper", Thread::Waiting, [] { Thread::sleep(10000); }},
        {"endless", Thread::Waiting, [] { Thread::sleep(vnthread::AbsoluteTime::noDeadline); }},
        {"condvar", Thread::Waiting,
         [&] {
             LockGuard guard(mutex);
             // A condition variable may wake without a signal, so the wait is repeated. Only the
             // exception thrown for the interrupt leaves the loop.
             for (;;) condVar.wait(guard);
         }},
        {"latch", Thread::Waiting, [&] { latch.await(); }},
        {"semaphore", Thread::Waiting, [&] { EXPECT_TRUE(semaphore.wait(60000)); }},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        const auto thread = std::make_shared<BodyThread>(c.name, c.body);
        thread->start();
        // Stopping earlier could interrupt the thread before it reaches the wait that the case is
        // about.
        ASSERT_TRUE(reachesStatus(*thread, c.waitingState)) << c.name;
        thread->stop();
        EXPECT_EQ(thread->getStatus(), Thread::Finished) << c.name;
        // The interrupt was used up when it was thrown, so nothing stays pending on the finished
        // thread.
        EXPECT_FALSE(thread->isInterrupted()) << c.name;
        EXPECT_EQ(log.count(std::string("Thread ") + c.name + " stopped"), 1) << c.name;
        EXPECT_EQ(log.count(std::string("Joining thread ") + c.name), 1) << c.name;
        EXPECT_EQ(log.count("Sleep finished"), 0) << c.name;
        // This line would mean that the thread had to be cancelled. Its absence shows that the
        // interrupt alone was enough.
        EXPECT_EQ(log.count(std::string("Thread ") + c.name + " was terminated"), 0) << c.name;
    }
    // The waits released their mutexes.
    EXPECT_TRUE(mutex.tryLock());
    mutex.unlock();
}

// stop() right after start(), before the new thread has begun, still stops and joins it.
TEST(Thread, StopRightAfterStartStopsTheThread)
{
    // How far the new thread gets before stop() varies from run to run, so several rounds are made
    // to meet different timings.
    for (int i = 0; i < 20; ++i) {
        const LogCapture log;
        const auto thread = std::make_shared<BodyThread>("early", [] { Thread::sleep(60000); });
        thread->start();
        thread->stop();
        EXPECT_EQ(thread->getStatus(), Thread::Finished) << i;
        // The exit callback must run once even if the stop came before the body did.
        EXPECT_EQ(thread->exits, 1) << i;
        EXPECT_EQ(log.count("Thread early stopped"), 1) << i;
        EXPECT_EQ(log.count("Thread early was terminated"), 0) << i;
    }
}

// A thread whose interrupt is pending already is still joined by stop().
TEST(Thread, StopJoinsThreadWithPendingInterrupt)
{
    const LogCapture log;
    std::latch selfStopped(1);
    std::latch go(1);
    // The body needs its own Thread, but target is not yet set while the lambda is built. The
    // pointer is filled in before start(), and being raw it does not make the thread own itself
    // through its body.
    BodyThread* self = nullptr;
    const auto target = std::make_shared<BodyThread>("pending", [&] {
        self->stop();  // leaves its interrupt pending
        selfStopped.count_down();
        // A std::latch knows nothing of interrupts, so the thread stays alive with its interrupt
        // pending until the test opens the latch.
        go.wait();
    });
    self = target.get();
    target->start();
    selfStopped.wait();
    // The stopping thread is registered so that its Joining state can be observed from outside.
    const auto joiner = std::make_shared<Thread>("pjoiner", true);
    int statusAfterStop = -1;
    std::thread os([&] {
        joiner->doAttachThread();
        target->stop();
        // Read directly after stop() returns. Finished is therefore proof that stop() waited for
        // the thread's end instead of returning early because an interrupt was already pending.
        statusAfterStop = target->getStatus();
        joiner->doDetachThread();
    });
    reachesStatus(*joiner, Thread::Joining);  // gives up after 20 s when stop() does not join
    go.count_down();
    os.join();
    EXPECT_EQ(statusAfterStop, Thread::Finished);
    EXPECT_EQ(log.count("Joining thread pending from thread pjoiner"), 1);
}

// pause() does not look at the thread's interrupt, so the first wait of stop() runs out and
// cancellation has to end the thread. The exit callback still runs once, and the final state is
// Terminated, logged as status 6.
TEST(Thread, StopCancelsThreadBlockedAtCancellationPoint)
{
    const LogCapture log;
    const auto thread = std::make_shared<BodyThread>("blocked", [] {
        for (;;) pause();
    });
    const long long elapsed = millisToStop(*thread);
    // At least the first wait; that the cancel ended it, not the second wait, the log order shows.
    EXPECT_GE(elapsed, 1990);
    EXPECT_EQ(thread->getStatus(), Thread::Terminated);
    EXPECT_EQ(thread->exits, 1);
    EXPECT_EQ(log.levelOf("Thread blocked exited with status 6"), "error");
    EXPECT_EQ(log.levelOf("Thread blocked was terminated"), "warning");
    // The exit line comes before the termination warning, so the thread had already ended when
    // stop() reported it.
    EXPECT_LT(log.indexOf("Thread blocked exited with status 6"), log.indexOf("Thread blocked was terminated"));
    EXPECT_LT(log.indexOf("Thread blocked was terminated"), log.indexOf("Thread blocked stopped"));
}

// sched_yield() is not a cancellation point, so neither the interrupt nor the cancel request ends
// the loop. stop() sits out two waits of about 2000 ms each, then marks the thread Terminated
// although it is still running, which is why no exit callback has been counted.
TEST(Thread, StopGivesUpOnThreadWithoutCancellationPoint)
{
    const LogCapture log;
    std::atomic<bool> release{false};
    const auto thread = std::make_shared<BodyThread>("spinner", [&] {
        while (!release) sched_yield();
    });
    const long long elapsed = millisToStop(*thread);
    // Both waits passed before stop gave up.
    EXPECT_GE(elapsed, 3980);
    EXPECT_EQ(thread->getStatus(), Thread::Terminated);
    EXPECT_EQ(thread->exits, 0);
    EXPECT_EQ(log.count("Thread spinner was terminated"), 1);
    // The thread still runs; when it ends, its own final state replaces Terminated.
    release = true;
    // The body reads the local release flag, so the test must not return before the thread has
    // left its loop.
    thread->exited.wait();
    EXPECT_TRUE(reachesStatus(*thread, Thread::Finished));
}

// Covers a finished thread, an attachable one both before and while it is attached, and one that
// was never started. In each case stop() logs the attempt and neither interrupts, joins nor
// changes the state.
TEST(Thread, StopOfThreadThatIsNotRunningOrAttachableOnlyLogs)
{
    const LogCapture log;
    const auto ended = std::make_shared<BodyThread>("ended", [] {});
    ended->start();
    ended->exited.wait();
    ASSERT_TRUE(reachesStatus(*ended, Thread::Finished));
    const auto attachable = std::make_shared<Thread>("attachable", true);
    const auto idle = std::make_shared<Thread>("idle");
    // The explicit conversion gives the elements of the list one common type. Together with the
    // call made while attached, this accounts for the two "Stopping" lines of attachable.
    for (const auto& thread : {std::shared_ptr<Thread>(ended), attachable, idle}) thread->stop();
    runAttached(attachable, [&] {
        attachable->stop();
        EXPECT_FALSE(attachable->isInterrupted());
    });
    EXPECT_EQ(log.count("Stopping thread ended"), 1);
    EXPECT_EQ(log.count("Stopping thread attachable"), 2);
    EXPECT_EQ(log.count("Stopping thread idle"), 1);
    for (const char* line : {"Joining thread ended", "Thread ended stopped", "Thread attachable stopped"}) {
        EXPECT_EQ(log.count(line), 0) << line;
    }
    EXPECT_EQ(ended->getStatus(), Thread::Finished);
    EXPECT_EQ(idle->getStatus(), Thread::NotStarted);
}

// A thread cannot join itself, so stop() logs an error in place of the join and returns to the
// body with the interrupt still pending. The body runs on until it checks for interrupts.
TEST(Thread, StopOfOwnThreadLeavesInterruptPending)
{
    const LogCapture log;
    BodyThread* self = nullptr;
    bool pendingAfterStop = false;
    // The exception carries reason 0 for an interrupt, so the start value has to differ from it to
    // show that the catch was reached.
    int reason = -1;
    const auto thread = std::make_shared<BodyThread>("selfstop", [&] {
        self->stop();
        // Only asks, without using the interrupt up; the check below can still throw it.
        pendingAfterStop = Thread::isCurrentInterrupted();
        try {
            Thread::checkCurrentInterrupted();
        } catch (const ThreadInterruptedException& e) {
            reason = e.reason;
        }
    });
    self = thread.get();
    thread->start();
    thread->exited.wait();
    EXPECT_TRUE(pendingAfterStop);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(log.levelOf("Tried to join thread from itself, thread \"selfstop\""), "error");
    EXPECT_LT(log.indexOf("Tried to join thread from itself, thread \"selfstop\""),
              log.indexOf("Thread selfstop stopped"));
    EXPECT_LT(log.indexOf("Interrupting thread selfstop"), log.indexOf("Thread selfstop interrupted, throw ThreadInterruptedException"));
}

// An interrupt that reaches a registered thread while it joins another is thrown out of its stop().
TEST(Thread, InterruptDuringJoinIsThrownAfterIt)
{
    // The target swallows its interrupt and then blocks on the gate, which holds the joiner inside
    // stop(). The joiner is interrupted there, the gate opens, the join completes, and only then
    // does stop() throw in the joiner.
    const LogCapture log;
    std::latch gate(1);
    const auto target = std::make_shared<BodyThread>("target", [&] {
        try {
            Thread::sleep(vnthread::AbsoluteTime::noDeadline);
        } catch (const ThreadInterruptedException&) {
        }
        // Keeps the join open until the joiner has been interrupted. Being a std::latch, it is not
        // ended by an interrupt.
        gate.wait();
    });
    target->start();
    ASSERT_TRUE(reachesStatus(*target, Thread::Waiting));

    const auto joiner = std::make_shared<Thread>("joiner", true);
    int reason = -1;
    std::thread os([&] {
        joiner->doAttachThread();
        try {
            target->stop();
        } catch (const ThreadInterruptedException& e) {
            reason = e.reason;
        }
        // Although stop() was left by an exception, the joiner must be out of Joining and back in
        // Running.
        EXPECT_EQ(joiner->getStatus(), Thread::Running);
        joiner->doDetachThread();
    });
    ASSERT_TRUE(reachesStatus(*joiner, Thread::Joining));
    joiner->interrupt();
    // The interrupt does not break off the join; it stays pending while the target is still alive.
    EXPECT_TRUE(joiner->isInterrupted());
    gate.count_down();
    os.join();
    EXPECT_EQ(reason, 0);
    EXPECT_FALSE(joiner->isInterrupted());
    // Shows that the join was completed before the exception left stop().
    EXPECT_EQ(target->getStatus(), Thread::Finished);
    EXPECT_EQ(log.count("Joining thread target from thread joiner"), 1);
    EXPECT_EQ(log.count("Thread target stopped"), 0);  // the interrupt left stop() before its last line
}

// interrupt() acts only on attachable threads. For a started or idle ordinary Thread it sets
// nothing and logs nothing; such a thread is interrupted through stop().
TEST(Thread, InterruptIgnoresThreadsThatAreNotAttachable)
{
    const LogCapture log;
    std::latch release(1);
    const auto thread = std::make_shared<BodyThread>("plain", [&] { release.wait(); });
    const auto idle = std::make_shared<Thread>("idle");
    idle->interrupt();
    thread->start();
    ASSERT_TRUE(reachesStatus(*thread, Thread::Running));
    thread->interrupt();
    EXPECT_FALSE(thread->isInterrupted());
    EXPECT_FALSE(idle->isInterrupted());
    release.count_down();
    thread->exited.wait();
    for (const char* line : {"Interrupt thread plain", "Interrupting thread plain", "Interrupt thread idle"}) {
        EXPECT_EQ(log.count(line), 0) << line;
    }
}

// An interrupt is a flag, not a count. Two calls on the attached thread leave one pending
// interrupt, which the first check throws and clears, so the second check passes.
TEST(Thread, InterruptOfAttachedThreadStaysPendingUntilChecked)
{
    const LogCapture log;
    const auto bound = std::make_shared<Thread>("bound", true);
    bound->interrupt();  // not attached yet: not running
    EXPECT_FALSE(bound->isInterrupted());
    // The two latches fix the order: attach, then interrupt, then check.
    std::latch attached(1);
    std::latch interrupted(1);
    int reason = -1;
    std::thread os([&] {
        bound->doAttachThread();
        attached.count_down();
        interrupted.wait();
        EXPECT_TRUE(Thread::isCurrentInterrupted());
        try {
            Thread::checkCurrentInterrupted();
        } catch (const ThreadInterruptedException& e) {
            reason = e.reason;
        }
        EXPECT_FALSE(Thread::isCurrentInterrupted());
        Thread::checkCurrentInterrupted();
        bound->doDetachThread();
    });
    attached.wait();
    bound->interrupt();
    bound->interrupt();
    EXPECT_TRUE(bound->isInterrupted());
    EXPECT_TRUE(bound->isInterrupted());
    interrupted.count_down();
    os.join();
    EXPECT_EQ(reason, 0);
    EXPECT_FALSE(bound->isInterrupted());
    // Each of the three calls is logged on entry, but only one takes effect: the first came before
    // the attach and the third found an interrupt already pending.
    EXPECT_EQ(log.count("Interrupt thread bound"), 3);
    EXPECT_EQ(log.count("Interrupting thread bound"), 1);
    EXPECT_EQ(log.count("Thread bound interrupted, throw ThreadInterruptedException"), 1);
}

// Every blocking wait of an attached thread ends at once with the interrupt; the thread runs on
// afterwards. The timed waits' deadlines are a day away: only the interrupt ends them in the test.
TEST(Thread, InterruptEndsEveryWaitOfAttachedThread)
{
    // This is 86,400,000 ms, which still fits in an int.
    constexpr int aDay = 24 * 3600 * 1000;
    Mutex mutex(false);
    CondVar condVar(mutex);
    vnthread::CountDownLatch latch(1);
    vnthread::Semaphore semaphore(0);
    const struct {
        const char* name;
        std::function<void()> wait;
    } cases[] = {
        {"untimed", [&] {
             // The mutex is shared by the cases, so the guard has to release it when the exception
             // passes through, or the next case could not lock it.
             LockGuard guard(mutex);
             for (;;) condVar.wait(guard);
         }},
        {"timed", [&] {
             LockGuard guard(mutex);
             try {
                 for (;;) condVar.wait(guard, vnthread::AbsoluteTime(aDay));
             } catch (const ThreadInterruptedException&) {
                 // Held again: a nested lock of the non-recursive mutex is refused.
                 EXPECT_THROW(mutex.lock(), vnbase::Exception);
                 // Passed on so that the catch around c.wait() still records the reason.
                 throw;
             }
         }},
        {"latch", [&] { latch.await(); }},
        {"latchTimed", [&] { latch.await(aDay); }},
        {"semaphore", [&] { semaphore.wait(); }},
        {"sleep", [] { Thread::sleep(aDay); }},
    };
    for (const auto& c : cases) {
        const auto bound = std::make_shared<Thread>(c.name, true);
        int reason = -1;
        std::thread os([&] {
            bound->doAttachThread();
            try {
                c.wait();
            } catch (const ThreadInterruptedException& e) {
                reason = e.reason;
            }
            // Leaving a wait by exception must put the state back to Running, as the thread goes
            // on working and has yet to detach.
            EXPECT_EQ(bound->getStatus(), Thread::Running) << c.name;
            bound->doDetachThread();
        });
        ASSERT_TRUE(reachesStatus(*bound, Thread::Waiting)) << c.name;
        bound->interrupt();
        os.join();
        EXPECT_EQ(reason, 0) << c.name;
        EXPECT_FALSE(bound->isInterrupted()) << c.name;
        EXPECT_EQ(bound->getStatus(), Thread::Detached) << c.name;
    }
    // Both condition variable cases must have given the mutex back when the exception unwound
    // their guards.
    EXPECT_TRUE(mutex.tryLock());
    mutex.unlock();
}

// An OS thread can be bound to one Thread at a time, and a Thread must be unbound to be attached.
// Attaching the same object again is only logged, while attaching a second object throws with
// reason 1 and leaves that object in StartFailed for good.
TEST(Thread, AttachAndDetachRules)
{
    const LogCapture log;
    const auto first = std::make_shared<Thread>("first", true);
    const auto second = std::make_shared<Thread>("second", true);
    const auto never = std::make_shared<Thread>("never", true);
    std::vector<std::string> names;
    std::thread os([&] {
        const std::string number = numberOf(pthread_self());
        // Before the attach and after the detach the name falls back to the thread's number, so
        // the list alternates between number and "first".
        names.push_back(Thread::currentThreadName());
        first->doAttachThread();
        names.push_back(Thread::currentThreadName());
        first->doAttachThread();  // refused, logged
        try {
            second->doAttachThread();
            ADD_FAILURE() << "second attach accepted";
        } catch (const ThreadInterruptedException& e) {
            EXPECT_EQ(e.reason, 1);
        }
        // The refused attach of second must not have replaced the existing binding.
        EXPECT_EQ(Thread::currentThread(), first);
        EXPECT_EQ(Thread::currentThread(), Thread::currentThread());
        first->doDetachThread();
        names.push_back(Thread::currentThreadName());
        EXPECT_EQ(Thread::currentThread(), nullptr);
        first->doAttachThread();
        names.push_back(Thread::currentThreadName());
        first->doDetachThread();
        // Detaching a Thread that was never attached is logged as an error with state 0,
        // NotStarted, and changes nothing.
        never->doDetachThread();
        EXPECT_EQ(names, (std::vector<std::string>{number, "first", number, "first"}));
    });
    os.join();
    EXPECT_EQ(first->getStatus(), Thread::Detached);
    EXPECT_EQ(second->getStatus(), Thread::StartFailed);
    EXPECT_EQ(never->getStatus(), Thread::NotStarted);
    EXPECT_EQ(log.levelOf("Illegal thread state (1) when attaching."), "error");
    EXPECT_EQ(log.levelOf("Trying to attach thread \"second\" twice"), "error");
    EXPECT_EQ(log.levelOf("Illegal thread state (0) when detaching."), "error");
    // Three attempts were logged for first: the initial attach, the refused repeat and the attach
    // after the detach. Both detaches succeeded.
    EXPECT_EQ(log.count("Attaching thread \"first\""), 3);
    EXPECT_EQ(log.count("Detaching thread \"first\""), 2);
    // A detached Thread can be bound by another thread; a refused one stays refused.
    runAttached(first, [&] { EXPECT_EQ(Thread::currentThreadName(), "first"); });
    std::thread other([&] {
        // Even a fresh OS thread cannot revive it: state 9 is StartFailed, and the caller stays
        // unregistered.
        second->doAttachThread();
        EXPECT_EQ(Thread::currentThread(), nullptr);
    });
    other.join();
    EXPECT_EQ(log.levelOf("Illegal thread state (9) when attaching."), "error");
}

// Two sleeps complete, of 0 and 5 ms. The third has an interrupt pending, so even a sleep of 0 ms
// throws. That gives two "Sleeping 0 ms." lines, the interrupted one included, and two "Sleep
// finished" lines.
TEST(Thread, SleepOfRegisteredThread)
{
    const LogCapture log;
    const auto bound = std::make_shared<Thread>("napper", true);
    int reason = -1;
    runAttached(bound, [&] {
        Thread::sleep(0);
        Thread::sleep(5);
        bound->interrupt();
        try {
            Thread::sleep(0);
        } catch (const ThreadInterruptedException& e) {
            reason = e.reason;
        }
    });
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(log.count("Sleeping 0 ms."), 2);
    EXPECT_EQ(log.count("Sleep finished"), 2);
    EXPECT_EQ(log.count("Unattached sleep"), 0);
}

// The test's own thread has no Thread object. sleep() then logs a warning but still waits the full
// time, and the interrupt functions report nothing and do not throw.
TEST(Thread, SleepOfUnregisteredThreadIsPlain)
{
    const LogCapture log;
    const auto start = Clock::now();
    Thread::sleep(20);
    EXPECT_GE(threadMillisSince(start), 19);
    EXPECT_EQ(log.levelOf("Unattached sleep"), "warning");
    EXPECT_EQ(log.levelOf("Sleep finished"), "info");
    EXPECT_FALSE(Thread::isCurrentInterrupted());
    Thread::checkCurrentInterrupted();
}

// Neither the test's thread nor the OpenMP workers are registered, so each is named by its pthread
// identifier and has no current Thread.
TEST(Thread, UnregisteredThreadsAreNamedByNumber)
{
    EXPECT_EQ(Thread::currentThread(), nullptr);
    EXPECT_EQ(Thread::currentThreadName(), numberOf(pthread_self()));
    std::set<std::string> names;
    std::set<std::string> numbers;
#pragma omp parallel num_threads(3)
    {
        const std::string name = Thread::currentThreadName();
        const std::string number = numberOf(pthread_self());
        const bool registered = Thread::currentThread() != nullptr;
#pragma omp critical
        {
            // A std::set must not be changed by several threads at once, so the values are
            // gathered outside and stored inside the critical section.
            names.insert(name);
            numbers.insert(number);
            EXPECT_FALSE(registered);
        }
    }
    EXPECT_EQ(names, numbers);
}

// A log line carries the name of the thread that wrote it, not of the thread it is about. The
// creation line for writer therefore bears the number of the test's thread, while the sleep line
// bears "writer".
TEST(Thread, LogLinesNameTheWritingThread)
{
    const LogCapture log;
    const auto thread = std::make_shared<BodyThread>("writer", [] { Thread::sleep(0); });
    thread->start();
    thread->exited.wait();
    std::set<std::string> sleepers;
    for (const auto& line : log.lines()) {
        if (line.message == "Sleeping 0 ms.") sleepers.insert(line.thread);
        if (line.message == "Creating thread writer from subclass.") {
            EXPECT_EQ(line.thread, numberOf(pthread_self()));
        }
        if (line.level != "init") {
            EXPECT_EQ(line.module, "util:-");
        }
    }
    EXPECT_EQ(sleepers, std::set<std::string>{"writer"});
}

// A thread that ended while attached leaves its entry; a new thread that gets the same identifier
// replaces that stale entry, runs as itself, and only its own entry is removed at its end.
TEST(Thread, NewThreadWithStaleIdentifierRunsAsItself)
{
    const LogCapture log;
    const auto stale = std::make_shared<Thread>("stale", true);
    pthread_t staleId{};
    // The thread ends without doDetachThread(), so the registry keeps its entry and with it a
    // reference to stale.
    std::thread os([&] {
        stale->doAttachThread();
        staleId = pthread_self();
    });
    os.join();
    EXPECT_EQ(stale.use_count(), 2);  // the registry's entry

    pthread_t freshId{};
    std::shared_ptr<Thread> seen;
    const auto fresh = std::make_shared<BodyThread>("fresh", [&] {
        freshId = pthread_self();
        seen = Thread::currentThread();
    });
    fresh->start();
    fresh->exited.wait();
    ASSERT_TRUE(reachesStatus(*fresh, Thread::Finished));
    // The system is free to hand out a different identifier, and in that case the replacement
    // cannot be observed.
    if (!pthread_equal(freshId, staleId)) GTEST_SKIP() << "the identifier was not reused";
    EXPECT_EQ(seen, fresh);
    // Drops the extra reference the body took, so that seen no longer keeps fresh alive.
    seen.reset();
    EXPECT_EQ(log.count("Trying to attach thread \"fresh\" twice"), 0);
    EXPECT_EQ(fresh->exitName, "fresh");
    EXPECT_EQ(stale.use_count(), 1);  // replaced

    // The same for a thread that attaches under a reused identifier; it can be interrupted.
    const auto again = std::make_shared<Thread>("again", true);
    std::thread attached([&] {
        // Reuse is not certain here either; without it the thread has nothing to check.
        if (!pthread_equal(pthread_self(), freshId)) return;
        // The object's earlier run is over, but that does not make it attachable. After the
        // refusal the OS thread is still free to be bound to again.
        fresh->doAttachThread();  // state Finished: refused, logged
        again->doAttachThread();
        EXPECT_EQ(Thread::currentThread(), again);
        again->interrupt();
        EXPECT_TRUE(Thread::isCurrentInterrupted());
        // Uses the interrupt up before the detach.
        EXPECT_THROW(Thread::checkCurrentInterrupted(), ThreadInterruptedException);
        again->doDetachThread();
    });
    attached.join();
}

// Threads that end while the process exits still find the thread registry.
TEST(Thread, ThreadsEndingDuringExitFindTheRegistry)
{
    // What is under test is the exit of a whole process, so it happens in a child. A clean exit
    // code, the expected line and an empty error stream together show that the late threads ended
    // normally.
    const ChildResult child = runChildCase("threads-end-during-exit", {});
    EXPECT_EQ(child.exitCode, 0) << child.err;
    EXPECT_EQ(child.out, "ended 8\n");
    EXPECT_EQ(child.err, "");
}
