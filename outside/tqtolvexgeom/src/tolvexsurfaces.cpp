/*
 * Implements plane, cylinder, cone, sphere and torus as surfaces given by a coordinate frame and a
 * few numbers. Constructors write these into a flat record and call assign; layout tells what kind
 * each entry is, and setUp checks the record before it stores the frame, the parameter ranges and
 * the derived members. local and localBox then work in frame coordinates only, with the third axis
 * as the axis of the round surfaces, and read the members setUp stored. An added or moved record
 * entry must therefore be changed in constructor, layout and setUp together.
 */
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "records.h"

#include <cmath>
#include <numbers>

using tqtolvexgeom::Interval;
using vnvec::DVec3;

namespace {

using tqtolvexgeom::records::flat;

// Only the width counts, not the position: -pi to pi is as good as 0 to 2 pi. An empty or reversed
// range and NaN fail.
bool angularRange(double lo, double hi) { return hi - lo > 0 && hi - lo <= 2 * std::numbers::pi; }

// The record of a surface in a frame: the point, axis, reference direction, handedness +1 and
// the values.
std::vector<double> frameRecord(const DVec3& point, const DVec3& axis, const DVec3& xRef,
                                std::initializer_list<double> values)
{
    // These ten entries come first in each round surface: point at 0, axis at 3, reference
    // direction at 6, handedness at 9. The surface's own values thus start at r[10].
    return flat({{point[0], point[1], point[2]}, {axis[0], axis[1], axis[2]}, {xRef[0], xRef[1], xRef[2]}, {1},
                 values});
}

}  // namespace

// Plane. Record: origin, u axis, v axis, u range, v range.

TolvexPlane::TolvexPlane() : TolvexPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 1, 0, 1) {}

TolvexPlane::TolvexPlane(const DVec3& origin, const DVec3& uAxis, const DVec3& vAxis, double uMin, double uMax,
                         double vMin, double vMax)
{
    assign(flat({{origin[0], origin[1], origin[2]},
                 {uAxis[0], uAxis[1], uAxis[2]},
                 {vAxis[0], vAxis[1], vAxis[2]},
                 {uMin, uMax, vMin, vMax}}));
}

std::string TolvexPlane::getClassID() const { return "TolvexPlane"; }

// The ranges are of kind Length because u and v measure distances along the axes. The entries add
// up to 3 + 3 + 3 + 4 = 13 values, the last at r[12].
const std::vector<tqtolvexgeom::FrameSurf::Field>& TolvexPlane::layout() const
{
    static const std::vector<Field> fields = {Field::Point,  Field::Vector, Field::Vector, Field::Length,
                                              Field::Length, Field::Length, Field::Length};
    return fields;
}

// The axes are replaced by an orthonormal pair, so the lengths of uAxis and vAxis do not stretch
// the parameters. The third axis is their cross product, which is why the plane needs no
// handedness entry.
void TolvexPlane::setUp(const std::vector<double>& r)
{
    if (!fitsLayout(r)) refuse("origin, axes and parameter ranges expected");
    double x[3], y[3];
    if (!tqtolvexgeom::records::orthonormalFrame(&r[3], &r[6], x, y)) refuse("zero or parallel axes");
    // Written as a negation so that equal bounds and NaN are refused along with reversed ones.
    if (!(r[9] < r[10] && r[11] < r[12])) refuse("empty parameter range");
    const DVec3 u(x[0], x[1], x[2]), v(y[0], y[1], y[2]);
    setFrame({DVec3(r[0], r[1], r[2]), u, v, cross(u, v)});
    setRange(0, r[9], r[10], false);
    setRange(1, r[11], r[12], false);
}

// The order of a jet is point, u and v derivative, then the second derivatives uu, uv and vv. All
// six are filled here and in the other surfaces, whatever the unnamed first argument says.
void TolvexPlane::local(int, double u, double v, Jet& jet) const
{
    jet = {DVec3(u, v, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), DVec3(), DVec3(), DVec3()};
}

std::array<Interval, 3> TolvexPlane::localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const
{
    return {Interval{lo[0], hi[0]}, Interval{lo[1], hi[1]}, Interval{0, 0}};
}

// Cylinder. Record: origin, axis, reference direction, handedness, radius, angle range, height
// range, height first (0 or 1).

TolvexCylinder::TolvexCylinder() : TolvexCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 2 * std::numbers::pi, 0, 1, false) {}

