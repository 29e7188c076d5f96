#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/virtualtopo.h"

#include <cstddef>
#include <vector>

// What the steps carrying a topology through a Boolean operation share: their failures (source
// "virtualtopo_csg"), checked list access, the adjacency lists and the zone of an index.
namespace vngeom::virtualtopocsg {

[[noreturn]] void assertionFailure(int line);
// "Unsupported_operation_on_virtual_geometry" with the detail.
[[noreturn]] void refuse(int line, const char* detail);

// Element i of a list, a broken invariant when there is none.
template <class List>
const typename List::value_type& at(const List& list, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= list.size())
        assertionFailure(__LINE__);
    return list[static_cast<std::size_t>(i)];
}

// The lists from dimension from to to, void regions merged (domain k is k + 1).
const DomAdj::AdjLists& adjacency(const DomAdj& adj, int from, int to);

// The real indices of an entry (only the kept child of a merged one with kept), -1 left out.
std::vector<int> realIndices(const VirtualEnt& entry, bool kept, bool withCollapsed);

// The zone of full-list index i: physics below numPhysics, mesh control below numMesh.
EntityType zoneOf(int index, int numPhysics, int numMesh);

}  // namespace vngeom::virtualtopocsg
