#pragma once

#include "prop.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vnbase::detail {

enum : std::int32_t { Unchecked = 0, Valid = 1 };

// One property: an optional instance check, the value and its state.
struct ValInfo {
    std::shared_ptr<Check> check;
    vnboost::any value;
    std::int32_t state = Unchecked;
};

// Hash of a name for NameIndex: eight bytes at a time, each step a 128-bit multiply folded.
inline std::uint64_t nameHash(std::string_view name)
{
    const auto fold = [](std::uint64_t x) {
        const unsigned __int128 product = static_cast<unsigned __int128>(x) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    };
    const auto load64 = [](const char* p) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        return word;
    };
    const auto load32 = [](const char* p) {
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        return static_cast<std::uint64_t>(word);
    };
    const char* p = name.data();
    const std::size_t n = name.size();
    std::uint64_t h = 0xD6E8FEB86659FD93ull ^ n;
    if (n >= 8) {
        // Whole words, then the last eight bytes (overlapping the words before when n is no multiple of 8).
        const char* last = p + n - 8;
        for (; p < last; p += 8) h = fold(h ^ load64(p));
        return fold(h ^ load64(last));
    }
    if (n >= 4) return fold(h ^ (load32(p) << 32 | load32(p + n - 4)));
    if (n > 0) {
        const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
        h ^= byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1);
    }
    return fold(h);
}

// Index of the entries by exact name: open addressing with linear probes in a power-of-two
// table at most half full. The names are viewed, not copied: they must outlive their slots.
class NameIndex {
public:
    ValInfo* find(std::string_view name) const
    {
        const std::size_t i = locate(name);
        return i == npos ? nullptr : slots_[i].entry;
    }

    // The name must not be in the index yet.
    void insert(std::string_view name, ValInfo* entry)
    {
        if (2 * (count_ + 1) > slots_.size())
            rehash(std::max<std::size_t>(16, 2 * slots_.size()));
        place(Slot{nameHash(name), name.data(), name.size(), entry});
        ++count_;
    }

    void erase(std::string_view name)
    {
        std::size_t i = locate(name);
        if (i == npos)
            return;
        // Moves back every later slot of the run that may sit in the freed one.
        for (std::size_t j = (i + 1) & mask_; slots_[j].entry != nullptr; j = (j + 1) & mask_) {
            const std::size_t home = slots_[j].hash & mask_;
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot{};
        --count_;
    }

    void clear()
    {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }

    void reserve(std::size_t n)
    {
        std::size_t size = 16;
        while (size < 2 * n)
            size *= 2;
        if (size > slots_.size())
            rehash(size);
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        const char* name = nullptr;
        std::size_t size = 0;
        // Null for an empty slot.
        ValInfo* entry = nullptr;
    };

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The slot of the name, npos when it has none.
    std::size_t locate(std::string_view name) const
    {
        if (slots_.empty())
            return npos;
        const std::uint64_t hash = nameHash(name);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.entry == nullptr)
                return npos;
            if (slot.hash == hash && slot.size == name.size() && std::memcmp(slot.name, name.data(), name.size()) == 0)
                return i;
        }
    }

    void place(const Slot& added)
    {
        std::size_t i = added.hash & mask_;
        while (slots_[i].entry != nullptr)
            i = (i + 1) & mask_;
        slots_[i] = added;
    }

    void rehash(std::size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(slots_);
        mask_ = size - 1;
        for (const Slot& slot : old)
            if (slot.entry != nullptr)
                place(slot);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

// The entries in name order, with a hash index over the names for lookups by exact name.
class PropImpl {
public:
    using Entries = std::map<std::string, ValInfo>;

    PropImpl() = default;
    PropImpl(const PropImpl& other) : entries_(other.entries_) { reindex(); }
    PropImpl& operator=(const PropImpl&) = delete;

    const Entries& entries() const { return entries_; }

    ValInfo* find(const std::string& name) { return index_.find(name); }
    const ValInfo* find(const std::string& name) const { return index_.find(name); }

    // The entry of the name, made empty and unchecked when there is none.
    ValInfo& at(const std::string& name)
    {
        if (ValInfo* entry = find(name))
            return *entry;
        const auto [it, added] = entries_.try_emplace(name);
        try {
            index_.insert(it->first, &it->second);
        } catch (...) {
            entries_.erase(it);
            throw;
        }
        return it->second;
    }

    void erase(const std::string& name)
    {
        const auto found = entries_.find(name);
        if (found == entries_.end())
            return;
        index_.erase(found->first);
        entries_.erase(found);
    }

    void clear()
    {
        index_.clear();
        entries_.clear();
    }

private:
    void reindex()
    {
        index_.reserve(entries_.size());
        for (auto& [name, entry] : entries_)
            index_.insert(name, &entry);
    }

    Entries entries_;
    // Views the names held by entries_, whose nodes never move.
    NameIndex index_;
};

}  // namespace vnbase::detail
