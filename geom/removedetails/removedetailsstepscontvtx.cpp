#include "tqgeom/removedetailsoperation.h"

#include "removedetailsstepsupport.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtualtopo.h"

#include <cmath>

// The step that ignores the vertices between two selected edges continuing each other within
// the stage's share of the angle tolerance.

namespace vngeom {

bool RemoveDetailsIgnoreContVtx::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output)
{
    const double minCosine = std::cos(process.getDetailScale() * process.contAngleTol);
    const VirtualTopo& topo = geometry.virtualTopoConstRef();
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    const DomAdj::AdjLists& vertexEdges = adj->getAdjForDimPair(0, 1, MergeVoidRegions);
    const int numVtx = geometry.getNumVtx();
    const std::shared_ptr<DomAdj> fullAdj = removedetails_steps::fullMeshAdjacency(geometry);
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    geometry.getEdgePolygons(polygons);
    std::vector<int> vertices;
    for (int v = 0; v < numVtx; ++v) {
        if (!topo.isIgnorableVtx(v, false, *fullAdj, *adj)) continue;
        const DomAdj::AdjList& ends = vertexEdges.at(static_cast<std::size_t>(v));
        if (ends.size() != 2 || !process.selected(1, ends[0].first) || !process.selected(1, ends[1].first)) continue;
        // A deviation that is not a number fails the comparison.
        if (Geom3::getEdgTangentDeviationAtVtx(ends, polygons) >= minCosine) vertices.push_back(v);
    }
    if (vertices.empty()) return false;
    process.anyDetailFound = true;
    ignoreVertices(vertices, process, geometry, output);
    return true;
}

}  // namespace vngeom
