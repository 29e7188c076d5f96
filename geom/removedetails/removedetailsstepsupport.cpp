#include "removedetailsstepsupport.h"

#include "automaticvirtualprocess.h"
#include "exception.h"
#include "geom3virtual.h"

namespace vngeom::removedetails_steps {

void assertionFailure(int line) { throw vnbase::Exception("removedetailsoperation", line, "TOLVEX_assertion_failure"); }

void require(bool holds, int line)
{
    if (!holds) assertionFailure(line);
}

std::shared_ptr<DomAdj> fullMeshAdjacency(Geom3Virtual& geometry)
{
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
    if (dim == 1) return operationInput("colledg", entities, {"keepformesh"});
    vnbase::Prop in = operationInput("collfac", entities, {"keepformesh", "forcecollapse"});
    in.setDouble("collfactovtxtol", 2 * size);
    return in;
}

}  // namespace vngeom::removedetails_steps
