/*
 * Storage for XMLList is one block: a header and, directly behind it, the items, placed in an
 * XMLTextArena or on the heap. A reader reserves a list in an arena, emplaces items and then calls
 * fit to trim it, or moveTo to empty it into a vector; take goes the other way and moves the tail
 * of a vector into a new list. When push_back runs out of room, the items move to a heap array of
 * their own while the header stays where it is.
 */
#pragma once

#include "tqutil/xmlparser.h"
#include "xmltextarena.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The header line of a document of this version and encoding.
std::string xmlHeaderLine(const std::string& version, const std::string& encoding);

// The members of XMLList, here for the readers that build lists in place.

template <typename T>
typename XMLList<T>::Block* XMLList<T>::allocate(std::size_t capacity, XMLTextArena* arena)
{
    // Items start right behind the header, so its size must be a multiple of T's alignment.
    static_assert(sizeof(Block) % alignof(T) == 0 && alignof(T) <= 8);
    const std::size_t bytes = sizeof(Block) + capacity * sizeof(T);
    const bool packed = arena && bytes <= XMLTextArena::largestPacked;
    void* memory = packed ? arena->place(bytes) : ::operator new(bytes);
    auto* block = static_cast<Block*>(memory);
    // A null owner marks a heap block; destroy relies on it to choose how the memory goes back.
    return new (memory) Block{{1}, 0, capacity, reinterpret_cast<T*>(block + 1), packed ? arena->owner() : nullptr};
}

template <typename T>
void XMLList<T>::destroy(Block* block) noexcept
{
    if constexpr (std::is_same_v<T, XMLElement>) {
        for (std::size_t i = 0; i < block->size; ++i) {
            if (i + 1 < block->size) XMLElement::prefetch(block->items[i + 1]);
            block->items[i].~T();
        }
    } else {
        std::destroy_n(block->items, block->size);
    }
    // The items lie elsewhere only after push_back has grown the list, and that array is on the
    // heap even if the header is in an arena.
    if (block->items != reinterpret_cast<T*>(block + 1)) ::operator delete(block->items);
    // Read before the header is destroyed, since it is needed afterwards.
    XMLText::Owner* const owner = block->owner;
    block->~Block();
    if (owner)
        XMLText::release(owner);
    else
        ::operator delete(block);
}

template <typename T>
template <typename Source>
XMLList<T> XMLList<T>::take(std::vector<Source>& from, std::size_t begin, XMLTextArena* arena)
{
    XMLList list;
    list.block_ = allocate(from.size() - begin, arena);
    for (std::size_t i = begin; i < from.size(); ++i) {
        new (list.block_->items + list.block_->size) T(std::move(from[i]));
        // Raised after each construction, so size counts built items only, even if a constructor
        // throws.
        ++list.block_->size;
    }
    from.resize(begin);
    return list;
}

template <typename T>
XMLList<T> XMLList<T>::reserve(std::size_t capacity, XMLTextArena& arena)
{
    XMLList list;
    list.block_ = allocate(capacity, &arena);
    return list;
}

template <typename T>
template <typename... Args>
inline T& XMLList<T>::emplace(Args&&... args)
{
    // Capacity is not checked: the list must have been reserved with room for this item.
    T* const item = new (block_->items + block_->size) T(std::forward<Args>(args)...);
    ++block_->size;
    return *item;
}

template <typename T>
void XMLList<T>::fit(XMLTextArena& arena) noexcept
{
    const std::size_t size = block_->size;
    arena.unplace(sizeof(Block) + block_->capacity * sizeof(T), size == 0 ? 0 : sizeof(Block) + size * sizeof(T));
    if (size == 0) {
        block_->~Block();
        block_ = nullptr;
    } else {
        block_->capacity = size;
    }
}

template <typename T>
void XMLList<T>::moveTo(std::vector<T>& to, XMLTextArena& arena)
{
    to.insert(to.end(), std::make_move_iterator(begin()), std::make_move_iterator(end()));
    std::destroy_n(block_->items, block_->size);
    // With size at 0, fit takes its empty branch and leaves the list without a block.
    block_->size = 0;
    fit(arena);
}

template <typename T>
void XMLList<T>::push_back(T item)
{
    if (!block_) block_ = allocate(1, nullptr);
    Block& b = *block_;
    if (b.size == b.capacity) {
        const std::size_t capacity = 2 * b.capacity;
        T* items = static_cast<T*>(::operator new(capacity * sizeof(T)));
        std::uninitialized_move_n(b.items, b.size, items);
        std::destroy_n(b.items, b.size);
        // Items behind the header are freed with the block, so only an earlier separate array is
        // deleted here.
        if (b.items != reinterpret_cast<T*>(block_ + 1)) ::operator delete(b.items);
        b.items = items;
        b.capacity = capacity;
    }
    new (b.items + b.size) T(std::move(item));
    ++b.size;
}
