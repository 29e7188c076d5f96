#include "threadsupport.h"
#include "thrown.h"
#include "tqutil/exception.h"
#include "tqutil/mutex.h"
#include "tqutil/thread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

using vnthread::Mutex;
using vnthread::Thread;

namespace {

// tryLock from another thread, which releases what it got.
bool lockableElsewhere(Mutex& mutex)
{
    bool locked = false;
    std::thread other([&] {
        locked = mutex.tryLock();
        if (locked) mutex.unlock();
    });
    other.join();
    return locked;
}

// Runs body on a named Thread and waits for its end.
void runOnNamedThread(const std::string& name, std::function<void()> body)
{
    const auto thread = std::make_shared<BodyThread>(name, std::move(body));
    thread->start();
    thread->exited.wait();
}

}  // namespace

TEST(Mutex, RecursiveMutexNeedsOneUnlockPerLock)
{
    Mutex mutex(true);
    for (int i = 0; i < 3; ++i) mutex.lock();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(lockableElsewhere(mutex)) << "after " << i << " unlocks";
        mutex.unlock();
    }
    EXPECT_TRUE(lockableElsewhere(mutex));
}

TEST(Mutex, TryLockOfMutexHeldElsewhereChangesNothing)
{
    Mutex mutex(true, false);
    mutex.lock();
    EXPECT_FALSE(lockableElsewhere(mutex));
    EXPECT_FALSE(lockableElsewhere(mutex));
    mutex.unlock();
    EXPECT_TRUE(lockableElsewhere(mutex));
    ASSERT_TRUE(mutex.tryLock());
    EXPECT_FALSE(lockableElsewhere(mutex));
    mutex.unlock();
}

// A nested lock of a non-recursive mutex, by lock or tryLock, on an unnamed or a named thread: refused
// with the caller's name; the holder still holds it once.
TEST(Mutex, NestedLockOfNonRecursiveMutexIsRefused)
{
    const std::function<void(Mutex&)> relocks[] = {[](Mutex& m) { m.lock(); }, [](Mutex& m) { m.tryLock(); }};
    for (const bool named : {false, true}) {
        for (const auto& relock : relocks) {
            Mutex mutex(false);
            std::string threadId;
            std::string expectedId;
            const auto attempt = [&] {
                expectedId = Thread::currentThreadName();
                mutex.lock();
                const vnbase::Exception e = thrownBy([&] { relock(mutex); });
                ASSERT_EQ(e.getDepth(), 1);
                EXPECT_EQ(e.getFile(0), "mutex.cpp");
                EXPECT_EQ(e.getMessage(0), "Tried recursive lock of mutex");
                ASSERT_EQ(e.nParams(0), 1);
                EXPECT_EQ(e.getParamFirst(0, 0), "Thread ID");
                threadId = e.getParamSecond(0, 0);
                EXPECT_FALSE(lockableElsewhere(mutex));
                mutex.unlock();
            };
            if (named) {
                runOnNamedThread("relocker", attempt);
                EXPECT_EQ(expectedId, "relocker");
            } else {
                attempt();
            }
            EXPECT_EQ(threadId, expectedId);
            EXPECT_TRUE(lockableElsewhere(mutex));
        }
    }
}

// An unlock by a thread that does not hold the mutex is refused and leaves the holder's count alone.
TEST(Mutex, UnlockByAThreadThatDoesNotHoldItIsRefused)
{
    Mutex mutex(false);
    EXPECT_TRUE(thrownBy([&] { mutex.unlock(); }).is("Error when unlocking mutex"));
    mutex.lock();
    EXPECT_TRUE(thrownBy([&] { mutex.lock(); }).is("Tried recursive lock of mutex"));
    std::thread other([&] { EXPECT_TRUE(thrownBy([&] { mutex.unlock(); }).is("Error when unlocking mutex")); });
    other.join();
    EXPECT_TRUE(thrownBy([&] { mutex.lock(); }).is("Tried recursive lock of mutex"));
    mutex.unlock();
    EXPECT_TRUE(lockableElsewhere(mutex));
}
