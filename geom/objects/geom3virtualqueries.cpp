#include "geom3virtual.h"

#include "domadj.h"
#include "geom3real.h"
#include "geomsurf.h"
#include "virtualtopo.h"

#include <algorithm>
#include <cstddef>

namespace {

// Exactly one adjacent region, and that one the exterior or a void.
bool g3vQueriesOnlyOutside(const vngeom::DomAdj::AdjList& regions)
{
    return regions.size() == 1 && regions.begin()->first < 1;
}

}  // namespace

std::shared_ptr<GeomSurf> Geom3Virtual::getFacMfd(int fac) const { return realGeom->getFacMfd(getRealFacIx(fac)); }

void Geom3Virtual::getSurfacesForFace(int fac, std::vector<std::shared_ptr<GeomSurf>>& surf) const
{
    const vngeom::VirtualEnt::RealEntList kept = keptRealEnts(2, fac);
    surf.resize(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        surf[i] = realGeom->getFacMfd(kept[i].first);
}

bool Geom3Virtual::isSingularFac(int fac) const { return realGeom->isSingularFac(getRealFacIx(fac)); }

bool Geom3Virtual::isSingularFac(const vngeom::Param2d& p) const
{
    return realGeom->getFacMfd(p.face)->isSingular(vnvec::DVec2(p.u, p.v), gtol);
}

vngeom::SingularVertexType Geom3Virtual::singularParamFac(const vngeom::Param2d& p) const
{
    std::vector<vngeom::SingularVertexType> types;
    realGeom->getFacMfd(p.face)->singularEdge({vnvec::DVec2(p.u, p.v)}, getGScale(FirstBox) * 1e-8, 1e-4, types);
    return types.at(0);
}

int Geom3Virtual::getBndMfdSense(int fac) const { return realGeom->getBndMfdSense(getRealFacIx(fac)); }

void Geom3Virtual::getGeomToMeshGeom(int dim, std::map<int, std::vector<int>>& map) const
{
    topo->getGeomToMeshGeom(dim, map);
}

void Geom3Virtual::getRealToVirtualMap(const std::vector<std::vector<int>>& real,
                                       std::vector<std::vector<int>>& virt) const
{
    std::shared_ptr<const Geom> holder;
    const vngeom::VirtualTopo& mesh = geom3virtual_cast(getMeshGeometry(real, holder)).virtualTopoConstRef();
    virt.resize(4);
    for (int d = 0; d <= 3; ++d) {
        std::vector<int>& map = virt[static_cast<std::size_t>(d)];
        map.assign(static_cast<std::size_t>(realGeom->getNumEnt(d)), -1);
        for (std::size_t r = 0; r < map.size(); ++r)
            map[r] = mesh.getVirtualEntIx(d, static_cast<int>(r));
    }
}

int Geom3Virtual::getNumFreeIsolEnt(int dim) const
{
    if (dim >= 3)
        return getNumDom();
    const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
    const auto lists = [&adj, dim](int to) { return &adj->getAdjForDimPair(dim, to, vngeom::MergeVoidRegions); };
    const vngeom::DomAdj::AdjLists& regions = *lists(3);
    const vngeom::DomAdj::AdjLists* faces = dim < 2 ? lists(2) : nullptr;
    const vngeom::DomAdj::AdjLists* edges = dim == 0 ? lists(1) : nullptr;
    int count = 0;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const bool bounding = (faces && !faces->at(i).empty()) || (edges && !edges->at(i).empty());
        count += !bounding && g3vQueriesOnlyOutside(regions[i]);
    }
    return count;
}
