#pragma once

#include "tqarray/array.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom2.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The pair lists from which the 2D and 3D objects build their adjacency graphs.
namespace adjpairs {

using Pairs = std::vector<std::pair<int, int>>;

// v stably ordered by key(element), an int: a counting sort over the range of the keys, which
// the lists of entity numbers fill densely; a sparse range is merge sorted.
template <typename T, typename Key>
void stableSortBy(std::vector<T>& v, const Key& key)
{
    const std::size_t n = v.size();
    if (n < 2)
        return;
    const T* in = v.data();
    int lo = key(in[0]), hi = lo;
    for (std::size_t i = 1; i < n; ++i) {
        const int k = key(in[i]);
        lo = k < lo ? k : lo;
        hi = k > hi ? k : hi;
    }
    const auto range = static_cast<std::size_t>(static_cast<std::int64_t>(hi) - lo + 1);
    if (range > 4 * n + 64) {
        std::stable_sort(v.begin(), v.end(), [&key](const T& a, const T& b) { return key(a) < key(b); });
        return;
    }
    std::vector<std::size_t> next(range + 1, 0);
    std::size_t* at = next.data();
    for (std::size_t i = 0; i < n; ++i)
        ++at[static_cast<std::size_t>(key(in[i]) - lo) + 1];
    for (std::size_t k = 0; k < range; ++k)
        at[k + 1] += at[k];
    std::vector<T> sorted(n);
    T* out = sorted.data();
    for (std::size_t i = 0; i < n; ++i)
        out[at[static_cast<std::size_t>(key(in[i]) - lo)]++] = in[i];
    v.swap(sorted);
}

// v stably ordered by (first(element), second(element)), both ints: stably by first, then each
// run of one first by second, by insertion where the run is short.
template <typename T, typename First, typename Second>
void stableSortByPair(std::vector<T>& v, const First& first, const Second& second)
{
    stableSortBy(v, first);
    T* d = v.data();
    const std::size_t n = v.size();
    constexpr std::size_t shortRun = 32;
    for (std::size_t lo = 0, hi = 0; lo < n; lo = hi) {
        const int key = first(d[lo]);
        for (hi = lo + 1; hi < n && first(d[hi]) == key;)
            ++hi;
        if (hi - lo > shortRun) {
            std::stable_sort(d + lo, d + hi, [&second](const T& a, const T& b) { return second(a) < second(b); });
            continue;
        }
        for (std::size_t i = lo + 1; i < hi; ++i) {
            const T x = d[i];
            std::size_t j = i;
            for (; j > lo && second(x) < second(d[j - 1]); --j)
                d[j] = d[j - 1];
            d[j] = x;
        }
    }
}

inline int firstOf(const std::pair<int, int>& p) { return p.first; }
inline int secondOf(const std::pair<int, int>& p) { return p.second; }

// Drops every element of v whose pair(element) equals that of the element kept before it.
template <typename T, typename Pair>
void dropRepeats(std::vector<T>& v, const Pair& pair)
{
    T* d = v.data();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (kept == 0 || pair(d[i]) != pair(d[kept - 1]))
            d[kept++] = d[i];
    v.resize(kept);
}

// Lexicographic order, repeats removed.
inline void sortUnique(Pairs& p)
{
    stableSortByPair(p, firstOf, secondOf);
    dropRepeats(p, [](const std::pair<int, int>& q) { return q; });
}

// composePairRelations of first with second, second sorted by its first element here.
inline Pairs composed(const Pairs& first, Pairs second)
{
    stableSortBy(second, firstOf);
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

    // The entries +1, then -1, then 2, each in the order of its list; (b, a) for transpose.
    std::shared_ptr<AdjacencyGraph<int>> graph(bool transpose) const
    {
        using Entry = AdjacencyGraph<int>::Entry;
        auto g = std::make_shared<AdjacencyGraph<int>>();
        g->entries.resize(plus.size() + minus.size() + both.size());
        Entry* out = g->entries.data();
        for (const auto& [list, value] : {std::pair(&plus, 1), std::pair(&minus, -1), std::pair(&both, 2)}) {
            const std::pair<int, int>* in = list->data();
            for (std::size_t i = 0; i < list->size(); ++i)
                *out++ = transpose ? Entry{in[i].second, in[i].first, value} : Entry{in[i].first, in[i].second, value};
        }
        return g;
    }

    // The entries of graph sorted by (from, to), repeats removed: those of the normalised lists
    // (a pair is in one list only), sorted.
    std::shared_ptr<AdjacencyGraph<int>> sortedGraph(bool transpose) const
    {
        using Entry = AdjacencyGraph<int>::Entry;
        std::shared_ptr<AdjacencyGraph<int>> g = graph(transpose);
        std::vector<Entry>& entries = g->entries;
        stableSortByPair(entries, [](const Entry& e) { return e[0]; }, [](const Entry& e) { return e[1]; });
        dropRepeats(entries, [](const Entry& e) { return std::pair(e[0], e[1]); });
        g->sorted = true;
        return g;
    }
};

// Element (row, k) of a table of two rows, taken from its column-major data.
inline int rowAt(const Array<int, 2>& table, int row, int k)
{
    return table.data()[2 * static_cast<std::size_t>(k) + static_cast<std::size_t>(row)];
}
inline int& rowAt(Array<int, 2>& table, int row, int k)
{
    return table.data()[2 * static_cast<std::size_t>(k) + static_cast<std::size_t>(row)];
}

// The edges of an object by their ends: 2 x edges, start and end vertex, -1 for none.
struct EdgeTable {
    Array<int, 2> edgVtx;

