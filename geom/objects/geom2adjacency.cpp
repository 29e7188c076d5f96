#include "geom2.h"

#include "adjcache.h"
#include "adjpairs.h"
#include "dom2adj.h"
#include "exception.h"
#include "tqarray/array.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

constexpr const char* geom2adjacencySource = "geom2";

using adjpairs::Lists;
using adjpairs::Pairs;
using adjpairs::composed;

// The tables of one object, read once for all pairs.
struct Tables {
    Array<int, 2> edgVtx, upDown;
    std::vector<std::pair<bool, int>> isolation;

    int numEdg() const { return static_cast<int>(edgVtx.dim(1)); }
    int start(int e) const { return edgVtx(0, e); }
    int end(int e) const { return edgVtx(1, e); }
    bool hasEnds(int e) const { return start(e) >= 0 && end(e) >= 0; }

    // The lists of a pair with d1 <= d2.
    Lists lists(int d1, int d2) const
    {
        Lists l;
        const int n = numEdg();
        if (d1 == 0 && d2 == 0) {
            for (int e = 0; e < n; ++e)
                if (hasEnds(e) && start(e) != end(e))
                    l.plus.insert(l.plus.end(), {{start(e), end(e)}, {end(e), start(e)}});
        } else if (d1 == 0 && d2 == 1) {
            for (int e = 0; e < n; ++e) {
                if (!hasEnds(e))
                    continue;
                if (start(e) == end(e)) {
                    l.both.emplace_back(start(e), e);
                } else {
                    l.plus.emplace_back(start(e), e);
                    l.minus.emplace_back(end(e), e);
                }
            }
        } else if (d1 == 0 && d2 == 2) {
            Pairs vertexEdge, edgeRegion;
            for (int e = 0; e < n; ++e) {
                if (hasEnds(e))
                    vertexEdge.insert(vertexEdge.end(), {{start(e), e}, {end(e), e}});
                edgeRegion.insert(edgeRegion.end(), {{e, upDown(0, e)}, {e, upDown(1, e)}});
            }
            l.plus = composed(vertexEdge, std::move(edgeRegion));
            for (int v = 0; v < static_cast<int>(isolation.size()); ++v)
                if (isolation[v].first)
                    l.plus.emplace_back(v, isolation[v].second);
        } else if (d1 == 1 && d2 == 1) {
            Pairs edgeVertex, vertexEdge;
            for (int e = 0; e < n; ++e)
                if (hasEnds(e)) {
                    edgeVertex.insert(edgeVertex.end(), {{e, start(e)}, {e, end(e)}});
                    vertexEdge.insert(vertexEdge.end(), {{start(e), e}, {end(e), e}});
                }
            l.plus = composed(edgeVertex, std::move(vertexEdge));
            adjpairs::dropDiagonal(l.plus);
        } else if (d1 == 1 && d2 == 2) {
            Pairs up, down;
            for (int e = 0; e < n; ++e) {
                up.emplace_back(e, upDown(0, e));
                down.emplace_back(e, upDown(1, e));
            }
            l.split(std::move(up), std::move(down));
        } else {
            for (int e = 0; e < n; ++e)
                if (upDown(0, e) != upDown(1, e))
                    l.plus.insert(l.plus.end(), {{upDown(0, e), upDown(1, e)}, {upDown(1, e), upDown(0, e)}});
        }
        l.normalize();
        return l;
    }
};

bool isDimension(int d) { return d >= 0 && d <= 2; }

}  // namespace

void Geom2::adj(const std::vector<std::vector<int>>& pairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
                bool raw) const
{
    graphs.clear();
    if (pairs.empty())
        return;
    if (pairs.size() != 2 || pairs[0].size() != pairs[1].size())
        throw vnbase::Exception(geom2adjacencySource, __LINE__, "Illegal_domain_type_in_adjacency_algorithm");
    Tables t;
    getEdgVtx(t.edgVtx);
    getUpDown(t.upDown, raw);
    getVtxIsolDom(t.isolation, raw);
    if (t.upDown.dim(1) != t.edgVtx.dim(1))
        throw vnbase::Exception(geom2adjacencySource, __LINE__, "TOLVEX_assertion_failure");
    for (std::size_t k = 0; k < pairs[0].size(); ++k) {
        const int d1 = pairs[0][k], d2 = pairs[1][k];
        if (!isDimension(d1) || !isDimension(d2))
            throw vnbase::Exception(geom2adjacencySource, __LINE__, "Illegal_domain_type_in_adjacency_algorithm");
        graphs.push_back(t.lists(std::min(d1, d2), std::max(d1, d2)).graph(d1 > d2));
    }
}

std::shared_ptr<vngeom::DomAdj> Geom2::getDomAdjPartial(const std::vector<std::vector<int>>& pairs) const
{
    if (auto cached = adjcache::readChecked(adjCache_, *this, geom2adjacencySource, __LINE__))
        return cached;
    std::vector<int> counts;
    for (int d = 0; d <= getSDim(); ++d)
        counts.push_back(getNumEnt(d));
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    adj(pairs, graphs, true);
    return std::make_shared<vngeom::Dom2Adj>(getSDim(), counts, pairs, graphs, getNumFiniteVoids());
}

std::shared_ptr<vngeom::DomAdj> Geom2::getDomAdj() const
{
    static const std::vector<std::vector<int>> everyPair{{0, 0, 0, 1, 1, 2}, {0, 1, 2, 1, 2, 2}};
    return adjcache::cachedOrBuilt(adjCache_, *this, geom2adjacencySource, __LINE__,
                                   [&] { return getDomAdjPartial(everyPair); });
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
