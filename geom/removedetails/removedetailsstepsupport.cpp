/*
 * Builds the property inputs of the collapse operations and gathers the entity lists that go into
 * them. Both collapseInput and regionCollapseInput start from operationInput and then add their
 * own tolerances or carriers. A broken invariant passes through require to assertionFailure and
 * ends as an exception carrying the caller's line.
 */
#include "removedetailsstepsupport.h"

#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/automaticvirtualprocess.h"
#include "tqgeom/geom3virtual.h"
#include "tqutil/exception.h"

namespace vngeom::removedetails_steps {

void assertionFailure(int line) { throw vnbase::Exception("removedetailsoperation", line, "TOLVEX_assertion_failure"); }

void require(bool holds, int line)
{
    if (!holds) assertionFailure(line);
}

std::shared_ptr<DomAdj> fullMeshAdjacency(Geom3Virtual& geometry)
{
    // The switch changes the geometry object itself, so it is undone on the normal and on the
    // throwing path; otherwise later queries would still run in full mesh mode.
    geometry.useFullMeshGeometry(true);
    std::shared_ptr<DomAdj> adj;
    try {
        adj = geometry.getDomAdj();
    } catch (...) {
        geometry.useFullMeshGeometry(false);
        throw;
    }
    geometry.useFullMeshGeometry(false);
    return adj;
}

std::vector<int> selectedFaces(const AutomaticVirtualProcess& process, const Geom3Virtual& geometry)
{
    std::vector<int> faces;
    for (int f = 0; f < geometry.getNumFac(); ++f)
        if (process.selected(2, f)) faces.push_back(f);
    return faces;
}

std::set<int> faceEdgeSet(const DomAdj& adj, int face)
{
    std::set<int> edges;
    // An entry pairs an edge with its direction; the set drops the direction, so an edge listed
    // twice counts once.
    for (const auto& entry : adj.getAdjForDimPair(2, 1, MergeVoidRegions).at(static_cast<std::size_t>(face)))
        edges.insert(entry.first);
    return edges;
}

vnbase::Prop operationInput(const char* key, const std::vector<int>& entities,
                            std::initializer_list<const char*> flags)
{
    vnbase::Prop in;
    in.setVectorInt(key, entities);
    for (const char* flag : flags) in.setInt(flag, 0);
    return in;
}

vnbase::Prop collapseInput(int dim, const std::vector<int>& entities, double size)
{
    // The size plays no part for edges, and every dim other than 1 takes the face branch.
    if (dim == 1) return operationInput("colledg", entities, {"keepformesh"});
    vnbase::Prop in = operationInput("collfac", entities, {"keepformesh", "forcecollapse"});
    // A size of 0.5 gives a tolerance of 1.0.
    in.setDouble("collfactovtxtol", 2 * size);
    return in;
}

vnbase::Prop regionCollapseInput(const std::vector<int>& faces, const AutomaticVirtualProcess& process, double width)
{
    // Tested first because renderingMesh is dereferenced below.
    if (!process.renderingMesh) throw vnbase::Exception("removedetailsoperation", __LINE__, "Internal_error_remove_details");
    vnbase::Prop in = operationInput("collfacregions", faces, {"keepformesh", "forcecollapse"});
    // The driver reads the display triangulation as a carrier of any kind.
    in.init("render", std::shared_ptr<vndatacarrier::RenderDrawGeom>(process.renderingMesh->renderGeom));
    in.init("meshrender", process.meshRender);
    in.setDouble("collfacnarrowtol", width);
    return in;
}

}  // namespace vngeom::removedetails_steps
