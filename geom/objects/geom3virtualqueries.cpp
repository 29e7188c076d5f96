/*
 * Answers surface, singularity and index-map questions about a virtual geometry from the real
 * geometry and the virtual topology. Queries that name a single face by number translate it
 * through getRealFacIx, which throws for a virtual face, while those taking a parameter point use
 * its face directly as a real index. The count of free isolated entities works on the adjacency of
 * the virtual geometry instead.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/virtualtopo.h"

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
    // A composite face yields one surface per kept real face, in the order of that list, so this
    // works where getFacMfd throws.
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
    // The holder has to live as long as the reference to the mesh topology below, since it may be
    // what owns the mesh geometry.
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
    // The list of entity i towards dimension to; the lists of all are fetched when first needed.
    const auto listOf = [&adj, dim](const vngeom::DomAdj::AdjLists*& lists, int to, int i) -> const auto& {
        if (!lists)
            lists = &adj->getAdjForDimPair(dim, to, vngeom::MergeVoidRegions);
        return lists->at(static_cast<std::size_t>(i));
    };
    const vngeom::DomAdj::AdjLists *edges = nullptr, *faces = nullptr, *regions = nullptr;
    int count = 0;
    for (int i = 0; i < adj->getNumEnt(dim); ++i) {
        // Vertices are tested against edges and faces, edges against faces alone, and faces skip
        // the test. An unattached vertex whose regions are {0} counts; with {1} or {0, 1} it does
        // not.
        const bool bounding = (dim == 0 && !listOf(edges, 1, i).empty()) || (dim < 2 && !listOf(faces, 2, i).empty());
        count += !bounding && g3vQueriesOnlyOutside(listOf(regions, 3, i));
    }
    return count;
}
