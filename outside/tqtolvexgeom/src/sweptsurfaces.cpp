/*
 * Makes surfaces by moving a 3D profile curve along a straight direction or around an axis.
 * Parameter 0 is the profile's own and is passed on to the inner curve; parameter 1 is the
 * distance or the angle, whose limits and resolution setSweep stores. A surface is described by a
 * flat list of numbers plus its profile: constructors and transform hand both to assign, while
 * setUp checks such a list and derives the unit direction or axis used for evaluation and boxes.
 */
#include "tqtolvexgeom/sweptsurfaces.h"

#include "records.h"

#include "tqtolvexgeom/mappedmanifolds.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using vnvec::DVec3;

namespace tqtolvexgeom {

double SweptSurf::getParMin(int dir) const { return dir == 0 ? getInner()->getParMin(0) : lo_; }

double SweptSurf::getParMax(int dir) const { return dir == 0 ? getInner()->getParMax(0) : hi_; }

int SweptSurf::getMeshResPoints(int dir) const { return dir == 0 ? getInner()->getMeshResPoints(0) : meshPoints_; }

int SweptSurf::getResPoints(int dir) const { return dir == 0 ? getInner()->getResPoints(0) : resPoints_; }

// A straight sweep gets fixed resolutions whatever its length. An angular one grows with the
// quarter turns: 3 of them give 60 mesh points and 4 resolution points, and mesh points stop at
// 80.
void SweptSurf::setSweep(double lo, double hi, bool angular)
{
    lo_ = lo;
    hi_ = hi;
    const int quarters = records::quarterTurns(hi - lo);
    meshPoints_ = angular ? std::min(80, 20 * quarters) : 20;
    resPoints_ = angular ? quarters + 1 : 2;
}

std::vector<DVec3> SweptSurf::profileSamples(const TolvexCurve3& profile, bool tangents)
{
    std::vector<DVec3> out;
    const double lo = profile.getParMin(0), hi = profile.getParMax(0);
    for (int k = 0; k <= 4; ++k) {
        DVec3 p, dp;
        profile.evalDeriv(1, &p[0], &dp[0], nullptr, nullptr, lo + (hi - lo) * k / 4);
        out.push_back(tangents ? dp : p);
    }
    return out;
}

// The first coordinate of the surface's parameter box is an interval on the profile; callers deal
// with the sweep themselves.
std::shared_ptr<vngeom::Box> SweptSurf::profileBox(const vngeom::Box& parBox) const
{
    if (parBox.getDim() != 2)
        throw vnbase::Exception("sweptsurfaces", __LINE__, "Internal_geometry_error",
                                "Parameter box of a surface must be 2D");
    return getInner()->getCoordBoxForParBox(vngeom::Box(parBox.getMinCoord()[0], parBox.getMaxCoord()[0]));
}

void SweptSurf::checkSpace(const vngeom::Transform& t)
{
    if (t.getDim() != 3)
        throw vnbase::Exception("sweptsurfaces", __LINE__, "TOLVEX_assertion_failure", "Transformation of another dimension");
}

}  // namespace tqtolvexgeom

namespace {

DVec3 valuesPoint(const std::vector<double>& v, std::size_t k) { return {v[k], v[k + 1], v[k + 2]}; }

}  // namespace

// Extrusion.

TolvexExtrusionSurf::TolvexExtrusionSurf()
    : TolvexExtrusionSurf(std::make_shared<TolvexLine3>(), {0, 0, 1}, 0, 1)
{
}

TolvexExtrusionSurf::TolvexExtrusionSurf(std::shared_ptr<TolvexCurve3> profile, const DVec3& direction,
                                         double distMin, double distMax)
{
    // setUp and transform read the list by position, with the distances at 3 and 4, so the order
    // must match in all three.
    assign({direction[0], direction[1], direction[2], distMin, distMax}, std::move(profile));
}

std::string TolvexExtrusionSurf::getClassID() const { return "TolvexExtrusionSurf"; }

