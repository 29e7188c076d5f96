#pragma once

#include "tqtolvexgeom/framesurf.h"

// The stand-in's analytic surfaces; the class id of each is its name. A frame is given by an
// axis z, normalised, and a reference direction made orthogonal to it and normalised as x, with
// y = z x x; angles are in radians, an angular range is 0 < max - min <= 2 pi and no parameter
// is periodic. A degenerate input is refused with "Internal_geometry_error" and a detail naming
// the class. The default objects (for the serial factory) are unit patches: the unit square, the
// full cylinder and sphere of radius 1, the cone of half angle pi/4 and generator length 1 from
// its apex, the full torus of radii 2 and 1.

// origin + u U + v V with U the normalised u axis and V the v axis made orthogonal to U and
// normalised.
class TQTOLVEXGEOM_API TolvexPlane : public tqtolvexgeom::FrameSurf {
public:
    TolvexPlane();
    TolvexPlane(const vnvec::DVec3& origin, const vnvec::DVec3& uAxis, const vnvec::DVec3& vAxis, double uMin,
                double uMax, double vMin, double vMax);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
    const std::vector<Field>& layout() const override;
    void local(int order, double u, double v, Jet& jet) const override;
    std::array<tqtolvexgeom::Interval, 3> localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const override;
};

// origin + radius (cos phi x + sin phi y) + h z with parameters (phi, h), or (h, phi) when
// heightFirst.
class TQTOLVEXGEOM_API TolvexCylinder : public tqtolvexgeom::FrameSurf {
public:
    TolvexCylinder();
    TolvexCylinder(const vnvec::DVec3& origin, const vnvec::DVec3& axis, const vnvec::DVec3& xRef, double radius,
                   double angleMin, double angleMax, double heightMin, double heightMax, bool heightFirst);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
    const std::vector<Field>& layout() const override;
    void local(int order, double u, double v, Jet& jet) const override;
    std::array<tqtolvexgeom::Interval, 3> localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const override;

private:
    double radius_ = 1;
    bool heightFirst_ = false;
};

// apex + d (cos alpha z + sin alpha (cos phi x + sin phi y)), parameters (phi, d) with d >= 0
// the distance from the apex along the generator and 0 < alpha < pi/2; distMin = 0 puts the
// apex on the side v = distMin.
class TQTOLVEXGEOM_API TolvexCone : public tqtolvexgeom::FrameSurf {
public:
    TolvexCone();
    TolvexCone(const vnvec::DVec3& apex, const vnvec::DVec3& axis, const vnvec::DVec3& xRef, double halfAngle,
               double angleMin, double angleMax, double distMin, double distMax);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
    const std::vector<Field>& layout() const override;
    void local(int order, double u, double v, Jet& jet) const override;
    std::array<tqtolvexgeom::Interval, 3> localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const override;

private:
    double cosHalf_ = 0;
    double sinHalf_ = 1;
};

// centre + radius (cos beta (cos lambda x + sin lambda y) + sin beta z), parameters (longitude
// lambda, latitude beta) with -pi/2 <= beta <= pi/2; the poles at beta = +-pi/2.
class TQTOLVEXGEOM_API TolvexSphere : public tqtolvexgeom::FrameSurf {
public:
    TolvexSphere();
    TolvexSphere(const vnvec::DVec3& centre, const vnvec::DVec3& axis, const vnvec::DVec3& xRef, double radius,
                 double lonMin, double lonMax, double latMin, double latMax);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
    const std::vector<Field>& layout() const override;
    void local(int order, double u, double v, Jet& jet) const override;
    std::array<tqtolvexgeom::Interval, 3> localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const override;

private:
    double radius_ = 1;
};

// centre + (R + r cos v) (cos u x + sin u y) + r sin v z with R, r > 0.
class TQTOLVEXGEOM_API TolvexTorus : public tqtolvexgeom::FrameSurf {
public:
    TolvexTorus();
    TolvexTorus(const vnvec::DVec3& centre, const vnvec::DVec3& axis, const vnvec::DVec3& xRef, double majorRadius,
                double minorRadius, double uMin, double uMax, double vMin, double vMax);
    std::string getClassID() const override;

protected:
    void setUp(const std::vector<double>& record) override;
    const std::vector<Field>& layout() const override;
    void local(int order, double u, double v, Jet& jet) const override;
    std::array<tqtolvexgeom::Interval, 3> localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const override;

private:
    double major_ = 2;
    double minor_ = 1;
};
