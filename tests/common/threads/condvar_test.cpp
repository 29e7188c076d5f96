/*
 * Exercises deadlines, the condition variable, the latch and semaphore, and the wall and CPU
 * clocks. Waits are mostly checked for a minimum duration, since a loaded machine can lengthen
 * them but not shorten them. Condition variable waits for a notification loop over a flag or count
 * guarded by the same mutex, whereas latch and semaphore keep their own count. A timed wait
 * answers true when it got what it waited for and false when time ran out.
 */
#include "threadsupport.h"
#include "tqutil/clocks.h"
#include "tqutil/condvar.h"
#include "tqutil/countdownlatch.h"
#include "tqutil/exception.h"
#include "tqutil/mutex.h"
#include "tqutil/thread.h"
#include "tqutil/vnsemaphore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using vnthread::AbsoluteTime;
using vnthread::CondVar;
using vnthread::CountDownLatch;
using vnthread::LockGuard;
using vnthread::Mutex;
using vnthread::Semaphore;
using vnthread::Thread;

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds, which is why a wait of 30 is checked against 29 and one of 20
// against 19.
long long condvarMillisSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

TEST(AbsoluteTime, TimeLeft)
{
    EXPECT_FALSE(AbsoluteTime(AbsoluteTime::noDeadline).hasDeadline());
    // This is the largest 32-bit unsigned value, so no deadline reads as the longest possible time
    // left.
    EXPECT_EQ(AbsoluteTime(AbsoluteTime::noDeadline).timeLeft(), 4294967295u);
    EXPECT_EQ(AbsoluteTime(0).timeLeft(), 0u);

    // What is left is bounded below by the time that passed, whatever the load.
    const auto made = Clock::now();
    const AbsoluteTime ahead(1500);
    unsigned int previous = ahead.timeLeft();
    EXPECT_LE(previous, 1500u);
    // Time left plus time passed has to return to 1500; the 2 absorbs the rounding of both. With
    // 1490 left after 9 ms the sum is 1501, which passes.
    EXPECT_GE(previous + condvarMillisSince(made) + 2, 1500u);
    for (int i = 0; i < 5; ++i) {
        // The sleep is longer than the one millisecond resolution, so the value has to drop in
        // every round.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const unsigned int left = ahead.timeLeft();
        EXPECT_LT(left, previous);
        previous = left;
    }
    // Deadlines whose nanoseconds wrap into the next second, and ones a day ahead.
    for (unsigned int ms : {999u, 1001u, 86400000u}) {
        const auto start = Clock::now();
        const unsigned int left = AbsoluteTime(ms).timeLeft();
        EXPECT_LE(left, ms);
        EXPECT_GE(left + condvarMillisSince(start) + 2, ms);
    }
}

TEST(CondVar, TimedWaitRunsOutAndUntimedWaitGetsNotified)
{
    Mutex mutex(true, false);
    CondVar condVar(mutex);
    {
        LockGuard guard(mutex);
        EXPECT_FALSE(condVar.wait(guard, AbsoluteTime(0)));
        const auto start = Clock::now();
        EXPECT_FALSE(condVar.wait(guard, AbsoluteTime(30)));
        EXPECT_GE(condvarMillisSince(start), 29);
    }
    // Waits without a deadline, in both forms, end by notification; the mutex is held again afterwards.
    bool ready = false;
    std::thread notifier;
    {
        LockGuard guard(mutex);
        // Started while the guard is held, so the notifier can set ready only once the wait gives
        // up the mutex. The notification cannot come before the wait.
        notifier = std::thread([&] {
            LockGuard inner(mutex);
            ready = true;
            condVar.notify(inner);
        });
        while (!ready) EXPECT_TRUE(condVar.wait(guard, AbsoluteTime(AbsoluteTime::noDeadline)));
        // This mutex refuses a second lock by its holder, so the throw proves that wait returned
        // with the mutex held.
        EXPECT_THROW(mutex.lock(), vnbase::Exception);
        // Lowered while still under the guard, so the next round really has to wait for its own
        // notifier.
        ready = false;
    }
    notifier.join();
    {
        LockGuard guard(mutex);
        notifier = std::thread([&] {
            LockGuard inner(mutex);
            ready = true;
            condVar.notify(inner);
        });
        while (!ready) condVar.wait(guard);
    }
    notifier.join();
}

TEST(CondVar, NotifyAllWakesEveryWaiter)
{
    Mutex mutex(false);
    CondVar condVar(mutex);
    bool go = false;
    int waiting = 0;
    int woken = 0;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            LockGuard guard(mutex);
            ++waiting;
            // One condition variable carries both the arrivals and the go signal. A single notify
            // might wake another waiter instead of the main thread, so everybody is woken and
            // rechecks its own condition.
            condVar.notifyAll(guard);
            while (!go) condVar.wait(guard);
            ++woken;
        });
    }
    {
        // A waiter counts itself and lets go of the mutex only inside its wait. Once the count is
        // 3 all of them are waiting, and none can miss go.
        LockGuard guard(mutex);
        while (waiting < 3) condVar.wait(guard);
        go = true;
        condVar.notifyAll(guard);
    }
    for (auto& waiter : waiters) waiter.join();
    // Read without the mutex, because the joins have already ended the threads that write it.
    EXPECT_EQ(woken, 3);
}

