#include "tqutil/largetable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

using largetable::largeTableBytes;

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Blocks below, at and above the mapped size hold what is written to every element, and the
// mapped ones start on a huge-page boundary.
TEST(LargeTableTest, BlocksOfEverySizeHoldTheirElements)
{
    const std::size_t ints = largeTableBytes / sizeof(int);
    for (const std::size_t n : {std::size_t{0}, std::size_t{1000}, ints - 1, ints, 3 * ints + 7}) {
        std::vector<int, largetable::Allocator<int>> table(n);
        EXPECT_EQ(std::count(table.begin(), table.end(), 0), static_cast<std::ptrdiff_t>(n)) << n;
        std::iota(table.begin(), table.end(), 0);
        for (std::size_t i = 0; i < n; i += 4093) ASSERT_EQ(table[i], static_cast<int>(i)) << n;
        if (n > 0) {
            EXPECT_EQ(table.back(), static_cast<int>(n - 1));
        }
        if (n * sizeof(int) >= largeTableBytes) {
            EXPECT_EQ(address(table.data()) % largeTableBytes, 0u) << n;
        }
    }
}

TEST(LargeTableTest, TablesSwapAndCopyAcrossInstances)
{
    std::vector<std::uint8_t, largetable::Allocator<std::uint8_t>> large(largeTableBytes + 1, 7);
    std::vector<std::uint8_t, largetable::Allocator<std::uint8_t>> small(10, 3);
    large.swap(small);
    EXPECT_EQ(large.size(), 10u);
    EXPECT_EQ(small.size(), largeTableBytes + 1);
    EXPECT_EQ(small.back(), 7);
    const auto copy = small;
    EXPECT_EQ(copy, small);
    EXPECT_THROW(largetable::Allocator<double>().allocate(static_cast<std::size_t>(-1) / 4), std::bad_array_new_length);
}

}  // namespace
