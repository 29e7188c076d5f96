#include "tqtolvexgeom/geometrytessellation.h"

#include "tqgeom/geom3virtual.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"

namespace tqtolvexgeom {

std::shared_ptr<vndatacarrier::RenderGeom3D> tessellateGeometry(const GeomMesh* geometry)
{
    if (const auto* part = dynamic_cast<const Tolvex3Part*>(geometry)) return tessellate(*part);
    const auto* virt = dynamic_cast<const Geom3Virtual*>(geometry);
    const auto real = virt ? std::dynamic_pointer_cast<const Tolvex3Part>(virt->geomRealConstPtr()) : nullptr;
    if (!real)
        throw vnbase::Exception("geometrytessellation", __LINE__, "Unsupported_operation_on_this_type_of_object");
    auto render = std::make_shared<vndatacarrier::RenderGeom3D>();
    virt->updateRenderVirtual(*tessellate(*real), false, *render);
    return render;
}

}  // namespace tqtolvexgeom
