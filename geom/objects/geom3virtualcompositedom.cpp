/*
 * Merges domains of a 3D virtual geometry by ignoring faces between them, and refreshes cached
 * data after a Boolean operation. The merge itself is done by the topology object; its face map
 * and domain groups then feed the sub-operation record and the association history. A face-driven
 * variant calls the general one with an empty domain selection.
 */
#include "tqgeom/geom3virtual.h"

#include "virtualoprecord.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomvirtualsubop.h"
#include "tqgeom/virtualtopo.h"

#include <cstddef>
#include <memory>
#include <vector>

void Geom3Virtual::compositeDom3D(const std::vector<int>& compositeDomains, bool ignoreAdjacent,
                                  vngeom::DomAdj& adjacency, std::vector<int>& ignoreVtx, std::vector<int>& ignoreEdg,
                                  std::vector<int>& ignoreFac, std::vector<int>& faceMap, bool keepForMesh)
{
    // Taken before the topology changes: the merge reads this adjacency, and the association needs
    // the old domain count.
    const std::shared_ptr<vngeom::DomAdj> before = getDomAdj();
    const int domainsBefore = getNumDom();
    vngeom::VirtualTopo::Groups domainGroups;
    // If the topology reports false, neither a sub-operation nor a history step is recorded.
    if (!topo->compositeDom3D(compositeDomains, ignoreAdjacent, *this, *before, adjacency, ignoreVtx, ignoreEdg,
                              ignoreFac, faceMap, domainGroups, keepForMesh))
        return;
    useFullMeshGeometry(true);
    virtualoprecord::recordSubOp<vngeom::IgnoFacCompDom>(*this, keepForMesh, "geom3virtual", faceMap, domainGroups);

    auto assoc = std::make_shared<vngeom::GeomAssoc>(3);
    // Vertices and edges keep their numbers in this step; only faces and domains are renumbered.
    virtualoprecord::setIdentityBlock(*assoc, 0, getNumVtx());
    virtualoprecord::setIdentityBlock(*assoc, 1, getNumEdg());
    assoc->setAssocMap(2, faceMap, getNumFac());
    virtualoprecord::setCompositeListsBlock(*assoc, 3, domainGroups, 1, domainsBefore);
    virtualoprecord::storeComposedHistory(*this, assoc);
}

void Geom3Virtual::compositeDom(std::vector<int>& ignoreFac, bool ignoreAdjacent, vngeom::DomAdj& adjacency,
                                bool keepForMesh)
{
    // Only the faces select here, so the other inputs are all zero. What the merge writes into
    // vertices, edges and faceMap is dropped, while ignoreFac goes back to the caller.
    std::vector<int> vertices(static_cast<std::size_t>(getNumVtx()), 0);
    std::vector<int> edges(static_cast<std::size_t>(getNumEdg()), 0);
    const std::vector<int> domains(static_cast<std::size_t>(getNumDom()), 0);
    std::vector<int> faceMap;
    compositeDom3D(domains, ignoreAdjacent, adjacency, vertices, edges, ignoreFac, faceMap, keepForMesh);
}

void Geom3Virtual::csgVirtual(std::vector<std::shared_ptr<Geom>>& objects, bool group, vnbase::Prop& opts,
                              vnbase::Prop& out, vnutil::RunInfo& run)
{
    GeomVirtual::csgVirtual(objects, group, opts, out, run);
    // The base call gives the object new content, so adjacency and edge polygons from before it no
    // longer apply. Clearing them earlier would let the call fill them again too soon.
    resetAdjCache();
    clearEdgePolygons();
}
