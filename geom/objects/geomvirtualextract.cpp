/*
 * Makes new geometries out of a virtual one without changing the source. Extraction turns the
 * selection into zero-based indices, has the topology cut out a new topology, and joins that with
 * the source's real geometry in a fresh object. The single-part method instead duplicates the
 * whole geometry and fills identity maps.
 */
#include "tqgeom/geomvirtual.h"

#include "selectionindex.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"

#include <memory>
#include <numeric>
#include <vector>

std::shared_ptr<GeomVirtual> GeomVirtual::extractEntitiesVirtual(int dim, const std::vector<int>& sel, bool fullMesh,
                                                                 std::vector<std::vector<int>>& out) const
{
    const int sdim = geomVirtual().getSDim();
    std::vector<int> selection;
    std::shared_ptr<vngeom::DomAdj> adj;
    if (fullMesh) {
        // This call fills the selection and returns the matching full-mesh adjacency, so indices
        // and adjacency share one numbering. The other branch pairs plain indices with the
        // adjacency currently shown.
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
    result->initVirtual(std::const_pointer_cast<GeomReal>(geomRealConstPtr()));
    result->setVirtualTopo(topo);
    topo->setRealEntityCounts(geomRealConstRef());
    // If no unused real entities were dropped, copyGeomReal is called instead; without fullMesh
    // the result stays on the shared real geometry.
    if (fullMesh && !result->deleteUnusedRealGeom())
        result->copyGeomReal();
    topo->updateMeshGeometry(*result);
    result->geomVirtual().setType(dim);
    return result;
}

std::shared_ptr<Geom> GeomVirtual::extractSinglePartVirtual(int part, std::vector<std::vector<int>>& maps,
                                                           const char* source) const
{
    if (part != 0)
        throw vnbase::Exception(source, __LINE__, "Internal_geometry_error");
    const Geom& geom = geomVirtual();
    const int sdim = geom.getSDim();
    maps.assign(static_cast<std::size_t>(sdim) + 1, {});
    for (int d = 0; d <= sdim; ++d) {
        maps[d].resize(static_cast<std::size_t>(geom.getNumEnt(d)));
        // Domains count from 1 and lower dimensions from 0: two domains give {1, 2}, three edges
        // give {0, 1, 2}.
        std::iota(maps[d].begin(), maps[d].end(), d == sdim ? 1 : 0);
    }
    return geom.duplicate();
}
