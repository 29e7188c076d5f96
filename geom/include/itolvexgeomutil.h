#pragma once

#include "tqgeom_export.h"

#include <memory>
#include <vector>

class Geom;
class GeomCurve2;
class GeomCurve3;
class GeomPart;
class TolvexCurve2;
class TolvexCurve3;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
}

// The geometry-kernel utilities that the outside kernel library implements and installs in
// theTolvexGeomUtil at its start-up.
class TQGEOM_API ITolvexGeomUtil {
public:
    virtual std::shared_ptr<TolvexCurve2> approxArcLengthSplineCurve(const GeomCurve2& curve, double t0, double t1,
                                                                     int n, double tol, bool flag) const = 0;
    virtual std::shared_ptr<TolvexCurve3> approxArcLengthSplineCurve(const GeomCurve3& curve, double t0, double t1,
                                                                     int n, double tol, bool flag) const = 0;
    // k knots, k - degree - 1 control points as interleaved (x, y) pairs.
    virtual std::shared_ptr<GeomCurve2> createBSplineCurve2(int degree, int k, const double* knots,
                                                            const double* ctrl, bool flag) const = 0;
    // k knots, k - degree - 1 control points as interleaved (x, y, z) triples.
    virtual std::shared_ptr<GeomCurve3> createBSplineCurve3(int degree, int k, const double* knots,
                                                            const double* ctrl, bool flag) const = 0;
    // The Boolean of objects of space dimension sdim (grouped into one object when group); the
    // result's history has one parent per object, in order, mapping it onto the result.
    virtual std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>& objects, int sdim, bool group,
                                      vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run) const = 0;
    // Rebuilds geom in place by the record under "csgopts"; results may receive further objects.
    virtual void selfCsg(Geom& geom, std::vector<std::shared_ptr<Geom>>& results, vnbase::Prop& opts,
                         vnbase::Prop& out, vnutil::RunInfo& run) const = 0;
    // An empty part of space dimension sdim.
    virtual std::shared_ptr<GeomPart> createEmptyPart(int sdim) const = 0;
    virtual ~ITolvexGeomUtil();

    static std::shared_ptr<ITolvexGeomUtil> theTolvexGeomUtil;
};

// The installed utilities; throws "Internal_geometry_error" while none is installed.
TQGEOM_API std::shared_ptr<ITolvexGeomUtil> tolvexGeomUtil();
