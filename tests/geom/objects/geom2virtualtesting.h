#pragma once

#include "geom2testing.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/virtualtopo.h"
#include "tqtolvexgeom/tolvex2part.h"

#include <memory>
#include <vector>

// A virtual geometry over a stand-in part of the tables, through the identity topology.
inline std::shared_ptr<Geom2Virtual> geom2VirtualOver(const tqtolvexgeom::PartTables& tables)
{
    auto geom = std::make_shared<Geom2Virtual>();
    geom->initVirtual(Tolvex2Part::fromTables(tables));
    return geom;
}

// The physics edges flagged in edgeSel joined through their shared vertices (kept for the mesh
// with keepForMesh), then the physics geometry shown with its arc-length parameters.
inline void joinEdges(Geom2Virtual& geom, const std::vector<int>& edgeSel, bool keepForMesh)
{
    const auto adj = geom.getDomAdj();
    std::vector<int> vtxFlags(static_cast<std::size_t>(geom.getNumVtx()), 0), edgeMap, vtxMap;
    vngeom::VirtualTopo::Groups chains;
    geom.virtualTopo()->compositeEdg(*adj, *adj, edgeSel, vtxFlags, edgeMap, vtxMap, chains, keepForMesh);
    geom.useFullMeshGeometry(false);
    geom.setupArcLengthParameters();
}

// The bottom of the rectangle [0, 3] x [0, 1] in three unit edges 0, 1, 2 (vertices 0 to 3),
// then the edges 3, 4, 5 round the domain counter-clockwise.
inline tqtolvexgeom::PartTables splitBottomRectangle()
{
    return lineTables({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}},
                      {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 5, 0, 1}, {5, 0, 0, 1}}, 1);
}
