/*
 * Builds adjacency graphs between vertices (0), edges (1) and regions (2) of the planar part, one
 * graph for each requested pair of dimensions. The edge ends, edge sides and isolated vertices are
 * read once and reused for all pairs. A pair is worked out with the lower dimension first,
 * collected in three lists for the values 1, -1 and 2, and turned round on output if the request
 * had the higher dimension first.
 */
#include "tqtolvexgeom/tolvex2part.h"

#include "adjacencygraph.h"
#include "exception.h"
#include "tqarray/array.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <utility>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// unique removes only neighbouring duplicates, so the sort has to come first.
void sortUnique(Pairs& p)
{
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
}

// (a, c) for every (a, b) of first and (b, c) of second.
Pairs compose(const Pairs& first, Pairs second)
{
    // The second list is a copy, so sorting it for the binary search leaves the caller's order
    // alone.
    std::sort(second.begin(), second.end());
    Pairs out;
    // INT_MIN makes the search land on the first pair with key b. From (4, 1) and {(1, 7), (1, 9),
    // (2, 5)} come (4, 7) and (4, 9). Repeated results are left for sortUnique.
    for (const auto& [a, b] : first)
        for (auto it = std::lower_bound(second.begin(), second.end(), std::pair(b, INT_MIN));
             it != second.end() && it->first == b; ++it)
            out.emplace_back(a, it->second);
    return out;
}

// The graph of one pair with d1 <= d2 from the three value lists.
struct Lists {
    Pairs plus, minus, both;

    std::shared_ptr<AdjacencyGraph<int>> graph(bool transposed)
    {
        // The third list needs no such pass, since each edge adds at most one entry to it.
        sortUnique(plus);
        sortUnique(minus);
        auto g = std::make_shared<AdjacencyGraph<int>>();
        for (const auto& [list, value] : {std::pair(&plus, 1), std::pair(&minus, -1), std::pair(&both, 2)})
            for (const auto& [a, b] : *list)
                g->entries.push_back(transposed ? std::array<int, 3>{b, a, value} : std::array<int, 3>{a, b, value});
        return g;
    }
};

}  // namespace

void Tolvex2Part::adj(const std::vector<std::vector<int>>& dimPairs,
                      std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs, bool ext) const
{
    graphs.clear();
    Array<int, 2> ev, ud;
    getEdgVtx(ev);
    getUpDown(ud, ext);
    std::vector<std::pair<bool, int>> isol;
    getVtxIsolDom(isol, ext);
    const int nE = getNumEdg();
    // The k-th request is split over two lists, dimPairs[0][k] and dimPairs[1][k], so the second
    // must be at least as long as the first.
    for (std::size_t k = 0; k < dimPairs[0].size(); ++k) {
        const int d1 = std::min(dimPairs[0][k], dimPairs[1][k]);
        const int d2 = std::max(dimPairs[0][k], dimPairs[1][k]);
        // After min and max, these two tests cover both numbers.
        if (d1 < 0 || d2 > 2)
            throw vnbase::Exception("tolvex2partadj", __LINE__, "Illegal_domain_type_in_adjacency_algorithm");
        Lists l;
        for (int e = 0; e < nE; ++e) {
            const int s = ev(0, e), t = ev(1, e), up = ud(0, e), down = ud(1, e);
            if (d1 == 0 && d2 == 0 && s != t) {
                // Neighbourhood is mutual, so both directions are stored. Two edges joining the
                // same vertices give duplicates that graph() removes.
                l.plus.emplace_back(s, t);
                l.plus.emplace_back(t, s);
            } else if (d1 == 0 && d2 == 1) {
                if (s == t) {
                    // A closed edge both starts and ends here, so it gets the single value 2 in
                    // place of a 1 and a -1.
                    l.both.emplace_back(s, e);
                } else {
                    l.plus.emplace_back(s, e);
                    l.minus.emplace_back(t, e);
                }
            } else if (d1 == 2 && d2 == 2 && up != down) {
                // An edge with the same region on both sides is skipped, so a region is not listed
                // as its own neighbour through it.
                l.plus.emplace_back(up, down);
                l.plus.emplace_back(down, up);
            }
        }
        if (d1 == 0 && d2 == 2) {
            Pairs vertexEdge, edgeRegion;
            for (int e = 0; e < nE; ++e) {
                vertexEdge.insert(vertexEdge.end(), {{ev(0, e), e}, {ev(1, e), e}});
                edgeRegion.insert(edgeRegion.end(), {{e, ud(0, e)}, {e, ud(1, e)}});
            }
            l.plus = compose(vertexEdge, edgeRegion);
            // Isolated vertices have no edge to lead to a region, so the composition misses them
            // and their region is added directly.
            for (int v = 0; v < static_cast<int>(isol.size()); ++v)
                if (isol[v].first)
                    l.plus.emplace_back(v, isol[v].second);
        } else if (d1 == 1 && d2 == 1) {
            Pairs edgeVertex, vertexEdge;
            for (int e = 0; e < nE; ++e) {
                edgeVertex.insert(edgeVertex.end(), {{e, ev(0, e)}, {e, ev(1, e)}});
                vertexEdge.insert(vertexEdge.end(), {{ev(0, e), e}, {ev(1, e), e}});
            }
            // Every edge reaches itself through its own end vertices; those pairs are dropped.
            for (const auto& p : compose(edgeVertex, vertexEdge))
                if (p.first != p.second)
                    l.plus.push_back(p);
        } else if (d1 == 1 && d2 == 2) {
            Pairs upSides, downSides;
            for (int e = 0; e < nE; ++e) {
                upSides.emplace_back(e, ud(0, e));
                downSides.emplace_back(e, ud(1, e));
            }
            // The set operations below require sorted input.
            std::sort(upSides.begin(), upSides.end());
            std::sort(downSides.begin(), downSides.end());
            // If edge 0 has up 1 and down 0, and edge 1 has 1 on both sides, then both gets (1,
            // 1), plus gets (0, 1) and minus gets (0, 0).
            std::set_intersection(upSides.begin(), upSides.end(), downSides.begin(), downSides.end(),
                                  std::back_inserter(l.both));
            std::set_difference(upSides.begin(), upSides.end(), l.both.begin(), l.both.end(),
                                std::back_inserter(l.plus));
            std::set_difference(downSides.begin(), downSides.end(), l.both.begin(), l.both.end(),
                                std::back_inserter(l.minus));
        }
        // Equal dimensions need no turning, because their lists already hold both directions.
        graphs.push_back(l.graph(dimPairs[0][k] > dimPairs[1][k]));
    }
}
