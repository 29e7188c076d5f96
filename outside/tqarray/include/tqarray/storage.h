#pragma once

#include <cstddef>

// The allocator switch of the binary that holds the arrays; each binary that links libtqutil
// defines its own (tbballoc.h).
__attribute__((visibility("hidden"))) void* allocateByTbbLevel(std::size_t bytes, int bar, const char* file,
                                                               int line);
__attribute__((visibility("hidden"))) void freeByTbbLevel(void* block, int bar, const char* file, int line);

// Element storage of the arrays: one place that decides where array memory comes from.
namespace tqarray_detail {

// Array storage goes to the TBB scalable allocator from ITBB_LEVEL "array" on.
constexpr int arrayTbbBar = 2;

inline void* allocateBytes(std::size_t bytes) { return allocateByTbbLevel(bytes, arrayTbbBar, nullptr, 0); }
inline void freeBytes(void* block) { freeByTbbLevel(block, arrayTbbBar, nullptr, 0); }

}  // namespace tqarray_detail
