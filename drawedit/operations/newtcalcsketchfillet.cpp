/*
 * Sets up the search for a fillet centre as a least-squares problem in two edge parameters: each
 * edge is offset sideways by the radius, and the residual is the gap between the two offset
 * points. eval caches the residual, its gradient and the 2x2 normal matrix, and the step,
 * objective and gradient methods read that cache, so a successful eval must come first.
 */
#include "tqdrawedit/newtcalcsketchfillet.h"

#include "tqdrawedit/deedge.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;

namespace {

constexpr const char* NEWTCALCSKETCHFILLET_SOURCE = "newtcalcsketchfillet";
constexpr int LINE_NO_TANGENT = 134;
constexpr double INITIAL_MAX_STEP = 0.1;

bool finite(const DVec2& v) { return std::isfinite(v.x()) && std::isfinite(v.y()); }

// The residual column of one edge at its parameter, and the centre seen from it.
struct EdgeTerms {
    DVec2 centre;
    DVec2 column;
};

bool edgeTerms(const DEEdge& edge, double t, double radius, int side, EdgeTerms& terms)
{
    DVec2 p;
    DVec2 d;
    DVec2 s;
    edge.evalEdge2(t, p, d, s);
    if (!finite(p) || !finite(d) || !finite(s)) return false;
    const double length = d.norm();
    // A point-like edge has no normal.
    if (!(length > 0.0)) return false;
    const DVec2 tangent = d / length;
    const DVec2 normal = DVec2(-d.y(), d.x()) / length;
    // Rate at which the tangent turns along the parameter; the offset point slows down or speeds
    // up by it. A counter-clockwise circle of radius 5 with side 1 and fillet radius 5 gives
    // turning 1 and d of length 5, so the column is zero: the offset point stays at the circle's
    // centre.
    const double turning = cross(d, s) / (length * length);
    terms.centre = p + radius * side * normal;
    terms.column = d - radius * side * turning * tangent;
    return true;
}

// -g / e within maxStep.
double oneDimensionalStep(double e, double g, double maxStep)
{
    // Comparing before dividing keeps e = 0 out of the division. For e = 4, g = 2 and maxStep 0.1,
    // 0.4 is not above 2, so the step is capped at -0.1.
    if (maxStep * e > std::fabs(g)) return -g / e;
    if (g > 0.0) return -maxStep;
    if (g < 0.0) return maxStep;
    return 0.0;
}

}  // namespace

NewtCalcSketchFillet::NewtCalcSketchFillet(const DEEdge* firstEdge, const DEEdge* secondEdge, int firstSide,
                                           int secondSide, double radius, double scale)
    : firstEdge_(firstEdge),
      secondEdge_(secondEdge),
      radius_(radius),
      firstSide_(firstSide),
      secondSide_(secondSide),
      filletResidual_(2),
      tolerance_(0.001 * scale),
      eigenvalueFloor_(scale * scale)
{
    setSizes(2, 2);
}

double NewtCalcSketchFillet::getInitialMaxStep() { return INITIAL_MAX_STEP; }

// All checks come before the first assignment, so a failed call leaves the cached values of the
// previous one untouched.
bool NewtCalcSketchFillet::eval(const Vec& x)
{
    const double t1 = x[0];
    const double t2 = x[1];
    if (!std::isfinite(t1) || !std::isfinite(t2)) return false;
    EdgeTerms first;
    EdgeTerms second;
    if (!edgeTerms(*firstEdge_, t1, radius_, firstSide_, first)) return false;
    if (!edgeTerms(*secondEdge_, t2, radius_, secondSide_, second)) return false;
    const DVec2 r = first.centre - second.centre;
    const DVec2 j1 = first.column;
    // Negated because the residual is the first centre minus the second.
    const DVec2 j2 = -second.column;
    filletResidual_[0] = r.x();
    filletResidual_[1] = r.y();
    g1_ = dot(j1, r);
    g2_ = dot(j2, r);
    a_ = dot(j1, j1);
    c_ = dot(j1, j2);
    b_ = dot(j2, j2);
    return true;
}

