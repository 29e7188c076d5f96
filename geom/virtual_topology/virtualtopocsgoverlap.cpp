/*
 * Puts vertices that meet at one position of a merged edge into a group, collapses the real edges
 * that join vertices of one group, and drops list entries whose real entities overlap.
 * groupCollapsedVertices rewrites vertex entries and hands its group numbers on through groupMap,
 * which collapseJoiningEdges needs already filled. Overlap removal runs one dimension at a time:
 * it gathers index sets from the unchanged list, marks entries as dropped, and replaces the list
 * at the end. The methods share fullEnts and the modified flag.
 */
#include "tqgeom/virtualtopo.h"

#include "virtualtopocsgsupport.h"

#include "tqarray/array.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>

namespace vngeom {

namespace {

std::set<int> csgOverlapReals(const VirtualEnt& entry, bool kept, bool withCollapsed)
{
    const std::vector<int> reals = virtualtopocsg::realIndices(entry, kept, withCollapsed);
    return std::set<int>(reals.begin(), reals.end());
}

// Per entry of one dimension its real entities, and per real entity the entries seeing it.
struct CsgOverlapSets {
    // Index k in each of these vectors belongs to entry k of the list. all includes collapsed
    // entities, and visible is the same set without them.
    std::vector<std::set<int>> all, visible, kept;
    // Entries are appended in list order, so users[r][0] is the earliest entry that sees r.
    // csgDropPartialOverlap relies on this.
    std::map<int, std::vector<int>> users;
    std::vector<bool> dropped;
};

CsgOverlapSets csgOverlapSetsOf(const VirtualEnt::EntList& list, const std::set<int>* collapsedSet)
{
    CsgOverlapSets s;
    for (std::size_t k = 0; k < list.size(); ++k) {
        s.all.push_back(csgOverlapReals(*list[k], false, true));
        std::set<int> visible = s.all.back();
        if (collapsedSet)
            for (int c : *collapsedSet)
                visible.erase(c);
        for (int r : visible)
            s.users[r].push_back(static_cast<int>(k));
        // An entry with nothing left to see is dropped at once: all {4, 7} with 4 and 7 both
        // collapsed leaves visible empty.
        s.dropped.push_back(visible.empty());
        s.visible.push_back(std::move(visible));
        s.kept.push_back(csgOverlapReals(*list[k], true, false));
    }
    return s;
}

// An entry sharing real entities with an earlier one: the one seeing a single entity goes.
void csgDropPartialOverlap(CsgOverlapSets& s, int d, int k)
{
    const std::size_t slot = static_cast<std::size_t>(k);
    for (int r : s.visible[slot]) {
        const std::vector<int>& users = s.users[r];
        // Entry k sees r itself, so a lone user has to be k. Anything else means that users and
        // visible disagree.
        if (users.size() < 2) {
            if (users.size() != 1 || users[0] != k)
                virtualtopocsg::assertionFailure(__LINE__);
            continue;
        }
        const int e = users[0];
        // If k is the first to see r, the overlap is left to the turn of the later entry.
        if (e >= k)
            continue;
        // Example: entry 0 sees {3} and entry 1 sees {3, 5}. At k = 1, r = 3 gives e = 0; entry 1
        // sees two entities and entry 0 one, so entry 0 is dropped. If both see several, no choice
        // is made: vertices and edges are refused, higher dimensions fail the assertion.
        if (s.visible[slot].size() <= 1)
            s.dropped[slot] = true;
        else if (s.visible[static_cast<std::size_t>(e)].size() == 1)
            s.dropped[static_cast<std::size_t>(e)] = true;
        else if (d <= 1)
            virtualtopocsg::refuse(__LINE__, "Overlapping merged (removed) entities.");
        else
            virtualtopocsg::assertionFailure(__LINE__);
    }
}

// Entry k against the earlier entry j with the same visible set.
void csgDropEqualOverlap(CsgOverlapSets& s, int j, int k, int physics, int mesh)
{
    const std::size_t a = static_cast<std::size_t>(j), b = static_cast<std::size_t>(k);
    // Mesh control entries occupy the index range from physics up to, but not including, mesh.
    const auto inMesh = [physics, mesh](int i) { return i >= physics && i < mesh; };
    if (inMesh(j) || inMesh(k))
        virtualtopocsg::refuse(__LINE__, "Overlapping entities contain mesh control entities.");
    if (s.kept[a] != s.kept[b])
        virtualtopocsg::refuse(__LINE__, "Unsupported overlap of merged entities.");
    // Both entries see the same, so the one that also holds collapsed entities stays. With all[a]
    // = {4, 7} and all[b] = {4}, b goes; with the two swapped, a goes. If the full sets are equal
    // too, the later entry goes.
    if (s.all[a] == s.all[b] || s.all[b].size() == 1)
        s.dropped[b] = true;
    else if (s.all[a].size() == 1)
        s.dropped[a] = true;
    else
        virtualtopocsg::refuse(__LINE__, "Overlapping entities contain collapsed or merged entities.");
}

}  // namespace

void VirtualTopo::groupCollapsedVertices(const Array<int, 2>& edgVtx, std::map<int, int>& groupMap)
{
    // Maps a real vertex to the indices of the entries holding it. The indices stay valid during
    // the merging below because mergePositionVertices replaces entries in place and does not
    // insert or erase.
    std::map<int, std::vector<int>> holders;
    const EntList& vertices = fullEnts.at(0);
    for (std::size_t k = 0; k < vertices.size(); ++k)
        for (int v : csgOverlapReals(*vertices[k], false, true)) {
            std::vector<int>& list = holders[v];
            if (list.empty() || list.back() != static_cast<int>(k))
                list.push_back(static_cast<int>(k));
        }
    groupMap.clear();
    int group = 0;
    rebuildRealToVirt(0, true, false);
    std::vector<int> kept;
    getMergedVtxKeptVtx(true, kept);
    for (const auto& entry : fullEnts.at(1)) {
        if (!entry->containsMerged())
            continue;
        VirtualEnt::RealEntSequence seq;
        entry->getRealEntSequence(seq);
        if (seq.empty())
            throw vnbase::Exception("virtualtopo_csg", __LINE__, "Internal_geometry_error");
        // kept is updated by mergePositionVertices, so the sequence of a later edge is read with
        // the merges made for earlier edges.
        for (const std::vector<int>& position : VirtualEnt::getSequenceVertices(seq, edgVtx, kept)) {
            if (position.size() == 1)
                continue;
            mergePositionVertices(position, holders, kept);
            // A vertex stays in the first group it was given: positions {2, 5} and then {5, 8} put
            // 2 and 5 in group 0 and 8 in group 1.
            for (int v : position)
                if (v >= 0)
                    groupMap.try_emplace(v, group);
            ++group;
        }
    }
    modified = true;
}

void VirtualTopo::mergePositionVertices(const std::vector<int>& position, const std::map<int, std::vector<int>>& holders,
                                        std::vector<int>& kept)
{
    // A value of -1 in kept means not merged, and so does an index past its end. If no such vertex
    // is in the position, there is nothing left to merge.
    const auto unmerged = [&kept](int v) {
        return v >= 0 && (static_cast<std::size_t>(v) >= kept.size() || kept[static_cast<std::size_t>(v)] == -1);
    };
    if (std::none_of(position.begin(), position.end(), unmerged))
        return;
    const int first = position.front();
    std::set<int> others;
    for (std::size_t i = 1; i < position.size(); ++i)
        if (position[i] >= 0)
            others.insert(position[i]);
    if (others == std::set<int>{first})
        return;
    const auto found = holders.find(first);
    if (first < 0 || found == holders.end() || found->second.empty())
        virtualtopocsg::assertionFailure(__LINE__);
    // The first vertex leads the children and the others follow in ascending order without
    // duplicates: position {5, 2, 9, 2} gives 5, 2, 9.
    EntList children = {std::make_shared<RealEnt>(first)};
    for (int s : others)
        if (s != first)
            children.push_back(std::make_shared<RealEnt>(s));
    if (children.size() < 2)
        virtualtopocsg::assertionFailure(__LINE__);
    std::shared_ptr<VirtualEnt> merged = std::make_shared<MergedVtx>(children);
    // The merged vertex takes the slot of the earliest entry holding first, and is wrapped again
    // if that entry was ignored. The entries of the other vertices stay in the list here.
    std::shared_ptr<VirtualEnt>& target = fullEnts[0].at(static_cast<std::size_t>(found->second.front()));
    target = target->isIgnored() ? std::make_shared<IgnoEnt>(merged) : merged;
    for (int s : others)
        if (s < static_cast<int>(kept.size()))
            kept[static_cast<std::size_t>(s)] = first;
    if (first < static_cast<int>(kept.size()))
        kept[static_cast<std::size_t>(first)] = first;
}

void VirtualTopo::collapseJoiningEdges(const Array<int, 2>& edgVtx, const std::map<int, int>& groupMap)
{
    std::set<int>& edges = collapsed.at(0);
    bool added = false;
    for (int e = 0; e < numReal.at(1); ++e) {
        if (edges.count(e) || static_cast<std::size_t>(e) >= edgVtx.dim(1))
            continue;
        const auto a = groupMap.find(edgVtx(0, static_cast<std::size_t>(e)));
        const auto b = groupMap.find(edgVtx(1, static_cast<std::size_t>(e)));
        // insert stands left of || on purpose: the other way round, short-circuiting would skip
        // the insertion of each edge after the first hit.
        if (a != groupMap.end() && b != groupMap.end() && a->second == b->second)
            added = edges.insert(e).second || added;
    }
    if (!added)
        return;
    detachSavedCopies();
    // Each entry is given the full collapsed set, including edges collapsed earlier, and is
    // replaced by the result.
    for (auto& entry : fullEnts[1])
        entry = entry->collapseRealEnt(edges);
    modified = true;
}

void VirtualTopo::removeOverlappingEntities()
{
    for (int d = 0; d <= sdim; ++d)
        removeOverlappingEntitiesOf(d);
    modified = true;
}

void VirtualTopo::removeOverlappingEntitiesOf(int d)
{
    EntList& list = fullEnts.at(static_cast<std::size_t>(d));
    const int physics = numPhysics.at(static_cast<std::size_t>(d));
    const int mesh = getNumMeshEnt(d);
    // Collapsed sets are stored one slot below their dimension: edges at 0, faces at 1. The other
    // dimensions pass null, so their visible sets equal the full ones.
    CsgOverlapSets s =
        csgOverlapSetsOf(list, d == 1 || d == 2 ? &collapsed.at(static_cast<std::size_t>(d - 1)) : nullptr);
    // Entries by their visible sets: an entry meeting no equal set is checked for partial
    // overlaps, one meeting equal sets against each of them.
    std::map<std::set<int>, std::vector<int>> seen;
    for (int k = 0; k < static_cast<int>(list.size()); ++k) {
        const std::size_t slot = static_cast<std::size_t>(k);
        // Already marked as dropped. Without this skip, two empty sets would count as equal and
        // could be refused.
        if (s.visible[slot].empty())
            continue;
        const auto [found, added] = seen.try_emplace(s.visible[slot]);
        if (added) {
            found->second.push_back(k);
            if (k > 0)
                csgDropPartialOverlap(s, d, k);
            continue;
        }
        for (int j : found->second)
            csgDropEqualOverlap(s, j, k, physics, mesh);
    }
    // The order of the surviving entries is unchanged, so physics entries still come first and
    // need just a new count: with 3 physics entries out of 5, dropping indices 1 and 4 leaves 0,
    // 2, 3 and a count of 2.
    EntList remaining;
    int remainingPhysics = 0;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!s.dropped[k]) {
            remaining.push_back(list[k]);
            remainingPhysics += static_cast<int>(k) < physics ? 1 : 0;
        }
    list = std::move(remaining);
    numPhysics[static_cast<std::size_t>(d)] = remainingPhysics;
}

}  // namespace vngeom
