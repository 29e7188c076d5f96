#pragma once

#include "tqgeom/domadj.h"

#include <memory>
#include <vector>

class EdgePolygon;
class Geom3Virtual;

namespace vngeom {

class AutomaticVirtualProcess;

// What the short-edge and sliver steps share.
namespace removedetails_shortedges {

// The edges, ascending, that the process selects, whose polygon holds no failure and whose arc
// length is at most size (inclusive) or below it.
std::vector<int> shortEdges(const AutomaticVirtualProcess& process,
                            const std::vector<std::shared_ptr<EdgePolygon>>& polygons, double size, bool inclusive);
// The angle within which edges continue each other: the continuation tolerance, at least the
// process's short-edge angle; not scaled with the level.
double continuationAngle(const AutomaticVirtualProcess& process);
// The largest angle between the two faces of the edge's face list along it.
double faceAngleAlong(const Geom3Virtual& geometry, int edge, const DomAdj::AdjList& faces);
// The marked edges, ascending.
std::vector<int> markedEdges(const std::vector<bool>& marks);

}  // namespace removedetails_shortedges

}  // namespace vngeom
