#pragma once

#include "adjacencygraph.h"
#include "exception.h"
#include "geom2.h"
#include "tqarray/array.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The pair lists from which the 2D and 3D objects build their adjacency graphs.
namespace adjpairs {

using Pairs = std::vector<std::pair<int, int>>;

// p stably ordered by its first (or second) elements: a counting sort over the range of the
// keys, which the lists of entity numbers fill densely; a sparse range is merge sorted.
inline void stableSortBy(Pairs& p, bool bySecond)
{
    const std::size_t n = p.size();
    if (n < 2)
        return;
    const std::pair<int, int>* in = p.data();
    int lo = bySecond ? in[0].second : in[0].first, hi = lo;
    for (std::size_t i = 1; i < n; ++i) {
        const int key = bySecond ? in[i].second : in[i].first;
        lo = key < lo ? key : lo;
        hi = key > hi ? key : hi;
    }
    const auto range = static_cast<std::size_t>(static_cast<std::int64_t>(hi) - lo + 1);
    if (range > 4 * n + 64) {
        std::stable_sort(p.begin(), p.end(), [bySecond](const auto& a, const auto& b) {
            return bySecond ? a.second < b.second : a.first < b.first;
        });
        return;
    }
    std::vector<std::size_t> next(range + 1, 0);
    std::size_t* at = next.data();
    for (std::size_t i = 0; i < n; ++i)
        ++at[static_cast<std::size_t>((bySecond ? in[i].second : in[i].first) - lo) + 1];
    for (std::size_t k = 0; k < range; ++k)
        at[k + 1] += at[k];
    Pairs sorted(n);
    std::pair<int, int>* out = sorted.data();
    for (std::size_t i = 0; i < n; ++i)
        out[at[static_cast<std::size_t>((bySecond ? in[i].second : in[i].first) - lo)]++] = in[i];
    p.swap(sorted);
}

// Lexicographic order, repeats removed.
inline void sortUnique(Pairs& p)
{
    stableSortBy(p, true);
    stableSortBy(p, false);
    std::pair<int, int>* d = p.data();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (kept == 0 || d[i].first != d[kept - 1].first || d[i].second != d[kept - 1].second)
            d[kept++] = d[i];
    p.resize(kept);
}

// composePairRelations of first with second, second sorted by its first element here.
inline Pairs composed(const Pairs& first, Pairs second)
{
    stableSortBy(second, false);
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

// The edges of an object by their ends: 2 x edges, start and end vertex, -1 for none.
struct EdgeTable {
    Array<int, 2> edgVtx;

    int numEdg() const { return static_cast<int>(edgVtx.dim(1)); }
    int start(int e) const { return edgVtx(0, e); }
    int end(int e) const { return edgVtx(1, e); }
    bool hasEnds(int e) const { return start(e) >= 0 && end(e) >= 0; }

    // (0, 0): the ends of every edge with two different ends, both ways.
    Lists vertexVertex() const
    {
        Lists l;
        for (int e = 0; e < numEdg(); ++e)
            if (hasEnds(e) && start(e) != end(e))
                l.plus.insert(l.plus.end(), {{start(e), end(e)}, {end(e), start(e)}});
        return l;
    }

    // (0, 1): +1 from the start, -1 from the end, 2 from the one vertex of a closed edge.
    Lists vertexEdge() const
    {
        Lists l;
        for (int e = 0; e < numEdg(); ++e) {
            if (!hasEnds(e))
                continue;
            if (start(e) == end(e)) {
                l.both.emplace_back(start(e), e);
            } else {
                l.plus.emplace_back(start(e), e);
                l.minus.emplace_back(end(e), e);
            }
        }
        return l;
    }
};

// The sides of an object: the entities one dimension below its top by the domains on their
// sides, 2 x entities, up and down domain.
struct SideTable {
    Array<int, 2> upDown;

    int numSides() const { return static_cast<int>(upDown.dim(1)); }

    // (top - 1, top): +1 for the up domain, -1 for the down one, 2 for a domain on both sides.
    Lists sideDomain() const
    {
        Pairs up, down;
        for (int s = 0; s < numSides(); ++s) {
            up.emplace_back(s, upDown(0, s));
            down.emplace_back(s, upDown(1, s));
        }
        Lists l;
        l.split(std::move(up), std::move(down));
        return l;
    }

    // (top, top): the two different domains of every side, both ways.
    Lists domainDomain() const
    {
        Lists l;
        for (int s = 0; s < numSides(); ++s)
            if (upDown(0, s) != upDown(1, s))
                l.plus.insert(l.plus.end(), {{upDown(0, s), upDown(1, s)}, {upDown(1, s), upDown(0, s)}});
        return l;
    }
};

// Empties graphs; false when there are no pairs. Pairs other than two rows of one length raise
// "Illegal_domain_type_in_adjacency_algorithm" (source and line the caller's).
inline bool startGraphs(const std::vector<std::vector<int>>& pairs,
                        std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs, const char* source, int line)
{
    graphs.clear();
    if (pairs.empty())
        return false;
    if (pairs.size() != 2 || pairs[0].size() != pairs[1].size())
        throw vnbase::Exception(source, line, "Illegal_domain_type_in_adjacency_algorithm");
    return true;
}

// Appends per pair (d1, d2) the graph of tables.lists(min, max) with its lists normalised,
// transposed for d1 > d2. A dimension outside 0 .. top raises
// "Illegal_domain_type_in_adjacency_algorithm", the graphs of the pairs before it kept.
template <typename Tables>
void appendGraphs(const std::vector<std::vector<int>>& pairs, int top, const Tables& tables,
                  std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs, const char* source, int line)
{
    const auto isDimension = [top](int d) { return d >= 0 && d <= top; };
    for (std::size_t k = 0; k < pairs[0].size(); ++k) {
        const int d1 = pairs[0][k], d2 = pairs[1][k];
        if (!isDimension(d1) || !isDimension(d2))
            throw vnbase::Exception(source, line, "Illegal_domain_type_in_adjacency_algorithm");
        Lists l = tables.lists(std::min(d1, d2), std::max(d1, d2));
        l.normalize();
        graphs.push_back(l.graph(d1 > d2));
    }
}

}  // namespace adjpairs
