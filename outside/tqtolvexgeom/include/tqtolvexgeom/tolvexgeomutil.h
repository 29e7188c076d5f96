#pragma once

#include "icadgeomutil.h"
#include "itolvexgeomutil.h"

#define TQTOLVEXGEOM_API __attribute__((visibility("default")))

namespace tqtolvexgeom {

// The stand-in's kernel utilities. Every operation records its call and obeys the failures
// armed for it. The B-splines built are polynomial stand-in B-spline curves (the flag is
// ignored), refused with "Internal_geometry_error" when the sizes do not fit; the arc-length
// approximation is arcLengthPiece (the flag is ignored).
class TQTOLVEXGEOM_API TolvexGeomUtil : public ITolvexGeomUtil {
public:
    std::shared_ptr<TolvexCurve2> approxArcLengthSplineCurve(const GeomCurve2& curve, double t0, double t1, int n,
                                                             double tol, bool flag) const override;
    std::shared_ptr<TolvexCurve3> approxArcLengthSplineCurve(const GeomCurve3& curve, double t0, double t1, int n,
                                                             double tol, bool flag) const override;
    std::shared_ptr<GeomCurve2> createBSplineCurve2(int degree, int k, const double* knots, const double* ctrl,
                                                    bool flag) const override;
    std::shared_ptr<GeomCurve3> createBSplineCurve3(int degree, int k, const double* knots, const double* ctrl,
                                                    bool flag) const override;
    ~TolvexGeomUtil() override;
};

// The stand-in's CAD utilities: no operation yet.
class TQTOLVEXGEOM_API CadGeomUtil : public ICadGeomUtil {
public:
    ~CadGeomUtil() override;
};

}  // namespace tqtolvexgeom
