#pragma once

#include "nlsqfunctor.h"
#include "tqgeom_export.h"
#include "vnvec.h"

class GeomCurve2;
class GeomCurve3;
class GeomSurf;

// The projection of the point `point` onto a manifold as the least-squares problem of the
// residual r = S(x) - point over the parameter x: objective |r|^2 / 2, its gradient and Hessian
// from one evaluation of the manifold with second derivatives, and a step bounded by the trust
// radius. The manifold is referred to, not owned. `point` may be overwritten to project another
// point: the next eval recomputes everything. Allocates nothing; one thread at a time.

// Curves (one parameter t) of D coordinates: the Newton step -g/h when h * maxStep > |g|,
// otherwise a full step of maxStep downhill (0 when g is 0).
template <typename Curve, typename Point, int D>
class TQGEOM_API NewtCurveProject : public NLSQFunctor {
public:
    NewtCurveProject(const Curve& curve, const Point& point, double tol);

    // The parameter range, 1 when it is not finite, never negative.
    double getInitialMaxStep() override;
    // False, changing nothing, for a non-finite x; false for a non-finite curvature term.
    bool eval(const Vec& x) override;
    void getResidual(Vec& f) override;
    // 0.001 times the distance tolerance.
    double getTolerance() override;
    bool getStep(Vec& step, double maxStep) override;
    bool getStepLocked(Vec& step, double maxStep, const Vec& locked) override;
    double getObjValue() override;
    void getObjGrad(Vec& grad) override;

private:
    const Curve& curve_;

public:
    Point point;

private:
    Vec r_;
    double r2_ = 0;
    double g_ = 0;
    double h_ = 0;
    double resTol_;
};

extern template class TQGEOM_API NewtCurveProject<GeomCurve2, vnvec::DVec2, 2>;
extern template class TQGEOM_API NewtCurveProject<GeomCurve3, vnvec::DVec3, 3>;
using NewtCurve2Project = NewtCurveProject<GeomCurve2, vnvec::DVec2, 2>;
using NewtCurve3Project = NewtCurveProject<GeomCurve3, vnvec::DVec3, 3>;

// Surfaces (parameters u, v): the Newton step when the Hessian is safely positive definite and
// the step lies inside the trust radius, otherwise a step along the Hessian's eigenvectors with
// both curvatures shifted up until each component is bounded by the radius.
class TQGEOM_API NewtSurfProject : public NLSQFunctor {
public:
    NewtSurfProject(const GeomSurf& surf, const vnvec::DVec3& point, double tol);

    // The larger parameter range, 1 when one is not finite, never negative.
    double getInitialMaxStep() override;
    bool eval(const Vec& x) override;
    void getResidual(Vec& f) override;
    double getTolerance() override;
    // False for a non-finite step.
    bool getStep(Vec& step, double maxStep) override;
    // A locked parameter keeps 0; one free parameter takes the one-parameter rule of the curves.
    bool getStepLocked(Vec& step, double maxStep, const Vec& locked) override;
    double getObjValue() override;
    void getObjGrad(Vec& grad) override;

private:
    const GeomSurf& surf_;

public:
    vnvec::DVec3 point;

private:
    Vec r_;
    double r2_ = 0;
    double gu_ = 0;
    double gv_ = 0;
    double huu_ = 0;
    double huv_ = 0;
    double hvv_ = 0;
    double resTol_;
    double curvFloor_;
};
