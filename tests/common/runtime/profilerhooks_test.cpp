#include "tqutil/tqiadvisor.h"
#include "tqutil/tqvtune.h"
#include "tqutil/vnlib.h"

#include <gtest/gtest.h>

namespace {

// The calls one shim has received so far, read through its counters.
struct ShimCalls {
    int resumes;
    int pauses;

    static ShimCalls of(const char* shim)
    {
        const vnbase::VnLib lib(std::string(shim), false);
        const auto count = [&](const char* symbol) {
            return reinterpret_cast<int (*)()>(lib.getSymbolAddress(symbol))();
        };
        return {count("tqshim_resumes"), count("tqshim_pauses")};
    }

    ShimCalls since(const ShimCalls& before) const { return {resumes - before.resumes, pauses - before.pauses}; }
};

template <typename Hooks>
struct Profiler;

template <>
struct Profiler<TqVTune> {
    static constexpr const char* shim = "libtqvtune.so";
    static void resume(TqVTune& hooks) { hooks.vtuneResume(); }
    static void pause(TqVTune& hooks) { hooks.vtunePause(); }
};

template <>
struct Profiler<TqIAdvisor> {
    static constexpr const char* shim = "libtqiadvisor.so";
    static void resume(TqIAdvisor& hooks) { hooks.iadvisorResume(); }
    static void pause(TqIAdvisor& hooks) { hooks.iadvisorPause(); }
};

template <typename Hooks>
class ProfilerHooks : public testing::Test {};

using HookClasses = testing::Types<TqVTune, TqIAdvisor>;
TYPED_TEST_SUITE(ProfilerHooks, HookClasses);

}  // namespace

TYPED_TEST(ProfilerHooks, EachRequestReachesItsShimFunctionOnce)
{
    using P = Profiler<TypeParam>;
    TypeParam hooks;
    const auto start = ShimCalls::of(P::shim);
    P::pause(hooks);
    const auto afterPause = ShimCalls::of(P::shim).since(start);
    EXPECT_EQ(afterPause.pauses, 1);
    EXPECT_EQ(afterPause.resumes, 0);
    P::resume(hooks);
    const auto afterResume = ShimCalls::of(P::shim).since(start);
    EXPECT_EQ(afterResume.pauses, 1);
    EXPECT_EQ(afterResume.resumes, 1);
}

TYPED_TEST(ProfilerHooks, ObjectsAndCopiesShareOneShim)
{
    using P = Profiler<TypeParam>;
    TypeParam first;
    TypeParam second;
    TypeParam copy = first;
    const auto start = ShimCalls::of(P::shim);
    P::pause(first);
    P::pause(second);
    P::resume(copy);
    const auto calls = ShimCalls::of(P::shim).since(start);
    EXPECT_EQ(calls.pauses, 2);
    EXPECT_EQ(calls.resumes, 1);
}
