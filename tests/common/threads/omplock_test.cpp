#include "tqutil/omplock.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <memory>

using vnbase::LockHandler;
using vnbase::NestedLock;
using vnbase::OmpLock;
using vnbase::SimpleLock;

TEST(OmpLock, OutsideRegionSetAndReleaseDoNothing)
{
    SimpleLock simple;
    simple.set();
    simple.set();
    simple.release();
    NestedLock kept(true);
    kept.release();
    LockHandler held(std::make_shared<SimpleLock>(simple));
    LockHandler again(std::make_shared<SimpleLock>(simple));
}

// Each lock kind, held through LockHandler, serialises an unprotected read-modify-write.
TEST(OmpLock, LocksSerialiseRegionThreads)
{
    const std::shared_ptr<OmpLock> locks[] = {std::make_shared<SimpleLock>(), std::make_shared<NestedLock>(),
                                              std::make_shared<NestedLock>(true)};
    for (const auto& lock : locks) {
        long counter = 0;
#pragma omp parallel num_threads(4)
        for (int i = 0; i < 2000; ++i) {
            LockHandler held(lock);
            const long seen = counter;
            counter = seen + 1;
        }
        EXPECT_EQ(counter, 8000);
    }
}

TEST(OmpLock, NestedLockSetAgainByHolder)
{
    auto lock = std::make_shared<NestedLock>();
    int entered = 0;
#pragma omp parallel num_threads(2)
    {
        LockHandler outer(lock);
        LockHandler inner(lock);
#pragma omp atomic
        ++entered;
    }
    EXPECT_EQ(entered, 2);
}
