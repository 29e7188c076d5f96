/*
 * Joins edges into chains that run through vertices flagged as removed. getEdgeChains takes the
 * edges in index order and lets ChainGrower search outwards from an edge that touches such a
 * vertex; both share the visited marks and the directions. The members found are sorted by
 * position and stored as pairs of edge and direction. A chain that closes on itself is cut into
 * two halves, which clears two flags in the caller's removed list, so that list is an output as
 * well as an input.
 */
#include "tqgeom/virtualtopo.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using ChainGroups = VirtualTopo::Groups;

// An empty list means that no flag is set.
bool flagSet(const std::vector<int>& flags, int i) { return !flags.empty() && flags.at(static_cast<std::size_t>(i)) != 0; }

// The vertex of an edge whose entry sign is sign (its first entry when that matches).
int vertexWithSign(const DomAdj::AdjList& vertices, int sign)
{
    // The second entry is returned without a test, so the edge must have two entries.
    return vertices[0].second == sign ? vertices[0].first : vertices[1].first;
}

// Grows one chain across removed vertices from edge g; members are (edge, position) pairs.
class ChainGrower {
public:
    // visited and dir belong to the caller and carry over from one grow to the next, so they must
    // outlive the grower.
    ChainGrower(const std::vector<int>& removed, const std::vector<int>& single, const std::vector<int>& collapse,
                const DomAdj::AdjLists& vtxEdges, const DomAdj::AdjLists& edgVtxs, std::vector<bool>& visited,
                std::vector<int>& dir)
        : removed_(removed), single_(single), collapse_(collapse), vtxEdges_(vtxEdges), edgVtxs_(edgVtxs),
          visited_(visited), dir_(dir)
    {
    }

    std::vector<std::pair<int, int>> grow(int g)
    {
        // A stack entry holds edge, position and orientation. The first edge sits at 0; positions
        // fall towards the start of the chain and rise towards its end.
        std::vector<std::tuple<int, int, int>> stack{{g, 0, 1}};
        std::vector<std::pair<int, int>> members;
        std::set<int> expanded;
        while (!stack.empty()) {
            const auto [u, p, w] = stack.back();
            stack.pop_back();
            const auto& uv = edgVtxs_.at(static_cast<std::size_t>(u));
            // In a loop an edge can be stacked from both sides; the second time it is dropped
            // here.
            if (visited_[static_cast<std::size_t>(u)] || uv.size() != 2)
                continue;
            // An edge flagged in collapse stays unmarked, so chains grown from other edges can
            // take it in too.
            if (!flagSet(collapse_, u))
                visited_[static_cast<std::size_t>(u)] = true;
            members.emplace_back(u, p);
            dir_[static_cast<std::size_t>(u)] = w > 0 ? 1 : -1;
            for (std::size_t j = 0; j < 2; ++j) {
                const auto [h, sign] = uv[j];
                if (removed_.at(static_cast<std::size_t>(h)) == 0 || expanded.count(h))
                    continue;
                for (const auto& [l, s] : vtxEdges_.at(static_cast<std::size_t>(h))) {
                    // When collapse is given, just the edges flagged in it are joined on.
                    if (flagSet(single_, l) || l == u || visited_.at(static_cast<std::size_t>(l)) ||
                        (!collapse_.empty() && collapse_.at(static_cast<std::size_t>(l)) == 0))
                        continue;
                    // Sign 1 marks the start of an edge and -1 its end. Leaving an edge at
                    // position 0 with w = 1 by its end gives position 1; there a neighbour with s
                    // = 1 gets orientation 1, and one with s = -1 gets -1 because it is run
                    // backwards.
                    stack.emplace_back(l, w * sign > 0 ? p - 1 : p + 1, -(w * sign) * s);
                    expanded.insert(h);
                }
            }
        }
        std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return members;
    }

private:
    const std::vector<int>& removed_;
    const std::vector<int>& single_;
    const std::vector<int>& collapse_;
    const DomAdj::AdjLists& vtxEdges_;
    const DomAdj::AdjLists& edgVtxs_;
    std::vector<bool>& visited_;
    std::vector<int>& dir_;
};

// The members from first to last, each as (edge, its direction).
DomAdj::EdgeChain orientedChain(const std::vector<std::pair<int, int>>& members, std::size_t first, std::size_t last,
                                const std::vector<int>& dir)
{
    // Directions are read from the shared dir, so a chain must be built before the next grow,
    // which can turn an edge left unmarked.
    DomAdj::EdgeChain chain;
    for (std::size_t k = first; k < last; ++k)
        chain.emplace_back(members[k].first, static_cast<Direction>(dir[static_cast<std::size_t>(members[k].first)]));
    return chain;
}

