#pragma once

#include "tqtolvexgeom/onmanifold.h"

namespace tqtolvexgeom {

// A surface swept by a shared profile curve: parameter u is the profile's, v the sweep's own.
class TQTOLVEXGEOM_API SweptSurf : public OnManifold<RefusingSurf, TolvexCurve3> {
public:
    double getParMin(int dir) const override;
    double getParMax(int dir) const override;
    int getMeshResPoints(int dir) const override;
    int getResPoints(int dir) const override;

protected:
    // The sweep spans [lo, hi]: 20 mesh points when straight, 20 per started quarter turn (at
    // most 80) when angular, and projection grid samples as for the analytic surfaces.
    void setSweep(double lo, double hi, bool angular);
    // Positions (or tangents) of the profile at five parameters spread over its box, ends
    // included.
    static std::vector<vnvec::DVec3> profileSamples(const TolvexCurve3& profile, bool tangents);
    // The profile's box over the u range of a 2-dimensional parameter box;
    // "Internal_geometry_error" for another one.
    std::shared_ptr<vngeom::Box> profileBox(const vngeom::Box& parBox) const;
    // "TOLVEX_assertion_failure" for a transformation of another dimension.
    static void checkSpace(const vngeom::Transform& t);

private:
    double lo_ = 0;
    double hi_ = 1;
    int meshPoints_ = 20;
    int resPoints_ = 2;
};

}  // namespace tqtolvexgeom

// profile(t) + d e with e the normalised direction, parameters (t, d). Values: the direction,
// distMin, distMax. Takes any affine map (the profile carried by transformedCurve3); a profile
// whose tangents all run along the direction is refused.
class TQTOLVEXGEOM_API TolvexExtrusionSurf : public tqtolvexgeom::SweptSurf {
public:
    TolvexExtrusionSurf();
    TolvexExtrusionSurf(std::shared_ptr<TolvexCurve3> profile, const vnvec::DVec3& direction, double distMin,
                        double distMax);
    std::string getClassID() const override;
    void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                   vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const override;
    // The profile's box swept along the direction.
    std::shared_ptr<vngeom::Box> getCoordBoxForParBox(const vngeom::Box& parBox) const override;
    void transform(const vngeom::Transform& t) override;

protected:
    void setUp(const std::vector<double>& values, const TolvexCurve3& profile) override;

private:
    vnvec::DVec3 dir_{0, 0, 1};
};

// The profile point at t rotated by phi about the axis (right-handed), parameters (t, phi),
// 0 < angleMax - angleMin <= 2 pi. Values: the axis point, the axis direction, angleMin,
// angleMax. A profile point on the axis makes a singular side; a profile lying on the axis
// is refused. Conformal maps only.
class TQTOLVEXGEOM_API TolvexRevolutionSurf : public tqtolvexgeom::SweptSurf {
public:
    TolvexRevolutionSurf();
    TolvexRevolutionSurf(std::shared_ptr<TolvexCurve3> profile, const vnvec::DVec3& axisPoint,
                         const vnvec::DVec3& axisDirection, double angleMin, double angleMax);
    std::string getClassID() const override;
    void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                   vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const override;
    // The box of the full turn of the profile's box about the axis.
    std::shared_ptr<vngeom::Box> getCoordBoxForParBox(const vngeom::Box& parBox) const override;
    // "Unsupported_operation_on_this_type_of_object" for a map that is not conformal.
    void transform(const vngeom::Transform& t) override;

protected:
    void setUp(const std::vector<double>& values, const TolvexCurve3& profile) override;

private:
    // v rotated by phi about the axis direction.
    vnvec::DVec3 rotated(const vnvec::DVec3& v, double c, double s) const;

    vnvec::DVec3 point_{0, 0, 0};
    vnvec::DVec3 axis_{0, 0, 1};
};
