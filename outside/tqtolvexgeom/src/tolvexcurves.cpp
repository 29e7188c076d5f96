/*
 * Flattens the arguments of lines, arcs, ellipses, polylines, Bezier curves and B-splines into
 * records of doubles, and turns arc and ellipse records into the cosine-sine form that setForm
 * takes. The constructors check nothing themselves: they build the record and call assign, while
 * the checks stand in setUp. For arcs and ellipses mappedRecord carries a record through a
 * transform and returns one of the same layout, so the order of values in constructor, setUp and
 * mappedRecord must agree index by index. Splines pass their records to builders shared by the 2D
 * and 3D classes.
 */
#include "tqtolvexgeom/tolvexcurves.h"

#include "records.h"

#include "tqgeom/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using tqtolvexgeom::records::flat;

// Upper bound of a sweep, compared without tolerance. The default arcs and ellipses pass exactly
// this double, and mappedRecord copies a sweep or flips its sign without rounding, so a full turn
// is still accepted after mapping.
constexpr double TWO_PI = 2 * std::numbers::pi;

// Calls with a dimension as second argument land here, calls with one nested list go to the
// imported flat. Coordinates go out point by point: (1, 2), (3, 4) with d = 2 gives 1, 2, 3, 4. d
// must not exceed the coordinates a P has; no points give an empty vector.
template <typename P>
std::vector<double> flat(const std::vector<P>& points, int d)
{
    std::vector<double> v;
    for (const P& p : points)
        for (int i = 0; i < d; ++i) v.push_back(p[i]);
    return v;
}

// c must hold d values, and c[2] is read only for d = 3. In 2D the third coordinate enters as 0
// and the callers drop the one that comes out.
vnvec::DVec3 mappedPoint(const vngeom::Transform& t, const double* c, int d)
{
    vnvec::DVec3 p(c[0], c[1], d == 3 ? c[2] : 0.0);
    t.transformPoint(p);
    return p;
}

// Uses transformVector because a direction must not pick up the translation. The result may carry
// the transform's scale, so callers either take an angle from it or leave it to orthonormalFrame.
vnvec::DVec3 mappedVector(const vngeom::Transform& t, const double* v, int d)
{
    vnvec::DVec3 p(v[0], v[1], d == 3 ? v[2] : 0.0);
    t.transformVector(p);
    return p;
}

// A zero sweep and NaN both fail. Arcs pass the absolute value, so their sweep may be negative;
// ellipses pass the sweep itself, which must be positive.
bool sweepInRange(double sweep) { return sweep > 0 && sweep <= TWO_PI; }

}  // namespace

// Lines.

TolvexLine2::TolvexLine2() : TolvexLine2({0, 0}, {1, 0}) {}
// The record is the start point followed by the end point, the layout a polyline of the same two
// points gets: the default line gives 0, 0, 1, 0.
TolvexLine2::TolvexLine2(const vnvec::DVec2& start, const vnvec::DVec2& end)
{
    assign(flat({{start[0], start[1]}, {end[0], end[1]}}));
}
std::string TolvexLine2::getClassID() const { return "TolvexLine2"; }
void TolvexLine2::straightReserved() const {}

TolvexLine3::TolvexLine3() : TolvexLine3({0, 0, 0}, {1, 0, 0}) {}
TolvexLine3::TolvexLine3(const vnvec::DVec3& start, const vnvec::DVec3& end)
{
    assign(flat({{start[0], start[1], start[2]}, {end[0], end[1], end[2]}}));
}
std::string TolvexLine3::getClassID() const { return "TolvexLine3"; }
void TolvexLine3::straightReserved() const {}

// Circular arcs. Record: centre, radius, start angle, sweep (2D); centre, x axis, y axis,
// radius, start angle, sweep (3D).

TolvexArc2::TolvexArc2() : TolvexArc2({0, 0}, 1, 0, TWO_PI) {}
TolvexArc2::TolvexArc2(const vnvec::DVec2& centre, double radius, double startAngle, double sweep)
{
    assign({centre[0], centre[1], radius, startAngle, sweep});
}
std::string TolvexArc2::getClassID() const { return "TolvexArc2"; }

