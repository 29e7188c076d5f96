/*
 * Switches a 2D virtual geometry between mesh views and reports entity counts and adjacency for
 * them, all based on the one topology object.
 */
#include "tqgeom/geom2virtual.h"

#include "tqgeom/virtualtopo.h"

#include <cstddef>

void Geom2Virtual::useFullMeshGeometry(bool full) { switchMeshGeometry(full); }

const Geom& Geom2Virtual::getMeshGeometry(const std::vector<std::vector<int>>& sel,
                                          std::shared_ptr<const Geom>& holder) const
{
    return geom2virtual_cast(getMeshGeometryVirtual(sel, holder));
}

void Geom2Virtual::getNEntMesh(std::vector<int>& counts) const
{
    // One entry per dimension, so a 2D object gives three counts, for vertices, edges and domains
    // in this order.
    counts.resize(static_cast<std::size_t>(getSDim()) + 1);
    for (int d = 0; d <= getSDim(); ++d)
        counts[static_cast<std::size_t>(d)] = topo->getNumMeshEnt(d);
}

void Geom2Virtual::getNEntPhysics(std::vector<int>& counts) const
{
    counts.resize(static_cast<std::size_t>(getSDim()) + 1);
    for (int d = 0; d <= getSDim(); ++d)
        counts[static_cast<std::size_t>(d)] = topo->getNumPhysicsEnt(d);
}

std::shared_ptr<vngeom::DomAdj> Geom2Virtual::getDomAdjMeshGeom() const
{
    if (topo->meshGeometryIsFull())
        return Geom2::getDomAdj();
    // This method is const, so a local duplicate is switched to the full view. Naming Geom2 in the
    // call bypasses any override.
    Geom2Virtual full;
    duplicateTo(full, true);
    full.useFullMeshGeometry(true);
    return full.Geom2::getDomAdj();
}
