#pragma once

#include "tqtolvexgeom/parttables.h"

namespace tqtolvexgeom {

// 3D tables in which every closed shell of faces with no domain on either side (every edge of
// the connected set runs along exactly two of its faces) bounds a new domain, numbered after the
// existing ones in the order of the shells' first faces; each face's side towards the shell's
// inside (by the sign of the enclosed volume) lies in it. Open shells stay as they are. Refused
// with "Unsupported_operation_on_this_type_of_object" where the stand-in cannot decide: a face
// of a closed shell that is not a plane bounded by straight edges, a shell that cannot be
// oriented or encloses no volume, another vertex within a shell's box by more than tol.
PartTables solidified(const PartTables& t, double tol);

}  // namespace tqtolvexgeom
