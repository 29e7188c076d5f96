#pragma once

#include "domadj.h"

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

}  // namespace removedetails_steps

}  // namespace vngeom
