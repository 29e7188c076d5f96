#pragma once

#include <cstddef>
#include <vector>

namespace tqtolvexgeom {

// Asks for what pointer gives of the item a few places after position i to be loaded. The curve
// or surface of a table entry, or its face's edge list, lies elsewhere in memory: a walk over
// tables larger than the cache then overlaps those misses rather than waiting for each in turn.
template <typename Item, typename Pointer>
void prefetchAhead(const std::vector<Item>& items, std::size_t i, Pointer pointer)
{
    constexpr std::size_t ahead = 8;
    if (i + ahead < items.size())
        __builtin_prefetch(pointer(items[i + ahead]));
}

}  // namespace tqtolvexgeom
