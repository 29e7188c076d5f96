#pragma once

#include "tqtolvexgeom/tessellation.h"

#include <memory>

class GeomMesh;

namespace tqtolvexgeom {

// The display triangulation of a geometry object: tessellate of a Tolvex3Part; for a 3D virtual
// geometry over a Tolvex3Part, the virtual render update (Geom3Virtual::updateRenderVirtual,
// without compaction) of its real geometry's tessellation, numbered like the virtual entities.
// Any other object, or none, is refused with "Unsupported_operation_on_this_type_of_object",
// as are the parts tessellate refuses.
TQTOLVEXGEOM_API std::shared_ptr<vndatacarrier::RenderGeom3D> tessellateGeometry(const GeomMesh* geometry);

}  // namespace tqtolvexgeom
