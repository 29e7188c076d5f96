#pragma once

#include "tqgeom/ibsplinecurve.h"
#include "tqtolvexgeom/analyticcurve.h"

#include <memory>
#include <string>
#include <vector>

namespace tqtolvexgeom {

// Why a knot vector of degree 1 to 3 (the degrees the base library's basis evaluation serves)
// does not fit nCtrl control points: finite, non-decreasing, nCtrl + degree + 1 values, no knot
// more than degree + 1 times, a non-empty parameter range [knots[degree], knots[nCtrl]]; empty
// when it fits.
TQTOLVEXGEOM_API std::string knotVectorProblem(int degree, int nCtrl, const std::vector<double>& knots);
// The non-empty knot spans of the parameter range of a fitting knot vector.
TQTOLVEXGEOM_API int nonEmptySpans(int degree, int nCtrl, const std::vector<double>& knots);

// A B-spline curve of D coordinates over the parameter range [knots[degree], knots[nCtrl]],
// polynomial (no weights) or rational (one positive weight per control point). The concrete
// classes read their record and hand the spline to setSpline, telling where the control points
// stand in the record; any affine map moves the control points and keeps the weights.
template <int D>
class TQTOLVEXGEOM_API SplineShape : public AnalyticCurve<D>, public IBSplineCurve {
public:
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override;
    // A B-spline curve with the same knots, control points and weights.
    std::shared_ptr<NativeCurve<D>> toBSplineCurve() const override;

    bool isRational() const override;
    int getDegree() const override;
    const std::vector<double>& getKnots() const override;
    int getNumCtrlPoints() const override;
    double getCtrlPointCoord(int i, int j) const override;
    void splineReserved() const override;
    double getWeight(int i) const override;

protected:
    // Checks the spline (refused naming the class) and sets the curve up; ctrl holds D coordinates
    // per point and starts at ctrlOffset in the record. 20 mesh points per non-empty knot span of
    // the range, at most 80.
    void setSpline(int degree, std::vector<double> knots, std::vector<double> ctrl, std::vector<double> weights,
                   std::size_t ctrlOffset);
    // Records: a Bezier curve as (number of control points, control points, weights), a B-spline
    // curve as (degree, number of control points, knots, control points, weights); no weights for
    // a polynomial curve.
    static std::vector<double> bezierRecord(const std::vector<double>& ctrl, const std::vector<double>& weights);
    static std::vector<double> bsplineRecord(int degree, const std::vector<double>& knots,
                                             const std::vector<double>& ctrl, const std::vector<double>& weights);
    void setUpBezier(const std::vector<double>& record);
    void setUpBSpline(const std::vector<double>& record);
    std::vector<double> mappedRecord(const vngeom::Transform& t) const override;
    // The box of the control points that act on [t0, t1].
    std::shared_ptr<vngeom::Box> boxOver(double t0, double t1) const override;

private:
    int degree_ = 1;
    std::vector<double> knots_;
    std::vector<double> ctrl_;
    std::vector<double> weights_;
    std::size_t ctrlOffset_ = 0;
};

// A new TolvexBSpline2 (D = 2) or TolvexBSpline3 (D = 3); ctrl holds D coordinates per point.
template <int D>
TQTOLVEXGEOM_API std::shared_ptr<NativeCurve<D>> newBSplineCurve(int degree, const std::vector<double>& knots,
                                                                 const std::vector<double>& ctrl,
                                                                 const std::vector<double>& weights);

extern template class TQTOLVEXGEOM_API SplineShape<2>;
extern template class TQTOLVEXGEOM_API SplineShape<3>;

}  // namespace tqtolvexgeom
