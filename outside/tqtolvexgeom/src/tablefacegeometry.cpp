#include "tablefacegeometry.h"

#include "istraight.h"

namespace tqtolvexgeom {

bool isStraightEdge(const PartTables::Edge& edge)
{
    return edge.curve3 ? dynamic_cast<const IStraight*>(edge.curve3.get()) != nullptr : edge.polyline.empty();
}

vnvec::DVec3 upSideNormal(const PartTables::Face& face)
{
    vnvec::DVec3 x, xu, xv;
    face.surface->evalDeriv(1, &x, &xu, &xv, nullptr, nullptr, nullptr, face.umin, face.vmin);
    vnvec::DVec3 n = cross(xu, xv);
    n *= face.sense / n.norm();
    return n;
}

}  // namespace tqtolvexgeom
