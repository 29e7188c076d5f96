#include "tqutil/poolalloc.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

namespace {

constexpr unsigned long chunkHeaderBytes = 16;
constexpr unsigned long poolRecordBytes = 56;
constexpr unsigned long maxChunkBytes = std::numeric_limits<std::int64_t>::max();

// The low bits to clear from an offset so that a block of this size is aligned.
unsigned long alignmentMask(unsigned long bytes)
{
    for (unsigned long alignment : {16UL, 8UL, 4UL, 2UL})
        if (bytes % alignment == 0) return alignment - 1;
    return 0;
}

}  // namespace

// Chunks form a list through their first 8 bytes, newest first; blocks are carved from
// the end of the newest chunk toward its start.
class PoolAllocImpl {
public:
    explicit PoolAllocImpl(unsigned long chunkSize) : chunkSize_(chunkSize) {}

    ~PoolAllocImpl()
    {
        while (newest_ != nullptr) {
            unsigned char* older = linkOf(newest_);
            delete[] newest_;
            newest_ = older;
        }
    }

    PoolAllocImpl(const PoolAllocImpl&) = delete;
    PoolAllocImpl& operator=(const PoolAllocImpl&) = delete;

    void* allocate(unsigned long bytes)
    {
        if (newest_ == nullptr || bytes > freeBytes_) addChunk(bytes);
        freeBytes_ = (freeBytes_ - bytes) & ~alignmentMask(bytes);
        return dataStart_ + freeBytes_;
    }

    unsigned long sizeInMemory() const { return totalBytes_ + poolRecordBytes; }

private:
    static unsigned char*& linkOf(unsigned char* chunk) { return *reinterpret_cast<unsigned char**>(chunk); }

    // The header plus max(chunk size, bytes) raised to a multiple of 16; the free rest of the
    // previous chunk is given up.
    void addChunk(unsigned long bytes)
    {
        const unsigned long usable = std::max(chunkSize_, bytes);
        if (usable > maxChunkBytes - (chunkHeaderBytes + 15)) throw std::bad_array_new_length();
        const unsigned long size = (usable + chunkHeaderBytes + 15) & ~15UL;
        auto* chunk = new unsigned char[size];
        linkOf(chunk) = newest_;
        newest_ = chunk;
        dataStart_ = chunk + chunkHeaderBytes;
        totalBytes_ += size;
        freeBytes_ = size - chunkHeaderBytes;
    }

    unsigned long chunkSize_;
    unsigned char* newest_ = nullptr;
    unsigned char* dataStart_ = nullptr;
    unsigned long freeBytes_ = 0;
    unsigned long totalBytes_ = 0;
};

PoolAlloc::PoolAlloc(unsigned long chunkSize) : impl_(std::make_shared<PoolAllocImpl>(chunkSize)) {}

void* PoolAlloc::allocate(unsigned long bytes) { return impl_->allocate(bytes); }

unsigned long PoolAlloc::getSizeInMemory() const { return impl_->sizeInMemory(); }
