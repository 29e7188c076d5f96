#pragma once

#include "tqutil/tqutil_export.h"

#include "tqarray/stackarray.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    // The same, calling the operations of Self, the final class of this object, directly.
    template <class Self>
    void iterateAs(Self& self, const Vec& lo, const Vec& hi, double residualScale, int maxIter, Vec& x,
                   double& resNorm);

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
    template <class Self>
    Stop runIterations(Self& self, const Vec& lo, const Vec& hi, double residualScale, int maxIter, Vec& x, int& it);
    // Whether the step just taken at full length changed the residual too little.
    bool stagnated(double r2, double tol, double residualScale)
    {
        for (int j = 0; j < m_; ++j) prevResidual_[j] -= residual_[j];
        const double change2 = sumOfSquares(prevResidual_, m_);
        return change2 < tol * tol || (r2 > 4 * residualScale * residualScale && change2 < 1e-6 * r2);
    }
    // Locks the variables on a bound whose step points out and finds a step for the others;
    // false, with the reason in stop, when the iteration must end.
    template <class Self>
    bool lockedStep(Self& self, const Vec& lo, const Vec& hi, const Vec& x, double maxStep, double& lambda,
                    int& limiting, Stop& stop);
    // The largest factor in [0, 1] that keeps x + factor * step in the box, after the whole step
    // is first shortened so that no component exceeds 0.6 of its interval (when widthRule);
    // limiting is the last variable that hit a bound, or -1.
    double clipStep(const Vec& lo, const Vec& hi, const Vec& x, bool widthRule, int& limiting) const
    {
        double lambda = 1;
        if (widthRule) {
            for (int i = 0; i < n_; ++i) {
                const double allowed = 0.6 * (hi[i] - lo[i]);
                if (std::abs(step_[i]) > allowed) lambda = std::min(lambda, allowed / std::abs(step_[i]));
            }
        }
        limiting = -1;
        for (int i = 0; i < n_; ++i) {
            const double y = x[i] + lambda * step_[i];
            if (y > hi[i]) {
                lambda = (hi[i] - x[i]) / step_[i];
                limiting = i;
            } else if (y < lo[i]) {
                lambda = (lo[i] - x[i]) / step_[i];
                limiting = i;
            }
        }
        return lambda;
    }
    static double sumOfSquares(const Vec& v, int count)
    {
        double s = 0;
        for (int i = 0; i < count; ++i) s += v[i] * v[i];
        return s;
    }
    static void clampIntoBox(const Vec& lo, const Vec& hi, int n, Vec& x)
    {
        for (int i = 0; i < n; ++i) x[i] = x[i] < lo[i] ? lo[i] : std::min(x[i], hi[i]);
    }
    // Throws "Internal_error_geometry_decomposition" for a start at which eval failed.
    [[noreturn]] static void startFailed();
};


template <class Self>
inline bool NLSQFunctor::lockedStep(Self& self, const Vec& lo, const Vec& hi, const Vec& x, double maxStep,
                                    double& lambda, int& limiting, Stop& stop)
{
    ++lockedSteps_;
    for (int i = 0; i < n_; ++i) {
        const bool outwards = (x[i] == hi[i] && step_[i] > 0) || (x[i] == lo[i] && step_[i] < 0);
        lock_[i] = outwards ? 1.0 : 0.0;
    }
    const bool bothLocked = n_ == 2 && lock_[0] == 1.0 && lock_[1] == 1.0;
    if (bothLocked) lock_[std::abs(step_[0]) >= std::abs(step_[1]) ? 0 : 1] = 0.0;
    if (!self.getStepLocked(step_, maxStep, lock_)) {
        stop = Stop::Failed;
        return false;
    }
    lambda = clipStep(lo, hi, x, false, limiting);
    if (lambda == 0 && bothLocked) {
        std::swap(lock_[0], lock_[1]);
        if (!self.getStepLocked(step_, maxStep, lock_)) {
            stop = Stop::Failed;
            return false;
        }
        lambda = clipStep(lo, hi, x, false, limiting);
    }
    stop = Stop::Locked;
    return lambda != 0;
}

template <class Self>
inline NLSQFunctor::Stop NLSQFunctor::runIterations(Self& self, const Vec& lo, const Vec& hi, double residualScale,
                                                    int maxIter, Vec& x, int& it)
{
    const double tol = self.getTolerance();
    if (!self.eval(x)) startFailed();
    double lambda = -1;
    double maxStep = self.getInitialMaxStep();
    for (it = 0; it < maxIter; ++it) {
        const double f0 = self.getObjValue();
        self.getResidual(residual_);
        const double r2 = sumOfSquares(residual_, m_);
        if (r2 < tol * tol) return Stop::Converged;
        if (lambda == 1 && stagnated(r2, tol, residualScale)) return Stop::Stagnated;
        if (!self.getStep(step_, maxStep)) return Stop::Failed;

        int limiting = -1;
        lambda = clipStep(lo, hi, x, true, limiting);
        if (lambda == 0) {
            Stop stop = Stop::Locked;
            if (!lockedStep(self, lo, hi, x, maxStep, lambda, limiting, stop)) return stop;
        }

        for (int i = 0; i < n_; ++i) {
            step_[i] *= lambda;
            trial_[i] = x[i] + step_[i];
        }
        if (limiting >= 0) {
            const int i = limiting;
            trial_[i] = trial_[i] > (lo[i] + hi[i]) / 2 ? hi[i] : lo[i];
        }

        const double bound = f0 + 10 * tol * (std::sqrt(f0) + tol) + 2.220446049250313e-13 * f0;
        self.getObjGrad(grad_);
        if (!self.eval(trial_)) return Stop::Failed;
        double slope = 0;
        for (int i = 0; i < n_; ++i) slope += grad_[i] * step_[i];
        int halvings = 0;
        while (halvings < 10 && self.getObjValue() >= bound + 0.01 * slope) {
            lambda /= 2;
            slope /= 2;
            for (int i = 0; i < n_; ++i) {
                step_[i] /= 2;
                trial_[i] = x[i] + step_[i];
            }
            if (!self.eval(trial_)) return Stop::Failed;
            ++halvings;
        }

        const double stepLength = std::sqrt(sumOfSquares(step_, n_));
        maxStep = halvings == 0 ? std::max(maxStep, 10 * stepLength) : stepLength;
        dampingSteps_ += halvings;
        x = trial_;
        clampIntoBox(lo, hi, n_, x);
        prevResidual_ = residual_;
    }
    return Stop::OutOfIterations;
}

template <class Self>
inline void NLSQFunctor::iterateAs(Self& self, const Vec& lo, const Vec& hi, double residualScale, int maxIter,
                                   Vec& x, double& resNorm)
{
    ++startGuesses_;
    clampIntoBox(lo, hi, n_, x);
    int iterations = 0;
    const Stop stop = runIterations(self, lo, hi, residualScale, maxIter, x, iterations);
    steps_ += iterations;
    if (stop == Stop::OutOfIterations) {
        ++divergences_;
        self.getResidual(residual_);
    } else if (stop == Stop::Failed) {
        ++divergences_;
    }
    resNorm = std::sqrt(sumOfSquares(residual_, m_));
}