void TolvexExtrusionSurf::setUp(const std::vector<double>& values, const TolvexCurve3& profile)
{
    if (values.size() != 5) refuse("direction and distance range expected");
    const DVec3 d = valuesPoint(values, 0);
    const double len = d.norm();
    // Written as a negation so that a NaN length is refused too.
    if (!(len > 0)) refuse("zero direction");
    if (!(values[3] < values[4])) refuse("empty distance range");
    const DVec3 e = d / len;
    const std::vector<DVec3> tangents = profileSamples(profile, true);
    // One sample off the direction is enough to accept the profile. A zero tangent counts as
    // parallel, since 0 > 0 is false.
    if (std::all_of(tangents.begin(), tangents.end(),
                    [&](const DVec3& t) { return !(cross(t, e).norm() > 1e-12 * t.norm()); }))
        refuse("profile along the direction");
    // At unit length, v is a true distance: direction (0, 0, 5) with distances 0 to 2 gives a
    // surface 2 high, not 10.
    dir_ = e;
    setSweep(values[3], values[4], false);
}

// The surface is linear in v, so xv is constant and the second derivatives involving v vanish.
// Outputs above the requested order are not written.
void TolvexExtrusionSurf::evalDeriv(int order, DVec3* x, DVec3* xu, DVec3* xv, DVec3* xuu, DVec3* xuv, DVec3* xvv,
                                    double u, double v) const
{
    DVec3 p, dp, ddp;
    getInner()->evalDeriv(order, &p[0], &dp[0], &ddp[0], nullptr, u);
    *x = p + dir_ * v;
    if (order >= 1) *xu = dp, *xv = dir_;
    if (order >= 2) *xuu = ddp, *xuv = *xvv = DVec3();
}

std::shared_ptr<vngeom::Box> TolvexExtrusionSurf::getCoordBoxForParBox(const vngeom::Box& parBox) const
{
    const std::shared_ptr<vngeom::Box> b = profileBox(parBox);
    const double d0 = parBox.getMinCoord()[1], d1 = parBox.getMaxCoord()[1];
    DVec3 lo, hi;
    // min and max are needed because a component of dir_ can be negative: with -1 and distances 0
    // to 2, lo moves by -2 and hi by 0.
    for (int i = 0; i < 3; ++i) {
        lo[i] = b->getMinCoord()[i] + std::min(d0 * dir_[i], d1 * dir_[i]);
        hi[i] = b->getMaxCoord()[i] + std::max(d0 * dir_[i], d1 * dir_[i]);
    }
    return std::make_shared<vngeom::Box>(lo, hi);
}

// The stretch along the direction goes into the distances, because the new direction is unit
// again: scaling by 2 turns the range 0 to 1 into 0 to 2, and what was at v is then at v * len.
void TolvexExtrusionSurf::transform(const vngeom::Transform& t)
{
    checkSpace(t);
    DVec3 d = dir_;
    t.transformVector(d);
    const double len = d.norm();
    const std::vector<double>& v = getValues();
    assign({d[0] / len, d[1] / len, d[2] / len, v[3] * len, v[4] * len}, transformedCurve3(getInner(), t));
}

// Revolution.

TolvexRevolutionSurf::TolvexRevolutionSurf()
    : TolvexRevolutionSurf(std::make_shared<TolvexLine3>(DVec3(1, 0, 0), DVec3(1, 0, 1)), {0, 0, 0}, {0, 0, 1}, 0,
                           2 * std::numbers::pi)
{
}

TolvexRevolutionSurf::TolvexRevolutionSurf(std::shared_ptr<TolvexCurve3> profile, const DVec3& axisPoint,
                                           const DVec3& axisDirection, double angleMin, double angleMax)
{
    assign({axisPoint[0], axisPoint[1], axisPoint[2], axisDirection[0], axisDirection[1], axisDirection[2], angleMin,
            angleMax},
           std::move(profile));
}

std::string TolvexRevolutionSurf::getClassID() const { return "TolvexRevolutionSurf"; }

void TolvexRevolutionSurf::setUp(const std::vector<double>& values, const TolvexCurve3& profile)
{
    if (values.size() != 8) refuse("axis point, axis direction and angle range expected");
    const DVec3 c = valuesPoint(values, 0);
    const DVec3 d = valuesPoint(values, 3);
    const double len = d.norm();
    if (!(len > 0)) refuse("zero axis direction");
    // Angles are in radians; the range must be positive and at most one full turn.
    if (!(values[7] - values[6] > 0 && values[7] - values[6] <= 2 * std::numbers::pi)) refuse("angle range out of range");
    const DVec3 a = d / len;
    const std::vector<DVec3> points = profileSamples(profile, false);
    // The cross product with the unit axis gives the distance from the axis. The tolerance is
    // 1e-12 near the axis point and grows with the distance from it, to 1e-9 at 1000.
    if (std::all_of(points.begin(), points.end(), [&](const DVec3& p) {
            const DVec3 w = p - c;
            return !(cross(a, w).norm() > 1e-12 * std::max(1.0, w.norm()));
        }))
        refuse("profile on the axis");
    point_ = c;
    axis_ = a;
    setSweep(values[6], values[7], true);
}

