#include "tqutil/vnstringpool.h"

#include "tqutil/exception.h"

#include <iostream>

namespace {

// 32-bit FNV-1a over sign-extended bytes, folded to the low byte.
std::int64_t vnstringpoolHashText(std::string_view text)
{
    std::uint32_t h = 0x811C9DC5u;
    for (const char c : text)
        h = (h ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)))) * 16777619u;
    const std::uint32_t folded = h ^ (h >> 8) ^ (h >> 16) ^ (h >> 24);
    return static_cast<std::int32_t>(folded);
}

// x += x << shift, wrapping.
std::int32_t addShifted(std::int32_t x, int shift)
{
    const auto u = static_cast<std::uint32_t>(x);
    return static_cast<std::int32_t>(u + (u << shift));
}

std::int64_t hashBytes(std::string_view bytes)
{
    std::uint32_t h = 1;
    for (const char c : bytes) {
        std::int32_t x = static_cast<signed char>(c);
        x = addShifted(x, 12);
        x ^= x >> 22;
        x = addShifted(x, 4);
        x ^= x >> 9;
        x = addShifted(x, 10);
        x ^= x >> 2;
        x = addShifted(x, 7);
        x ^= x >> 12;
        h = h * 31u + static_cast<std::uint32_t>(x & 0x7FFFFFFF);
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace

VnStringPool::VnStringPool() : table_(8, Slot{emptyMarker, 0}) {}

int VnStringPool::getHandle(const std::string& text)
{
    return findOrAdd(text, vnstringpoolHashText(text));
}

int VnStringPool::getHandle(const std::vector<char>& bytes)
{
    const std::string_view view(bytes.data(), bytes.size());
    return findOrAdd(view, hashBytes(view));
}

template <typename Matches>
std::size_t VnStringPool::probe(const std::vector<Slot>& table, std::int64_t hash, Matches&& matches)
{
    const std::uint64_t mask = table.size() - 1;
    const std::uint64_t step = (static_cast<std::uint64_t>(hash) >> 5) | 1u;
    std::uint64_t slot = static_cast<std::uint64_t>(hash) & mask;
    while (table[slot].handle != emptyMarker && !matches(table[slot].handle)) {
        ++collisions_;
        slot = (slot + step) & mask;
    }
    return slot;
}

int VnStringPool::findOrAdd(std::string_view bytes, std::int64_t hash)
{
    const std::size_t slot = probe(table_, hash, [&](std::int32_t handle) { return strings_[handle] == bytes; });
    if (table_[slot].handle != emptyMarker)
        return table_[slot].handle;
    const auto handle = static_cast<std::int32_t>(strings_.size());
    strings_.emplace_back(bytes);
    table_[slot] = Slot{handle, hash};
    // >= rather than ==: a growth that ran out of memory is retried with the next string.
    if (handle >= growLimit_)
        growHashTable();
    return handle;
}

void VnStringPool::growHashTable()
{
    // Free old slots are placed too (hash 0): they only mark a free slot free again.
    std::vector<Slot> grown(2 * table_.size(), Slot{emptyMarker, 0});
    for (const Slot& old : table_)
        grown[probe(grown, old.hash, [](std::int32_t) { return false; })] = old;
    table_.swap(grown);
    growLimit_ *= 2;
}

const std::string& VnStringPool::getString(int handle) const
{
    if (handle < 0 || static_cast<std::size_t>(handle) >= strings_.size())
        throw vnbase::Exception(__FILE__, __LINE__, "Internal error: Invalid string pool handle.");
    return strings_[handle];
}

void VnStringPool::display() const
{
    std::size_t totalChars = 0;
    for (const std::string& s : strings_)
        totalChars += s.size();
    std::cout << "HashSize:    " << table_.size() << std::endl;
    std::cout << "Inserted:    " << strings_.size() << std::endl;
    std::cout << "Collisions:  " << collisions_ << std::endl;
    std::cout << "TotalChars:  " << totalChars << std::endl;
}
