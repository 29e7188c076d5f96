/*
 * Supplies the Newton solver with steps that bring a curve or surface point closest to a given
 * point. For surfaces, eval stores the residual, the gradient and the Hessian of half the squared
 * distance, and the other methods read these, so eval must have succeeded at the current
 * parameters before a step, gradient or objective value is asked for.
 */
#include "tqgeom/newtproject.h"

#include "tqgeom/geomcurve2.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomsurf.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec = NLSQFunctor::Vec;

// The range of direction dir: 1 when not finite, never negative.
double parameterRange(const GeomMfd& mfd, int dir)
{
    const double d = mfd.getParMax(dir) - mfd.getParMin(dir);
    return vnIsNaNorInf(d) ? 1.0 : std::max(d, 0.0);
}

}  // namespace

template <typename Curve, typename Point, int D>
NewtCurveProject<Curve, Point, D>::NewtCurveProject(const Curve& curve, const Point& point, double tol)
    : curve_(curve), point(point), resTol_(0.001 * tol)
{
    setSizes(1, D);
    r_.resize(D);
}

template <typename Curve, typename Point, int D>
double NewtCurveProject<Curve, Point, D>::getInitialMaxStep()
{
    return parameterRange(curve_, 0);
}

template <typename Curve, typename Point, int D>
bool NewtCurveProject<Curve, Point, D>::getStepLocked(Vec& step, double maxStep, const Vec& locked)
{
    // A zero entry means the parameter is free; a locked one gets step 0 and counts as success.
    if (locked[0] == 0) return getStep(step, maxStep);
    step[0] = 0;
    return true;
}

// The bodies above are visible in this source file only, so other files can link just these two
// instances.
template class NewtCurveProject<GeomCurve2, vnvec::DVec2, 2>;
template class NewtCurveProject<GeomCurve3, vnvec::DVec3, 3>;

NewtSurfProject::NewtSurfProject(const GeomSurf& surf, const vnvec::DVec3& point, double tol)
    : surf_(surf), point(point), resTol_(0.001 * tol), curvFloor_(tol * tol)
{
    setSizes(2, 3);
    r_.resize(3);
}

double NewtSurfProject::getInitialMaxStep()
{
    double range = 0;
    for (int i = 0; i < 2; ++i) {
        const double d = surf_.getParMax(i) - surf_.getParMin(i);
        if (vnIsNaNorInf(d)) return 1;
        range = std::max(range, d);
    }
    return range;
}

bool NewtSurfProject::eval(const Vec& x)
{
    // On non-finite input the values of the previous evaluation stay in place.
    if (anyNaNorInf(x.data(), x.numel())) return false;
    vnvec::DVec3 s, su, sv, suu, suv, svv;
    surf_.evalDeriv(2, &s, &su, &sv, &suu, &suv, &svv, x[0], x[1]);
    const vnvec::DVec3 r = s - point;
    for (int i = 0; i < 3; ++i) r_[i] = r[i];
    r2_ = r.norm2();
    gu_ = dot(su, r);
    gv_ = dot(sv, r);
    // These are full second derivatives: the dot(r, ...) terms can make the Hessian indefinite,
    // which getStep has to handle.
    huu_ = dot(su, su) + dot(r, suu);
    huv_ = dot(su, sv) + dot(r, suv);
    hvv_ = dot(sv, sv) + dot(r, svv);
    return !vnIsNaNorInf(huu_) && !vnIsNaNorInf(huv_) && !vnIsNaNorInf(hvv_);
}

void NewtSurfProject::getResidual(Vec& f) { f = r_; }

double NewtSurfProject::getTolerance() { return resTol_; }

bool NewtSurfProject::getStep(Vec& step, double maxStep)
{
    const double a = huu_;
    const double b = hvv_;
    const double c = huv_;
    const double tau = curvFloor_;
    const double m = (a + b) * 0.5;
    const double det = a * b - c * c;
    // The plain Newton step is taken only if the Hessian is clearly positive definite and both
    // components stay below maxStep. For s = (u, v, 0), point (3, 4, 0) and x = (0, 0) it is (3,
    // 4).
    if (m > tau && det > m * tau) {
        const double du = (c * gv_ - b * gu_) / det;
        const double dv = (c * gu_ - a * gv_) / det;
        if (std::fabs(du) < maxStep && std::fabs(dv) < maxStep) {
            step[0] = du;
            step[1] = dv;
            return true;
        }
    }
    // Eigenvalues l1, l2 with eigenvector e of l1 and e_perp of l2.
    const double s = std::sqrt(std::fabs(m * m - det));
    double l1, l2;
    // Adding terms of equal sign avoids cancellation; the other eigenvalue follows from the
    // product l1 * l2 = det.
    if (m > 0) {
        l1 = m + s;
        l2 = det / l1;
    } else {
        l2 = m - s;
        l1 = det / l2;
    }
    // Taking the formula by the larger diagonal entry keeps the vector from vanishing unless a ==
    // b and c == 0, where any direction is an eigenvector.
    double eu = a < b ? c : l1 - b;
    double ev = a < b ? l1 - a : c;
    const double len = std::hypot(eu, ev);
    if (len == 0) {
        eu = 1;
        ev = 0;
    } else {
        eu /= len;
        ev /= len;
    }
    const double p1 = eu * gu_ + ev * gv_;
    const double p2 = eu * gv_ - ev * gu_;
    // The smallest shift that keeps the step along each eigenvector within maxStep. In the example
    // above with maxStep 2, mu = 4 / 2 - 1 = 1 and the step becomes (1.5, 2).
    const double mu = std::max({0.0, std::fabs(p1) / maxStep - l1, std::fabs(p2) / maxStep - l2});
    // A direction whose shifted curvature does not exceed tau gets no step, which avoids dividing
    // by a tiny or negative number.
    const double s1 = l1 + mu > tau ? -p1 / (l1 + mu) : 0.0;
    const double s2 = l2 + mu > tau ? -p2 / (l2 + mu) : 0.0;
    step[0] = eu * s1 - ev * s2;
    step[1] = ev * s1 + eu * s2;
    return !vnIsNaNorInf(step[0]) && !vnIsNaNorInf(step[1]);
}

bool NewtSurfProject::getStepLocked(Vec& step, double maxStep, const Vec& locked)
{
    const bool uFree = locked[0] == 0;
    const bool vFree = locked[1] == 0;
    if (uFree && vFree) {
        getStep(step, maxStep);
        return true;
    }
    step[0] = uFree ? newt_detail::oneParameterStep(huu_, gu_, maxStep) : 0.0;
    step[1] = vFree ? newt_detail::oneParameterStep(hvv_, gv_, maxStep) : 0.0;
    return true;
}

// The factor 0.5 makes gu_ and gv_ the exact gradient.
double NewtSurfProject::getObjValue() { return 0.5 * r2_; }

void NewtSurfProject::getObjGrad(Vec& grad)
{
    grad[0] = gu_;
    grad[1] = gv_;
}
