/*
 * Works out which real edges and vertices have been merged into others and which one stands for
 * them. The source is the position sequence of an entity: a position with several members means
 * those edges coincide, and the first is the kept one. Merged edges imply merged vertices, and
 * getMergedEntityMaps combines these with the explicit vertex merges into one map from vertex to
 * representative. getCollapsedEdgeVertices takes that map as input, so the vertex map has to be
 * filled first. The remaining queries list merged partners and end vertices for single edges or
 * the whole topology.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/concomp.h"
#include "tqutil/exception.h"
#include "virtualentitysupport.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

[[noreturn]] void mapsAssertion(int line) { throw vnbase::Exception("virtualtopo", line, "TOLVEX_assertion_failure"); }

// visit(position) for every merged position (two or more members, the kept one first).
template <typename Visit>
void forEachMergedPosition(VirtualEnt& ent, Visit visit)
{
    VirtualEnt::RealEntSequence positions;
    ent.getRealEntSequence(positions);
    for (const auto& position : positions)
        if (position.size() >= 2)
            visit(position);
}

// visit(member, kept, direction relative to the kept one) for every merged-away member.
template <typename Visit>
void forEachMergedMember(VirtualEnt& ent, Visit visit)
{
    forEachMergedPosition(ent, [&visit](const VirtualEnt::RealEntList& position) {
        const auto [kept, keptDir] = position[0];
        // The product of the two signs is the direction relative to the kept edge: a member with
        // -1 beside a kept one with -1 runs along it.
        for (std::size_t j = 1; j < position.size(); ++j)
            visit(position[j].first, kept, static_cast<Direction>(position[j].second * keptDir));
    });
}

const DomAdj::AdjList& edgeVertexList(const DomAdj::AdjLists& edgeVertices, int e)
{
    if (e < 0 || static_cast<std::size_t>(e) >= edgeVertices.size())
        mapsAssertion(__LINE__);
    return edgeVertices[static_cast<std::size_t>(e)];
}

// Start and end of edge e: the listed vertices swapped when the first is listed against; a
// closed edge lists its one vertex once.
std::pair<int, int> mergedEdgeEnds(const DomAdj::AdjLists& edgeVertices, int e)
{
    const DomAdj::AdjList& list = edgeVertexList(edgeVertices, e);
    if (list.size() == 1)
        return {list[0].first, list[0].first};
    // An edge listing neither one nor two vertices has no defined ends and throws.
    if (list.size() != 2)
        mapsAssertion(__LINE__);
    if (list[0].second == DirAgainst)
        return {list[1].first, list[0].first};
    return {list[0].first, list[1].first};
}

// The (removed, kept) vertex pairs of the merged-away edges laid onto their kept edges.
void mergedEdgeVertexPairs(const DomAdj::AdjLists& edgeVertices,
                           const std::map<int, std::pair<int, Direction>>& edgeMap,
                           std::vector<std::pair<int, int>>& pairs, std::set<int>& kept, std::set<int>& removed)
{
    for (const auto& [m, target] : edgeMap) {
        // Ends are paired by position along the kept edge. If edge 5 to 6 runs against a kept edge
        // 2 to 3, the pairs are (5,3) and (6,2).
        const auto [a0, a1] = mergedEdgeEnds(edgeVertices, m);
        const auto [b0, b1] = mergedEdgeEnds(edgeVertices, target.first);
        const bool along = target.second == DirAlong;
        for (const auto& pair : {std::pair(a0, along ? b0 : b1), std::pair(a1, along ? b1 : b0)}) {
            // A vertex shared by both edges needs no merging and must not count as removed.
            if (pair.first == pair.second)
                continue;
            pairs.push_back(pair);
            removed.insert(pair.first);
            kept.insert(pair.second);
        }
    }
}

// Per vertex the representative of its group under the pairs: the last representative in
// ascending order, the smallest vertex of a group without one.
std::vector<int> groupHeads(int n, std::vector<std::pair<int, int>>& pairs, const std::vector<bool>& isRep)
{
    // The indices are checked up front because conComp and the vectors below are sized for 0 to
    // n-1.
    for (const auto& [a, b] : pairs)
        if (a < 0 || a >= n || b < 0 || b >= n)
            mapsAssertion(__LINE__);
    std::vector<int> comp;
    const int count = conComp(comp, n, pairs, true);
    std::vector<int> head(static_cast<std::size_t>(count), -1);
    for (int v = 0; v < n; ++v) {
        int& h = head[static_cast<std::size_t>(comp[static_cast<std::size_t>(v)])];
        // The ascending loop makes the smallest vertex the first head, and each representative
        // then overrides it. In group {1,4,6} with representatives 4 and 6 the head is 6; without
        // any it is 1.
        if (h == -1 || isRep[static_cast<std::size_t>(v)])
            h = v;
    }
    std::vector<int> out(static_cast<std::size_t>(n));
    for (int v = 0; v < n; ++v)
        out[static_cast<std::size_t>(v)] = head[static_cast<std::size_t>(comp[static_cast<std::size_t>(v)])];
    return out;
}

// The two listed vertices of collapsed edge e, in list order.
std::pair<int, int> collapsedEdgeVertices(const DomAdj::AdjLists& edgeVertices, int e)
{
    const DomAdj::AdjList& list = edgeVertexList(edgeVertices, e);
    if (list.size() != 2)
        mapsAssertion(__LINE__);
    return {list[0].first, list[1].first};
}

}  // namespace

// Fills the edge map first, since the vertex pairs are derived from it. Entries already in either
// map are not overwritten.
void VirtualTopo::getMergedEntityMaps(const DomAdj& adj, std::map<int, int>& vertexMap,
                                      std::map<int, std::pair<int, Direction>>& edgeMap) const
{
    for (const auto& ent : fullEnts.at(1))
        forEachMergedMember(*ent, [&edgeMap](int m, int k, Direction dir) { edgeMap.try_emplace(m, k, dir); });

    std::vector<std::pair<int, int>> pairs;
    std::set<int> kept, removed;
    mergedEdgeVertexPairs(adj.getAdjForDimPair(1, 0, MergeVoidRegions), edgeMap, pairs, kept, removed);
    std::vector<int> keptVtx;
    getMergedVtxKeptVtx(true, keptVtx);
    for (std::size_t v = 0; v < keptVtx.size(); ++v) {
        const int w = keptVtx[v];
        // Here -1 means that the vertex has no kept vertex, and an entry equal to its own index
        // means it was not merged.
        if (w == -1 || w == static_cast<int>(v))
            continue;
        pairs.emplace_back(static_cast<int>(v), w);
        kept.insert(w);
        removed.insert(static_cast<int>(v));
        // An explicit merge overrules what the edges suggested: v loses its status as kept and w
        // its status as removed.
        kept.erase(static_cast<int>(v));
        removed.erase(w);
    }

    const int n = numReal.at(0);
    std::vector<bool> isRep(static_cast<std::size_t>(n), false);
    // A vertex that is kept in one pair but removed in another is just a link in a chain, not a
    // representative. From (1,4) and (4,6) only 6 qualifies, and both 1 and 4 map to 6.
    for (int v : kept)
        if (!removed.count(v) && v >= 0 && v < n)
            isRep[static_cast<std::size_t>(v)] = true;
    const std::vector<int> heads = groupHeads(n, pairs, isRep);
    // Vertices that represent themselves get no entry, so a missing key means unchanged.
    for (int v = 0; v < n; ++v)
        if (heads[static_cast<std::size_t>(v)] != v)
            vertexMap.try_emplace(v, heads[static_cast<std::size_t>(v)]);
}

// Gives collapsed edges the vertex they shrink to. Edges connected through shared vertices shrink
// to the same point, so a vertex found for one is given to its whole group. A group that touches
// no merged vertex gets no entry.
void VirtualTopo::getCollapsedEdgeVertices(const DomAdj& adj, const std::map<int, int>& vertexMap,
                                           std::map<int, int>& out) const
{
    const std::set<int>& edges = collapsed.at(0);
    if (edges.empty())
        return;
    std::map<int, int> compOf;
    const int count = adj.getAdjConComp(1, edges, std::vector<int>{0}, compOf);
    std::vector<std::vector<int>> groups(static_cast<std::size_t>(count));
    for (const auto& [e, c] : compOf) {
        // Component numbers start at 1, which is why they are shifted when used as an index.
        if (c < 1 || c > count)
            mapsAssertion(__LINE__);
        groups[static_cast<std::size_t>(c - 1)].push_back(e);
    }
    std::set<int> reps;
    for (const auto& entry : vertexMap)
        reps.insert(entry.second);
    const DomAdj::AdjLists& edgeVertices = adj.getAdjForDimPair(1, 0, MergeVoidRegions);
    // Maps the group of every edge still without key to target(its vertex), the first vertex
    // that gives one (target -1: none).
    const auto mapGroups = [&](auto target) {
        for (int e : edges) {
            // Skips edges that an earlier group member or the earlier pass has settled, so the
            // first vertex found stays.
            if (out.count(e))
                continue;
            const auto [a, b] = collapsedEdgeVertices(edgeVertices, e);
            const int ta = target(a);
            const int v = ta != -1 ? ta : target(b);
            if (v == -1)
                continue;
            const auto comp = compOf.find(e);
            if (comp == compOf.end())
                mapsAssertion(__LINE__);
            for (int member : groups[static_cast<std::size_t>(comp->second - 1)])
                out.try_emplace(member, v);
        }
    };
    // Representatives are tried before merged-away vertices, and the second pass handles what is
    // left. With vertexMap {3:8}, an edge between 8 and 5 gets 8 in the first pass; one between 3
    // and 5 gets 8 in the second unless its group is already settled.
    mapGroups([&reps](int v) { return reps.count(v) ? v : -1; });
    mapGroups([&vertexMap](int v) {
        const auto found = vertexMap.find(v);
        return found == vertexMap.end() ? -1 : found->second;
    });
}

// Maps a merged-away edge to its entry, the kept edge and the relative direction. The current list
// is read first and try_emplace keeps what is there, so its entries win over those from the full
// list.
void VirtualTopo::getMergedRealEntityPairs(std::map<int, std::tuple<int, int, Direction>>& pairMap) const
{
    const auto addFrom = [&pairMap](VirtualEnt& ent, int entry) {
        forEachMergedMember(ent, [&pairMap, entry](int m, int k, Direction dir) { pairMap.try_emplace(m, entry, k, dir); });
    };
    const EntList& current = ents.at(1);
    for (std::size_t i = 0; i < current.size(); ++i)
        addFrom(*current[i], static_cast<int>(i));
    const EntList& full = fullEnts.at(1);
    const std::size_t physics = static_cast<std::size_t>(std::max(numPhysics.at(1), 0));
    // Walks back over the ignored tail of the full list, stopping at the first entry that is not
    // ignored and staying above the physics entities. The entry -1 marks edges found there, which
    // have no place in the current list.
    for (std::size_t i = full.size(); i > physics && full[i - 1]->isIgnored(); --i)
        addFrom(*full[i - 1], -1);
}

void VirtualTopo::getMergedEdgeVertices(const Array<int, 2>& edgVtx, std::set<int>& out) const
{
    for (std::size_t i = 0; i < fullEnts.at(1).size(); ++i)
        addMergedEdgeVertices(static_cast<int>(i), edgVtx, out);
}

// Collects both end vertices of the edges in merged positions, the kept edge included. The set is
// added to, not cleared.
void VirtualTopo::addMergedEdgeVertices(int entry, const Array<int, 2>& edgVtx, std::set<int>& out) const
{
    const EntList& full = fullEnts.at(1);
    if (entry < 0 || static_cast<std::size_t>(entry) >= full.size())
        mapsAssertion(__LINE__);
    forEachMergedPosition(*full[static_cast<std::size_t>(entry)], [&](const RealEntList& position) {
        for (const auto& member : position) {
            out.insert(virtualentity::edgeVertex(edgVtx, 0, member.first));
            out.insert(virtualentity::edgeVertex(edgVtx, 1, member.first));
        }
    });
}

// Returns the position containing edge e, with e itself among the members and directions relative
// to e. It throws when e belongs to no current entity.
void VirtualTopo::getEdgePositionMembers(int e, std::vector<std::pair<int, Direction>>& out) const
{
    const int x = findEntIx(1, e, true, false);
    if (x < 0 || x >= getNumEnt(1))
        mapsAssertion(__LINE__);
    VirtualEnt::RealEntSequence positions;
    ents[1][static_cast<std::size_t>(x)]->getRealEntSequence(positions);
    for (const auto& position : positions) {
        const auto member = std::find_if(position.begin(), position.end(), [e](const auto& p) { return p.first == e; });
        if (member == position.end())
            continue;
        // If e is stored against, the whole position is flipped so that e reads as along:
        // {(4,1),(7,-1)} asked for edge 7 gives {(4,-1),(7,1)}.
        const bool reversed = member->second == DirAgainst;
        out = position;
        if (reversed)
            for (auto& p : out)
                p.second = virtualentity::negated(p.second);
        return;
    }
    mapsAssertion(__LINE__);
}

// Requires a merged position: an edge alone in its position throws, and out is then left unchanged
// because the members are gathered in a local first. The result also contains e.
void VirtualTopo::getMergedEdgePartners(int e, std::vector<std::pair<int, Direction>>& out) const
{
    std::vector<std::pair<int, Direction>> members;
    getEdgePositionMembers(e, members);
    if (members.size() < 2)
        mapsAssertion(__LINE__);
    out = std::move(members);
}

}  // namespace vngeom
