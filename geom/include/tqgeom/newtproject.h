#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/nlsqfunctor.h"
#include "tqutil/vnvec.h"

#include <cmath>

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
namespace newt_detail {

// The Newton step -g/h when it lies strictly inside the radius, else a full step downhill.
inline double oneParameterStep(double h, double g, double maxStep)
{
    if (h * maxStep > std::fabs(g)) return -g / h;
    if (g > 0) return -maxStep;
    if (g < 0) return maxStep;
    return 0;
}

// The residual, |r|^2, g = P' r and h = P' P' + r P'' of a curve of D coordinates at x[0].
template <int D, typename Curve, typename Point>
bool evalCurve(const Curve& curve, const Point& q, const NLSQFunctor::Vec& x, NLSQFunctor::Vec& r, double& r2,
               double& g, double& h)
{
    for (int i = 0; i < static_cast<int>(x.numel()); ++i)
        if (!std::isfinite(x[i])) return false;
    double p[D] = {};
    double d1[D] = {};
    double d2[D] = {};
    curve.evalDeriv(2, p, d1, d2, nullptr, x[0]);
    r2 = g = 0;
    double speed2 = 0;
    double rd2 = 0;
    for (int i = 0; i < D; ++i) {
        r[i] = p[i] - q[i];
        r2 += r[i] * r[i];
        g += d1[i] * r[i];
        speed2 += d1[i] * d1[i];
        rd2 += r[i] * d2[i];
    }
    h = speed2 + rd2;
    return std::isfinite(h);
}

}  // namespace newt_detail

// Curves (one parameter t) of D coordinates: the Newton step -g/h when h * maxStep > |g|,
// otherwise a full step of maxStep downhill (0 when g is 0).
template <typename Curve, typename Point, int D>
class TQGEOM_API NewtCurveProject : public NLSQFunctor {
public:
    NewtCurveProject(const Curve& curve, const Point& point, double tol);

    // The parameter range, 1 when it is not finite, never negative.
    double getInitialMaxStep() override;
    // False, changing nothing, for a non-finite x; false for a non-finite curvature term.
    bool eval(const Vec& x) override { return newt_detail::evalCurve<D>(curve_, point, x, r_, r2_, g_, h_); }
    void getResidual(Vec& f) override { f = r_; }
    // 0.001 times the distance tolerance.
    double getTolerance() override { return resTol_; }
    bool getStep(Vec& step, double maxStep) override
    {
        step[0] = newt_detail::oneParameterStep(h_, g_, maxStep);
        return true;
    }
    bool getStepLocked(Vec& step, double maxStep, const Vec& locked) override;
    double getObjValue() override { return 0.5 * r2_; }
    void getObjGrad(Vec& grad) override { grad[0] = g_; }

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

// The operations of the functor class F itself, called without virtual dispatch: for
// NLSQFunctor::iterateAs on an object whose class is F exactly.
template <class F>
struct DirectCalls {
    using Vec = NLSQFunctor::Vec;
    F& f;

    double getInitialMaxStep() { return f.F::getInitialMaxStep(); }
    bool eval(const Vec& x) { return f.F::eval(x); }
    void getResidual(Vec& r) { f.F::getResidual(r); }
    double getTolerance() { return f.F::getTolerance(); }
    bool getStep(Vec& step, double maxStep) { return f.F::getStep(step, maxStep); }
    bool getStepLocked(Vec& step, double maxStep, const Vec& locked) { return f.F::getStepLocked(step, maxStep, locked); }
    double getObjValue() { return f.F::getObjValue(); }
    void getObjGrad(Vec& grad) { f.F::getObjGrad(grad); }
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
