#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// A map from the non-negative keys below its size to values of T, held as one (value, level
// stamp) entry per key. An entry counts only while its stamp equals the map's current level,
// so a new level empties the map logically without touching the entries.
template <typename T>
class DirectLevelMap {
public:
    DirectLevelMap(std::size_t size, int level) : entries_(size), level_(level) {}

    // Stores the value and stamps the entry unless the key already counts; true when stored.
    bool insert(int key, const T& value)
    {
        Entry& entry = at(key);
        if (entry.stamp == level_) return false;
        entry.value = value;
        entry.stamp = level_;
        return true;
    }
    // The key's stored value, whatever its stamp.
    T lookup(int key) const { return at(key).value; }
    // False also for a key outside the map.
    bool contains(int key) const
    {
        return key >= 0 && static_cast<std::size_t>(key) < entries_.size() && at(key).stamp == level_;
    }

    void setLevel(int level) { level_ = level; }
    int getLevel() const { return level_; }
    std::size_t size() const { return entries_.size(); }
    // Added keys start uncounted at every level; the others keep their entries.
    void resize(std::size_t size) { entries_.resize(size); }

private:
    struct Entry {
        T value{};
        // Below every int level until first stamped.
        std::int64_t stamp = std::numeric_limits<std::int64_t>::min();
    };

    Entry& at(int key)
    {
        assert(key >= 0 && static_cast<std::size_t>(key) < entries_.size());
        return entries_[static_cast<std::size_t>(key)];
    }
    const Entry& at(int key) const
    {
        assert(key >= 0 && static_cast<std::size_t>(key) < entries_.size());
        return entries_[static_cast<std::size_t>(key)];
    }

    std::vector<Entry> entries_;
    int level_;
};
