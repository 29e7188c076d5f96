#pragma once

#include "tqtolvexgeom/analyticcurve.h"

namespace tqtolvexgeom {

// start + t u, u the unit direction to end, t in [0, |end - start|]. Record: start, end.
// Takes any affine map.
template <int D>
class TQTOLVEXGEOM_API LineShape : public AnalyticCurve<D> {
public:
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override;
    // Degree 1 through the end points, the parametrisation kept.
    std::shared_ptr<NativeCurve<D>> toBSplineCurve() const override;

protected:
    void setUp(const std::vector<double>& record) override;
    std::vector<double> mappedRecord(const vngeom::Transform& t) const override;
    std::shared_ptr<vngeom::Box> boxOver(double t0, double t1) const override;

private:
    double start_[D] = {};
    double dir_[D] = {};
};

// c + p cos phi + q sin phi with phi = phi0 + rate t: circular and elliptic arcs. The concrete
// classes turn their record into (c, p, q, phi0, rate, range) and map it under conformal maps;
// others are refused with "Unsupported_operation_on_this_type_of_object".
template <int D>
class TQTOLVEXGEOM_API TrigShape : public AnalyticCurve<D> {
public:
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override;
    // Rational quadratic, one segment per started quarter turn with double interior knots at
    // equally spaced parameters; the same point set, not the same parametrisation.
    std::shared_ptr<NativeCurve<D>> toBSplineCurve() const override;

protected:
    struct Form {
        double c[D];
        double p[D];
        double q[D];
        double phi0;
        double rate;
        double tMin;
        double tMax;
    };
    // 20 per started quarter turn of the angle range, at most 80.
    void setForm(const Form& form);
    std::shared_ptr<vngeom::Box> boxOver(double t0, double t1) const override;
    // The scale factor of a conformal map; the refusal otherwise.
    double conformalScale(const vngeom::Transform& t) const;

private:
    Form form_{};
};

// The polyline through its points by arc length from 0; a joint belongs to the segment that
// starts there, the end to the last segment. Record: the points. Takes any affine map.
template <int D>
class TQTOLVEXGEOM_API PolylineShape : public AnalyticCurve<D> {
public:
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override;
    // Degree 1 through the points with the joints as knots, the parametrisation kept.
    std::shared_ptr<NativeCurve<D>> toBSplineCurve() const override;
    // The parameters of the points, from 0 to the length.
    const std::vector<double>& getPointParams() const { return lengths_; }
    // Its points, one per column: a bent polyline spans its plane whatever the sampling seed.
    void getCoordForSpannedDim(Array<double, 2>& coord) const override;

protected:
    void setUp(const std::vector<double>& record) override;
    std::vector<double> mappedRecord(const vngeom::Transform& t) const override;
    std::shared_ptr<vngeom::Box> boxOver(double t0, double t1) const override;

private:
    // The segment of t.
    std::size_t segmentOf(double t) const;

    std::vector<double> points_;
    std::vector<double> lengths_;
};

extern template class TQTOLVEXGEOM_API LineShape<2>;
extern template class TQTOLVEXGEOM_API LineShape<3>;
extern template class TQTOLVEXGEOM_API TrigShape<2>;
extern template class TQTOLVEXGEOM_API TrigShape<3>;
extern template class TQTOLVEXGEOM_API PolylineShape<2>;
extern template class TQTOLVEXGEOM_API PolylineShape<3>;

}  // namespace tqtolvexgeom
