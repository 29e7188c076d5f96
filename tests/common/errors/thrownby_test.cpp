#include "thrown.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ThrownBy, AnswersTheThrownException)
{
    const vnbase::Exception e = thrownBy([] { throw vnbase::Exception("source", 7, "Key", "detail"); });
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "Key");
    EXPECT_EQ(e.getDetail(0), "detail");
}

// A refusal that stops being thrown fails one check at the caller's line, and what the caller then
// reads of the first levels, their details and parameters is there to read.
TEST(ThrownBy, NothingThrownIsOneFailedCheckAndSafeToRead)
{
    testing::TestPartResultArray failures;
    vnbase::Exception e;
    int line = 0;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        line = __LINE__ + 1;
        e = thrownBy([] {});
    }
    ASSERT_EQ(failures.size(), 1);
    const testing::TestPartResult& failure = failures.GetTestPartResult(0);
    EXPECT_TRUE(failure.nonfatally_failed());
    EXPECT_NE(std::string(failure.message()).find("nothing thrown"), std::string::npos) << failure.message();
    EXPECT_EQ(failure.line_number(), line);
    ASSERT_EQ(e.getDepth(), 4);
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(e.getMessage(level), "nothing thrown");
        EXPECT_EQ(e.getDetail(level), "nothing thrown");
        EXPECT_EQ(e.getFile(level), "thrownBy");
        ASSERT_EQ(e.nParams(level), 4);
        EXPECT_EQ(e.getParamSecond(level, 3), "nothing thrown");
    }
    EXPECT_FALSE(e.is("TOLVEX_assertion_failure"));
}

}  // namespace
