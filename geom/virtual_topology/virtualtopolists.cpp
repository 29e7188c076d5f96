/*
 * Rewrites the entity lists of a virtual topology: ents, the current one, and fullEnts, which also
 * carries mesh entities and ignored entries at its end. Callers turn flags into an index map or a
 * set of groups, and the list is then renumbered or merged accordingly. After a change to the
 * current list the table from real to virtual entities is rebuilt from it, as its values are
 * positions in that list. Changes to the full list adjust numPhysics where entries stop being
 * physics entities.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

[[noreturn]] void virtualtopoListAssertion(int line)
{
    throw vnbase::Exception("virtualtopo", line, "TOLVEX_assertion_failure");
}

// Turns a signed index into a position, throwing for a negative one or one past the end.
std::size_t checkedSlot(int index, std::size_t size)
{
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        virtualtopoListAssertion(__LINE__);
    return static_cast<std::size_t>(index);
}

std::shared_ptr<VirtualEnt> placeholder() { return std::make_shared<IgnoEnt>(); }

// The entity of one group of list entries: a composite of several, the one entry itself, a
// placeholder for none or for an index outside the list.
std::shared_ptr<VirtualEnt> groupedEntity(const VirtualEnt::EntList& list, const VirtualTopo::Groups::value_type& group)
{
    const auto member = [&list](int index) {
        // The cast to unsigned turns a negative index into a very large one, so a single
        // comparison catches both ends.
        return static_cast<unsigned>(index) < list.size() ? list[static_cast<std::size_t>(index)] : placeholder();
    };
    // A group of one reuses the entity itself, and its direction is dropped.
    if (group.size() < 2)
        return group.empty() ? placeholder() : member(group[0].first);
    VirtualEnt::EntList members;
    std::vector<Direction> directions;
    members.reserve(group.size());
    directions.reserve(group.size());
    for (const auto& [index, direction] : group) {
        members.push_back(member(index));
        directions.push_back(direction);
    }
    return std::make_shared<CompositeEnt>(members, directions);
}

// The number of ignored entries at the end of the list.
std::size_t trailingIgnored(const VirtualEnt::EntList& list)
{
    std::size_t t = 0;
    while (t < list.size() && list[list.size() - 1 - t]->isIgnored())
        ++t;
    return t;
}

}  // namespace

// Builds a map from old to new index, with -1 for entries to drop. For flags {0,1,0}, mode 1 moves
// flagged entries behind the rest and gives {0,2,1}, mode 2 keeps positions and gives {0,-1,2},
// and other modes close the gaps and give {0,-1,1}.
void VirtualTopo::makeEntityMap(int d, const std::vector<int>& flags, std::vector<int>& map, int mode) const
{
    const std::size_t n = static_cast<std::size_t>(getNumMeshEnt(d));
    if (flags.size() < n)
        virtualtopoListAssertion(__LINE__);
    map.resize(n);
    // Flagged entries start right after the unflagged ones, whose number therefore has to be known
    // before the loop.
    const int kept = static_cast<int>(std::count(flags.begin(), flags.begin() + static_cast<std::ptrdiff_t>(n), 0));
    int nextKept = 0, nextFlagged = kept;
    for (std::size_t i = 0; i < n; ++i) {
        const bool flagged = flags[i] != 0;
        if (mode == 2)
            map[i] = flagged ? -1 : static_cast<int>(i);
        else if (!flagged)
            map[i] = nextKept++;
        else
            map[i] = mode == 1 ? nextFlagged++ : -1;
    }
}

// Moves entry i to map[i]. In the current list an entry mapped to -1 disappears; in the full list
// it is kept behind the others as an ignored entry. The truncate argument has an effect on the
// current list alone.
void VirtualTopo::renumberEntities(int d, const std::vector<int>& map, bool inCurrent, bool truncate)
{
    modified = true;
    EntList& list = (inCurrent ? ents : fullEnts)[static_cast<std::size_t>(d)];
    if (map.size() > list.size())
        virtualtopoListAssertion(__LINE__);
    const int largest = map.empty() ? -1 : *std::max_element(map.begin(), map.end());
    EntList renumbered(list.size());
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i] != -1)
            renumbered[checkedSlot(map[i], renumbered.size())] = list[i];
    if (inCurrent) {
        if (truncate)
            renumbered.resize(static_cast<std::size_t>(largest + 1));
        // Positions that no entry was mapped to get a placeholder, so the list holds no null
        // pointers.
        for (auto& slot : renumbered)
            if (!slot)
                slot = placeholder();
        list = std::move(renumbered);
        rebuildRealToVirt(d, false, false);
        return;
    }
    // Example: entries A, B, C with map {0,-1,1} become A, C and an ignored entry wrapping B, and
    // numPhysics drops by one.
    std::size_t next = static_cast<std::size_t>(largest + 1);
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] != -1)
            continue;
        --numPhysics[static_cast<std::size_t>(d)];
        renumbered[checkedSlot(static_cast<int>(next++), renumbered.size())] = std::make_shared<IgnoEnt>(list[i]);
    }
    // Entries beyond the map keep their positions at the end of the list.
    std::copy(list.begin() + static_cast<std::ptrdiff_t>(map.size()), list.end(),
              renumbered.end() - static_cast<std::ptrdiff_t>(list.size() - map.size()));
    // A null slot means the map had a gap or sent two entries to one index, which the full list
    // does not accept.
    if (std::find(renumbered.begin(), renumbered.end(), nullptr) != renumbered.end())
        virtualtopoListAssertion(__LINE__);
    list = std::move(renumbered);
}

// Replaces the list by one entity per group, in group order. Group members are indices into the
// old list; an entry named by no group is lost, except for the ignored ones at the end of the full
// list.
void VirtualTopo::groupEntities(int d, const Groups& groups, bool inCurrent)
{
    modified = true;
    EntList& list = (inCurrent ? ents : fullEnts)[static_cast<std::size_t>(d)];
    // The ignored tail is counted before the list is replaced and is carried over behind the
    // groups.
    const std::size_t trailing = inCurrent ? 0 : trailingIgnored(list);
    EntList grouped(groups.size() + trailing);
    for (std::size_t g = 0; g < groups.size(); ++g)
        grouped[g] = groupedEntity(list, groups[g]);
    std::copy(list.end() - static_cast<std::ptrdiff_t>(trailing), list.end(),
              grouped.end() - static_cast<std::ptrdiff_t>(trailing));
    list = std::move(grouped);
    if (inCurrent)
        rebuildRealToVirt(d, false, false);
}

void VirtualTopo::markMeshKeep(int d, const std::vector<int>& flags)
{
    EntList& list = fullEnts[static_cast<std::size_t>(d)];
    numPhysics[static_cast<std::size_t>(d)] -= static_cast<int>(std::count(flags.begin(), flags.end(), 1));
    // The entity is wrapped in place: its index stays the same and the old entity lives on inside
    // the new one.
    const auto wrap = [&list](int i) {
        std::shared_ptr<VirtualEnt>& slot = list[checkedSlot(i, list.size())];
        slot = std::make_shared<MeshKeepEnt>(slot);
    };
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] == 0)
            continue;
        wrap(static_cast<int>(i));
        if (geomToMeshGeom.empty())
            continue;
        const auto found = geomToMeshGeom[static_cast<std::size_t>(d)].find(static_cast<int>(i));
        // The mesh entities listed for this geometry entity are marked along with it, starting
        // from the second in the list.
        if (found != geomToMeshGeom[static_cast<std::size_t>(d)].end())
            for (std::size_t k = 1; k < found->second.size(); ++k)
                wrap(found->second[k]);
    }
}

// Brings the groups of the full list into an order that follows the physics groups. With
// keepForMesh the groups are built anew as single entries; otherwise the given ones are just
// reordered.
void VirtualTopo::regroupByPhysics(int d, const Groups& physicsGroups, Groups& fullGroups, bool keepForMesh) const
{
    if (keepForMesh) {
        Groups out;
        // First members come first, so position j still stands for physics group j. Groups {0,2}
        // and {1} with numPhysics 3 and 5 mesh entities give {0}, {1}, {2}, {3}, {4}: the firsts,
        // the remaining member, then the entities from numPhysics on.
        for (const auto& group : physicsGroups)
            out.push_back(group.empty() ? Groups::value_type{} : Groups::value_type{group[0]});
        for (const auto& group : physicsGroups)
            for (std::size_t k = 1; k < group.size(); ++k)
                out.push_back({group[k]});
        for (int next = numPhysics[static_cast<std::size_t>(d)]; out.size() < static_cast<std::size_t>(getNumMeshEnt(d));
             ++next)
            out.push_back({{next, DirAlong}});
        fullGroups = std::move(out);
        return;
    }
    if (geomToMeshGeom.empty() || geomToMeshGeom[static_cast<std::size_t>(d)].empty())
        return;
    std::map<int, int> physChainOf, meshToGeom;
    for (std::size_t j = 0; j < physicsGroups.size(); ++j)
        for (const auto& member : physicsGroups[j])
            physChainOf[member.first] = static_cast<int>(j);
    for (const auto& [k, list] : geomToMeshGeom[static_cast<std::size_t>(d)])
        for (int x : list)
            meshToGeom[x] = k;
    // Runs after the mesh lists so that a physics entity stands for itself, whatever those lists
    // say.
    for (int e = 0; e < numPhysics[static_cast<std::size_t>(d)]; ++e)
        meshToGeom[e] = e;
    std::map<int, Groups> buckets;
    Groups unmatched;
    for (const auto& group : fullGroups) {
        // A group is placed by its first member; empty groups and those without a geometry entity
        // go to the end.
        const auto geom = group.empty() ? meshToGeom.end() : meshToGeom.find(group[0].first);
        if (geom == meshToGeom.end()) {
            unmatched.push_back(group);
            continue;
        }
        const auto chain = physChainOf.find(geom->second);
        buckets[chain == physChainOf.end() ? 0 : chain->second].push_back(group);
    }
    // The first group of each bucket leads, then the remaining ones, then the unmatched. Buckets
    // 0: A, B and 1: C with unmatched D give A, C, B, D. When every physics group has a bucket,
    // index j in both lists refers to the same chain.
    Groups ordered;
    for (const auto& bucket : buckets)
        ordered.push_back(bucket.second[0]);
    for (const auto& bucket : buckets)
        ordered.insert(ordered.end(), bucket.second.begin() + 1, bucket.second.end());
    ordered.insert(ordered.end(), unmatched.begin(), unmatched.end());
    fullGroups = std::move(ordered);
}

// Records for each real entity the position of the virtual one containing it, or -1 for none, and
// returns the length of the list used.
int VirtualTopo::rebuildRealToVirt(int d, bool fromFull, bool withCollapsed)
{
    std::vector<int> map(static_cast<std::size_t>(numReal[static_cast<std::size_t>(d)]), -1);
    const EntList& list = (fromFull ? fullEnts : ents)[static_cast<std::size_t>(d)];
    RealEntList pairs;
    for (std::size_t v = 0; v < list.size(); ++v) {
        pairs.clear();
        list[v]->getRealEnt(withCollapsed, pairs);
        for (const auto& pair : pairs) {
            if (pair.first < 0)
                continue;
            const auto r = static_cast<std::size_t>(pair.first);
            if (r >= map.size())
                map.resize(r + 1, -1);
            // The first virtual entity to claim a real one keeps it: if entries 0 and 2 both
            // contain real entity 5, the map holds 0 at index 5.
            if (map[r] == -1)
                map[r] = static_cast<int>(v);
        }
    }
    setRealToVirt(d, std::move(map));
    return static_cast<int>(list.size());
}

// Turns the sparse maps into vectors for direct lookup, with -1 in the gaps: {1:4, 3:0} becomes
// {-1,4,-1,0}. It has to run again after realToVirt changes.
void VirtualTopo::indexRealToVirt()
{
    realToVirtIndex.assign(realToVirt.size(), {});
    for (std::size_t d = 0; d < realToVirt.size(); ++d) {
        std::vector<int>& index = realToVirtIndex[d];
        for (const auto& [r, v] : realToVirt[d]) {
            if (r < 0)
                continue;
            if (static_cast<std::size_t>(r) >= index.size())
                index.resize(static_cast<std::size_t>(r) + 1, -1);
            index[static_cast<std::size_t>(r)] = v;
        }
    }
}

}  // namespace vngeom
