#pragma once

#include "tqutil/tqutil_export.h"

#include <memory>

class PoolAllocImpl;

// Hands out many small blocks carved from large chunks and frees them all together when the
// last copy goes; copies share one pool. Blocks are never freed one by one. Each block is
// aligned to the largest of 16, 8, 4 and 2 that divides its size. Not synchronised.
class TQUTIL_API PoolAlloc {
public:
    // chunkSize: the least usable size of a new chunk. Makes no chunk yet.
    explicit PoolAlloc(unsigned long chunkSize);

    // Throws std::bad_array_new_length for a chunk beyond 2^63 - 1 bytes.
    void* allocate(unsigned long bytes);

    // Bytes of all chunks plus the pool's own record.
    unsigned long getSizeInMemory() const;

private:
    std::shared_ptr<PoolAllocImpl> impl_;
};
