#pragma once

#include "virtualenttesting.h"
#include "virtualtopo.h"

#include <string>
#include <vector>

namespace virtualenttesting {

// The entity texts of the full list of dimension d.
inline std::vector<std::string> fullTexts(const vngeom::VirtualTopo& topo, int d)
{
    std::vector<std::string> out;
    for (const Ent& e : topo.fullEnts[d])
        out.push_back(textOf(*e));
    return out;
}

}  // namespace virtualenttesting
