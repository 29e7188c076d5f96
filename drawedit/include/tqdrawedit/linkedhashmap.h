#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

// A hash map that keeps its entries in insertion order, oldest first. Membership and erase by
// key take constant time; iteration runs from the oldest entry to the newest.
template <typename Key, typename Value, typename Hash = std::hash<Key>, typename Equal = std::equal_to<Key>>
class LinkedHashMap {
public:
    using Entry = std::pair<const Key, Value>;
    using const_iterator = typename std::list<Entry>::const_iterator;

    // Appends the entry; a key already present is not inserted again and keeps its place.
    bool insert(const Key& key, const Value& value)
    {
        if (index_.count(key) != 0) return false;
        entries_.emplace_back(key, value);
        try {
            index_.emplace(key, std::prev(entries_.end()));
        } catch (...) {
            entries_.pop_back();
            throw;
        }
        return true;
    }

    // Whether the key was there.
    bool erase(const Key& key)
    {
        const auto found = index_.find(key);
        if (found == index_.end()) return false;
        entries_.erase(found->second);
        index_.erase(found);
        return true;
    }

    bool contains(const Key& key) const { return index_.count(key) != 0; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The oldest entry; the map must not be empty.
    const Entry& front() const { return entries_.front(); }
    const Entry& back() const { return entries_.back(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    void clear()
    {
        index_.clear();
        entries_.clear();
    }

private:
    std::list<Entry> entries_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash, Equal> index_;
};
