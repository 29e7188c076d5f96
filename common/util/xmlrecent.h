#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// A few items met lately, kept for the readers to find again before they look further.
namespace xmlrecent {

// The item of recent that matches, searched from the one found last on: tags mostly follow the
// order they were first read in. Else, second false, the item to hold a new one: one more while
// there are fewer than capacity, then the oldest's in turn.
template <typename T, typename Matches>
std::pair<T*, bool> find(std::vector<T>& recent, std::size_t& last, std::size_t& oldest, std::size_t capacity,
                         Matches&& matches)
{
    for (std::size_t i = 0, at = last; i < recent.size(); ++i, at = at + 1 < recent.size() ? at + 1 : 0) {
        if (matches(recent[at])) {
            last = at;
            return {&recent[at], true};
        }
    }
    if (recent.size() < capacity) return {&recent.emplace_back(), false};
    T* const item = &recent[oldest];
    oldest = (oldest + 1) % capacity;
    return {item, false};
}

}  // namespace xmlrecent
