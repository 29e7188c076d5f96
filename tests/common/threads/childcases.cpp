// The cases a child copy of this test program runs (see childprocess.h). Each prints what
// the parent checks and returns the exit code.
#include "childprocess.h"

#include "tbballoc.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer run time: non-zero for a block of its heap (malloc and operator new).
extern "C" int __sanitizer_get_ownership(const volatile void* p);
#endif

namespace {

// Which allocator a block of allocateByTbbLevel came from; only the sanitizer's heap can tell.
const char* heapOf(int bar)
{
#if defined(__SANITIZE_ADDRESS__)
    void* block = allocateByTbbLevel(64, bar);
    const char* heap = __sanitizer_get_ownership(block) ? "malloc" : "tbb";
    freeByTbbLevel(block, bar);
    return heap;
#else
    (void)bar;
    return "unknown";
#endif
}

// The level, the heaps of operator new (bar 1) and of array storage (bar 2), and the level
// again after the environment changed.
int tbbLevel()
{
    const int level = getTbbLevel();
    std::printf("level %d new %s array %s", level, heapOf(1), heapOf(2));
    setenv("ITBB_LEVEL", "on", 1);
    std::printf(" again %d\n", getTbbLevel());
    return 0;
}

const std::map<std::string_view, int (*)()> childCases = {
    {"tbb-level", tbbLevel},
};

[[maybe_unused]] const bool childDispatched = [] {
    const char* name = std::getenv(childCaseVariable);
    if (name == nullptr) return false;
    const auto found = childCases.find(name);
    std::exit(found == childCases.end() ? 99 : found->second());
}();

}  // namespace
