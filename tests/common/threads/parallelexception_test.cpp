#include "tqutil/parallelexception.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <future>
#include <string>

using vnbase::CancelException;
using vnbase::Exception;
using vnbase::ParallelException;

namespace {

// The message key of what throwException throws, or "" when it returns.
std::string thrownKey(ParallelException& kept)
{
    try {
        kept.throwException();
    } catch (const Exception& e) {
        return e.getMessage(0);
    }
    return "";
}

}  // namespace

TEST(ParallelException, FirstStoredWinsAndIsThrownOnce)
{
    ParallelException kept;
#pragma omp parallel num_threads(4)
    {
        const int t = omp_get_thread_num();
        if (t == 0) kept.storeException(Exception(__FILE__, __LINE__, "first"));
#pragma omp barrier
        kept.storeException(Exception(__FILE__, __LINE__, "later_" + std::to_string(t)));
    }
    EXPECT_TRUE(kept.safeHasException());
    EXPECT_EQ(thrownKey(kept), "first");
    EXPECT_FALSE(kept.safeHasException());
    EXPECT_EQ(thrownKey(kept), "");
}

TEST(ParallelException, RegionFailureReachesCodeAfterIt)
{
    ParallelException kept;
#pragma omp parallel for num_threads(4)
    for (int i = 0; i < 100; ++i) {
        try {
            if (i == 57) throw Exception(__FILE__, __LINE__, "Item_failed", "Item", i);
        } catch (const Exception& e) {
            kept.storeException(e);
        }
    }
    const Exception e = thrownBy([&] { kept.throwException(); });
    EXPECT_EQ(e.getMessage(0), "Item_failed");
    EXPECT_EQ(e.getParamSecond(0, 0), "57");
}

TEST(ParallelException, HasExceptionThrowsOnceSomethingIsKept)
{
    ParallelException kept;
    EXPECT_FALSE(kept.hasException());
    EXPECT_FALSE(kept.safeIsCancelException());
    kept.storeException(Exception(__FILE__, __LINE__, "Edge_failed"));
    const Exception e = thrownBy([&] { kept.hasException(); });
    ASSERT_EQ(e.getMessages().size(), 1u);
    EXPECT_EQ(e.getMessage(0), "Parallel_exception_occurred");
    kept.storeException(e);
    EXPECT_EQ(thrownKey(kept), "Edge_failed");
}

TEST(ParallelException, CancelIsRecognisedInThePlainCopy)
{
    ParallelException kept;
    kept.storeException(CancelException(__FILE__, __LINE__, "Operation_cancelled"));
    EXPECT_TRUE(kept.safeIsCancelException());
    try {
        kept.throwException();
        FAIL() << "nothing thrown";
    } catch (const CancelException&) {
        FAIL() << "arrived as the derived type";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.isCancel());
    }
    EXPECT_FALSE(kept.safeIsCancelException());
}

// Region A fails while region B, on another thread, succeeds and finishes in between:
// B returns normally and A rethrows its own failure.
TEST(ParallelException, ConcurrentRegionsKeepTheirOwnFailures)
{
    std::promise<void> failureStored, otherRegionDone;
    auto regionA = std::async(std::launch::async, [&] {
        ParallelException kept;
#pragma omp parallel num_threads(2)
        if (omp_get_thread_num() == 1) kept.storeException(Exception(__FILE__, __LINE__, "Region_a_failed"));
        failureStored.set_value();
        otherRegionDone.get_future().wait();
        return thrownKey(kept);
    });
    auto regionB = std::async(std::launch::async, [&] {
        failureStored.get_future().wait();
        ParallelException kept;
        bool seen = false;
#pragma omp parallel num_threads(2) reduction(|| : seen)
        seen = kept.safeHasException();
        const std::string key = thrownKey(kept) + (seen ? " seen in region" : "");
        otherRegionDone.set_value();
        return key;
    });
    EXPECT_EQ(regionB.get(), "");
    EXPECT_EQ(regionA.get(), "Region_a_failed");
}