TolvexCylinder::TolvexCylinder(const DVec3& origin, const DVec3& axis, const DVec3& xRef, double radius,
                               double angleMin, double angleMax, double heightMin, double heightMax, bool heightFirst)
{
    assign(frameRecord(origin, axis, xRef,
                       {radius, angleMin, angleMax, heightMin, heightMax, heightFirst ? 1.0 : 0.0}));
}

std::string TolvexCylinder::getClassID() const { return "TolvexCylinder"; }

// Angles are Plain and the radius and heights Length, so the two ranges are of different kinds.
// The height-first flag is stored as a number and is Plain too.
const std::vector<tqtolvexgeom::FrameSurf::Field>& TolvexCylinder::layout() const
{
    static const std::vector<Field> fields = {Field::Point, Field::Vector, Field::Vector, Field::Hand,
                                              Field::Length, Field::Plain, Field::Plain, Field::Length,
                                              Field::Length, Field::Plain};
    return fields;
}

// Entries from r[10] on: radius, angle range, height range, flag. The frame and the members are
// written after the last check, so none of them changes before the whole record has been looked
// at.
void TolvexCylinder::setUp(const std::vector<double>& r)
{
    if (!fitsLayout(r)) refuse("origin, axes, radius, angle and height ranges expected");
    std::array<DVec3, 4> frame;
    if (!axisFrame(r, frame)) refuse("zero or parallel axes or a handedness other than +-1");
    if (!(r[10] > 0)) refuse("radius not positive");
    if (!angularRange(r[11], r[12])) refuse("angle range out of range");
    if (!(r[13] < r[14])) refuse("empty height range");
    if (r[15] != 0 && r[15] != 1) refuse("height-first flag not 0 or 1");
    setFrame(frame);
    radius_ = r[10];
    heightFirst_ = r[15] == 1;
    // Index of the angle among the two parameters; 1 - angle is then the height. The record keeps
    // angle before height in either case, and only the parameter order changes. The last argument
    // of setRange is true for angles.
    const int angle = heightFirst_ ? 1 : 0;
    setRange(angle, r[11], r[12], true);
    setRange(1 - angle, r[13], r[14], false);
}

// Works out the derivatives by angle and height first and then deals them out in parameter order.
// For radius 2, angle 0 and height 3 the point is (2, 0, 3) and the angle derivative (0, 2, 0).
// Height first swaps the first derivatives, which reverses their cross product: in frame
// coordinates it points inward instead of outward.
void TolvexCylinder::local(int, double u, double v, Jet& jet) const
{
    const double phi = heightFirst_ ? v : u;
    const double h = heightFirst_ ? u : v;
    const double c = std::cos(phi), s = std::sin(phi);
    const DVec3 dPhi(-radius_ * s, radius_ * c, 0), dH(0, 0, 1), dPhiPhi(-radius_ * c, -radius_ * s, 0);
    jet[0] = DVec3(radius_ * c, radius_ * s, h);
    jet[1] = heightFirst_ ? dH : dPhi;
    jet[2] = heightFirst_ ? dPhi : dH;
    jet[3] = heightFirst_ ? DVec3() : dPhiPhi;
    // The mixed derivative is zero in both orders, as the angle part does not depend on the
    // height.
    jet[4] = DVec3();
    jet[5] = heightFirst_ ? dPhiPhi : DVec3();
}

// Takes sine and cosine over the whole angle range, since the ends alone can miss the extremes:
// from 0 to pi the sine is 0 at both ends but 1 between them.
std::array<Interval, 3> TolvexCylinder::localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const
{
    const int a = heightFirst_ ? 1 : 0;
    return {radius_ * tqtolvexgeom::cosOver(lo[a], hi[a]), radius_ * tqtolvexgeom::sinOver(lo[a], hi[a]),
            Interval{lo[1 - a], hi[1 - a]}};
}

// Cone. Record: apex, axis, reference direction, handedness, half angle, angle range, distance
// range.

TolvexCone::TolvexCone() : TolvexCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, std::numbers::pi / 4, 0, 2 * std::numbers::pi, 0, 1) {}

TolvexCone::TolvexCone(const DVec3& apex, const DVec3& axis, const DVec3& xRef, double halfAngle, double angleMin,
                       double angleMax, double distMin, double distMax)
{
    assign(frameRecord(apex, axis, xRef, {halfAngle, angleMin, angleMax, distMin, distMax}));
}

std::string TolvexCone::getClassID() const { return "TolvexCone"; }

