#pragma once

#include "tqgeom/domadj.h"
#include "tqutil/prop.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

class Geom3Virtual;

namespace vngeom {

class AutomaticVirtualProcess;

// What the searches of the remove-details steps share; failures name the source
// "removedetailsoperation".
namespace removedetails_steps {

[[noreturn]] void assertionFailure(int line);
// "TOLVEX_assertion_failure" unless the invariant holds.
void require(bool holds, int line);

// The adjacency of the geometry's full mesh geometry; the geometry is left in its normal
// presentation, also when taking it fails.
std::shared_ptr<DomAdj> fullMeshAdjacency(Geom3Virtual& geometry);
// The faces the process selects, ascending.
std::vector<int> selectedFaces(const AutomaticVirtualProcess& process, const Geom3Virtual& geometry);
// The edges of the face's boundary list.
std::set<int> faceEdgeSet(const DomAdj& adj, int face);
// A fresh operation input: the entity list under key, each of the flags 0.
vnbase::Prop operationInput(const char* key, const std::vector<int>& entities,
                            std::initializer_list<const char*> flags);
// The input of the collapse of the edges (dim 1, "CollapseEdges") or of the faces at the detail
// size (dim 2, "CollapseFaces").
vnbase::Prop collapseInput(int dim, const std::vector<int>& entities, double size);
// The input of the collapse of the narrow regions of the faces at the width ("CollapseFaceRegions")
// on the process's display triangulation, which must be held.
vnbase::Prop regionCollapseInput(const std::vector<int>& faces, const AutomaticVirtualProcess& process, double width);

}  // namespace removedetails_steps

}  // namespace vngeom
