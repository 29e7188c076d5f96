/*
 * Supplies small curves and surfaces with exact formulas against which geometry code can be
 * tested. TestMfd answers the domain queries of the curve and surface bases from public fields, so
 * a test can change bounds, period or box on a live object; the shapes derived from it set their
 * bounds in the constructor and implement evalDeriv. An evaluation writes the position and then
 * each derivative up to the requested order, leaving the other output pointers alone, except for
 * PositionCurve3, which writes the position alone.
 */
#pragma once

#include "mathconstants.h"
#include "tqgeom/box.h"
#include "tqgeom/geomcurve2.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomsurf.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>

// Small analytic manifolds for the tests: bounds, period, domain flag and coordinate box are
// public settings; getCoordBoxForParBox counts its calls.
template <typename Base, int P>
class TestMfd : public Base {
public:
    // Both bounds start at 0, so a direction is a single point until bounds() has been called for
    // it.
    std::array<double, P> lo{};
    std::array<double, P> hi{};
    std::array<bool, P> periodic{};
    std::array<double, P> period{};
    bool parBoxDomain = true;
    bool linearParam = false;
    std::shared_ptr<vngeom::Box> coordBox;
    mutable int boxCalls = 0;

    // A direction that is not marked periodic reports an infinite period; a test that sets
    // periodic[dir] has to set period[dir] as well.
    TestMfd() { period.fill(std::numeric_limits<double>::infinity()); }

    double getParMin(int dir) const override { return lo[dir]; }
    double getParMax(int dir) const override { return hi[dir]; }
    bool isPeriodic(int dir) const override { return periodic[dir]; }
    bool getParFlag() const override { return false; }
    double getPeriod(int dir) const override { return period[dir]; }
    // One infinite end is enough, so [0, inf) is unbounded.
    bool isUnbounded(int dir) const override { return std::isinf(lo[dir]) || std::isinf(hi[dir]); }
    bool isParBoxDomain() const override { return parBoxDomain; }
    std::uint64_t getCheckSum() const override { return 0; }
    // The requested parameter box is ignored and the same stored box is handed out, shared with
    // the caller. It is null unless a test sets coordBox.
    std::shared_ptr<vngeom::Box> getCoordBoxForParBox(const vngeom::Box&) const override
    {
        ++boxCalls;
        return coordBox;
    }
    bool isLinearlyParametrized() const override { return linearParam; }

    // Takes the values as given, without checking their order. Curves rely on the default
    // direction 0, surfaces call it once for each direction.
    TestMfd& bounds(double l, double h, int dir = 0)
    {
        lo[dir] = l;
        hi[dir] = h;
        return *this;
    }
};

using TestCurve2 = TestMfd<GeomCurve2, 1>;
using TestCurve3 = TestMfd<GeomCurve3, 1>;
using TestSurf = TestMfd<GeomSurf, 2>;

// c + r (cos st, sin st), t in [0, 2 pi], counter-clockwise for sense 1, clockwise for -1.
class Circle2 : public TestCurve2 {
public:
    // sense must be 1 or -1: the second derivative leaves out the factor sense squared and the
    // third uses sense for its cube.
    Circle2(double cx, double cy, double r, double sense = 1) : c_{cx, cy}, r_(r), s_(sense) { bounds(0, 2 * PI); }
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override
    {
        ++evaluations;
        const double c = std::cos(s_ * t), s = std::sin(s_ * t);
        x[0] = c_[0] + r_ * c;
        x[1] = c_[1] + r_ * s;
        // With sense -1 at t = pi / 2 the offset from the centre is (0, -r) and this gives (-r,
        // 0), a clockwise step.
        if (order >= 1) dx[0] = -r_ * s_ * s, dx[1] = r_ * s_ * c;
        if (order >= 2) ddx[0] = -r_ * c, ddx[1] = -r_ * s;
        if (order >= 3) dddx[0] = r_ * s_ * s, dddx[1] = -r_ * s_ * c;
    }
    mutable int evaluations = 0;

private:
    double c_[2];
    double r_;
    double s_;
};

