#pragma once

#include "icadgeomutil.h"
#include "itolvexgeomutil.h"

#define TQTOLVEXGEOM_API __attribute__((visibility("default")))

namespace tqtolvexgeom {

// The stand-in's kernel utilities. Every operation records its call and obeys the failures
// armed for it. The B-splines built are polynomial stand-in B-spline curves (the flag is
// ignored), refused with "Internal_geometry_error" when the sizes do not fit; the arc-length
// approximation is arcLengthPiece (the flag is ignored). Without a script (csgscripts.h) the
// Boolean unites stand-in parts whose boxes lie apart by more than the absolute tolerance; what
// it cannot do is refused with "Unsupported_operation_on_this_type_of_object".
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
    // The parts' tables one after the other, their regions numbered on; one parent per input
    // mapping it onto its place; the inputs' common type, else -1; "usedrepairtol" (the checked
    // "repairtol", else the default) and "usedabsrepairtol" (times the result's scale) in out.
    std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>& objects, int sdim, bool group, vnbase::Prop& opts,
                              vnbase::Prop& out, vnutil::RunInfo& run) const override;
    // By the record under "csgopts": one that creates bounding boxes (a self union) keeps the part
    // and sets an identity history; else ("solidify" 0) the part is renumbered into its
    // canonical order within the absolute tolerance, with the one-parent history of that.
    void selfCsg(Geom& geom, std::vector<std::shared_ptr<Geom>>& results, vnbase::Prop& opts, vnbase::Prop& out,
                 vnutil::RunInfo& run) const override;
    // An empty stand-in part of type -1; 2 and 3 only.
    std::shared_ptr<GeomPart> createEmptyPart(int sdim) const override;
    ~TolvexGeomUtil() override;
};

// The stand-in's CAD utilities: the Boolean records itself, then does what the native one does.
class TQTOLVEXGEOM_API CadGeomUtil : public ICadGeomUtil {
public:
    std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>& objects, bool group, vnbase::Prop& opts,
                              vnbase::Prop& out, vnutil::RunInfo& run) const override;
    ~CadGeomUtil() override;
};

}  // namespace tqtolvexgeom
