#pragma once

#include "tqutil/prop.h"

#include <functional>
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

// The operation input of a batch of entities.
using BatchInput = std::function<vnbase::Prop(const std::vector<int>&)>;

// The same for a batch applied through input, of which only the entities of reach may be taken
// away: only they, and the vertices on them, expose a domain. The entities left out are left out
// of reach as well.
std::vector<int> collapseSparingDomains(int dim, const std::vector<int>& entities, const std::vector<int>& reach,
                                        const BatchInput& input, Geom3Virtual& geometry, RenderingMesh& measures,
                                        double s);

}  // namespace removedetails_steps

}  // namespace vngeom
