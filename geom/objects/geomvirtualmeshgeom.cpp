/*
 * Switches a virtual geometry between its full mesh geometry and the one without mesh-control
 * entities, and widens selections from the second to the first. The const methods never switch the
 * object itself but work on a duplicate when the two differ.
 */
#include "tqgeom/geomvirtual.h"

#include "selectionindex.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "vnvec/tqboolvector.h"

#include <map>

void GeomVirtual::switchMeshGeometry(bool full)
{
    vngeom::VirtualTopo& topo = *virtualTopo();
    if (!topo.isMeshGeometryOutdated())
        return;
    // The cached adjacency and edge polygons belong to the topology shown so far, so they are
    // dropped before it is rebuilt.
    geomVirtual().resetAdjCache();
    clearEdgePolygons();
    if (full)
        topo.resetMeshGeometry();
    else
        topo.updateMeshGeometry(*this);
}

// Returns this object, with holder untouched, when the mesh geometry does not differ. Otherwise
// the result lives in a duplicate owned by holder, which must outlive every use of the reference.
const GeomVirtual& GeomVirtual::getMeshGeometryVirtual(const std::vector<std::vector<int>>& ents,
                                                       std::shared_ptr<const Geom>& holder) const
{
    if (!virtualTopoConstRef().meshGeometryDiffers())
        return *this;
    std::shared_ptr<Geom> copy = geomVirtual().duplicateVirt();
    const std::shared_ptr<GeomVirtual> mixin = geomvirtual_cast(copy);
    if (ents.empty())
        mixin->useFullMeshGeometry(true);
    else
        mixin->virtualTopo()->buildMeshGeometry(ents, false, *mixin);
    holder = copy;
    return *mixin;
}

std::shared_ptr<vngeom::DomAdj> GeomVirtual::mapSelectionToFullMesh(int dim, const std::vector<int>& sel,
                                                                    std::vector<int>& out) const
{
    std::shared_ptr<const Geom> holder;
    std::shared_ptr<vngeom::DomAdj> adj = getMeshGeometryVirtual({}, holder).geomVirtual().getDomAdj();
    std::map<int, std::vector<int>> fullMesh;
    virtualTopoConstRef().getMapToFullMesh(dim, fullMesh);
    const int sdim = geomVirtual().getSDim();
    // An index without a map entry passes through, others are replaced by their members: with 4
    // mapped to {4, 9}, zero-based 2 and 4 append 2, 4, 9.
    for (int s : sel) {
        const int index = selectionindex::zeroBased(s, dim, sdim);
        const auto found = fullMesh.find(index);
        if (found == fullMesh.end())
            out.push_back(index);
        else
            out.insert(out.end(), found->second.begin(), found->second.end());
    }
    return adj;
}

void GeomVirtual::mapSelectionToFullMesh(int dim, vnvec::TqBoolVector& sel, std::shared_ptr<vngeom::DomAdj>& adj) const
{
    std::map<int, std::vector<int>> fullMesh;
    virtualTopoConstRef().getMapToFullMesh(dim, fullMesh);
    // The bits must already be sized for the entities of adj, since members are set in place and
    // the vector is not grown.
    if (!adj || dim < 0 || dim >= static_cast<int>(adj->getNumEnt().size()) || adj->getNumEnt(dim) != sel.size())
        throw vnbase::Exception("geomvirtual", __LINE__, "TOLVEX_assertion_failure");
    for (const auto& [i, members] : fullMesh) {
        if (i < 0 || i >= sel.size() || !sel.test(i))
            continue;
        for (int u : members)
            if (u >= 0 && u < sel.size())
                sel.set(u);
    }
}
