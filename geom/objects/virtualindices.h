#pragma once

#include "geom.h"
#include "virtualtopo.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Per entity of dimension dim of the real geometry real its virtual index in topo, -1 when it
// is removed: getVirtualEntIx as one table of the real entity count.
inline std::vector<int> virtualIndices(const vngeom::VirtualTopo& topo, const Geom& real, int dim)
{
    const std::vector<int>& map = topo.realToVirt.at(static_cast<std::size_t>(dim));
    std::vector<int> out(static_cast<std::size_t>(real.getNumEnt(dim)), -1);
    std::copy_n(map.begin(), std::min(map.size(), out.size()), out.begin());
    return out;
}
