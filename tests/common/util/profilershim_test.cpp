#include "thrown.h"
#include "tqutil/exception.h"
#include "tqutil/tqiadvisor.h"
#include "tqutil/tqvtune.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

// The key of what f throws, which must carry no parameters and no detail.
template <typename F>
std::string plainKeyThrownBy(F&& f)
{
    const auto e = thrownBy(f);
    if (e.empty()) return "";
    EXPECT_EQ(e.nParams(0), 0) << e;
    EXPECT_EQ(e.getDetail(0), "") << e;
    return e.getMessage(0);
}

}  // namespace

TEST(ProfilerShim, MissingShimFailsUntilItIsAvailable)
{
    EXPECT_EQ(plainKeyThrownBy([] { TqVTune(); }), "Failed_loading_VTune_test_library");
    EXPECT_EQ(plainKeyThrownBy([] { TqVTune(); }), "Failed_loading_VTune_test_library");

    // Loaded by full path, the shim is found by its bare name as well.
    void* provided = dlopen(TQ_TESTLIBS_DIR "/libtqvtune.so", RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(provided, nullptr) << dlerror();
    const auto pauses = reinterpret_cast<int (*)()>(dlsym(provided, "tqshim_pauses"));
    TqVTune hooks;
    // The class holds its own reference from here on.
    dlclose(provided);
    hooks.vtunePause();
    EXPECT_EQ(pauses(), 1);
    TqVTune().vtuneResume();
}

TEST(ProfilerShim, ShimWithoutPauseKeepsFailingWhileLoaded)
{
    EXPECT_EQ(plainKeyThrownBy([] { TqIAdvisor(); }), "Failed_loading_IAdvisor_test_library");

    void* provided = dlopen(TQ_TESTLIBS_DIR "/pauseless/libtqiadvisor.so", RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(provided, nullptr) << dlerror();
    const auto e = thrownBy([] { TqIAdvisor(); });
    ASSERT_TRUE(e.is("Symbol_not_found"));
    EXPECT_NE(e.getDetail(0).find("tqitt_pause"), std::string::npos) << e.getDetail(0);
    // Once loaded, the class no longer needs the loader to find the shim.
    dlclose(provided);
    EXPECT_TRUE(thrownBy([] { TqIAdvisor(); }).is("Symbol_not_found"));
}