void NewtCalcSketchFillet::getResidual(Vec& f)
{
    f.resize(2);
    f[0] = filletResidual_[0];
    f[1] = filletResidual_[1];
}

double NewtCalcSketchFillet::getTolerance() { return tolerance_; }

bool NewtCalcSketchFillet::getStep(Vec& step, double maxStep)
{
    const double eps = eigenvalueFloor_;
    const double h = (a_ + b_) * 0.5;
    const double det = a_ * b_ - c_ * c_;
    step.resize(2);
    // Solves directly when the matrix is far enough from singular and both steps stay under the
    // limit; otherwise the eigenvalue route below takes over.
    if (h > eps && det > h * eps) {
        const double s1 = (c_ * g2_ - b_ * g1_) / det;
        const double s2 = (c_ * g1_ - a_ * g2_) / det;
        if (std::fabs(s1) < maxStep && std::fabs(s2) < maxStep) {
            step[0] = s1;
            step[1] = s2;
            return true;
        }
    }
    const double q = std::sqrt(std::fabs(h * h - det));
    double l1 = 0.0;
    double l2 = 0.0;
    if (h > 0.0) {
        l1 = h + q;
        // Dividing the determinant by the larger eigenvalue avoids the cancellation that h - q
        // suffers when the two are nearly equal.
        l2 = det / l1;
    } else {
        l2 = h - q;
        l1 = det / l2;
    }
    DVec2 u = b_ > a_ ? DVec2(c_, l1 - a_) : DVec2(l1 - b_, c_);
    const double length = u.norm();
    u = length == 0.0 ? DVec2(1.0, 0.0) : u / length;
    const double p = u.x() * g1_ + u.y() * g2_;
    const double w = -u.y() * g1_ + u.x() * g2_;
    // The smallest shift that holds both eigenvector steps within maxStep. With l1 = 4, l2 = 1, p
    // = 0.2, w = 0.5 and a limit of 0.1, mu is 5 - 1 = 4, giving alpha -0.025 and beta -0.1.
    const double mu = std::max({0.0, std::fabs(p) / maxStep - l1, std::fabs(w) / maxStep - l2});
    // A direction whose shifted eigenvalue does not exceed the floor gets no step at all.
    const double alpha = l1 + mu > eps ? -p / (l1 + mu) : 0.0;
    const double beta = l2 + mu > eps ? -w / (l2 + mu) : 0.0;
    step[0] = alpha * u.x() - beta * u.y();
    step[1] = alpha * u.y() + beta * u.x();
    if (!std::isfinite(step[0]) || !std::isfinite(step[1]))
        throw vnbase::Exception(NEWTCALCSKETCHFILLET_SOURCE, LINE_NO_TANGENT, "No_tangent_found");
    return true;
}

bool NewtCalcSketchFillet::getStepLocked(Vec& step, double maxStep, const Vec& locked)
{
    const bool firstLocked = locked[0] != 0.0;
    const bool secondLocked = locked[1] != 0.0;
    if (!firstLocked && !secondLocked) return getStep(step, maxStep);
    step.resize(2);
    // With one parameter held, the other is solved alone from its diagonal term, and the coupling
    // c_ drops out.
    step[0] = firstLocked ? 0.0 : oneDimensionalStep(a_, g1_, maxStep);
    step[1] = secondLocked ? 0.0 : oneDimensionalStep(b_, g2_, maxStep);
    return true;
}

double NewtCalcSketchFillet::getObjValue()
{
    return 0.5 * (filletResidual_[0] * filletResidual_[0] + filletResidual_[1] * filletResidual_[1]);
}

void NewtCalcSketchFillet::getObjGrad(Vec& grad)
{
    grad.resize(2);
    grad[0] = g1_;
    grad[1] = g2_;
}
