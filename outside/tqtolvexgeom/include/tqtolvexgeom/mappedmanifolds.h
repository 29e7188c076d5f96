#pragma once

#include "tqgeom/transform.h"
#include "tqtolvexgeom/onmanifold.h"

// Wrappers that carry a shared manifold through an affine map of its space: positions are the
// mapped positions, derivatives the linear part applied to the wrapped derivatives, the
// parameter box and the parameter queries those of the wrapped manifold. The record's values
// are the homogeneous matrix, row by row; a singular map is refused with
// "Internal_geometry_error". The in-place transformation composes the new map after the old
// one and so keeps every map.

namespace tqtolvexgeom {

// The parameter queries, coordinate boxes, map and transformation that the wrappers share; D
// is the space dimension.
template <typename Base, typename Inner, int D>
class TQTOLVEXGEOM_API MappedManifold : public OnManifold<Base, Inner> {
public:
    double getParMin(int dir) const override;
    double getParMax(int dir) const override;
    bool isPeriodic(int dir) const override;
    double getPeriod(int dir) const override;
    bool isUnbounded(int dir) const override;
    bool isParBoxDomain() const override;
    int getMeshResPoints(int dir) const override;
    int getResPoints(int dir) const override;
    // The box of the mapped corners of the wrapped manifold's box.
    std::shared_ptr<vngeom::Box> getCoordBoxForParBox(const vngeom::Box& parBox) const override;
    // "TOLVEX_assertion_failure" for a transformation of another dimension.
    void transform(const vngeom::Transform& t) override;

    const vngeom::Transform& getMap() const { return map_; }

protected:
    // The wrapper of inner through map.
    void wrap(std::shared_ptr<Inner> inner, const vngeom::Transform& map);
    void setUp(const std::vector<double>& values, const Inner& inner) override;
    // The image of a wrapped position and of a wrapped derivative.
    vnvec::DVec3 mappedPoint(vnvec::DVec3 p) const;
    vnvec::DVec3 mappedVector(vnvec::DVec3 v) const;

private:
    vngeom::Transform map_{D};
};

template <int D>
class TQTOLVEXGEOM_API MappedCurve : public MappedManifold<RefusingCurve<D>, NativeCurve<D>, D> {
public:
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override;
    // The wrapped curve's B-spline form, mapped; empty when it has none.
    std::shared_ptr<NativeCurve<D>> toBSplineCurve() const override;
    // Stored; nothing reads it.
    double setApproxRelTol(double relTol) override;

private:
    double relTol_ = 0;
};

extern template class TQTOLVEXGEOM_API MappedManifold<RefusingCurve2, TolvexCurve2, 2>;
extern template class TQTOLVEXGEOM_API MappedManifold<RefusingCurve3, TolvexCurve3, 3>;
extern template class TQTOLVEXGEOM_API MappedManifold<RefusingSurf, TolvexSurf, 3>;
extern template class TQTOLVEXGEOM_API MappedCurve<2>;
extern template class TQTOLVEXGEOM_API MappedCurve<3>;

}  // namespace tqtolvexgeom

// The class id of each wrapper is its name; the default objects (for the serial factory) wrap
// the stand-in's default line or plane in the identity.
class TQTOLVEXGEOM_API TolvexMappedCurve2 : public tqtolvexgeom::MappedCurve<2> {
public:
    TolvexMappedCurve2();
    TolvexMappedCurve2(std::shared_ptr<TolvexCurve2> wrapped, const vngeom::Transform& map);
    std::string getClassID() const override;
};

class TQTOLVEXGEOM_API TolvexMappedCurve3 : public tqtolvexgeom::MappedCurve<3> {
public:
    TolvexMappedCurve3();
    TolvexMappedCurve3(std::shared_ptr<TolvexCurve3> wrapped, const vngeom::Transform& map);
    std::string getClassID() const override;
};

class TQTOLVEXGEOM_API TolvexMappedSurf
    : public tqtolvexgeom::MappedManifold<tqtolvexgeom::RefusingSurf, TolvexSurf, 3> {
public:
    TolvexMappedSurf();
    TolvexMappedSurf(std::shared_ptr<TolvexSurf> wrapped, const vngeom::Transform& map);
    std::string getClassID() const override;
    void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                   vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const override;
};

// The manifold carried through t: a transformed copy when its class keeps the map exactly, a
// mapped wrapper of the manifold itself otherwise (or when its class cannot be copied).
// "TOLVEX_assertion_failure" for a map of another dimension.
TQTOLVEXGEOM_API std::shared_ptr<TolvexCurve2> transformedCurve2(const std::shared_ptr<TolvexCurve2>& curve,
                                                                 const vngeom::Transform& t);
TQTOLVEXGEOM_API std::shared_ptr<TolvexCurve3> transformedCurve3(const std::shared_ptr<TolvexCurve3>& curve,
                                                                 const vngeom::Transform& t);
TQTOLVEXGEOM_API std::shared_ptr<TolvexSurf> transformedSurf(const std::shared_ptr<TolvexSurf>& surf,
                                                             const vngeom::Transform& t);