// Parametrises the arc by its length, with the sense of rotation in the sign of the angle rate so
// that the range ascends either way. For radius 2, start 0 and sweep -pi the rate is -1/2 and the
// range 0 to 2 pi, which ends at the angle -1/2 * 2 pi = -pi.
void TolvexArc2::setUp(const std::vector<double>& r)
{
    // The size test comes first because the reads below index r without a check of their own.
    if (r.size() != 5 || !tqtolvexgeom::records::finite(r)) refuse("centre, radius, start angle and sweep expected");
    // The rate is 1 / radius, so a radius whose reciprocal overflows is refused as well: 1e-310 is
    // positive, but its reciprocal is infinite in a double.
    if (!(r[2] > 0) || !std::isfinite(1 / r[2])) refuse("radius not positive or too small");
    if (!sweepInRange(std::fabs(r[4]))) refuse("sweep out of range");
    const double sign = r[4] > 0 ? 1 : -1;
    setForm({{r[0], r[1]}, {r[2], 0}, {0, r[2]}, r[3], sign / r[2], 0, r[2] * std::fabs(r[4])});
}

// The 2D record has no axes, so the start angle is measured again from the mapped start direction;
// atan2 ignores that vector's length. A reflection reverses the sense of rotation and thus the
// sweep: mirrored in the x axis, start pi/2 with sweep pi/2 becomes start -pi/2 with sweep -pi/2.
std::vector<double> TolvexArc2::mappedRecord(const vngeom::Transform& t) const
{
    const double s = conformalScale(t);
    const std::vector<double>& r = getRecord();
    const vnvec::DVec3 c = mappedPoint(t, r.data(), 2);
    const double startDir[2] = {std::cos(r[3]), std::sin(r[3])};
    const vnvec::DVec3 d = mappedVector(t, startDir, 2);
    return {c[0], c[1], s * r[2], std::atan2(d[1], d[0]), t.isOrientationPreserving() ? r[4] : -r[4]};
}

