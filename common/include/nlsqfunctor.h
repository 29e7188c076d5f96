#pragma once

#include "tqutil_export.h"

#include "tqarray/stackarray.h"

// Base of the small nonlinear least-squares problems: at most six variables, each confined to
// an interval, and at most six residual components. A subclass sets n and m with setSizes and
// supplies the residual, objective, gradient and Newton step; iterate runs a damped Newton
// method inside the box. Allocates nothing; one object serves one thread at a time.
class TQUTIL_API NLSQFunctor {
public:
    using Vec = StackArray<double, 1, 6>;

    virtual ~NLSQFunctor();

    // The first bound on the step length.
    virtual double getInitialMaxStep() = 0;
    // Evaluates the problem at x and keeps what the other operations report; false when x or
    // the results are not finite.
    virtual bool eval(const Vec& x) = 0;
    virtual void getResidual(Vec& f) = 0;
    // The tolerance on the residual norm.
    virtual double getTolerance() = 0;
    // The Newton step at the last evaluated point, of length at most maxStep; false when none.
    virtual bool getStep(Vec& step, double maxStep) = 0;
    // The same with the variables whose flag is 1.0 held at zero.
    virtual bool getStepLocked(Vec& step, double maxStep, const Vec& locked) = 0;
    // The objective and its gradient at the last evaluated point.
    virtual double getObjValue() = 0;
    virtual void getObjGrad(Vec& grad) = 0;
    // The usage statistics on standard output.
    virtual void report() const;

    // Improves x within [lo, hi] in place (x is first clamped into the box) and sets resNorm to
    // the Euclidean norm of the residual. It stops on convergence (residual norm below the
    // tolerance), on stagnation after a full step (the residual changed by less than the
    // tolerance, or by less than 1e-6 relative in squared norm when its norm exceeds
    // 2 * residualScale), when a variable sits on its bound with every step pointing out, when
    // no step or evaluation can be had (x keeps the last accepted point, resNorm the residual
    // fetched there), or after maxIter iterations. In the last case resNorm is the residual of
    // the returned x (of the clamped start when maxIter <= 0). A start at which eval fails
    // throws "Internal_error_geometry_decomposition".
    void iterate(const Vec& lo, const Vec& hi, double residualScale, int maxIter, Vec& x, double& resNorm);

protected:
    NLSQFunctor() = default;
    // n variables and m residual components (1 to 6 each); sizes the work vectors.
    void setSizes(int n, int m);

    int startGuesses_ = 0;
    int steps_ = 0;
    int lockedSteps_ = 0;
    int dampingSteps_ = 0;
    int divergences_ = 0;
    int n_ = 0;
    int m_ = 0;
    Vec residual_;
    Vec prevResidual_;
    Vec grad_;
    Vec step_;
    Vec trial_;
    Vec lock_;

private:
    enum class Stop { Converged, Stagnated, Locked, Failed, OutOfIterations };

    // Iterations of the damped Newton method from an x already in the box; it counts those done.
    Stop runIterations(const Vec& lo, const Vec& hi, double residualScale, int maxIter, Vec& x, int& it);
    // Whether the step just taken at full length changed the residual too little.
    bool stagnated(double r2, double tol, double residualScale);
    // Locks the variables on a bound whose step points out and finds a step for the others;
    // false, with the reason in stop, when the iteration must end.
    bool lockedStep(const Vec& lo, const Vec& hi, const Vec& x, double maxStep, double& lambda, int& limiting,
                    Stop& stop);
    // The largest factor in [0, 1] that keeps x + factor * step in the box, after the whole step
    // is first shortened so that no component exceeds 0.6 of its interval (when widthRule);
    // limiting is the last variable that hit a bound, or -1.
    double clipStep(const Vec& lo, const Vec& hi, const Vec& x, bool widthRule, int& limiting) const;
    double sumOfSquares(const Vec& v, int count) const;
};
