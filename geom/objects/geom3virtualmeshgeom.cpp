#include "geom3virtual.h"

#include "virtualtopo.h"

void Geom3Virtual::useFullMeshGeometry(bool full)
{
    if (!topo->isMeshGeometryOutdated())
        return;
    resetAdjCache();
    clearEdgePolygons();
    if (full)
        topo->resetMeshGeometry();
    else
        topo->updateMeshGeometry(*this);
}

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

std::shared_ptr<vngeom::DomAdj> Geom3Virtual::getDomAdjMeshGeom() const
{
    Geom3Virtual full;
    duplicateTo(full, true);
    full.useFullMeshGeometry(true);
    return full.Geom3::getDomAdj();
}
