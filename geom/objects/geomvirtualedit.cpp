/*
 * Merges virtual entities by ignoring vertices or edges, and records each merge in the geometry's
 * history. Both methods take one path: the topology composites against the full adjacency and the
 * one the caller passes, the full mesh geometry is shown, the sub-operation is recorded, and an
 * association from old to new entities is stored. Numbers for the old side are read before the
 * topology changes, those for the new side after it.
 */
#include "tqgeom/geomvirtual.h"

#include "virtualoprecord.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomvirtualsubop.h"
#include "tqgeom/virtualtopo.h"

#include <memory>
#include <vector>

void GeomVirtual::compositeEdg(const std::vector<int>& edgSel, vngeom::DomAdj& adj, std::vector<int>& vtxSel,
                               std::vector<int>& out, bool meshKeepFlag)
{
    Geom& geom = geomVirtual();
    const std::shared_ptr<vngeom::DomAdj> adjFull = geom.getDomAdj();
    // The edge block of the association needs the count from before the merge, and the topology
    // call below changes it.
    const int nEdgBefore = geom.getNumEnt(1);
    std::vector<int> vtxMap;
    virtualoprecord::EntityLists edgLists;
    virtualTopo()->compositeEdg(*adjFull, adj, edgSel, vtxSel, out, vtxMap, edgLists, meshKeepFlag);
    useFullMeshGeometry(true);
    virtualoprecord::recordSubOp<vngeom::IgnoVtxCompEdg>(geom, meshKeepFlag, "geomvirtual", vtxMap, edgLists);

    const int sdim = geom.getSDim();
    auto assoc = std::make_shared<vngeom::GeomAssoc>(sdim);
    assoc->setAssocMap(0, vtxMap, geom.getNumEnt(0));
    virtualoprecord::setCompositeListsBlock(*assoc, 1, edgLists, 0, nEdgBefore);
    if (sdim == 3)
        virtualoprecord::setIdentityBlock(*assoc, 2, geom.getNumEnt(2));
    // The top dimension has one index more than its entities because index 0 is the outside: three
    // domains give an identity block of size 4.
    virtualoprecord::setIdentityBlock(*assoc, sdim, geom.getNumEnt(sdim) + 1);
    virtualoprecord::storeComposedHistory(geom, assoc);
}

void GeomVirtual::compositeEnt2D(const std::vector<int>& sel, bool option, vngeom::DomAdj& adj,
                                 std::vector<int>& vtxSel, std::vector<int>& edgSel, std::vector<int>& edgMap,
                                 bool meshKeepFlag)
{
    Geom& geom = geomVirtual();
    const int sdim = geom.getSDim();
    const std::shared_ptr<vngeom::DomAdj> adjFull = geom.getDomAdj();
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    geom.getEdgePolygons(polygons);
    const int n2Before = geom.getNumEnt(2);
    virtualoprecord::EntityLists lists2;
    // A false result ends the method before a sub-operation or history is written.
    if (!virtualTopo()->compositeEnt2D(sel, option, polygons, *adjFull, adj, vtxSel, edgSel, edgMap, lists2,
                                       meshKeepFlag))
        return;
    useFullMeshGeometry(true);
    virtualoprecord::recordSubOp<vngeom::IgnoEdgCompFac>(geom, meshKeepFlag, "geomvirtual", edgMap, lists2);

    auto assoc = std::make_shared<vngeom::GeomAssoc>(sdim);
    virtualoprecord::setIdentityBlock(*assoc, 0, geom.getNumEnt(0));
    assoc->setAssocMap(1, edgMap, geom.getNumEnt(1));
    // In 2D the faces are the domains, so their indices shift by 1 for the outside; in 3D they
    // start at 0.
    virtualoprecord::setCompositeListsBlock(*assoc, 2, lists2, sdim == 2 ? 1 : 0, n2Before);
    if (sdim == 3)
        virtualoprecord::setIdentityBlock(*assoc, 3, geom.getNumEnt(3) + 1);
    virtualoprecord::storeComposedHistory(geom, assoc);
}