TolvexArc3::TolvexArc3() : TolvexArc3({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, TWO_PI) {}
TolvexArc3::TolvexArc3(const vnvec::DVec3& centre, const vnvec::DVec3& xAxis, const vnvec::DVec3& yAxis, double radius,
                       double startAngle, double sweep)
{
    assign(flat({{centre[0], centre[1], centre[2]},
                 {xAxis[0], xAxis[1], xAxis[2]},
                 {yAxis[0], yAxis[1], yAxis[2]},
                 {radius, startAngle, sweep}}));
}
std::string TolvexArc3::getClassID() const { return "TolvexArc3"; }

// Same length parametrisation as the 2D arc, but in the plane of the two axes. The size comes from
// the radius alone, since x and y are taken from orthonormalFrame and not from the record; axes of
// any nonzero length will do if they are not parallel.
void TolvexArc3::setUp(const std::vector<double>& r)
{
    if (r.size() != 12 || !tqtolvexgeom::records::finite(r)) refuse("centre, axes, radius, start angle and sweep expected");
    double x[3], y[3];
    if (!tqtolvexgeom::records::orthonormalFrame(&r[3], &r[6], x, y)) refuse("zero or parallel axes");
    const double radius = r[9];
    if (!(radius > 0) || !std::isfinite(1 / radius)) refuse("radius not positive or too small");
    if (!sweepInRange(std::fabs(r[11]))) refuse("sweep out of range");
    const double sign = r[11] > 0 ? 1 : -1;
    setForm({{r[0], r[1], r[2]},
             {radius * x[0], radius * x[1], radius * x[2]},
             {radius * y[0], radius * y[1], radius * y[2]},
             r[10],
             sign / radius,
             0,
             radius * std::fabs(r[11])});
}

// Both axes are mapped, so they carry a rotation or reflection by themselves, and the start angle
// and signed sweep stay as they are. Only the centre, the axes and the radius change.
std::vector<double> TolvexArc3::mappedRecord(const vngeom::Transform& t) const
{
    const double s = conformalScale(t);
    const std::vector<double>& r = getRecord();
    const vnvec::DVec3 c = mappedPoint(t, &r[0], 3);
    const vnvec::DVec3 x = mappedVector(t, &r[3], 3);
    const vnvec::DVec3 y = mappedVector(t, &r[6], 3);
    return flat({{c[0], c[1], c[2]}, {x[0], x[1], x[2]}, {y[0], y[1], y[2]}, {s * r[9], r[10], r[11]}});
}

// Elliptic arcs. Record: centre, a, b, rotation, start angle, sweep (2D); centre, x axis,
// y axis, a, b, start angle, sweep (3D).

TolvexEllipse2::TolvexEllipse2() : TolvexEllipse2({0, 0}, 1, 1, 0, 0, TWO_PI) {}
TolvexEllipse2::TolvexEllipse2(const vnvec::DVec2& centre, double a, double b, double rotation, double startAngle,
                               double sweep)
{
    assign({centre[0], centre[1], a, b, rotation, startAngle, sweep});
}
std::string TolvexEllipse2::getClassID() const { return "TolvexEllipse2"; }

// Unlike the arcs, the parameter is the angle itself, not a length: phase 0, rate 1, range start
// to start + sweep. With start 1 and sweep 2 the parameter runs from 1 to 3. The rotation is
// worked into the two axis vectors.
void TolvexEllipse2::setUp(const std::vector<double>& r)
{
    if (r.size() != 7 || !tqtolvexgeom::records::finite(r)) refuse("centre, axes, rotation, start angle and sweep expected");
    // Negative semi-axes are allowed and reverse their axis: with a = -2 and rotation 0 the angle
    // 0 lies at -2 on the x axis. mappedRecord relies on this for reflections.
    if (r[2] == 0 || r[3] == 0) refuse("zero axis");
    if (!sweepInRange(r[6])) refuse("sweep out of range");
    const double c = std::cos(r[4]), s = std::sin(r[4]);
    setForm({{r[0], r[1]}, {r[2] * c, r[2] * s}, {-r[3] * s, r[3] * c}, 0, 1, r[5], r[5] + r[6]});
}

// Start angle and sweep are kept, because setUp refuses a negative sweep; a reflection goes into
// the sign of b instead. Mirroring a = 2, b = 1, rotation 0 in the x axis gives b = -1, and the
// point at angle pi/2 moves from (0, 1) to (0, -1).
std::vector<double> TolvexEllipse2::mappedRecord(const vngeom::Transform& t) const
{
    const double s = conformalScale(t);
    const std::vector<double>& r = getRecord();
    const vnvec::DVec3 c = mappedPoint(t, r.data(), 2);
    const double xDir[2] = {std::cos(r[4]), std::sin(r[4])};
    const vnvec::DVec3 x = mappedVector(t, xDir, 2);
    // A reflection turns the second axis against the rotated first one.
    const double b = t.isOrientationPreserving() ? s * r[3] : -s * r[3];
    return {c[0], c[1], s * r[2], b, std::atan2(x[1], x[0]), r[5], r[6]};
}

TolvexEllipse3::TolvexEllipse3() : TolvexEllipse3({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 1, 0, TWO_PI) {}
TolvexEllipse3::TolvexEllipse3(const vnvec::DVec3& centre, const vnvec::DVec3& xAxis, const vnvec::DVec3& yAxis,
                               double a, double b, double startAngle, double sweep)
{
    assign(flat({{centre[0], centre[1], centre[2]},
                 {xAxis[0], xAxis[1], xAxis[2]},
                 {yAxis[0], yAxis[1], yAxis[2]},
                 {a, b, startAngle, sweep}}));
}
std::string TolvexEllipse3::getClassID() const { return "TolvexEllipse3"; }

// The semi-axes a and b hold the size and may be negative, while x and y give directions only. The
// parameter is the angle, as in 2D.
void TolvexEllipse3::setUp(const std::vector<double>& r)
{
    if (r.size() != 13 || !tqtolvexgeom::records::finite(r)) refuse("centre, axes, semi-axes, start angle and sweep expected");
    double x[3], y[3];
    if (!tqtolvexgeom::records::orthonormalFrame(&r[3], &r[6], x, y)) refuse("zero or parallel axes");
    const double a = r[9], b = r[10];
    if (a == 0 || b == 0) refuse("zero axis");
    if (!sweepInRange(r[12])) refuse("sweep out of range");
    setForm({{r[0], r[1], r[2]}, {a * x[0], a * x[1], a * x[2]}, {b * y[0], b * y[1], b * y[2]}, 0, 1, r[11],
             r[11] + r[12]});
}

// The mapped axes already contain a reflection, so both semi-axes take the plain scale and neither
// changes sign.
std::vector<double> TolvexEllipse3::mappedRecord(const vngeom::Transform& t) const
{
    const double s = conformalScale(t);
    const std::vector<double>& r = getRecord();
    const vnvec::DVec3 c = mappedPoint(t, &r[0], 3);
    const vnvec::DVec3 x = mappedVector(t, &r[3], 3);
    const vnvec::DVec3 y = mappedVector(t, &r[6], 3);
    return flat({{c[0], c[1], c[2]}, {x[0], x[1], x[2]}, {y[0], y[1], y[2]}, {s * r[9], s * r[10], r[11], r[12]}});
}

// Polylines. Record: the points.

TolvexPolyline2::TolvexPolyline2() : TolvexPolyline2({{0, 0}, {1, 0}}) {}
TolvexPolyline2::TolvexPolyline2(const std::vector<vnvec::DVec2>& points) { assign(flat(points, 2)); }
std::string TolvexPolyline2::getClassID() const { return "TolvexPolyline2"; }

TolvexPolyline3::TolvexPolyline3() : TolvexPolyline3({{0, 0, 0}, {1, 0, 0}}) {}
TolvexPolyline3::TolvexPolyline3(const std::vector<vnvec::DVec3>& points) { assign(flat(points, 3)); }
std::string TolvexPolyline3::getClassID() const { return "TolvexPolyline3"; }

// Splines.

TolvexBezier2::TolvexBezier2() : TolvexBezier2({{0, 0}, {1, 0}}, {}) {}
// Empty weights, as in the default curve, are passed on as they are to bezierRecord; no count is
// compared here.
TolvexBezier2::TolvexBezier2(const std::vector<vnvec::DVec2>& ctrl, const std::vector<double>& weights)
{
    assign(bezierRecord(flat(ctrl, 2), weights));
}
std::string TolvexBezier2::getClassID() const { return "TolvexBezier2"; }
void TolvexBezier2::setUp(const std::vector<double>& record) { setUpBezier(record); }

TolvexBezier3::TolvexBezier3() : TolvexBezier3({{0, 0, 0}, {1, 0, 0}}, {}) {}
TolvexBezier3::TolvexBezier3(const std::vector<vnvec::DVec3>& ctrl, const std::vector<double>& weights)
{
    assign(bezierRecord(flat(ctrl, 3), weights));
}
std::string TolvexBezier3::getClassID() const { return "TolvexBezier3"; }
void TolvexBezier3::setUp(const std::vector<double>& record) { setUpBezier(record); }

TolvexBSpline2::TolvexBSpline2() : TolvexBSpline2(1, {0, 0, 1, 1}, {{0, 0}, {1, 0}}, {}) {}
// Knots, degree and points belong together: the default has 4 knots and degree 1, hence 4 - 1 - 1
// = 2 control points.
TolvexBSpline2::TolvexBSpline2(int degree, const std::vector<double>& knots, const std::vector<vnvec::DVec2>& ctrl,
                               const std::vector<double>& weights)
{
    assign(bsplineRecord(degree, knots, flat(ctrl, 2), weights));
}
std::string TolvexBSpline2::getClassID() const { return "TolvexBSpline2"; }
void TolvexBSpline2::setUp(const std::vector<double>& record) { setUpBSpline(record); }

TolvexBSpline3::TolvexBSpline3() : TolvexBSpline3(1, {0, 0, 1, 1}, {{0, 0, 0}, {1, 0, 0}}, {}) {}
TolvexBSpline3::TolvexBSpline3(int degree, const std::vector<double>& knots, const std::vector<vnvec::DVec3>& ctrl,
                               const std::vector<double>& weights)
{
    assign(bsplineRecord(degree, knots, flat(ctrl, 3), weights));
}
std::string TolvexBSpline3::getClassID() const { return "TolvexBSpline3"; }
void TolvexBSpline3::setUp(const std::vector<double>& record) { setUpBSpline(record); }

namespace tqtolvexgeom {

// Lets code that knows the dimension only as a template argument build the matching B-spline class
// from a flat coordinate list.
template <int D>
std::shared_ptr<NativeCurve<D>> newBSplineCurve(int degree, const std::vector<double>& knots,
                                                const std::vector<double>& ctrl, const std::vector<double>& weights)
{
    // Whole points only: the division drops a remainder, so 7 coordinates in 3D give 2 points and
    // the seventh is not read.
    std::vector<Point<D>> points(ctrl.size() / D);
    for (std::size_t k = 0; k < points.size(); ++k)
        for (int i = 0; i < D; ++i) points[k][i] = ctrl[k * D + i];
    // The choice has to be made at compile time, as the two classes take different point types and
    // the branch not taken would not fit points.
    if constexpr (D == 2)
        return std::make_shared<TolvexBSpline2>(degree, knots, points, weights);
    else
        return std::make_shared<TolvexBSpline3>(degree, knots, points, weights);
}

// The template's body is in this source file, so other sources such as tolvexgeomutil.cpp can link
// only against the dimensions instantiated here.
template std::shared_ptr<NativeCurve<2>> newBSplineCurve<2>(int, const std::vector<double>&, const std::vector<double>&,
                                                            const std::vector<double>&);
template std::shared_ptr<NativeCurve<3>> newBSplineCurve<3>(int, const std::vector<double>&, const std::vector<double>&,
                                                            const std::vector<double>&);

}  // namespace tqtolvexgeom
