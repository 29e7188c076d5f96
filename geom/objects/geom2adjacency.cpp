#include "tqgeom/geom2.h"

#include "adjcache.h"
#include "adjpairs.h"
#include "tqarray/array.h"
#include "tqgeom/dom2adj.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

constexpr const char* geom2adjacencySource = "geom2";

using adjpairs::Lists;
using adjpairs::Pairs;
using adjpairs::composed;

// The tables of one object, read once for all pairs.
struct Tables : adjpairs::EdgeTable, adjpairs::SideTable {
    std::vector<std::pair<bool, int>> isolation;

    // The lists of a pair with d1 <= d2.
    Lists lists(int d1, int d2) const
    {
        if (d1 == 0 && d2 == 0)
            return vertexVertex();
        if (d1 == 0 && d2 == 1)
            return vertexEdge();
        if (d1 == 1 && d2 == 2)
            return sideDomain();
        if (d1 == 2)
            return domainDomain();
        Lists l;
        const int n = numEdg();
        if (d1 == 0) {  // (0, 2)
            l.plus.reserve(4 * static_cast<std::size_t>(n) + isolation.size());
            for (int e = 0; e < n; ++e)
                if (hasEnds(e))
                    for (int row = 0; row < 2; ++row)
                        l.plus.insert(l.plus.end(), {{start(e), side(row, e)}, {end(e), side(row, e)}});
            for (int v = 0; v < static_cast<int>(isolation.size()); ++v)
                if (isolation[v].first)
                    l.plus.emplace_back(v, isolation[v].second);
        } else {  // (1, 1)
            Pairs edgeVertices, vertexEdges;
            for (int e = 0; e < n; ++e)
                if (hasEnds(e)) {
                    edgeVertices.insert(edgeVertices.end(), {{e, start(e)}, {e, end(e)}});
                    vertexEdges.insert(vertexEdges.end(), {{start(e), e}, {end(e), e}});
                }
            l.plus = composed(edgeVertices, std::move(vertexEdges));
            adjpairs::dropDiagonal(l.plus);
        }
        return l;
    }
};

// The tables of g; raw as Geom2::adj takes it.
std::shared_ptr<const Tables> readTables(const Geom2& g, bool raw)
{
    auto t = std::make_shared<Tables>();
    g.getEdgVtx(t->edgVtx);
    g.getUpDown(t->upDown, raw);
    g.getVtxIsolDom(t->isolation, raw);
    if (t->upDown.dim(1) != t->edgVtx.dim(1))
        throw vnbase::Exception(geom2adjacencySource, __LINE__, "TOLVEX_assertion_failure");
    return t;
}

}  // namespace

void Geom2::adj(const std::vector<std::vector<int>>& pairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
                bool raw) const
{
    graphs.clear();
    if (adjpairs::hasPairs(pairs, geom2adjacencySource, __LINE__))
        adjpairs::appendGraphs(pairs, 2, *readTables(*this, raw), graphs, geom2adjacencySource, __LINE__);
}

std::shared_ptr<vngeom::DomAdj> Geom2::getDomAdjPartial(const std::vector<std::vector<int>>& pairs) const
{
    return adjcache::partial<vngeom::Dom2Adj>(
        adjCache_, *this, getSDim(), pairs, [this] { return readTables(*this, true); }, geom2adjacencySource, __LINE__);
}

std::shared_ptr<vngeom::DomAdj> Geom2::getDomAdj() const
{
    return adjcache::cachedOrBuilt(adjCache_, *this, geom2adjacencySource, __LINE__,
                                   [&] { return getDomAdjPartial(adjcache::everyPair(2)); });
}

void Geom2::resetAdjCache() { adjcache::reset(adjCache_); }

namespace vngeom {

void composePairRelations(const std::vector<std::pair<int, int>>& first, const std::vector<std::pair<int, int>>& second,
                          std::vector<std::pair<int, int>>& out)
{
    if (second.empty())
        return;
    const int lo = second.front().first, hi = second.back().first;
    if (hi < lo)
        throw vnbase::Exception(geom2adjacencySource, __LINE__, "TOLVEX_assertion_failure");
    std::vector<int> runStart(static_cast<std::size_t>(static_cast<std::int64_t>(hi) - lo + 1), 0);
    for (std::size_t i = second.size(); i-- > 0;)
        runStart[static_cast<std::size_t>(static_cast<std::int64_t>(second[i].first) - lo)] = static_cast<int>(i);
    const auto byKey = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; };
    for (const auto& [a, m] : first) {
        if (m < 0) {
            const auto run = std::equal_range(second.begin(), second.end(), std::pair(~m, 0), byKey);
            for (auto it = run.first; it != run.second; ++it)
                out.emplace_back(a, it->second < 0 ? it->second : ~it->second);
        } else if (m >= lo && m <= hi) {
            for (auto i = static_cast<std::size_t>(runStart[static_cast<std::size_t>(static_cast<std::int64_t>(m) - lo)]); i < second.size() && second[i].first == m;
                 ++i)
                out.emplace_back(a, second[i].second);
        }
    }
}

}  // namespace vngeom
