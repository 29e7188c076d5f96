#pragma once

#include "tqutil/tqutil_export.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Interns byte strings: each distinct string is stored once and numbered in order of
// arrival. Strings are never removed, so handles stay valid for the pool's lifetime.
// The two getHandle overloads hash differently; use one of them per pool.
class TQUTIL_API VnStringPool {
public:
    VnStringPool();

    int getHandle(const std::string& text);
    int getHandle(const std::vector<char>& bytes);
    // Valid until the next new string is added; throws for an unknown handle.
    const std::string& getString(int handle) const;
    // Doubles the table, placing every slot again by its stored hash.
    void growHashTable();
    // HashSize, Inserted, Collisions and TotalChars, one per line, to std::cout.
    void display() const;

private:
    struct Slot {
        std::int32_t handle;
        std::int64_t hash;
    };

    int findOrAdd(std::string_view bytes, std::int64_t hash);
    // First slot on the probe path of hash that is free or whose handle matches,
    // counting the steps.
    template <typename Matches>
    std::size_t probe(const std::vector<Slot>& table, std::int64_t hash, Matches&& matches);

    static constexpr std::int32_t emptyMarker = 0x7FFFFFFF;

    std::int64_t collisions_ = 0;
    std::int64_t growLimit_ = 5;
    std::vector<Slot> table_;
    std::vector<std::string> strings_;
};
