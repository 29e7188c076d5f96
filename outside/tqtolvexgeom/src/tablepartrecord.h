#pragma once

#include "tqtolvexgeom/parttables.h"

class ISerialStream;
class OSerialStream;

namespace tqtolvexgeom {

// The tables of a part record (version 1): the counts of vertices, edges, in 3D faces, then of
// domains and finite voids; then per vertex its coordinates, region and in 3D face, relTol and
// absTol; per edge its end vertices, in 3D whether it has a curve, its curve written
// polymorphically (or in 3D without one its polyline's points after their count), t0, t1, in
// 2D its up and down region and in 3D its region; per face its up and down region, its surface
// written polymorphically, its sense, umin, umax, vmin, vmax and its (edge, code) pairs after
// their count; in 3D the CAD flag last. Version 0 has no vertex tolerances and a curve for
// every edge.
void writeTables(OSerialStream& out, const PartTables& tables);
// The tables of a record of writeTables of the version for the space dimension, unchecked. A
// negative count raises "Internal_geometry_error"; a count larger than what can follow the
// stream's end-of-data error, before anything is allocated for it.
PartTables readTables(ISerialStream& in, int sdim, unsigned int version);

}  // namespace tqtolvexgeom
