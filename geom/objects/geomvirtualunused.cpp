#include "tqgeom/geomvirtual.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

namespace {

// Old real index to new one per dimension: below sdim from the new-to-old labels, at sdim from
// the old domains (from 1) that form each new domain j (from 1, entry 0 not read).
std::vector<std::map<int, int>> realRenumbering(int sdim, const std::vector<std::vector<int>>& labels,
                                                const std::vector<std::vector<int>>& domains)
{
    std::vector<std::map<int, int>> maps(static_cast<std::size_t>(sdim + 1));
    for (int d = 0; d < sdim && static_cast<std::size_t>(d) < labels.size(); ++d) {
        const std::vector<int>& oldOfNew = labels[static_cast<std::size_t>(d)];
        for (std::size_t i = 0; i < oldOfNew.size(); ++i)
            maps[static_cast<std::size_t>(d)][oldOfNew[i]] = static_cast<int>(i);
    }
    for (std::size_t j = 1; j < domains.size(); ++j)
        for (int old : domains[j])
            maps[static_cast<std::size_t>(sdim)][old - 1] = static_cast<int>(j) - 1;
    return maps;
}

bool everyRealEntityUsed(const Geom& real, const std::vector<std::vector<int>>& used)
{
    for (std::size_t d = 0; d < used.size(); ++d)
        if (used[d].size() != static_cast<std::size_t>(real.getNumEnt(static_cast<int>(d))))
            return false;
    return true;
}

}  // namespace

bool GeomVirtual::deleteUnusedRealGeom()
{
    const Geom& real = geomRealConstRef().geomReal();
    const int sdim = real.getSDim();
    std::vector<std::vector<int>> used;
    virtualTopoConstRef().getUsedRealEntities(*real.getDomAdj(), used);
    if (everyRealEntityUsed(real, used))
        return false;
    std::vector<std::vector<int>> labels, domains;
    const std::shared_ptr<GeomReal> reduced =
        geomreal_cast(geomRealConstRef().extractEntitiesExplicit(used, labels, domains));
    setGeomReal(reduced);
    vngeom::VirtualTopo& topo = *virtualTopo();
    topo.renumberRealEntities(realRenumbering(sdim, labels, domains));
    topo.simplifyDomainEntities();
    // The reduced real geometry keeps what bounds its domains, which may be more than the used
    // entities: each of those gets an ignored entry.
    for (int d = 0; d < sdim; ++d) {
        topo.purgeIgnoredEntities(d);
        topo.holdUnheldRealEntities(d, reduced->geomReal().getNumEnt(d));
    }
    topo.setRealEntityCounts(*reduced);
    return true;
}