    int numEdg() const { return static_cast<int>(edgVtx.dim(1)); }
    int start(int e) const { return rowAt(edgVtx, 0, e); }
    int end(int e) const { return rowAt(edgVtx, 1, e); }
    bool hasEnds(int e) const { return start(e) >= 0 && end(e) >= 0; }

    // (0, 0): the ends of every edge with two different ends, both ways.
    Lists vertexVertex() const
    {
        Lists l;
        l.plus.reserve(2 * static_cast<std::size_t>(numEdg()));
        for (int e = 0; e < numEdg(); ++e)
            if (hasEnds(e) && start(e) != end(e))
                l.plus.insert(l.plus.end(), {{start(e), end(e)}, {end(e), start(e)}});
        return l;
    }

    // (0, 1): +1 from the start, -1 from the end, 2 from the one vertex of a closed edge.
    Lists vertexEdge() const
    {
        Lists l;
        l.plus.reserve(static_cast<std::size_t>(numEdg()));
        l.minus.reserve(static_cast<std::size_t>(numEdg()));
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
    // Row 0 the up domain, row 1 the down one.
    int side(int row, int s) const { return rowAt(upDown, row, s); }

    // (top - 1, top): +1 for the up domain, -1 for the down one, 2 for a domain on both sides.
    Lists sideDomain() const
    {
        Lists l;
        l.plus.reserve(static_cast<std::size_t>(numSides()));
        l.minus.reserve(static_cast<std::size_t>(numSides()));
        for (int s = 0; s < numSides(); ++s) {
            if (side(0, s) == side(1, s)) {
                l.both.emplace_back(s, side(0, s));
                continue;
            }
            l.plus.emplace_back(s, side(0, s));
            l.minus.emplace_back(s, side(1, s));
        }
        return l;
    }

    // (top, top): the two different domains of every side, both ways.
    Lists domainDomain() const
    {
        Lists l;
        l.plus.reserve(2 * static_cast<std::size_t>(numSides()));
        for (int s = 0; s < numSides(); ++s)
            if (side(0, s) != side(1, s))
                l.plus.insert(l.plus.end(), {{side(0, s), side(1, s)}, {side(1, s), side(0, s)}});
        return l;
    }
};

// False when there are no pairs. Pairs other than two rows of one length raise
// "Illegal_domain_type_in_adjacency_algorithm" (source and line the caller's).
inline bool hasPairs(const std::vector<std::vector<int>>& pairs, const char* source, int line)
{
    if (pairs.empty())
        return false;
    if (pairs.size() != 2 || pairs[0].size() != pairs[1].size())
        throw vnbase::Exception(source, line, "Illegal_domain_type_in_adjacency_algorithm");
    return true;
}

// "Illegal_domain_type_in_adjacency_algorithm" (source and line the caller's) unless d lies in
// 0 .. top.
inline void checkDimension(int d, int top, const char* source, int line)
{
    if (d < 0 || d > top)
        throw vnbase::Exception(source, line, "Illegal_domain_type_in_adjacency_algorithm");
}

// The lists of the pair (d1, d2) of tables: those of (min, max), transposed for d1 > d2.
template <typename Tables>
Lists listsOf(const Tables& tables, int d1, int d2)
{
    return tables.lists(std::min(d1, d2), std::max(d1, d2));
}

// Appends per pair (d1, d2) the graph of tables with its lists normalised. A dimension outside
// 0 .. top raises "Illegal_domain_type_in_adjacency_algorithm", the graphs of the pairs before it
// kept.
template <typename Tables>
void appendGraphs(const std::vector<std::vector<int>>& pairs, int top, const Tables& tables,
                  std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs, const char* source, int line)
{
    for (std::size_t k = 0; k < pairs[0].size(); ++k) {
        checkDimension(pairs[0][k], top, source, line);
        checkDimension(pairs[1][k], top, source, line);
        Lists l = listsOf(tables, pairs[0][k], pairs[1][k]);
        l.normalize();
        graphs.push_back(l.graph(pairs[0][k] > pairs[1][k]));
    }
}

// The sorted graphs of pairs made on request from the tables that read() returns (a shared
// pointer to constant tables), read now; pairs are checked as hasPairs and appendGraphs check
// them, and without pairs nothing is read.
template <typename Read>
vngeom::DomAdj::GraphMaker graphMaker(const std::vector<std::vector<int>>& pairs, int top, const Read& read,
                                      const char* source, int line)
{
    if (!hasPairs(pairs, source, line))
        return {};
    auto tables = read();
    for (const std::vector<int>& row : pairs)
        for (int d : row)
            checkDimension(d, top, source, line);
    return [tables = std::move(tables)](int d1, int d2) { return listsOf(*tables, d1, d2).sortedGraph(d1 > d2); };
}

}  // namespace adjpairs
