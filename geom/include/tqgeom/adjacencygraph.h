#pragma once

#include <algorithm>
#include <array>
#include <vector>

// The signed adjacency between the entities of one pair of dimensions: (from, to, sign) triples.
template <typename T>
class AdjacencyGraph {
public:
    using Entry = std::array<T, 3>;

    std::vector<Entry> entries;
    bool sorted = false;

    // Sorts the entries by (from, to) on the first call. It writes to the graph, so concurrent
    // callers hold the graph lock.
    const std::vector<Entry>& getSortedEntries()
    {
        if (!sorted) {
            std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
                return a[0] != b[0] ? a[0] < b[0] : a[1] < b[1];
            });
            sorted = true;
        }
        return entries;
    }
};