// A space curve given by its position alone (no derivatives), t in [0, 1].
class PositionCurve3 : public TestCurve3 {
public:
    explicit PositionCurve3(std::function<vnvec::DVec3(double)> p) : p_(std::move(p)) { bounds(0, 1); }
    // The order is ignored and the derivative buffers stay untouched, so this fits code that works
    // from positions. An empty function object throws std::bad_function_call here.
    void evalDeriv(int, double* x, double*, double*, double*, double t) const override
    {
        const vnvec::DVec3 p = p_(t);
        x[0] = p.x(), x[1] = p.y(), x[2] = p.z();
    }

private:
    std::function<vnvec::DVec3(double)> p_;
};

// (r cos t, r sin t, c t), t in [0, 4 pi].
class Helix3 : public TestCurve3 {
public:
    // Two full turns at the constant speed sqrt(r^2 + c^2): for r = 3 and c = 4 the speed is 5 and
    // the length 20 pi.
    Helix3(double r, double c) : r_(r), c_(c) { bounds(0, 4 * PI); }
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override
    {
        const double c = std::cos(t), s = std::sin(t);
        x[0] = r_ * c, x[1] = r_ * s, x[2] = c_ * t;
        if (order >= 1) dx[0] = -r_ * s, dx[1] = r_ * c, dx[2] = c_;
        if (order >= 2) ddx[0] = -r_ * c, ddx[1] = -r_ * s, ddx[2] = 0;
        if (order >= 3) dddx[0] = r_ * s, dddx[1] = -r_ * c, dddx[2] = 0;
    }

private:
    double r_;
    double c_;
};

// p + t d, t in [0, 1], in D dimensions.
template <typename Base, typename Point, int D>
class TestLine : public Base {
public:
    // this-> is needed because Base is a template parameter and its members are not found by plain
    // name. The parameter is arc length just when d has length 1.
    TestLine(Point p, Point d) : p_(p), d_(d) { this->bounds(0, 1); }
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override
    {
        for (int i = 0; i < D; ++i) {
            x[i] = p_[i] + t * d_[i];
            if (order >= 1) dx[i] = d_[i];
            if (order >= 2) ddx[i] = 0;
            if (order >= 3) dddx[i] = 0;
        }
    }

private:
    Point p_;
    Point d_;
};

using Line2 = TestLine<TestCurve2, vnvec::DVec2, 2>;
using Line3 = TestLine<TestCurve3, vnvec::DVec3, 3>;

// (u, v, h), u and v in [0, 1].
class Plane : public TestSurf {
public:
    explicit Plane(double h = 0) : h_(h)
    {
        bounds(0, 1, 0);
        bounds(0, 1, 1);
    }
    void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                   vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const override
    {
        *x = {u, v, h_};
        if (order >= 1) *xu = {1, 0, 0}, *xv = {0, 1, 0};
        if (order >= 2) *xuu = *xuv = *xvv = {0, 0, 0};
    }

private:
    double h_;
};

// r (cos v cos u, cos v sin u, sin v), longitude u in [0, 2 pi], latitude v in [-pi/2, pi/2].
class Sphere : public TestSurf {
public:
    explicit Sphere(double r) : r_(r)
    {
        // The longitude closes up geometrically, but periodic stays false; tests that need a
        // periodic sphere set the flag and period themselves.
        bounds(0, 2 * PI, 0);
        bounds(-PI / 2, PI / 2, 1);
    }
    void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                   vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const override
    {
        const double cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
        *x = vnvec::DVec3(cv * cu, cv * su, sv) * r_;
        // At the poles cos v is 0 up to rounding, so xu vanishes and the sides v = -pi/2 and v =
        // pi/2 each collapse to a point. Newton steps started there have no usable u direction.
        if (order >= 1) {
            *xu = vnvec::DVec3(-cv * su, cv * cu, 0) * r_;
            *xv = vnvec::DVec3(-sv * cu, -sv * su, cv) * r_;
        }
        if (order >= 2) {
            *xuu = vnvec::DVec3(-cv * cu, -cv * su, 0) * r_;
            *xuv = vnvec::DVec3(sv * su, -sv * cu, 0) * r_;
            *xvv = vnvec::DVec3(-cv * cu, -cv * su, -sv) * r_;
        }
    }

private:
    double r_;
};
