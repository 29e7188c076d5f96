/*
 * Plans and applies the merging of vertices and edges when edges or faces collapse. collapseEdg is
 * const: it trims the edge flags, builds vertex groups and edge chains and has the outcome
 * checked, all as indices into the lists as they stand. collapseEdges and collapseFaces then carry
 * such plans out on fullEnts, numPhysics and collapsed. They work from the lowest dimension up and
 * change the lists as they go, so flags and groups have to come from the state before the first
 * step.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/concomp.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>

namespace vngeom {

namespace {

// The edges at both vertices, each once.
std::set<int> commonEdges(const DomAdj::AdjList& a, const DomAdj::AdjList& b)
{
    std::set<int> atA, common;
    for (const auto& entry : a)
        atA.insert(entry.first);
    for (const auto& entry : b)
        if (atA.count(entry.first) != 0)
            common.insert(entry.first);
    return common;
}

int collapseFlagOf(const std::vector<int>& flags, std::size_t i) { return i < flags.size() ? flags[i] : 0; }

// The groups of merging vertex2 into vertex1: every other vertex alone, in index order.
VirtualTopo::Groups pairMergeGroups(int numVertices, int vertex1, int vertex2, std::vector<int>& removed)
{
    // The position of a group becomes the new vertex index, so the merged pair takes the place of
    // vertex1. With four vertices, vertex1 = 2 and vertex2 = 0 the groups are {1}, {2, 0}, {3}.
    VirtualTopo::Groups groups;
    for (int j = 0; j < numVertices; ++j) {
        if (j == vertex1)
            groups.push_back({{vertex1, DirAlong}, {vertex2, DirAlong}});
        else if (j != vertex2)
            groups.push_back({{j, DirAlong}});
    }
    removed[static_cast<std::size_t>(vertex2)] = 1;
    return groups;
}

// One group per component of the collapsing edges' vertex graph, its kept vertex first and
// the others ascending.
VirtualTopo::Groups componentGroups(const GeomVirtual& geometry, const DomAdj& full, const std::vector<int>& from,
                                    const std::vector<int>& to, std::vector<int>& removed)
{
    std::vector<int> comp(removed.size(), 0);
    concomp(comp, from, to);
    // Component numbers start at 1, so the largest is the count, and comp[v] - 1 below is the
    // slot. With comp = {1, 2, 3, 2} the members are {0}, {1, 3} and {2}.
    const int count = comp.empty() ? 0 : *std::max_element(comp.begin(), comp.end());
    std::vector<std::vector<int>> members(static_cast<std::size_t>(count));
    for (std::size_t v = 0; v < comp.size(); ++v)
        members[static_cast<std::size_t>(comp[v] - 1)].push_back(static_cast<int>(v));
    VirtualTopo::Groups groups(members.size());
    for (std::size_t g = 0; g < members.size(); ++g) {
        const std::vector<int>& vertices = members[g];
        // The kept vertex has to lead its group, because mergedGroups treats what follows the
        // first member as absorbed. A component of one vertex needs no choice.
        const int kept = vertices.size() == 1 ? vertices[0] : selectKeptVertex(geometry, vertices, full);
        groups[g].push_back({kept, DirAlong});
        for (int v : vertices)
            if (v != kept) {
                groups[g].push_back({v, DirAlong});
                removed[static_cast<std::size_t>(v)] = 1;
            }
    }
    return groups;
}

// Moves the full entries flagged non-zero of dimension d behind the physics zone as ignored
// entries, their real entities collapsed.
void removeVanishedEntities(VirtualTopo& topo, int d, const std::vector<int>& flags)
{
    if (std::find(flags.begin(), flags.end(), 1) == flags.end())
        return;
    // Maps old index to new, -1 for an entry that leaves: flags {0, 1, 0} give {0, -1, 1}.
    std::vector<int> map(static_cast<std::size_t>(topo.getNumEnt(d)));
    int next = 0;
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (collapseFlagOf(flags, i) != 0) {
            map[i] = -1;
            // Has to happen before renumberEntities, as i is a position in the present order.
            topo.addToCollapsedSet(d, static_cast<int>(i));
        } else {
            map[i] = next++;
        }
    }
    topo.renumberEntities(d, map, false, false);
}

// One entity per group: its member, or make(members, directions) for several; absorbed gets
// every member after the first.
template <typename Make>
VirtualEnt::EntList mergedGroups(const VirtualEnt::EntList& list, const VirtualTopo::Groups& groups,
                                 std::set<int>& absorbed, Make make)
{
    VirtualEnt::EntList merged;
    for (const auto& group : groups) {
        VirtualEnt::EntList members;
        std::vector<int> directions;
        for (const auto& [index, direction] : group) {
            members.push_back(list.at(static_cast<std::size_t>(index)));
            directions.push_back(direction);
        }
        for (std::size_t k = 1; k < group.size(); ++k)
            absorbed.insert(group[k].first);
        merged.push_back(members.size() == 1 ? members[0] : make(members, directions));
    }
    return merged;
}

// Per real edge whether a collapse contracts it: collapsed before or under an edge flagged 1.
std::vector<char> contractedRealEdges(const VirtualTopo& topo, const DomAdj& phys, const DomAdj& real,
                                      const std::vector<int>& edgeFlags)
{
    std::vector<char> contracted(static_cast<std::size_t>(real.getNumEnt(1)), 0);
    const auto mark = [&contracted](int e) {
        if (e >= 0 && static_cast<std::size_t>(e) < contracted.size()) contracted[static_cast<std::size_t>(e)] = 1;
    };
    // The sets in collapsed are indexed by dimension minus one, so slot 0 holds the real edges of
    // earlier collapses.
    for (int e : topo.collapsed.at(0))
        mark(e);
    const std::size_t numEdges = std::min(edgeFlags.size(), static_cast<std::size_t>(phys.getNumEnt(1)));
    VirtualTopo::RealEntList reals;
    for (std::size_t x = 0; x < numEdges; ++x) {
        if (edgeFlags[x] != 1)
            continue;
        reals.clear();
        topo.getRealEnt(1, static_cast<int>(x), reals, true);
        for (const auto& realEdge : reals)
            mark(realEdge.first);
    }
    return contracted;
}

}  // namespace

// Turns flagged edges, or a pair of vertices, into a plan for collapseEdges. edgeFlags is both
// input and output: edges that can't collapse are set back to 0, and when no flag of 1 is left the
// result is false with groups and chains untouched. Both checks are called in their throwing mode,
// so a conflict with mesh control or an invalid result ends in an exception and not in a smaller
// plan.
bool VirtualTopo::collapseEdg(int vertex1, int vertex2, const GeomVirtual& geometry, const DomAdj& phys,
                              const DomAdj& full, const DomAdj& real, std::vector<int>& edgeFlags,
                              std::vector<int>& topFlags, bool& entitiesCollapsed, Groups& vertexGroups,
                              Groups& edgeChains) const
{
    const DomAdj::AdjLists& vtxEdges = phys.getAdjForDimPair(0, 1, MergeVoidRegions);
    const DomAdj::AdjLists& edgVtx = phys.getAdjForDimPair(1, 0, MergeVoidRegions);
    const bool pairGiven = vertex1 >= 0 && vertex2 >= 0;
    if (pairGiven) {
        const std::set<int> common =
            commonEdges(vtxEdges.at(static_cast<std::size_t>(vertex1)), vtxEdges.at(static_cast<std::size_t>(vertex2)));
        // The pair adds an edge just when exactly one joins the two vertices; with two parallel
        // edges between them the flags stay as the caller set them.
        if (common.size() == 1 && static_cast<std::size_t>(*common.begin()) < edgeFlags.size())
            edgeFlags[static_cast<std::size_t>(*common.begin())] = 1;
    }
    std::vector<int> from, to;
    for (std::size_t e = 0; e < edgVtx.size() && e < edgeFlags.size(); ++e) {
        if (edgeFlags[e] == 0)
            continue;
        if (!checkMeshControlForCollapse(static_cast<int>(e), edgeFlags, phys, full, true)) {
            edgeFlags[e] = 0;
            continue;
        }
        int a = edgVtx[e][0].first, b = edgVtx[e][1].first;
        if (edgVtx[e][0].second < 0)
            std::swap(a, b);
        from.insert(from.end(), {a, b});
        to.insert(to.end(), {b, a});
    }
    if (std::find(edgeFlags.begin(), edgeFlags.end(), 1) == edgeFlags.end())
        return false;
    const int numVertices = full.getNumEnt(0);
    std::vector<int> removed(static_cast<std::size_t>(numVertices), 0);
    vertexGroups = pairGiven ? pairMergeGroups(numVertices, vertex1, vertex2, removed)
                             : componentGroups(geometry, full, from, to, removed);
    addIgnoredVerticesToGroups(phys, real, edgeFlags, vertexGroups);
    getEdgeChains(removed, {}, edgeFlags, full.getAdjForDimPair(0, 1, MergeVoidRegions),
                  full.getAdjForDimPair(1, 0, MergeVoidRegions), edgeChains, false);
    // Stays empty: with report set, checkCollapseResult throws in each place where it would
    // otherwise undo edges.
    std::set<int> undone;
    entitiesCollapsed = checkCollapseResult(edgeFlags, phys, full, true, topFlags, undone);
    return true;
}

// Walks, for each group of several, from the real vertices of its members along contracted real
// edges and appends the ignored full vertices met on the way. Group {0, 1} with contracted edges
// 0-5 and 5-1 and an ignored vertex 5 becomes {0, 1, 5}. Without this, vertex 5 would stay apart
// from the merged vertex.
void VirtualTopo::addIgnoredVerticesToGroups(const DomAdj& phys, const DomAdj& real, const std::vector<int>& edgeFlags,
                                             Groups& groups) const
{
    const std::vector<char> contracted = contractedRealEdges(*this, phys, real, edgeFlags);
    const DomAdj::AdjLists& realVtxEdges = real.getAdjForDimPair(0, 1, MergeVoidRegions);
    const DomAdj::AdjLists& realEdgVtx = real.getAdjForDimPair(1, 0, MergeVoidRegions);
    // Flags per real vertex, cleared after each group through the list of those it reached.
    std::vector<char> reachedFlag(realVtxEdges.size(), 0);
    std::vector<int> reached, members, ignored, open;
    RealEntList reals;
    // True just on the first visit within a group, so a real vertex is expanded at most once and
    // cycles end.
    const auto reach = [&](int v) {
        char& flag = reachedFlag.at(static_cast<std::size_t>(v));
        if (flag != 0)
            return false;
        flag = 1;
        reached.push_back(v);
        return true;
    };
    for (auto& group : groups) {
        if (group.size() == 1)
            continue;
        members.clear();
        ignored.clear();
        for (const auto& member : group) {
            members.push_back(member.first);
            reals.clear();
            fullEnts[0].at(static_cast<std::size_t>(member.first))->getRealEnt(true, reals);
            for (const auto& realVertex : reals)
                if (reach(realVertex.first))
                    open.push_back(realVertex.first);
        }
        std::sort(members.begin(), members.end());
        while (!open.empty()) {
            const int v = open.back();
            open.pop_back();
            for (const auto& [realEdge, sign] : realVtxEdges.at(static_cast<std::size_t>(v))) {
                if (contracted.at(static_cast<std::size_t>(realEdge)) == 0)
                    continue;
                for (const auto& [w, end] : realEdgVtx.at(static_cast<std::size_t>(realEdge))) {
                    if (!reach(w))
                        continue;
                    const int i = findEntIx(0, w, true, false);
                    const bool inGroup = std::binary_search(members.begin(), members.end(), i);
                    // The walk goes on through group members and ignored vertices. It stops at a
                    // full vertex that is neither, and at a real one for which findEntIx gives -1.
                    const bool isInterior = !inGroup && i != -1 && fullEnts[0][static_cast<std::size_t>(i)]->isIgnored();
                    if (isInterior)
                        ignored.push_back(i);
                    if (inGroup || isInterior)
                        open.push_back(w);
                }
            }
        }
        for (int v : reached)
            reachedFlag[static_cast<std::size_t>(v)] = 0;
        reached.clear();
        // Several real vertices can lead to one full vertex, which would then enter the group more
        // than once.
        std::sort(ignored.begin(), ignored.end());
        ignored.erase(std::unique(ignored.begin(), ignored.end()), ignored.end());
        for (int i : ignored)
            group.push_back({i, DirAlong});
    }
}

// The flagged edges are wrapped before the chains are formed: collapseEntities replaces entries in
// place, so the indices in edgeChains still fit, while edgeFlags would not fit a regrouped list.
// In 3D faceFlags removes faces and topFlags domains; in 2D topFlags applies to dimension 2 and
// faceFlags is not read.
void VirtualTopo::collapseEdges(const Groups& vertexGroups, const Groups& edgeChains, const std::vector<int>& edgeFlags,
                                const std::vector<int>& faceFlags, const std::vector<int>& topFlags)
{
    mergeVertices(vertexGroups);
    collapseEntities(1, edgeFlags);
    groupEntities(1, edgeChains, false);
    if (sdim == 3)
        removeVanishedEntities(*this, 2, faceFlags);
    removeVanishedEntities(*this, sdim, topFlags);
}

// Keeps the order of collapseEdges one dimension up: merge below, wrap in place, regroup, then
// drop what vanished.
void VirtualTopo::collapseFaces(const Groups& edgeGroups, const Groups& faceGroups, const std::vector<int>& faceFlags,
                                const std::vector<int>& topFlags)
{
    mergeEdges(edgeGroups);
    collapseEntities(2, faceFlags);
    groupEntities(2, faceGroups, false);
    removeVanishedEntities(*this, sdim, topFlags);
}

void VirtualTopo::mergeVertices(const Groups& groups)
{
    modified = true;
    EntList& list = fullEnts[0];
    const std::size_t trailingStart = static_cast<std::size_t>(getNumMeshEnt(0));
    std::set<int> absorbed;
    EntList merged = mergedGroups(list, groups, absorbed, [](const EntList& members, const std::vector<int>&) {
        return std::make_shared<MergedVtx>(members);
    });
    // An absorbed vertex that is ignored leaves numPhysics alone. In a list of five with
    // trailingStart 4, groups {0, 2, 4}, {1}, {3} and just vertex 4 ignored, the count drops by 1
    // and the new list has three entries.
    for (int a : absorbed)
        if (!list[static_cast<std::size_t>(a)]->isIgnored())
            --numPhysics[0];
    for (std::size_t i = trailingStart; i < list.size(); ++i)
        if (absorbed.count(static_cast<int>(i)) == 0)
            merged.push_back(list[i]);
    list = std::move(merged);
}

// Unlike mergeVertices this lowers numPhysics for each absorbed edge and copies the tail whole, so
// the groups have to stay within the physics edges; an absorbed edge of the tail would remain in
// the list as well.
void VirtualTopo::mergeEdges(const Groups& groups)
{
    modified = true;
    EntList& list = fullEnts[1];
    const std::size_t trailingStart = static_cast<std::size_t>(getNumMeshEnt(1));
    std::set<int> absorbed;
    EntList merged = mergedGroups(list, groups, absorbed, [](const EntList& members, const std::vector<int>& dirs) {
        return std::make_shared<MergedEdg>(members, dirs);
    });
    numPhysics[1] -= static_cast<int>(absorbed.size());
    merged.insert(merged.end(), list.begin() + static_cast<std::ptrdiff_t>(trailingStart), list.end());
    list = std::move(merged);
}

// Marks entries as collapsed without moving them, so indices held by the caller stay valid. Each
// flag of 1 lowers numPhysics, which requires the flagged entries to be physics ones.
void VirtualTopo::collapseEntities(int d, const std::vector<int>& flags)
{
    modified = true;
    EntList& list = fullEnts[static_cast<std::size_t>(d)];
    const std::size_t n = std::min({static_cast<std::size_t>(getNumEnt(d)), flags.size(), list.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (flags[i] != 1)
            continue;
        --numPhysics[static_cast<std::size_t>(d)];
        addToCollapsedSet(d, static_cast<int>(i));
        list[i] = std::make_shared<CollapsedEnt>(list[i]);
    }
}

// Slot d - 1 holds dimension d, so d has to be at least 1. The real entities are read from the
// entry as it is now, which is why callers do this before they wrap or move it.
void VirtualTopo::addToCollapsedSet(int d, int i)
{
    RealEntList reals;
    fullEnts[static_cast<std::size_t>(d)].at(static_cast<std::size_t>(i))->getRealEnt(false, reals);
    for (const auto& realEnt : reals)
        collapsed[static_cast<std::size_t>(d - 1)].insert(realEnt.first);
}

}  // namespace vngeom