// The part along the axis is left out, so callers add it where it belongs. With the z axis, v =
// (1, 0, 5) and (c, s) = (0, 1) the result is (0, 1, 0).
DVec3 TolvexRevolutionSurf::rotated(const DVec3& v, double c, double s) const
{
    // The part across the axis turned by (c, s) = (cos, sin) of the angle.
    const DVec3 across = v - axis_ * dot(v, axis_);
    return across * c + cross(axis_, v) * s;
}

void TolvexRevolutionSurf::evalDeriv(int order, DVec3* x, DVec3* xu, DVec3* xv, DVec3* xuu, DVec3* xuv, DVec3* xvv,
                                     double u, double v) const
{
    DVec3 p, dp, ddp;
    getInner()->evalDeriv(order, &p[0], &dp[0], &ddp[0], nullptr, u);
    // Each derivative by the angle turns (c, s) into (-s, c) and then (-c, -s), so rotated serves
    // them all. The part along the axis does not depend on the angle and drops out of xv, xuv and
    // xvv.
    const double c = std::cos(v), s = std::sin(v);
    const DVec3 w = p - point_;
    auto along = [&](const DVec3& q) { return axis_ * dot(q, axis_); };
    *x = point_ + along(w) + rotated(w, c, s);
    if (order >= 1) *xu = along(dp) + rotated(dp, c, s), *xv = rotated(w, -s, c);
    if (order >= 2) {
        *xuu = along(ddp) + rotated(ddp, c, s);
        *xuv = rotated(dp, -s, c);
        *xvv = rotated(w, -c, -s);
    }
}

// The angles in parBox are not used: the box covers a full turn and is loose for a short arc.
std::shared_ptr<vngeom::Box> TolvexRevolutionSurf::getCoordBoxForParBox(const vngeom::Box& parBox) const
{
    const std::shared_ptr<vngeom::Box> b = profileBox(parBox);
    // The distance from the axis and the height along it over the corners of the profile's box.
    double radius = 0, hLo = INFINITY, hHi = -INFINITY;
    // Distance from a line is convex and height is linear, so both have their extremes over a box
    // at its corners. Bit i of k picks the maximum of coordinate i: k = 5 is maximum x, minimum y,
    // maximum z.
    for (int k = 0; k < 8; ++k) {
        DVec3 corner;
        for (int i = 0; i < 3; ++i) corner[i] = (k >> i & 1) ? b->getMaxCoord()[i] : b->getMinCoord()[i];
        const DVec3 w = corner - point_;
        const double h = dot(w, axis_);
        radius = std::max(radius, (w - axis_ * h).norm());
        hLo = std::min(hLo, h);
        hHi = std::max(hHi, h);
    }
    DVec3 lo, hi;
    for (int i = 0; i < 3; ++i) {
        // How far a circle around the unit axis reaches along coordinate i: for the z axis the
        // full radius in x and y, nothing in z. The inner max keeps rounding from putting a
        // negative number under the root.
        const double across = radius * std::sqrt(std::max(0.0, 1 - axis_[i] * axis_[i]));
        lo[i] = point_[i] + std::min(hLo * axis_[i], hHi * axis_[i]) - across;
        hi[i] = point_[i] + std::max(hLo * axis_[i], hHi * axis_[i]) + across;
    }
    return std::make_shared<vngeom::Box>(lo, hi);
}

void TolvexRevolutionSurf::transform(const vngeom::Transform& t)
{
    checkSpace(t);
    const double scale = tqtolvexgeom::records::conformalScale(t, getClassID());
    // The mapped axis is brought back to unit length, so the angles can pass unchanged. Mirroring
    // in z maps the axis (0, 0, 1) to (0, 0, -1); the sign then restores (0, 0, 1), as turning in
    // the xy plane is unaffected.
    DVec3 c = point_, a = axis_;
    t.transformPoint(c);
    t.transformVector(a);
    // A reflection turns the other way about the mapped axis.
    a *= (t.isOrientationPreserving() ? 1.0 : -1.0) / scale;
    const std::vector<double>& v = getValues();
    assign({c[0], c[1], c[2], a[0], a[1], a[2], v[6], v[7]}, transformedCurve3(getInner(), t));
}