// A half of a closed loop, turned so that its smallest edge runs along.
DomAdj::EdgeChain loopHalf(const std::vector<std::pair<int, int>>& members, std::size_t first, std::size_t last,
                           const std::vector<int>& dir, int& smallest)
{
    // The range must not be empty, because min is read without a test.
    DomAdj::EdgeChain chain = orientedChain(members, first, last, dir);
    const auto min = std::min_element(chain.begin(), chain.end(),
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
    smallest = min->first;
    if (min->second != DirAlong) {
        std::vector<int> noVertices;
        DomAdj::reverseOrdering(chain, noVertices);
    }
    return chain;
}

}  // namespace

void VirtualTopo::getEdgeChains(std::vector<int>& removed, const std::vector<int>& single,
                                const std::vector<int>& collapse, const DomAdj::AdjLists& vtxEdges,
                                const DomAdj::AdjLists& edgVtxs, Groups& chains, bool keepSlots)
{
    chains.clear();
    const std::size_t n = edgVtxs.size();
    std::vector<int> dir(n, 0);
    std::vector<bool> visited(n, false);
    ChainGrower grower(removed, single, collapse, vtxEdges, edgVtxs, visited, dir);
    for (std::size_t g = 0; g < n; ++g) {
        const int edge = static_cast<int>(g);
        if (visited[g]) {
            // With keepSlots, an edge already taken into an earlier chain still adds a group, an
            // empty one.
            if (keepSlots)
                chains.emplace_back();
            continue;
        }
        // An edge with collapse flag 1 starts no chain; grow reaches it from a neighbour.
        if (!collapse.empty() && collapse.at(g) == 1)
            continue;
        const auto& vertices = edgVtxs[g];
        const bool atRemoved = std::any_of(vertices.begin(), vertices.end(),
                                           [&](const auto& v) { return removed.at(static_cast<std::size_t>(v.first)) == 1; });
        // An edge that may not be joined, or has no removed vertex to be joined at, is a chain of
        // its own.
        if (flagSet(single, edge) || vertices.empty() || !atRemoved) {
            visited[g] = true;
            chains.push_back({{edge, DirAlong}});
            continue;
        }
        const std::vector<std::pair<int, int>> members = grower.grow(edge);
        if (members.size() <= 1) {
            chains.push_back(orientedChain(members, 0, members.size(), dir));
            continue;
        }
        const int f = members.front().first, l = members.back().first;
        // These are the ends of the chain in its running direction: for a last member with
        // direction -1, end is the vertex with sign 1, the edge's own start.
        const int start = vertexWithSign(edgVtxs[static_cast<std::size_t>(f)], dir[static_cast<std::size_t>(f)]);
        const int end = vertexWithSign(edgVtxs[static_cast<std::size_t>(l)], -dir[static_cast<std::size_t>(l)]);
        if (start != end || start == -1) {
            chains.push_back(orientedChain(members, 0, members.size(), dir));
            continue;
        }
        // A closed loop: split in two at its start and at the start of its middle member.
        removed.at(static_cast<std::size_t>(start)) = 0;
        // At least two members get here, so neither half is empty; five give halves of 2 and 3.
        // The grower refers to the same removed list, so later chains stop at the two cleared
        // vertices.
        const std::size_t h = members.size() / 2;
        const auto& mid = edgVtxs[static_cast<std::size_t>(members[h].first)];
        int pos = -1, neg = -1;
        DomAdj::getAdjPosNeg(mid[0], mid[1], pos, neg);
        removed.at(static_cast<std::size_t>(dir[static_cast<std::size_t>(members[h].first)] == 1 ? pos : neg)) = 0;
        int firstSmallest = 0, secondSmallest = 0;
        DomAdj::EdgeChain firstHalf = loopHalf(members, 0, h, dir, firstSmallest);
        DomAdj::EdgeChain secondHalf = loopHalf(members, h, members.size(), dir, secondSmallest);
        // The half with the smaller edge index goes first: members 4, 2, 7, 1 give halves whose
        // smallest edges are 2 and 1, so the second half is stored first.
        if (firstSmallest < secondSmallest) {
            chains.push_back(std::move(firstHalf));
            chains.push_back(std::move(secondHalf));
        } else {
            chains.push_back(std::move(secondHalf));
            chains.push_back(std::move(firstHalf));
        }
    }
}

}  // namespace vngeom
