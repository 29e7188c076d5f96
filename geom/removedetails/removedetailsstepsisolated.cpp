#include "tqgeom/removedetailsoperation.h"

#include "removedetailsstepsupport.h"
#include "tqgeom/dom3adj.h"
#include "tqgeom/geom3virtual.h"

#include <map>

// The steps that ignore entities the process left isolated: vertices without edges, edges
// without faces or lying inside a face, faces with one face-to-domain entry. Entities isolated
// in the input are kept.

namespace vngeom {

namespace {

// The entities, ascending, whose list has entries entries, leaving out the initial ones.
std::vector<int> isolatedListed(const DomAdj::AdjLists& lists, int entries, const std::set<int>& initial)
{
    std::vector<int> found;
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (lists[i].size() == entries && !initial.contains(static_cast<int>(i))) found.push_back(static_cast<int>(i));
    return found;
}

// The edges lying inside faces that are to go: those hanging free, and those held at both
// ends inside exactly one planar face; in ascending edge order.
void isolatedInsideFaces(const Geom3Virtual& geometry, const DomAdj& adj, const std::set<int>& initial,
                         std::vector<int>& found)
{
    const DomAdj::AdjLists& edgeFaces = adj.getAdjForDimPair(1, 2, MergeVoidRegions);
    std::map<int, IsolEdgType> types;
    adj.determineIsolEdgType(types);
    for (const auto& [edge, type] : types) {
        if (initial.contains(edge)) continue;
        if (type == IsolEdgFree) {
            found.push_back(edge);
        } else if (type == IsolEdgAttached) {
            const DomAdj::AdjList& faces = edgeFaces.at(static_cast<std::size_t>(edge));
            removedetails_steps::require(!faces.empty(), __LINE__);
            if (faces.size() == 1 && geometry.isEntityLinear(2, faces[0].first)) found.push_back(edge);
        }
    }
}

}  // namespace

bool RemoveDetailsIgnoreIsolVtx::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output)
{
    const std::shared_ptr<DomAdj> holder = geometry.getDomAdj();
    const std::vector<int> vertices = isolatedListed(dom3adj_cast(*holder).getAdjForDimPair(0, 1, MergeVoidRegions),
                                                     0, process.initialIsolatedVertices);
    if (vertices.empty()) return false;
    ignoreVertices(vertices, process, geometry, output);
    return true;
}

bool RemoveDetailsIgnoreIsolEdg::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output)
{
    const std::shared_ptr<DomAdj> holder = geometry.getDomAdj();
    const DomAdj& adj = dom3adj_cast(*holder);
    std::vector<int> edges =
        isolatedListed(adj.getAdjForDimPair(1, 2, MergeVoidRegions), 0, process.initialIsolatedEdges);
    isolatedInsideFaces(geometry, adj, process.initialIsolatedEdges, edges);
    if (edges.empty()) return false;
    ignoreEdges(edges, process, geometry, output);
    return true;
}

bool RemoveDetailsIgnoreIsolFac::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output)
{
    const std::shared_ptr<DomAdj> holder = geometry.getDomAdj();
    const std::vector<int> faces = isolatedListed(dom3adj_cast(*holder).getAdjForDimPair(2, 3, MergeVoidRegions), 1,
                                                  process.initialIsolatedFaces);
    if (faces.empty()) return false;
    ignoreFaces(faces, process, geometry, output);
    return true;
}

}  // namespace vngeom
