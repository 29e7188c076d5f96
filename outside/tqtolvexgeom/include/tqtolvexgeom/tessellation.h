#pragma once

#include "tqdatacarrier/rendergeom3d.h"
#include "tqtolvexgeom/parttables.h"

#include <memory>

class Tolvex3Part;

namespace tqtolvexgeom {

// The exact display triangulation of a part, numbered, connected and boxed as a rendering
// mesh writes it again. Points at the vertices; a straight edge its two end points, a circular
// arc 20 points per quarter turn (19 segments per quarter turn, rounded up), end points
// included. A planar face bounded by one convex loop of straight edges: its loop's vertices
// counter-clockwise about the up-side normal from the start of its first listed edge, that unit
// normal at each, fan triangles from the first. Any other edge or face is refused with
// "Unsupported_operation_on_this_type_of_object".
TQTOLVEXGEOM_API std::shared_ptr<vndatacarrier::RenderGeom3D> tessellate(const Tolvex3Part& part);

}  // namespace tqtolvexgeom
