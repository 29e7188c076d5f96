#pragma once

#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "virtualenttesting.h"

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

// The full list of dimension d read from texts, its first numPhysics entries the current list.
inline void setEntityLists(vngeom::VirtualTopo& topo, int d, const std::vector<std::string>& texts, int numPhysics)
{
    topo.fullEnts[d].clear();
    for (const std::string& t : texts)
        topo.fullEnts[d].push_back(readWhole(t));
    topo.numPhysics[d] = numPhysics;
    topo.ents[d].assign(topo.fullEnts[d].begin(), topo.fullEnts[d].begin() + numPhysics);
    topo.rebuildRealToVirt(d, false, false);
}

// The entity texts of the full list of dimension d.
inline std::vector<std::string> fullTexts(const vngeom::VirtualTopo& topo, int d)
{
    std::vector<std::string> out;
    for (const Ent& e : topo.fullEnts[d])
        out.push_back(textOf(*e));
    return out;
}

// The first message key that f throws, "" when it throws nothing.
template <typename F>
std::string thrownKey(F&& f)
{
    try {
        f();
    } catch (const vnbase::Exception& e) {
        return e.getMessage(0);
    }
    return "";
}

}  // namespace virtualenttesting
