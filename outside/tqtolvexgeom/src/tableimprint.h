#pragma once

#include "tqgeom/geomassoc.h"
#include "tqtolvexgeom/parttables.h"

#include <memory>
#include <vector>

namespace tqtolvexgeom {

// 3D tables of straight edges only: no faces and no regions, every vertex an end of an edge.
bool isWireTables(const PartTables& t);

// The host's tables with the wires' edges cut in, and one map per part (the host's first, then
// the wires' in order) from its entities to the result's.
struct Imprint {
    PartTables tables;
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
};

// Cuts the edges of the wires, one after the other, into the 3D host. Each must run through the
// inside of one planar convex face bounded by one loop of straight edges and holding no other
// entity, from one point of that loop to another (within tol: at a vertex, or inside an edge,
// which is split there). The face keeps the piece its boundary walks from the edge's start to
// its end; the other piece is appended with the face's surface, sense and regions. Anything else
// is refused with "Unsupported_operation_on_this_type_of_object".
Imprint imprintWires(const PartTables& host, const std::vector<const PartTables*>& wires, double tol);

}  // namespace tqtolvexgeom