TEST(CountDownLatch, CountsDownBelowZeroAndResets)
{
    // A latch that starts at zero or below is open at once, even for a timeout of 0 or -1.
    for (int initial : {0, -3}) {
        CountDownLatch latch(initial);
        latch.await();
        EXPECT_TRUE(latch.await(0));
        EXPECT_TRUE(latch.await(-1));
    }
    CountDownLatch latch(0);
    latch.countDown();
    EXPECT_TRUE(latch.await(0));  // -1
    // The count is replaced, not added to. Adding would turn -1 into 1, and the first countDown
    // below would already open the latch.
    latch.reset(2);
    EXPECT_FALSE(latch.await(0));
    latch.countDown();
    EXPECT_FALSE(latch.await(0));
    latch.countDown();
    EXPECT_TRUE(latch.await(0));
}

TEST(CountDownLatch, ReleasesWaiterOnAnotherThread)
{
    CountDownLatch latch(2);
    // The waiter may arrive before or after the two calls; both orders must end, as an open latch
    // stays open.
    std::thread waiter([&] { latch.await(); });
    latch.countDown();
    latch.countDown();
    waiter.join();
    CountDownLatch timed(1);
    const auto start = Clock::now();
    EXPECT_FALSE(timed.await(20));
    EXPECT_GE(condvarMillisSince(start), 19);
}

// The count reaching zero releases every waiter, not one of them.
TEST(CountDownLatch, ReleasesEveryWaiterAtZero)
{
    CountDownLatch latch(1);
    std::vector<std::shared_ptr<Thread>> bound;
    std::vector<std::thread> waiters;
    bool released[3] = {};
    // The Thread objects exist so that the status of each std::thread can be watched from outside.
    // Each waiter attaches and detaches its own.
    for (int i = 0; i < 3; ++i) bound.push_back(std::make_shared<Thread>("waiter" + std::to_string(i), true));
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&, i] {
            bound[i]->doAttachThread();
            // The long limit turns a missed wake-up into a false entry instead of a hang. Each
            // thread writes only its own element, read after the joins.
            released[i] = latch.await(60000);
            bound[i]->doDetachThread();
        });
    }
    // Counting down earlier would let late threads walk through an open latch, and the test would
    // not show that blocked ones are released.
    for (const auto& thread : bound) ASSERT_TRUE(reachesStatus(*thread, Thread::Waiting));
    latch.countDown();
    for (auto& waiter : waiters) waiter.join();
    for (bool r : released) EXPECT_TRUE(r);
}

TEST(Semaphore, TakesOnePerWaitAndBlocksAtZero)
{
    Semaphore semaphore(2);
    // The count goes from 2 to 1 here and to 0 with the next wait; the third finds nothing and
    // fails without taking anything.
    semaphore.wait();
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));
    const auto start = Clock::now();
    EXPECT_FALSE(semaphore.wait(20));
    EXPECT_GE(condvarMillisSince(start), 19);

    std::thread waiter([&] { semaphore.wait(); });
    // The post may come before the waiter blocks; the count remembers it. The waiter uses it up,
    // so the count is back at 0 after the join.
    semaphore.post();
    waiter.join();
    EXPECT_FALSE(semaphore.wait(0));
    semaphore.post();
    EXPECT_TRUE(semaphore.wait(AbsoluteTime::noDeadline));
}

TEST(Clocks, WallTimeIsEpochSecondsAndCpuTimeCountsOnlyWork)
{
    // Between two readings of the system clock, within the resolution of either, however long
    // the thread waits between them.
    const auto epochSeconds = [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    const double before = epochSeconds();
    const double wall = vnutil::getWallTime();
    const double after = epochSeconds();
    EXPECT_GE(wall, before - 1e-3);
    EXPECT_LE(wall, after + 1e-3);

    const double wallStart = vnutil::getWallTime();
    const double cpuStart = vnutil::getCPUTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const double sleptWall = vnutil::getWallTime() - wallStart;
    const double sleptCpu = vnutil::getCPUTime() - cpuStart;
    EXPECT_GE(sleptWall, 0.059);
    // Sleeping 60 ms may cost less than 30 ms of CPU time, so a clock that followed wall time
    // would fail here.
    EXPECT_LT(sleptCpu, 0.03);

    const double busyStart = vnutil::getCPUTime();
    // std::clock measures processor time, so the loop burns a twentieth of a second, 50 ms, of
    // real work even when other programs compete for the processor.
    const std::clock_t until = std::clock() + CLOCKS_PER_SEC / 20;
    while (std::clock() < until) {
    }
    EXPECT_GE(vnutil::getCPUTime() - busyStart, 0.049);
}
