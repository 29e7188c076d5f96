#pragma once

#include <cstddef>

// The allocator switch of one binary. ITBB_LEVEL, read once per binary, gives its level:
// "on" 1, "array" 2, "off" or unset 3; any other text prints "Unsupported TBB Level" and
// gives 3. A request with bar b goes to the TBB scalable allocator when b is at least the
// level, else to malloc. The global operator new uses bar 1, numeric array storage bar 2.
//
// Every binary that links libtqutil compiles its own copy (tbbnewdelete.h), so these names
// stay private to each binary.
#define TQ_BINARY_LOCAL __attribute__((visibility("hidden")))

// Set when AddressSanitizer or ThreadSanitizer owns the heap (GCC or clang): the global
// operator new and delete then stay the sanitizer's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TQ_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TQ_SANITIZED_HEAP 1
#endif
#endif

TQ_BINARY_LOCAL int getTbbLevel();

// The block, or null when the chosen allocator has no memory. file and line are ignored.
TQ_BINARY_LOCAL void* allocateByTbbLevel(std::size_t bytes, int bar, const char* file = nullptr, int line = 0);

// Gives back a block of allocateByTbbLevel with the same bar. file and line are ignored.
TQ_BINARY_LOCAL void freeByTbbLevel(void* block, int bar, const char* file = nullptr, int line = 0);
