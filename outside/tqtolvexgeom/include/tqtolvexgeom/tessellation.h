#pragma once

#include "tqdatacarrier/rendergeom3d.h"
#include "tqtolvexgeom/parttables.h"

#include <memory>

class Tolvex3Part;

namespace tqtolvexgeom {

// The exact display triangulation of a part, numbered, connected and boxed as a rendering
// mesh writes it again. Points at the vertices; a straight edge its two end points, a circular
// arc 20 points per quarter turn (19 segments per quarter turn, rounded up), end points
// included. A planar face bounded by loops of straight edges that enclose a region without
// crossing, straight edges inside it allowed: the vertices of its largest loop counter-clockwise
// about the up-side normal from the start of its first listed edge, then those of its holes and
// inner edges, that unit normal at each; the triangles clipped as ears from the largest loop
// with every hole and inner edge joined to it, so a convex face without either gives the fan
// from its first vertex. Any other edge or face (a curved edge or surface, crossing loops) is
// refused with "Unsupported_operation_on_this_type_of_object".
TQTOLVEXGEOM_API std::shared_ptr<vndatacarrier::RenderGeom3D> tessellate(const Tolvex3Part& part);

}  // namespace tqtolvexgeom