// The half angle is Plain and the v range Length, because v is a distance from the apex.
const std::vector<tqtolvexgeom::FrameSurf::Field>& TolvexCone::layout() const
{
    static const std::vector<Field> fields = {Field::Point, Field::Vector, Field::Vector, Field::Hand, Field::Plain,
                                              Field::Plain, Field::Plain,  Field::Length, Field::Length};
    return fields;
}

// The half angle must lie strictly between 0 and pi/2; at either limit the cone would collapse to
// a line or a plane. Its sine and cosine are stored so that local need not compute them again.
void TolvexCone::setUp(const std::vector<double>& r)
{
    if (!fitsLayout(r)) refuse("apex, axes, half angle, angle and distance ranges expected");
    std::array<DVec3, 4> frame;
    if (!axisFrame(r, frame)) refuse("zero or parallel axes or a handedness other than +-1");
    if (!(r[10] > 0 && r[10] < std::numbers::pi / 2)) refuse("half angle out of range");
    if (!angularRange(r[11], r[12])) refuse("angle range out of range");
    // The range may start at the apex but not pass it, which keeps the surface on one side.
    if (!(0 <= r[13] && r[13] < r[14])) refuse("distance range empty or crossing the apex");
    setFrame(frame);
    cosHalf_ = std::cos(r[10]);
    sinHalf_ = std::sin(r[10]);
    setRange(0, r[11], r[12], true);
    setRange(1, r[13], r[14], false);
}

// v runs along the generator, a unit vector, and is not the height: at half angle pi/4 and v = 1
// both the radius and the height are about 0.707. At v = 0 the u derivative is the zero vector, so
// the apex has no normal from the first derivatives.
void TolvexCone::local(int, double u, double v, Jet& jet) const
{
    const double c = std::cos(u), s = std::sin(u);
    const DVec3 generator(sinHalf_ * c, sinHalf_ * s, cosHalf_);
    const DVec3 turn(-sinHalf_ * s, sinHalf_ * c, 0);
    jet = {generator * v, turn * v, generator, DVec3(-sinHalf_ * c, -sinHalf_ * s, 0) * v, turn, DVec3()};
}

// Each coordinate is a product of an angle part and the distance, so multiplying their intervals
// covers every combination of the two.
std::array<Interval, 3> TolvexCone::localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const
{
    const Interval d{lo[1], hi[1]};
    return {sinHalf_ * tqtolvexgeom::cosOver(lo[0], hi[0]) * d, sinHalf_ * tqtolvexgeom::sinOver(lo[0], hi[0]) * d,
            cosHalf_ * d};
}

// Sphere. Record: centre, axis, reference direction, handedness, radius, longitude range,
// latitude range.

TolvexSphere::TolvexSphere() : TolvexSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 2 * std::numbers::pi, -std::numbers::pi / 2, std::numbers::pi / 2) {}

TolvexSphere::TolvexSphere(const DVec3& centre, const DVec3& axis, const DVec3& xRef, double radius, double lonMin,
                           double lonMax, double latMin, double latMax)
{
    assign(frameRecord(centre, axis, xRef, {radius, lonMin, lonMax, latMin, latMax}));
}

std::string TolvexSphere::getClassID() const { return "TolvexSphere"; }

// Both ranges are angles and hence Plain; besides the centre, the radius is the one entry of kind
// Length.
const std::vector<tqtolvexgeom::FrameSurf::Field>& TolvexSphere::layout() const
{
    static const std::vector<Field> fields = {Field::Point, Field::Vector, Field::Vector, Field::Hand, Field::Length,
                                              Field::Plain, Field::Plain,  Field::Plain,  Field::Plain};
    return fields;
}

// Longitude may start anywhere but span at most a full turn, whereas latitude is tied to -pi/2 to
// pi/2. Within these bounds the cosine of the latitude does not become negative, so no point is
// reached from the far side of a pole.
void TolvexSphere::setUp(const std::vector<double>& r)
{
    if (!fitsLayout(r)) refuse("centre, axes, radius, longitude and latitude ranges expected");
    std::array<DVec3, 4> frame;
    if (!axisFrame(r, frame)) refuse("zero or parallel axes or a handedness other than +-1");
    if (!(r[10] > 0)) refuse("radius not positive");
    if (!angularRange(r[11], r[12])) refuse("longitude range out of range");
    if (!(-std::numbers::pi / 2 <= r[13] && r[13] < r[14] && r[14] <= std::numbers::pi / 2)) refuse("latitude range out of range");
    setFrame(frame);
    radius_ = r[10];
    setRange(0, r[11], r[12], true);
    setRange(1, r[13], r[14], true);
}

