#pragma once

#include "adjacencygraph.h"
#include "geom2.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The pair lists from which the 2D and 3D objects build their adjacency graphs.
namespace adjpairs {

using Pairs = std::vector<std::pair<int, int>>;

inline void sortUnique(Pairs& p)
{
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
}

// composePairRelations of first with second, second sorted by its first element here.
inline Pairs composed(const Pairs& first, Pairs second)
{
    std::sort(second.begin(), second.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Pairs out;
    vngeom::composePairRelations(first, second, out);
    return out;
}

inline void dropDiagonal(Pairs& p)
{
    p.erase(std::remove_if(p.begin(), p.end(), [](const auto& q) { return q.first == q.second; }), p.end());
}

// The entries of one graph by value: +1, -1 and 2.
struct Lists {
    Pairs plus, minus, both;

    // plus and minus sorted and unique.
    void normalize()
    {
        sortUnique(plus);
        sortUnique(minus);
    }

    // A pair in both (sorted, unique) inputs is 2, one only in first +1, only in second -1.
    void split(Pairs first, Pairs second)
    {
        sortUnique(first);
        sortUnique(second);
        std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(both));
        std::set_difference(first.begin(), first.end(), both.begin(), both.end(), std::back_inserter(plus));
        std::set_difference(second.begin(), second.end(), both.begin(), both.end(), std::back_inserter(minus));
    }

    std::shared_ptr<AdjacencyGraph<int>> graph(bool transpose) const
    {
        auto g = std::make_shared<AdjacencyGraph<int>>();
        g->entries.reserve(plus.size() + minus.size() + both.size());
        for (const auto& [list, value] : {std::pair(&plus, 1), std::pair(&minus, -1), std::pair(&both, 2)})
            for (const auto& [a, b] : *list)
                g->entries.push_back(transpose ? AdjacencyGraph<int>::Entry{b, a, value}
                                               : AdjacencyGraph<int>::Entry{a, b, value});
        return g;
    }
};

}  // namespace adjpairs
