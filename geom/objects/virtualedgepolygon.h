#pragma once

#include "virtualentity.h"

#include <memory>

class EdgePolygon;
class GeomMesh;

// The polygon of a virtual edge from the (real edge, direction) chain of its kept real edges on
// real: the real polygon itself for one edge run along; else a chain over the first curve of each
// real polygon with the chain's directions and the tolerances resTol and absTol, or the first
// failed real polygon as it is. An empty chain gives a polygon without curves; a real edge -1
// (or a real polygon without curves) is refused with "TOLVEX_assertion_failure" under source.
std::shared_ptr<EdgePolygon> virtualEdgePolygon(const GeomMesh& real, const vngeom::VirtualEnt::RealEntList& chain,
                                                double resTol, double absTol, const char* source);
