/*
 * Checks a finished virtual topology against the real geometry beneath it and throws at the first
 * disagreement. Merged vertices must be joined by collapsed real edges or faces, virtual edges
 * must run between vertices without passing one or closing up, and real entities of each dimension
 * must be held by some entry. The vertex check relies on component labels computed up front, while
 * the edge checks translate real end vertices to virtual ones as they go.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/concomp.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What a valid virtual topology is, checked in one place.

namespace vngeom {

namespace {

[[noreturn]] void refuseInconsistent(int line, const std::string& detail)
{
    throw vnbase::Exception("virtualtopo", line, "TOLVEX_assertion_failure", detail);
}

// The real vertex at the start (atStart) or the end of the real edge run in direction dir.
int realEdgeEnd(const DomAdj::AdjLists& realEdgVtx, int edge, Direction dir, bool atStart)
{
    // Start vertices are listed with +1 and end vertices with -1. Running an edge backwards swaps
    // them, so the start of a reversed edge is the vertex with -1.
    const int wanted = (dir == DirAlong) == atStart ? 1 : -1;
    const DomAdj::AdjList& ends = realEdgVtx.at(static_cast<std::size_t>(edge));
    for (const auto& [v, sign] : ends)
        if (sign == wanted)
            return v;
    // Falls back to the first listed vertex if none has the wanted sign, and to -1 for an edge
    // without vertices.
    return ends.empty() ? -1 : ends.begin()->first;
}

// Joins every real vertex of the listed real entities' lists to the first one.
void joinListed(const std::set<int>& entities, const DomAdj::AdjLists& vertices,
                std::vector<std::pair<int, int>>& links)
{
    for (int x : entities) {
        const DomAdj::AdjList& list = vertices.at(static_cast<std::size_t>(x));
        // A list holding 4, 7 and 9 yields the links 4-4, 4-7 and 4-9, enough to connect them.
        for (const auto& [v, sign] : list)
            links.emplace_back(list.begin()->first, v);
    }
}

// Per real vertex a label shared by the vertices that collapsed real edges or faces join.
std::vector<int> contractedComponents(const VirtualTopo& topo, const DomAdj& real)
{
    std::vector<std::pair<int, int>> links;
    joinListed(topo.collapsed.at(0), real.getAdjForDimPair(1, 0, MergeVoidRegions), links);
    // Slot d - 1 of collapsed belongs to dimension d, so slot 1 means faces in 3D but domains in
    // 2D.
    if (topo.sdim == 3)
        joinListed(topo.collapsed.at(1), real.getAdjForDimPair(2, 0, MergeVoidRegions), links);
    std::vector<int> labels;
    conComp(labels, real.getNumEnt(0), links, true);
    return labels;
}

}  // namespace

void VirtualTopo::checkConsistency(const DomAdj& real) const
{
    const std::vector<int> contracted = contractedComponents(*this, real);
    RealEntList reals;
    for (int v = 0; v < getNumEnt(0); ++v) {
        reals.clear();
        getRealEnt(0, v, reals, true);
        // Comparing with the first member is enough, since equal labels are transitive.
        for (const auto& member : reals)
            if (contracted.at(static_cast<std::size_t>(member.first)) !=
                contracted.at(static_cast<std::size_t>(reals.front().first)))
                refuseInconsistent(__LINE__, "Vertex " + std::to_string(v + 1) +
                                                 " merges real vertices that no collapse joins.");
    }
    const DomAdj::AdjLists& realEdgVtx = real.getAdjForDimPair(1, 0, MergeVoidRegions);
    const auto vertexOf = [this](int realVertex) { return getVirtualEntIx(0, realVertex); };
    for (int e = 0; e < getNumEnt(1); ++e) {
        const std::string edge = "Edge " + std::to_string(e + 1);
        if (getNumKeptRealEnt(1, e, false) == 0)
            refuseInconsistent(__LINE__, edge + " keeps no real edge.");
        reals.clear();
        getKeptRealEnt(1, e, reals, true);
        for (std::size_t k = 0; k + 1 < reals.size(); ++k) {
            // Joints next to a collapsed edge are exempt from the pass-through test.
            if (collapsed[0].count(reals[k].first) != 0 || collapsed[0].count(reals[k + 1].first) != 0)
                continue;
            const int joint = realEdgeEnd(realEdgVtx, reals[k].first, reals[k].second, false);
            if (vertexOf(joint) != -1)
                refuseInconsistent(__LINE__, edge + " runs through vertex " + std::to_string(vertexOf(joint) + 1) + ".");
        }
        const int start = realEdgeEnd(realEdgVtx, reals.front().first, reals.front().second, true);
        const int end = realEdgeEnd(realEdgVtx, reals.back().first, reals.back().second, false);
        if (vertexOf(start) == -1 || vertexOf(end) == -1)
            refuseInconsistent(__LINE__, edge + " ends at no vertex.");
        // A real edge that is closed by itself has start == end and passes; different real ends
        // merged into one vertex do not.
        if (vertexOf(start) == vertexOf(end) && start != end)
            refuseInconsistent(__LINE__, edge + " became closed.");
    }
    static constexpr std::array<const char*, 4> names{"vertex", "edge", "face", "domain"};
    for (int d = 0; d <= sdim; ++d) {
        const std::vector<char> held = heldRealEntities(d, real.getNumEnt(d));
        // In the message the top dimension is named domain even in 2D, and numbers count from 1.
        const auto unheld = std::find(held.begin(), held.end(), 0);
        if (unheld != held.end())
            refuseInconsistent(__LINE__, std::string("Real ") + names.at(static_cast<std::size_t>(d == sdim ? 3 : d)) +
                                             " " + std::to_string(unheld - held.begin() + 1) + " is held by no entry.");
    }
}

}  // namespace vngeom
