/*
 * Makes a new virtual geometry from selected entities of one dimension. The selection is brought
 * to zero-based or full-mesh numbering, the virtual topology extracts from it, and the result is
 * assembled around that topology and this object's real geometry.
 */
#include "geomvirtual.h"

#include "domadj.h"
#include "geom.h"
#include "geomreal.h"
#include "selectionindex.h"
#include "virtualtopo.h"

#include <memory>
#include <vector>

std::shared_ptr<GeomVirtual> GeomVirtual::extractEntitiesVirtual(int dim, const std::vector<int>& sel, bool fullMesh,
                                                                 std::vector<std::vector<int>>& out) const
{
    const int sdim = geomVirtual().getSDim();
    std::vector<int> selection;
    std::shared_ptr<vngeom::DomAdj> adj;
    if (fullMesh) {
        adj = mapSelectionToFullMesh(dim, sel, selection);
    } else {
        selection.reserve(sel.size());
        for (int s : sel)
            selection.push_back(selectionindex::zeroBased(s, dim, sdim));
        adj = geomVirtual().getDomAdj();
    }
    const std::shared_ptr<vngeom::DomAdj> realAdj = geomRealConstRef().geomReal().getDomAdj();
    const std::shared_ptr<vngeom::VirtualTopo> topo =
        virtualTopoConstRef().extractEntities(dim, selection, fullMesh, adj, realAdj, out);

    // The real geometry is shared read-only, as by the copies that share it.
    std::shared_ptr<GeomVirtual> result = createGeomVirtual(sdim);
    // Replaces the empty real part that createGeomVirtual put in.
    result->initVirtual(std::const_pointer_cast<GeomReal>(geomRealConstPtr()));
    result->setVirtualTopo(topo);
    topo->setRealEntityCounts(geomRealConstRef());
    // The real geometry is copied only if deleteUnusedRealGeom returns false; without fullMesh
    // neither call runs and it stays shared with this object.
    if (fullMesh && !result->deleteUnusedRealGeom())
        result->copyGeomReal();
    topo->updateMeshGeometry(*result);
    result->geomVirtual().setType(dim);
    return result;
}
