#include "virtualtopo.h"

#include "virtualtopocsgsupport.h"

#include <algorithm>
#include <cstddef>

namespace vngeom {

void VirtualTopo::promoteToPhysics(int d, int index)
{
    EntList& list = fullEnts.at(static_cast<std::size_t>(d));
    if (index < getNumMeshEnt(d))
        return;
    if (static_cast<std::size_t>(index) >= list.size())
        virtualtopocsg::assertionFailure(__LINE__);
    int& physics = numPhysics.at(static_cast<std::size_t>(d));
    const auto at = list.begin() + index;
    std::rotate(list.begin() + physics, at, at + 1);
    // An ignored entry comes back as the entity it hides: it is a physics entity now.
    std::shared_ptr<VirtualEnt>& moved = list[static_cast<std::size_t>(physics)];
    if (const auto* ignored = dynamic_cast<const IgnoEnt*>(moved.get()); ignored && ignored->hidden)
        moved = ignored->hidden;
    ++physics;
    modified = true;
}

}  // namespace vngeom
