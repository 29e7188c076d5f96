#pragma once

#include <vector>

class Geom3Virtual;

namespace vngeom {

class RenderingMesh;

namespace removedetails_steps {

// The entities of a collapse batch at the detail size s, edges (dim 1, "CollapseEdges") or faces
// (dim 2, "CollapseFaces"), in their order, without those whose collapse would take away a
// domain that is no detail (RemoveDetailsCollapseFacThinDom::isDetailDomain): such a domain
// keeps its faces, and the batch leaves out every entity sharing a vertex with them. Which
// domains a batch takes away is tried on a copy, only when every face of some domain that is no
// detail lies in the batch or has all its vertices on entities of the batch. The geometry is
// not changed.
std::vector<int> collapseSparingDomains(int dim, const std::vector<int>& entities, Geom3Virtual& geometry,
                                        RenderingMesh& measures, double s);

}  // namespace removedetails_steps

}  // namespace vngeom
