#include "tqgeom/removedetailsoperation.h"

#include "domainsparing.h"
#include "narrowruns.h"
#include "removedetailsstepsupport.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/faceshapedata.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/narrowfaceregion.h"
#include "tqgeom/virtualtopo.h"

#include <map>

// The two steps of narrow face regions: ignoring the edges the regions name, then collapsing
// the regions of the selected faces unless that would take away a domain that is no detail or
// join neighbouring faces into a region as wide as the width.

namespace vngeom {

namespace {

// The largest face angle of an edge a region may ignore (radians).
constexpr double narrowStepsEdgeAngle = 0.175;

// The faces without those whose region collapse would take away a domain that is no detail, and
// without the runs of neighbouring faces with regions that together are not narrower than the
// width; only the faces with regions on the held triangulation can be taken away.
std::vector<int> narrowStepsSparing(const std::vector<int>& faces, AutomaticVirtualProcess& process,
                                    Geom3Virtual& geometry, RenderingMesh& measures, double width)
{
    const vndatacarrier::RenderDrawGeom3D& render = *measures.renderGeom;
    std::vector<int> withRegions;
    for (const std::shared_ptr<NarrowFaceRegions>& set :
         geometry.determineNarrowFaceRegions(faces, render, render.getAllVertices(), width))
        if (!set->regions.empty()) withRegions.push_back(set->face);
    const removedetails_steps::BatchInput input = [&process, width](const std::vector<int>& batch) {
        return removedetails_steps::regionCollapseInput(batch, process, width);
    };
    const std::vector<int> sparing =
        removedetails_steps::collapseSparingDomains(2, faces, withRegions, input, geometry, measures, width);
    return removedetails_steps::narrowRunsOnly(sparing, withRegions, geometry, measures, width);
}

}  // namespace

std::vector<int> RemoveDetailsIgnoreEdgFacRegions::findEdgesToIgnore(Geom3Virtual& geometry,
                                                                     AutomaticVirtualProcess& process,
                                                                     const std::vector<int>& faces, double s)
{
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    const std::shared_ptr<DomAdj> fullAdj = removedetails_steps::fullMeshAdjacency(geometry);
    const VirtualTopo& topo = geometry.virtualTopoConstRef();
    std::vector<int> free;
    for (int f : faces)
        if (!topo.touchesMeshControl(2, f, *adj, *fullAdj)) free.push_back(f);
    if (free.empty()) return {};
    // The step's own access to the display triangulation; steps keep no state.
    const vndatacarrier::RenderDrawGeom3D& render =
        *RemoveDetailsIgnoreEdgFacRegions().getRenderMeasures(process).renderGeom;
    const std::vector<std::shared_ptr<NarrowFaceRegions>> regionSets =
        geometry.determineNarrowFaceRegions(free, render, render.getAllVertices(), s);
    std::map<int, std::shared_ptr<FaceShapeData>> shapes;
    std::set<int> edges;
    for (const std::shared_ptr<NarrowFaceRegions>& regionSet : regionSets)
        for (const std::shared_ptr<NarrowFaceRegion>& region : regionSet->regions)
            region->collectEdgesToIgnore(geometry, shapes, edges, narrowStepsEdgeAngle, process.contAngleTol,
                                         process.maxAbsSize);
    return {edges.begin(), edges.end()};
}

bool RemoveDetailsIgnoreEdgFacRegions::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                                           vnbase::Prop& output)
{
    removedetails_steps::require(process.narrowFaceRegions, __LINE__);
    const std::vector<int> faces = removedetails_steps::selectedFaces(process, geometry);
    if (faces.empty()) return false;
    const std::vector<int> edges =
        findEdgesToIgnore(geometry, process, faces, process.getDetailScale() * process.maxAbsSize);
    if (edges.empty()) return false;
    ignoreEdges(edges, process, geometry, output);
    return true;
}

bool RemoveDetailsCollapseFacRegions::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                                          vnbase::Prop& output)
{
    const double width = process.getDetailScale() * process.maxAbsSize;
    removedetails_steps::require(process.narrowFaceRegions, __LINE__);
    const std::vector<int> faces = removedetails_steps::selectedFaces(process, geometry);
    if (faces.empty()) return false;
    const std::vector<int> sparing = narrowStepsSparing(faces, process, geometry, getRenderMeasures(process), width);
    // Faces left out keep regions the step found.
    if (sparing.size() < faces.size()) process.anyDetailFound = true;
    return !sparing.empty() && collapseFaceRegions(sparing, process, geometry, output, width);
}

}  // namespace vngeom
