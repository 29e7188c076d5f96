#pragma once

#include <vector>

class Geom3Virtual;

namespace vngeom {

class RenderingMesh;

namespace removedetails_steps {

// The faces of a face collapse batch at the detail size s, in their order, without the runs that
// would merge boundary edges farther apart than s: the faces of reach in the batch that share
// edges collapse together as one face, so a run of several of them that is not narrower than s
// as a whole (the equivalent width of its area and boundary length on the held display
// triangulation) is left out. A face alone, the faces outside reach and a run whose area the
// triangulation lacks stay in the batch.
std::vector<int> narrowRunsOnly(const std::vector<int>& faces, const std::vector<int>& reach,
                                const Geom3Virtual& geometry, RenderingMesh& measures, double s);

}  // namespace removedetails_steps

}  // namespace vngeom
