#pragma once

#include "virtualenttesting.h"
#include "virtualtopo.h"

#include <string>
#include <vector>

namespace virtualenttesting {

// A topology initialised from g.
inline vngeom::VirtualTopo topoOf(const Geom& g)
{
    vngeom::VirtualTopo topo;
    topo.initFromReal(g);
    return topo;
}

// The entity texts of the full list of dimension d.
inline std::vector<std::string> fullTexts(const vngeom::VirtualTopo& topo, int d)
{
    std::vector<std::string> out;
    for (const Ent& e : topo.fullEnts[d])
        out.push_back(textOf(*e));
    return out;
}

}  // namespace virtualenttesting
