#pragma once

#include "tqgeom/ibsplinesurf.h"
#include "tqtolvexgeom/analyticsurf.h"

#include <vector>

// A tensor-product B-spline surface of degrees 1 to 3 over [knotsU[degreeU], knotsU[numU]] x
// [knotsV[degreeV], knotsV[numV]]; control point (i, j) at index i + j numU, polynomial (empty
// weights) or rational (one positive weight per control point). Each knot vector fits as for
// the B-spline curves. Any affine map moves the control points and keeps the weights. The class
// id is its name; the default object is the bilinear unit square. Record: the degrees, the
// numbers of control points, the knots in u and in v, the control points, the weights.
class TQTOLVEXGEOM_API TolvexBSplineSurf : public tqtolvexgeom::AnalyticSurf, public IBSplineSurf {
public:
    TolvexBSplineSurf();
    TolvexBSplineSurf(int degreeU, int degreeV, const std::vector<double>& knotsU, const std::vector<double>& knotsV,
                      int numU, int numV, const std::vector<vnvec::DVec3>& ctrl, const std::vector<double>& weights);
    std::string getClassID() const override;
    void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                   vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const override;

    bool isRational() const { return !weights_.empty(); }
    int getDegree(int dir) const { return degree_[dir]; }
    const std::vector<double>& getKnots(int dir) const { return knots_[dir]; }
    int getNumCtrlPoints(int dir) const { return num_[dir]; }
    vnvec::DVec3 getCtrlPoint(int i, int j) const;
    // 1 for a polynomial surface.
    double getWeight(int i, int j) const;

    void surfSplineReserved1() const override;
    void surfSplineReserved2() const override;
    void surfSplineReserved3() const override;
    void surfSplineReserved4() const override;
    void surfSplineReserved5() const override;
    void surfSplineReserved6() const override;

protected:
    // 20 mesh points per non-empty knot span of a direction, at most 80; projection grid samples
    // one more than those spans, at most 21.
    void setUp(const std::vector<double>& record) override;
    std::vector<double> mappedRecord(const vngeom::Transform& t) const override;
    // The box of the control points that act on [lo, hi].
    std::shared_ptr<vngeom::Box> boxOver(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const override;

private:
    int degree_[2] = {1, 1};
    int num_[2] = {2, 2};
    std::vector<double> knots_[2];
    std::vector<double> ctrl_;
    std::vector<double> weights_;
    std::size_t ctrlOffset_ = 0;
};
