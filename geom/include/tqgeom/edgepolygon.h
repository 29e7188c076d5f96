#pragma once

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geomcurve2.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"
#include "vnvec/smallset.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class ClosedFormCurve;

// The arc-length parametrised form of an edge or of a chain of edges: curves of one space
// dimension, all parametrised by arc length from 0 (the upper parameter bound is the length),
// each run along (+1) or against (-1) its parameter. The chain parameter s runs from 0 to the
// total length L; curve i covers [A_i, A_(i+1)] of the cumulative lengths, with t = s - A_i
// along it and t = A_(i+1) - s against it. A polygon made from a failure throws that failure
// with the level "Failed_to_generate_edge_polygon" from every query of either dimension; the
// queries of one dimension refuse it with "TOLVEX_assertion_failure". Read-only after
// construction except for the end tangents, cached on first request; queries may run at once.
class TQGEOM_API EdgePolygon {
public:
    using Curves2 = vnvec::SmallSet<std::shared_ptr<GeomCurve2>, 1>;
    using Curves3 = vnvec::SmallSet<std::shared_ptr<GeomCurve3>, 1>;
    using Directions = vnvec::SmallSet<vngeom::Direction, 1>;

    // Construction, evaluation and projection: edgepolygon.cpp.
    // No curves, no lengths.
    EdgePolygon();
    EdgePolygon(const std::shared_ptr<GeomCurve2>& curve, double resTol, double absTol);
    EdgePolygon(const std::shared_ptr<GeomCurve3>& curve, double resTol, double absTol);
    // One direction per curve, not checked.
    EdgePolygon(const Curves2& curves, const Directions& directions, double resTol, double absTol);
    EdgePolygon(const Curves3& curves, const Directions& directions, double resTol, double absTol);
    // A polygon that stands for the failure (sharing its level stack).
    explicit EdgePolygon(const vnbase::Exception& failure);

    ~EdgePolygon();
    EdgePolygon(const EdgePolygon&) = delete;
    EdgePolygon& operator=(const EdgePolygon&) = delete;

    // Throws a copy of the stored failure with the level "Failed_to_generate_edge_polygon" on top.
    void checkError() const;
    // Made from a failure.
    bool hasFailure() const { return error_ != nullptr; }
    int getNEdgPol() const;
    // The total length L; 0 without lengths.
    double getArcLength() const
    {
        checkError();
        return arcLen_.empty() ? 0.0 : arcLen_.back();
    }

    int getSDim() const { return sdim_; }
    const Curves2& getCurves2() const { return curves2_; }
    const Curves3& getCurves3() const { return curves3_; }
    const Directions& getDirections() const { return directions_; }
    // The cumulative lengths A_0 = 0, ..., A_n = L.
    const vnvec::SmallSet<double, 1>& getArcLengths() const { return arcLen_; }
    double getResTol() const { return resTol_; }
    double getAbsTol() const { return absTol_; }

    // Positions and arc-length derivatives up to order (0 to 3) at count parameters, expected in
    // non-decreasing order: a parameter at a joint belongs to the curve that ends there. Every
    // parameter is checked against [-resTol, L + resTol] before anything is evaluated
    // ("Arc-length_value_not_valid" with "Arc-length"); beyond L only the last parameter of a
    // chain of several curves is taken. A chain without curves throws "Internal_geometry_error".
    // Outputs above the order may be null; another order throws "Internal_geometry_error" first.
    // The 2D form needs a 2D chain; the 3D form gives z = 0 on one.
    void edgeChainEval(int count, const double* s, int order, vnvec::DVec2* x, vnvec::DVec2* d1, vnvec::DVec2* d2,
                       vnvec::DVec2* d3) const;
    void edgeChainEval(int count, const double* s, int order, vnvec::DVec3* x, vnvec::DVec3* d1, vnvec::DVec3* d2,
                       vnvec::DVec3* d3) const;
    // The norm of the second arc-length derivative at every parameter of s.
    void evalCurvature(const Array<double, 1>& s, Array<double, 1>& curvature) const;
    // The outward unit tangents at both ends, computed once.
    void getTangents(vnvec::DVec3& start, vnvec::DVec3& end) const;

