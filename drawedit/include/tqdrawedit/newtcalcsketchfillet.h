#pragma once

#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/nlsqfunctor.h"

class DEEdge;

// The tangent points of an arc of a given radius on two edges meeting at a corner: the unknowns
// are one parameter in [0, 1] on each edge, the residual the difference of the arc centres seen
// from the two edges. The edges are borrowed and must outlive the solver.
class TQDRAWEDIT_API NewtCalcSketchFillet : public NLSQFunctor {
public:
    // side +1 puts the centre left of the edge's parameter direction, -1 right; the tolerance is
    // 0.001 scale, the curvature floor scale squared.
    NewtCalcSketchFillet(const DEEdge* firstEdge, const DEEdge* secondEdge, int firstSide, int secondSide,
                         double radius, double scale);

    // 0.1.
    double getInitialMaxStep() override;
    bool eval(const Vec& x) override;
    void getResidual(Vec& f) override;
    double getTolerance() override;
    // A Gauss-Newton step when it fits, else a damped step in the eigenbasis of the normal
    // equations; a non-finite step throws "No_tangent_found".
    bool getStep(Vec& step, double maxStep) override;
    bool getStepLocked(Vec& step, double maxStep, const Vec& locked) override;
    double getObjValue() override;
    void getObjGrad(Vec& grad) override;

private:
    const DEEdge* firstEdge_;
    const DEEdge* secondEdge_;
    double radius_;
    int firstSide_;
    int secondSide_;
    Vec filletResidual_;
    double tolerance_;
    double eigenvalueFloor_;
    double g1_ = 0.0;
    double g2_ = 0.0;
    double a_ = 0.0;
    double c_ = 0.0;
    double b_ = 0.0;
};
