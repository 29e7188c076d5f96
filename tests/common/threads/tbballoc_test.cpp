/*
 * Checks how the ITBB_LEVEL environment variable selects an allocation level, and that blocks can
 * be written and freed at each level. The level is fixed once per process, so each setting is
 * tried in a child process and judged by its exit code and output. The allocation functions
 * themselves are called directly in the test process.
 */
#include "tqutil/tbballoc.h"

#include "childprocess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// One setting with what the child must report for it: the level, the heap behind each kind of
// allocation, and whether it warns.
struct LevelCase {
    std::optional<std::string> value;  // nullopt: ITBB_LEVEL unset
    int level;
    const char* newHeap;
    const char* arrayHeap;
    bool warns;
};

std::string describe(const LevelCase& c) { return c.value ? "ITBB_LEVEL='" + *c.value + "'" : "ITBB_LEVEL unset"; }

}  // namespace

TEST(TbbLevel, ChosenOncePerProcessFromEnvironment)
{
    const LevelCase cases[] = {
        {std::nullopt, 3, "malloc", "malloc", false},
        {"off", 3, "malloc", "malloc", false},
        {"on", 1, "tbb", "tbb", false},
        {"array", 2, "malloc", "tbb", false},
        {"On", 3, "malloc", "malloc", true},
        {"", 3, "malloc", "malloc", true},
        {"on ", 3, "malloc", "malloc", true},
    };
    std::vector<EnvSettings> envs;
    for (const LevelCase& c : cases) {
        // An unset variable still needs its own empty entry, because results are matched to cases
        // by index.
        envs.emplace_back();
        if (c.value) envs.back().emplace_back("ITBB_LEVEL", *c.value);
    }
    const std::vector<ChildResult> children = runChildCases("tbb-level", envs);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const LevelCase& c = cases[i];
        const ChildResult& child = children[i];
        SCOPED_TRACE(describe(c));
        ASSERT_EQ(child.exitCode, 0) << child.err;
        const std::string level = std::to_string(c.level);
        // For "array" this gives "level 2 new malloc array tbb elements tbb", and the child then
        // prints the level a second time to show that it stays the same.
        std::string expected = "level " + level + " new " + c.newHeap + " array " + c.arrayHeap + " elements " +
                               c.arrayHeap;
#if !defined(__SANITIZE_ADDRESS__)
        // Without AddressSanitizer the child is expected to report each heap as unknown, so only
        // the level and the warning are compared.
        expected = "level " + level + " new unknown array unknown elements unknown";
#endif
        EXPECT_EQ(child.out, expected + " again " + level + "\n");
        EXPECT_EQ(child.err, c.warns ? "Unsupported TBB Level\n" : "");
    }
}

TEST(TbbLevel, BlocksRoundTripAtEveryBar)
{
    for (int bar = 1; bar <= 3; ++bar) {
        SCOPED_TRACE(bar);
        // The bar passed here must also be passed to the matching free.
        auto* block = static_cast<unsigned char*>(allocateByTbbLevel(1000, bar, __FILE__, __LINE__));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA5, 1000);
        EXPECT_EQ(block[999], 0xA5);
        freeByTbbLevel(block, bar, __FILE__, __LINE__);
    }
}
