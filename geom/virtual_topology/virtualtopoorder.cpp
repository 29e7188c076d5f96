/*
 * Puts the physics entities of the full lists into an order fixed by their real indices, and
 * removes entities whose real entities are all deleted. Both operations hand back a map from old
 * to new index over the mesh range, so that data referring to the entities can be renumbered. Both
 * keep physics entities in front of the others.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

// The smallest kept real index with collapsed entities, INT_MAX for an entry without any.
int canonicalKey(const VirtualEnt& ent)
{
    VirtualEnt::RealEntList kept;
    ent.getKeptRealEnt(true, kept);
    int key = INT_MAX;
    for (const auto& pair : kept)
        key = std::min(key, pair.first);
    return key;
}

}  // namespace

// A negative real index marks a deleted one. Indices {3, -1} are kept in the top dimension and an
// error below it, {-1, -1} means removal, and an empty list counts as kept.
bool VirtualTopo::keepsRealEntities(const VirtualEnt& ent, bool topDimension)
{
    VirtualEnt::RealEntList pairs;
    ent.getRealEnt(true, pairs);
    const auto deleted = std::count_if(pairs.begin(), pairs.end(), [](const auto& p) { return p.first < 0; });
    if (deleted == 0)
        return true;
    if (static_cast<std::size_t>(deleted) == pairs.size())
        return false;
    if (!topDimension)
        throw vnbase::Exception("virtualtopo", __LINE__, "Internal_geometry_error");
    return true;
}

void VirtualTopo::sortEntities(int d, std::vector<int>& map)
{
    modified = true;
    EntList& list = fullEnts[static_cast<std::size_t>(d)];
    const std::size_t physics = static_cast<std::size_t>(numPhysics[static_cast<std::size_t>(d)]);
    std::vector<std::pair<int, std::size_t>> keys(physics);
    for (std::size_t j = 0; j < physics; ++j)
        keys[j] = {canonicalKey(*list[j]), j};
    // Stability keeps entities with equal keys, such as several with INT_MAX, in their old order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    map.resize(static_cast<std::size_t>(getNumMeshEnt(d)));
    EntList sorted(list.begin(), list.end());
    // Keys 5, 9, 2 put entities 2, 0, 1 in that order, and the map becomes {1, 2, 0}.
    for (std::size_t k = 0; k < physics; ++k) {
        sorted[k] = list[keys[k].second];
        map[keys[k].second] = static_cast<int>(k);
    }
    for (std::size_t i = physics; i < map.size(); ++i)
        map[i] = static_cast<int>(i);
    list = std::move(sorted);
}

void VirtualTopo::removeDeletedEntities(int d, std::vector<int>& map)
{
    EntList& list = fullEnts[static_cast<std::size_t>(d)];
    const std::size_t meshEnts = static_cast<std::size_t>(getNumMeshEnt(d));
    std::vector<int> moved(list.size(), -1);
    int kept = 0, keptPhysics = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!keepsRealEntities(*list[i], d == sdim))
            continue;
        moved[i] = kept++;
        keptPhysics += static_cast<int>(i) < numPhysics[static_cast<std::size_t>(d)] ? 1 : 0;
    }
    // A new index is never above the old one, so moving in ascending order overwrites no entry
    // that is still to be moved.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (moved[i] != -1 && static_cast<std::size_t>(moved[i]) != i)
            list[static_cast<std::size_t>(moved[i])] = std::move(list[i]);
    list.resize(static_cast<std::size_t>(kept));
    numPhysics[static_cast<std::size_t>(d)] = keptPhysics;
    // Ignored entities are compacted too but get no map entry; -1 in the map stands for a removed
    // entity.
    moved.resize(meshEnts);
    map = std::move(moved);
}

void VirtualTopo::removeDeletedEntities(std::vector<std::vector<int>>& maps)
{
    maps.assign(static_cast<std::size_t>(sdim + 1), {});
    for (int d = 0; d <= sdim; ++d)
        removeDeletedEntities(d, maps[static_cast<std::size_t>(d)]);
}

}  // namespace vngeom
