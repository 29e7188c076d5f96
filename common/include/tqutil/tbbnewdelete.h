#pragma once

// The allocator switch and the global operator new and delete built on it. Compiled once
// into every binary that links libtqutil (the build adds tbbnewdelete.cpp to each); include
// it in no other file.
//
// Under AddressSanitizer or ThreadSanitizer the sanitizer's allocation functions stay in charge, so that its
// heap checks see every block; the switch itself is built either way.

#include "tqutil/tbballoc.h"

#include <tbb/scalable_allocator.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int tbbLevelOn = 1;
constexpr int tbbLevelArray = 2;
constexpr int tbbLevelOff = 3;
constexpr int newDeleteBar = 1;

// -1 until the first request; a race only makes two threads store the same value.
std::atomic<int> cachedTbbLevel{-1};

int readTbbLevel()
{
    const char* text = std::getenv("ITBB_LEVEL");
    if (text == nullptr || std::strcmp(text, "off") == 0) return tbbLevelOff;
    if (std::strcmp(text, "on") == 0) return tbbLevelOn;
    if (std::strcmp(text, "array") == 0) return tbbLevelArray;
    std::fputs("Unsupported TBB Level\n", stderr);
    std::fflush(stderr);
    return tbbLevelOff;
}

inline bool usesTbb(int bar) { return bar >= getTbbLevel(); }

}  // namespace

int getTbbLevel()
{
    int level = cachedTbbLevel.load(std::memory_order_relaxed);
    if (level < 0) {
        level = readTbbLevel();
        cachedTbbLevel.store(level, std::memory_order_relaxed);
    }
    return level;
}

void* allocateByTbbLevel(std::size_t bytes, int bar, const char*, int)
{
    return usesTbb(bar) ? scalable_malloc(bytes) : std::malloc(bytes);
}

void freeByTbbLevel(void* block, int bar, const char*, int)
{
    if (usesTbb(bar))
        scalable_free(block);
    else
        std::free(block);
}

#if !defined(TQ_SANITIZED_HEAP)
__attribute__((visibility("default"))) void* operator new(std::size_t bytes)
{
    void* block = allocateByTbbLevel(bytes, newDeleteBar);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

__attribute__((visibility("default"))) void operator delete(void* block) noexcept
{
    freeByTbbLevel(block, newDeleteBar);
}

// Does what the standard library's sized form does; defined beside the unsized one so that
// both are replaced together.
__attribute__((visibility("default"))) void operator delete(void* block, std::size_t) noexcept
{
    freeByTbbLevel(block, newDeleteBar);
}
#endif
