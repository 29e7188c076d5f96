#pragma once

#include "tqutil/prop.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// An entry with its name.
struct NamedEntry {
    std::string name;
    ValInfo info;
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
// table at most half full. Each slot holds a name's hash and its entry, which holds the name.
class NameIndex {
public:
    NamedEntry* find(std::string_view name) const { return find(name, nameHash(name)); }

    // The entry of the name whose hash is given.
    NamedEntry* find(std::string_view name, std::uint64_t hash) const
    {
        const std::size_t i = locate(name, hash);
        return i == npos ? nullptr : slots_[i].entry;
    }

    std::size_t size() const { return count_; }

    // The entry's name, of the hash given, must not be in the index yet. Throws nothing when
    // room for it was reserved.
    void insert(std::uint64_t hash, NamedEntry* entry)
    {
        reserve(count_ + 1);
        place(Slot{hash, entry});
        ++count_;
    }

    // Takes the name out; its entry, null when it had none.
    NamedEntry* erase(std::string_view name)
    {
        std::size_t i = locate(name, nameHash(name));
        if (i == npos)
            return nullptr;
        NamedEntry* const erased = slots_[i].entry;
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
        return erased;
    }

    void clear()
    {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }

    // Room for n names.
    void reserve(std::size_t n)
    {
        if (2 * n <= slots_.size())
            return;
        std::size_t size = std::max<std::size_t>(16, 2 * slots_.size());
        while (size < 2 * n)
            size *= 2;
        rehash(size);
    }

    // The entries in slot order.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const Slot& slot : slots_)
            if (slot.entry != nullptr)
                visit(*slot.entry);
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        // Null for an empty slot.
        NamedEntry* entry = nullptr;
    };

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The slot of the name, npos when it has none.
    std::size_t locate(std::string_view name, std::uint64_t hash) const
    {
        if (slots_.empty())
            return npos;
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.entry == nullptr)
                return npos;
            if (slot.hash == hash && slot.entry->name == name)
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

// Storage of entries in chunks that never move, so that an entry, its name and its value stay
// where they are while others come and go; the slots of released entries are used again.
class EntryStore {
public:
    EntryStore() = default;
    EntryStore(const EntryStore&) = delete;
    EntryStore& operator=(const EntryStore&) = delete;

    // An unused slot, with an empty name and entry.
    NamedEntry& acquire()
    {
        if (!vacant_.empty()) {
            NamedEntry& reused = *vacant_.back();
            vacant_.pop_back();
            return reused;
        }
        if (usedInLast_ == lastSize_)
            addChunk();
        return chunks_.back()[usedInLast_++];
    }

    // Empties an acquired slot for later use; throws nothing.
    void release(NamedEntry& entry) noexcept
    {
        entry = NamedEntry{};
        // Never grows: room for every slot is reserved with its chunk.
        vacant_.push_back(&entry);
    }

    void clear()
    {
        vacant_.clear();
        chunks_.clear();
        capacity_ = 0;
        lastSize_ = 0;
        usedInLast_ = 0;
    }

private:
    // Each chunk twice the size of the one before, so that n entries take about log n of them.
    void addChunk()
    {
        const std::size_t size = std::max<std::size_t>(8, 2 * lastSize_);
        vacant_.reserve(capacity_ + size);
        chunks_.reserve(chunks_.size() + 1);
        chunks_.push_back(std::make_unique<NamedEntry[]>(size));
        capacity_ += size;
        lastSize_ = size;
        usedInLast_ = 0;
    }

    std::vector<std::unique_ptr<NamedEntry[]>> chunks_;
    std::vector<NamedEntry*> vacant_;
    std::size_t capacity_ = 0;
    std::size_t lastSize_ = 0;
    std::size_t usedInLast_ = 0;
};

// The entries, with a hash index over their names for lookups by exact name; walks in name
// order sort the entries.
class PropImpl {
public:
    PropImpl() = default;
    PropImpl(const PropImpl& other)
    {
        index_.reserve(other.index_.size());
        other.index_.forEach([this](const NamedEntry& entry) { at(entry.name) = entry.info; });
    }
    PropImpl& operator=(const PropImpl&) = delete;

    // The entries ordered by name, byte-wise.
    std::vector<const NamedEntry*> inNameOrder() const
    {
        std::vector<const NamedEntry*> ordered;
        ordered.reserve(index_.size());
        index_.forEach([&ordered](const NamedEntry& entry) { ordered.push_back(&entry); });
        std::sort(ordered.begin(), ordered.end(),
                  [](const NamedEntry* a, const NamedEntry* b) { return a->name < b->name; });
        return ordered;
    }

    std::size_t size() const { return index_.size(); }

    ValInfo* find(const std::string& name)
    {
        NamedEntry* entry = index_.find(name);
        return entry == nullptr ? nullptr : &entry->info;
    }
    const ValInfo* find(const std::string& name) const
    {
        const NamedEntry* entry = index_.find(name);
        return entry == nullptr ? nullptr : &entry->info;
    }

    // The entry of the name, made empty and unchecked when there is none.
    ValInfo& at(const std::string& name)
    {
        const std::uint64_t hash = nameHash(name);
        if (NamedEntry* entry = index_.find(name, hash))
            return entry->info;
        index_.reserve(index_.size() + 1);
        NamedEntry& added = store_.acquire();
        try {
            added.name = name;
        } catch (...) {
            store_.release(added);
            throw;
        }
        index_.insert(hash, &added);
        return added.info;
    }

    void erase(const std::string& name)
    {
        if (NamedEntry* erased = index_.erase(name))
            store_.release(*erased);
    }

    void clear()
    {
        index_.clear();
        store_.clear();
    }

private:
    EntryStore store_;
    // Points to the entries of store_, which never move.
    NameIndex index_;
};

}  // namespace vnbase::detail