    // Chain parameters and distances of points that follow the chain, the first searched near s0;
    // a chain of several curves projects them independently (s0 unused), one without curves
    // writes +inf distances and leaves s alone. The 2D form needs a 2D chain; the 3D form drops z
    // for one.
    void edgeChainProject(int count, const vnvec::DVec3* points, double s0, double* s, double* dist,
                          double tol) const;
    void edgeChainProject(int count, const vnvec::DVec2* points, double s0, double* s, double* dist,
                          double tol) const;
    // Each point onto the whole chain: the nearest curve, the earlier one at equal distance.
    void edgeProject(int count, const vnvec::DVec3* points, double* s, double* dist, double tol) const;
    void edgeProject(int count, const vnvec::DVec2* points, double* s, double* dist, double tol) const;
    // The chain's points at s onto another curve (of the chain's dimension) as a chain from the
    // curve parameter t0, in the sense of s times dir when s is monotonic and the curve is open
    // and without parameter flag.
    void edgeChainProject(int count, const double* s, const GeomCurve2& curve, vngeom::Direction dir, double t0,
                          double* t) const;
    void edgeChainProject(int count, const double* s, const GeomCurve3& curve, vngeom::Direction dir, double t0,
                          double* t) const;
    // Appends the four samples of every curve (z = 0 in 2D).
    void getSamplePoints(std::vector<vnvec::DVec3>& points) const;

    // Shape: edgepolygonshape.cpp.
    // Whether the sample points lie on one circle.
    bool isCircular() const;
    // The dimension spanned by the sample points at tol.
    int getSpannedDimension(double tol) const;
    // The unnormalised normal of the plane through the chain points at 0, L/2 (0.245 L when
    // those are collinear within tol) and L; false, normal unchanged, for a 2D chain or
    // collinear points.
    bool getNormal(vnvec::DVec3& normal, double tol) const;
    // One kernel curve for a 2D chain: the curve itself for one, otherwise the cubic B-spline
    // joining non-rational clamped cubic B-splines from 0 in their own parametrisations, with
    // triple knots at the joints and each joint's control point the midpoint of the two ends
    // met there. "TOLVEX_assertion_failure" for any other chain.
    std::shared_ptr<GeomCurve2> getSingleSplineApprox2() const;

private:
    void init();
    // "TOLVEX_assertion_failure" unless the chain has dimension sdim.
    void requireSDim(int sdim, int line) const;
    // The curve of every parameter, after the range checks.
    template <typename Visit>
    void forEachCurveOf(int count, const double* s, Visit visit) const;
    // The curve parameter of chain parameter s on curve i.
    double toCurveParam(int i, double s) const;
    double toChainParam(int i, double t) const;
    // The curves of a 2D chain in closed form where they are segments or circular arcs,
    // recognised on the first projection.
    const std::vector<ClosedFormCurve>& closedForms() const;
    void edgeProjectPlanar(int count, const vnvec::DVec2* points, double* s, double* dist, double tol) const;
    template <typename Point, typename Curve>
    void projectEach(const Curve& curve, int i, int count, const Point* points, double* s, double* dist,
                     double tol) const;
    // The chain's points at s projected onto curve, in the chain's sense along it.
    template <typename Point, typename Curve>
    void projectChainOnto(int count, const double* s, const Curve& curve, vngeom::Direction dir, double t0,
                          double* t) const;

    int sdim_ = -1;
    Curves2 curves2_;
    Curves3 curves3_;
    Directions directions_;
    vnvec::SmallSet<double, 1> arcLen_;
    double resTol_ = 0;
    double absTol_ = 0;
    std::shared_ptr<vnbase::Exception> error_;
    // Outward end tangents, x > 2 until computed; the start's x is stored last (release).
    mutable std::atomic<double> startTangent_[3] = {8.0, 0.0, 0.0};
    mutable std::atomic<double> endTangent_[3] = {8.0, 0.0, 0.0};
    mutable std::once_flag closedOnce_;
    mutable std::unique_ptr<const std::vector<ClosedFormCurve>> closed_;
};