// u is the longitude and v the latitude: (0, 0) gives (r, 0, 0). The u derivative has the factor
// cos v and shrinks to nothing towards the poles.
void TolvexSphere::local(int, double u, double v, Jet& jet) const
{
    const double cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
    const double r = radius_;
    jet = {DVec3(cv * cu, cv * su, sv) * r,   DVec3(-cv * su, cv * cu, 0) * r, DVec3(-sv * cu, -sv * su, cv) * r,
           DVec3(-cv * cu, -cv * su, 0) * r,  DVec3(sv * su, -sv * cu, 0) * r, DVec3(-cv * cu, -cv * su, -sv) * r};
}

// Height depends on the latitude alone, the other two coordinates on the product of both cosines
// or of cosine and sine. For the full sphere each interval runs from -radius to radius.
std::array<Interval, 3> TolvexSphere::localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const
{
    const Interval cosLat = tqtolvexgeom::cosOver(lo[1], hi[1]);
    return {radius_ * cosLat * tqtolvexgeom::cosOver(lo[0], hi[0]),
            radius_ * cosLat * tqtolvexgeom::sinOver(lo[0], hi[0]), radius_ * tqtolvexgeom::sinOver(lo[1], hi[1])};
}

// Torus. Record: centre, axis, reference direction, handedness, major and minor radius, u
// range, v range.

TolvexTorus::TolvexTorus() : TolvexTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 1, 0, 2 * std::numbers::pi, 0, 2 * std::numbers::pi) {}

TolvexTorus::TolvexTorus(const DVec3& centre, const DVec3& axis, const DVec3& xRef, double majorRadius,
                         double minorRadius, double uMin, double uMax, double vMin, double vMax)
{
    assign(frameRecord(centre, axis, xRef, {majorRadius, minorRadius, uMin, uMax, vMin, vMax}));
}

std::string TolvexTorus::getClassID() const { return "TolvexTorus"; }

const std::vector<tqtolvexgeom::FrameSurf::Field>& TolvexTorus::layout() const
{
    static const std::vector<Field> fields = {Field::Point,  Field::Vector, Field::Vector, Field::Hand,
                                              Field::Length, Field::Length, Field::Plain,  Field::Plain,
                                              Field::Plain,  Field::Plain};
    return fields;
}

// Entries from r[10] on: major radius, minor radius, u range, v range. The radii are checked for
// sign only and not against each other, so a minor radius above the major one is accepted.
void TolvexTorus::setUp(const std::vector<double>& r)
{
    if (!fitsLayout(r)) refuse("centre, axes, radii and parameter ranges expected");
    std::array<DVec3, 4> frame;
    if (!axisFrame(r, frame)) refuse("zero or parallel axes or a handedness other than +-1");
    if (!(r[10] > 0 && r[11] > 0)) refuse("radius not positive");
    if (!angularRange(r[12], r[13]) || !angularRange(r[14], r[15])) refuse("angle range out of range");
    setFrame(frame);
    major_ = r[10];
    minor_ = r[11];
    setRange(0, r[12], r[13], true);
    setRange(1, r[14], r[15], true);
}

void TolvexTorus::local(int, double u, double v, Jet& jet) const
{
    const double cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
    // Distance from the axis, signed. With radii 2 and 1 it is 3 at v = 0 on the outer rim and 1
    // at v = pi on the inner one.
    const double rho = major_ + minor_ * cv;
    const double r = minor_;
    jet = {DVec3(rho * cu, rho * su, r * sv),       DVec3(-rho * su, rho * cu, 0),
           DVec3(-r * sv * cu, -r * sv * su, r * cv), DVec3(-rho * cu, -rho * su, 0),
           DVec3(r * sv * su, -r * sv * cu, 0),       DVec3(-r * cv * cu, -r * cv * su, -r * sv)};
}

// The distance from the axis is an interval of its own: radii 2 and 1 over full turns give 1 to 3,
// and times the cosine range -3 to 3.
std::array<Interval, 3> TolvexTorus::localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const
{
    const Interval rho = major_ + minor_ * tqtolvexgeom::cosOver(lo[1], hi[1]);
    return {rho * tqtolvexgeom::cosOver(lo[0], hi[0]), rho * tqtolvexgeom::sinOver(lo[0], hi[0]),
            minor_ * tqtolvexgeom::sinOver(lo[1], hi[1])};
}
