/*
 * Bridges callers to the meshing view of a virtual geometry: entity counts come from the topology
 * object, while the adjacency of the full mesh geometry may need a temporary copy.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/virtualtopo.h"

void Geom3Virtual::useFullMeshGeometry(bool full) { switchMeshGeometry(full); }

void Geom3Virtual::getNEntMesh(std::vector<int>& counts) const
{
    counts.resize(4);
    for (int d = 0; d <= 3; ++d)
        counts[static_cast<std::size_t>(d)] = topo->getNumMeshEnt(d);
}

void Geom3Virtual::getNEntPhysics(std::vector<int>& counts) const
{
    counts.resize(4);
    for (int d = 0; d <= 3; ++d)
        counts[static_cast<std::size_t>(d)] = topo->getNumPhysicsEnt(d);
}

const Geom& Geom3Virtual::getMeshGeometry(const std::vector<std::vector<int>>& sel,
                                          std::shared_ptr<const Geom>& holder) const
{
    return geom3virtual_cast(getMeshGeometryVirtual(sel, holder));
}

std::shared_ptr<vngeom::DomAdj> Geom3Virtual::getDomAdjMeshGeom() const
{
    if (topo->meshGeometryIsFull())
        return Geom3::getDomAdj();
    Geom3Virtual full;
    // The switch to full mesh geometry is made on the temporary, so the mode of this object stays
    // as it is; the returned shared pointer outlives the copy.
    duplicateTo(full, true);
    full.useFullMeshGeometry(true);
    return full.Geom3::getDomAdj();
}
