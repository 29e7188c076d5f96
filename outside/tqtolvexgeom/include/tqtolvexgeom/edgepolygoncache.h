#pragma once

#include "tqgeom/edgepolygon.h"
#include "tqtolvexgeom/arclengthapprox.h"

#include <memory>

namespace tqtolvexgeom {

// The polygon of the piece of curve from t0 to t1: the curve's arc-length piece (exact for the
// stand-in's lines, arcs and polylines, else a spline within resTol x scale), or a polygon that
// stands for the failure to build it.
template <int D>
TQTOLVEXGEOM_API std::shared_ptr<EdgePolygon> arcLengthPolygon(const Curve<D>& curve, double t0, double t1,
                                                               double resTol, double scale, double absTol);

}  // namespace tqtolvexgeom
