#pragma once

#include "prop.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vnbase::detail {

enum : std::int32_t { Unchecked = 0, Valid = 1 };

// One property: an optional instance check, the value and its state.
struct ValInfo {
    std::shared_ptr<Check> check;
    vnboost::any value;
    std::int32_t state = Unchecked;
};

// The entries in name order, with a hash index over the names for lookups by exact name.
class PropImpl {
public:
    using Entries = std::map<std::string, ValInfo>;

    PropImpl() = default;
    PropImpl(const PropImpl& other) : entries_(other.entries_) { reindex(); }
    PropImpl& operator=(const PropImpl&) = delete;

    const Entries& entries() const { return entries_; }

    ValInfo* find(const std::string& name)
    {
        const auto found = index_.find(name);
        return found == index_.end() ? nullptr : found->second;
    }
    const ValInfo* find(const std::string& name) const { return const_cast<PropImpl*>(this)->find(name); }

    // The entry of the name, made empty and unchecked when there is none.
    ValInfo& at(const std::string& name)
    {
        if (ValInfo* entry = find(name))
            return *entry;
        const auto [it, added] = entries_.try_emplace(name);
        try {
            index_.emplace(it->first, &it->second);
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
            index_.emplace(name, &entry);
    }

    Entries entries_;
    // Keys view the names held by entries_, whose nodes never move.
    std::unordered_map<std::string_view, ValInfo*> index_;
};

}  // namespace vnbase::detail
