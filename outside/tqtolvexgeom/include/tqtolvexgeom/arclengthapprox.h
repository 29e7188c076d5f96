#pragma once

#include "tqtolvexgeom/analyticcurve.h"

#include <memory>
#include <type_traits>

namespace tqtolvexgeom {

template <int D>
using Curve = std::conditional_t<D == 2, GeomCurve2, GeomCurve3>;

// The length of the curve between t0 and t1 (either order) by adaptive Gauss-Legendre
// quadrature of the speed, to about absTol.
template <int D>
TQTOLVEXGEOM_API double curveLength(const Curve<D>& curve, double t0, double t1, double absTol);

// The parameter of the piece from t0 to t1 (either order) that lies at arc length ds from t0,
// to about absTol in length; ds is expected within the piece's length.
template <int D>
TQTOLVEXGEOM_API double curveParamAtLength(const Curve<D>& curve, double t0, double t1, double ds, double absTol);

// The piece of the curve from t0 to t1 (backwards when t0 > t1) parametrised by arc length
// from 0 to its length. Stand-in lines, arcs and polylines give the exact piece of their class;
// any other curve a C1 cubic B-spline with double interior knots through samples at equal
// arc-length steps with unit tangents, from max(n, 1) segments doubled until every segment
// midpoint lies within tol of the curve point of the same arc length and the lengths agree
// within tol. Refused with "Internal_geometry_error": an empty exact piece (by its class), and for
// the spline tol not positive, a piece of length 0 or no agreement within 4096 segments.
template <int D>
TQTOLVEXGEOM_API std::shared_ptr<NativeCurve<D>> arcLengthPiece(const Curve<D>& curve, double t0, double t1, int n,
                                                                double tol);

}  // namespace tqtolvexgeom
