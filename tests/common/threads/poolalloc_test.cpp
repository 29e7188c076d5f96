#include "tqutil/poolalloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <new>

namespace {

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

TEST(PoolAlloc, BlocksCarvedFromChunkEndWithAlignment)
{
    PoolAlloc pool(1000);
    EXPECT_EQ(pool.getSizeInMemory(), 56u);
    auto* first = static_cast<unsigned char*>(pool.allocate(8));
    EXPECT_EQ(pool.getSizeInMemory(), 1080u);
    const unsigned char* dataStart = first - 1000;
    EXPECT_EQ(address(dataStart) % 16, 0u);
    EXPECT_EQ(static_cast<unsigned char*>(pool.allocate(3)), dataStart + 997);
    EXPECT_EQ(static_cast<unsigned char*>(pool.allocate(4)), dataStart + 992);
    EXPECT_EQ(static_cast<unsigned char*>(pool.allocate(16)), dataStart + 976);
    EXPECT_EQ(static_cast<unsigned char*>(pool.allocate(6)), dataStart + 970);
    EXPECT_EQ(static_cast<unsigned char*>(pool.allocate(0)), dataStart + 960);
    EXPECT_EQ(pool.getSizeInMemory(), 1080u);
}

TEST(PoolAlloc, LargeRequestGetsItsOwnChunkAndRestIsAbandoned)
{
    PoolAlloc pool(1000);
    const auto first = address(pool.allocate(8));
    const auto firstChunkData = first - 1000;
    const auto large = address(pool.allocate(2000));
    EXPECT_EQ(pool.getSizeInMemory(), 56u + 1024 + 2016);
    const auto next = address(pool.allocate(8));
    EXPECT_EQ(pool.getSizeInMemory(), 56u + 1024 + 2016 + 1024);
    for (auto block : {large, next}) EXPECT_FALSE(block >= firstChunkData && block < first) << block;
    PoolAlloc shared = pool;
    shared.allocate(1);
    EXPECT_EQ(pool.getSizeInMemory(), shared.getSizeInMemory());
}

TEST(PoolAlloc, BlocksAreDisjointAlignedAndWritable)
{
    const unsigned long sizes[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 7, 5, 64, 100, 250, 9, 10, 40, 3};
    PoolAlloc pool(256);
    std::map<std::uintptr_t, unsigned long> blocks;
    for (int round = 0; round < 20; ++round)
        for (unsigned long size : sizes) {
            void* block = pool.allocate(size);
            std::memset(block, round, size);
            const auto at = address(block);
            for (unsigned long alignment : {16UL, 8UL, 4UL, 2UL})
                if (size % alignment == 0) {
                    EXPECT_EQ(at % alignment, 0u) << size;
                    break;
                }
            blocks[at] = size;
        }
    std::uintptr_t previousEnd = 0;
    for (const auto& [at, size] : blocks) {
        EXPECT_GE(at, previousEnd);
        previousEnd = at + size;
    }
}

TEST(PoolAlloc, ImpossibleChunkThrows)
{
    PoolAlloc pool(16);
    for (unsigned long bytes : {1UL << 63, std::numeric_limits<unsigned long>::max()})
        EXPECT_THROW(pool.allocate(bytes), std::bad_array_new_length) << bytes;
    EXPECT_EQ(pool.getSizeInMemory(), 56u);
    EXPECT_THROW(PoolAlloc(std::numeric_limits<unsigned long>::max() - 8).allocate(1), std::bad_array_new_length);
}
