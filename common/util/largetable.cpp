#include "tqutil/largetable.h"

#include <sys/mman.h>

#include <cstdint>

namespace largetable {

namespace {

bool mapped(std::size_t bytes) { return bytes >= largeTableBytes; }

// Whole huge pages.
std::size_t mappedBytes(std::size_t bytes) { return (bytes + largeTableBytes - 1) & ~(largeTableBytes - 1); }

}  // namespace

void* allocate(std::size_t bytes)
{
    if (!mapped(bytes)) return ::operator new(bytes);
    const std::size_t size = mappedBytes(bytes);
    if (size < bytes || size + largeTableBytes < size) throw std::bad_alloc();
    // Mapped with room to start on a huge-page boundary; the rest is unmapped again.
    void* area = mmap(nullptr, size + largeTableBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    const auto begin = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (begin + largeTableBytes - 1) & ~static_cast<std::uintptr_t>(largeTableBytes - 1);
    if (aligned > begin) munmap(area, aligned - begin);
    const std::uintptr_t end = begin + size + largeTableBytes;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);  // a hint only
    return block;
}

void release(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (!mapped(bytes)) {
        ::operator delete(block);
        return;
    }
    munmap(block, mappedBytes(bytes));
}

}  // namespace largetable
