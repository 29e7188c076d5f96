#include "thrown.h"
#include "tqutil/attachthread.h"
#include "tqutil/vmobj.h"
#include "tqutil/vnjcall.h"

#include <gtest/gtest.h>

// This process never records a Java VM.
TEST(VmAccess, NothingReachesJavaWithoutARecordedVm)
{
    ASSERT_FALSE(vnbase::VnJCall::getVM());
    EXPECT_TRUE(thrownBy([] { vnutil::AttachThread attached(nullptr); }).is("Internal_virtual_machine_error"));
    EXPECT_TRUE(thrownBy([] { vnutil::VMObj held(nullptr, true); }).is("Internal_virtual_machine_error"));
    const JGlobalRef empty;
    EXPECT_EQ(empty.getObj(), nullptr);
    EXPECT_TRUE(thrownBy([] { vnbase::VnJCall::getEnv(); }).is("Internal_callback_error"));
}

TEST(VmAccess, NullEnvironmentGivesNoVm)
{
    const vnutil::VMData data(nullptr);
    EXPECT_EQ(data.getJavaVM(), nullptr);
    EXPECT_TRUE(thrownBy([&] { data.getJNIEnv(); }).is("Internal_virtual_machine_error"));
}
