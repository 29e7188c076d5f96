#pragma once

#include "tqutil/tqutil_export.h"

#include <cstddef>
#include <new>

// Memory for large flat tables that are read at random. A block of at least largeTableBytes is
// mapped on its own, starting on a huge-page boundary and in huge pages where the kernel grants
// them, so that random reads miss the address translation caches less and filling it takes
// fewer page faults; a smaller block comes from operator new.
namespace largetable {

inline constexpr std::size_t largeTableBytes = std::size_t{2} << 20;

// Throws std::bad_alloc when there is no memory.
TQUTIL_API void* allocate(std::size_t bytes);
// A block of allocate with the same bytes.
TQUTIL_API void release(void* block, std::size_t bytes) noexcept;

// A standard allocator over allocate and release; all instances are equal.
template <class T>
struct Allocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(largetable::allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { largetable::release(block, n * sizeof(T)); }
    friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace largetable
