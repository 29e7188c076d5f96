#pragma once

#include "tqutil/xmlparser.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

// Places texts one after another in chunks of memory; a chunk is freed with the last text in
// it, the arena's own hold on the chunk it fills included.
class XMLTextArena {
public:
    XMLTextArena() = default;
    XMLTextArena(const XMLTextArena&) = delete;
    XMLTextArena& operator=(const XMLTextArena&) = delete;
    ~XMLTextArena() { finishChunk(); }

    XMLText add(std::string_view text)
    {
        using Block = XMLText::Block;
        const std::size_t bytes = sizeof(Block) + text.size() + 1;
        if (bytes > largestPacked) return XMLText(text);
        auto* block = new (place(bytes)) Block{chunk_, static_cast<std::uint32_t>(text.size()), {1}};
        char* chars = reinterpret_cast<char*>(block + 1);
        std::memcpy(chars, text.data(), text.size());
        chars[text.size()] = '\0';
        return XMLText(block);
    }

    // Memory for one piece of at most largestPacked bytes, aligned to 8, that holds a reference
    // to owner(), which it releases when it goes.
    void* place(std::size_t bytes)
    {
        bytes = roundUp(bytes);
        if (bytes > left_) startChunk();
        void* const memory = next_;
        next_ += bytes;
        left_ -= bytes;
        ++placed_;
        return memory;
    }
    XMLText::Owner* owner() const { return chunk_; }
    // Takes back the bytes of the piece that place returned last from keep on; the whole piece,
    // and the reference it holds, when keep is 0.
    void unplace(std::size_t bytes, std::size_t keep) noexcept
    {
        const std::size_t back = roundUp(bytes) - roundUp(keep);
        next_ -= back;
        left_ += back;
        if (keep == 0) --placed_;
    }

    static constexpr std::size_t largestPacked = 1024;

private:
    static constexpr std::size_t largestChunk = 1 << 16;
    // The references a chunk starts with: the arena's own and one for each piece it may place,
    // so that placing counts without an atomic operation; finishing the chunk drops the unused.
    static constexpr std::uint32_t chunkReferences = 1u << 31;
    static_assert(largestChunk / 8 < chunkReferences);

    static std::size_t roundUp(std::size_t bytes) { return (bytes + 7) & ~std::size_t{7}; }

    void startChunk()
    {
        finishChunk();
        void* memory = ::operator new(chunkSize_);
        chunk_ = new (memory) XMLText::Owner{{chunkReferences}};
        placed_ = 0;
        next_ = reinterpret_cast<char*>(chunk_ + 1);
        left_ = chunkSize_ - sizeof(XMLText::Owner);
        chunkSize_ = std::min(2 * chunkSize_, largestChunk);
    }

    // Drops the arena's hold and the references of the pieces the chunk did not place.
    void finishChunk() noexcept
    {
        if (!chunk_) return;
        const std::uint32_t unused = chunkReferences - placed_;
        if (chunk_->references.fetch_sub(unused, std::memory_order_acq_rel) == unused) XMLText::destroy(chunk_);
    }

    XMLText::Owner* chunk_ = nullptr;
    std::uint32_t placed_ = 0;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t chunkSize_ = 4096;
};
