#include "nlsqfunctor.h"

#include "exception.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

using Vec = NLSQFunctor::Vec;

void clampIntoBox(const Vec& lo, const Vec& hi, int n, Vec& x)
{
    for (int i = 0; i < n; ++i) x[i] = x[i] < lo[i] ? lo[i] : std::min(x[i], hi[i]);
}

}  // namespace

NLSQFunctor::~NLSQFunctor() = default;

void NLSQFunctor::setSizes(int n, int m)
{
    n_ = n;
    m_ = m;
    residual_.resize(m);
    prevResidual_.resize(m);
    grad_.resize(n);
    step_.resize(n);
    trial_.resize(n);
    lock_.resize(n);
}

double NLSQFunctor::sumOfSquares(const Vec& v, int count) const
{
    double s = 0;
    for (int i = 0; i < count; ++i) s += v[i] * v[i];
    return s;
}

double NLSQFunctor::clipStep(const Vec& lo, const Vec& hi, const Vec& x, bool widthRule, int& limiting) const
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

bool NLSQFunctor::stagnated(double r2, double tol, double residualScale)
{
    for (int j = 0; j < m_; ++j) prevResidual_[j] -= residual_[j];
    const double change2 = sumOfSquares(prevResidual_, m_);
    return change2 < tol * tol || (r2 > 4 * residualScale * residualScale && change2 < 1e-6 * r2);
}

bool NLSQFunctor::lockedStep(const Vec& lo, const Vec& hi, const Vec& x, double maxStep, double& lambda,
                             int& limiting, Stop& stop)
{
    ++lockedSteps_;
    for (int i = 0; i < n_; ++i) {
        const bool outwards = (x[i] == hi[i] && step_[i] > 0) || (x[i] == lo[i] && step_[i] < 0);
        lock_[i] = outwards ? 1.0 : 0.0;
    }
    const bool bothLocked = n_ == 2 && lock_[0] == 1.0 && lock_[1] == 1.0;
    if (bothLocked) lock_[std::abs(step_[0]) >= std::abs(step_[1]) ? 0 : 1] = 0.0;
    if (!getStepLocked(step_, maxStep, lock_)) {
        stop = Stop::Failed;
        return false;
    }
    lambda = clipStep(lo, hi, x, false, limiting);
    if (lambda == 0 && bothLocked) {
        std::swap(lock_[0], lock_[1]);
        if (!getStepLocked(step_, maxStep, lock_)) {
            stop = Stop::Failed;
            return false;
        }
        lambda = clipStep(lo, hi, x, false, limiting);
    }
    stop = Stop::Locked;
    return lambda != 0;
}

NLSQFunctor::Stop NLSQFunctor::runIterations(const Vec& lo, const Vec& hi, double residualScale, int maxIter, Vec& x,
                                             int& it)
{
    const double tol = getTolerance();
    if (!eval(x)) throw vnbase::Exception(__FILE__, __LINE__, "Internal_error_geometry_decomposition");
    double lambda = -1;
    double maxStep = getInitialMaxStep();
    for (it = 0; it < maxIter; ++it) {
        const double f0 = getObjValue();
        getResidual(residual_);
        const double r2 = sumOfSquares(residual_, m_);
        if (r2 < tol * tol) return Stop::Converged;
        if (lambda == 1 && stagnated(r2, tol, residualScale)) return Stop::Stagnated;
        if (!getStep(step_, maxStep)) return Stop::Failed;

        int limiting = -1;
        lambda = clipStep(lo, hi, x, true, limiting);
        if (lambda == 0) {
            Stop stop = Stop::Locked;
            if (!lockedStep(lo, hi, x, maxStep, lambda, limiting, stop)) return stop;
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
        getObjGrad(grad_);
        if (!eval(trial_)) return Stop::Failed;
        double slope = 0;
        for (int i = 0; i < n_; ++i) slope += grad_[i] * step_[i];
        int halvings = 0;
        while (halvings < 10 && getObjValue() >= bound + 0.01 * slope) {
            lambda /= 2;
            slope /= 2;
            for (int i = 0; i < n_; ++i) {
                step_[i] /= 2;
                trial_[i] = x[i] + step_[i];
            }
            if (!eval(trial_)) return Stop::Failed;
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

void NLSQFunctor::iterate(const Vec& lo, const Vec& hi, double residualScale, int maxIter, Vec& x, double& resNorm)
{
    ++startGuesses_;
    clampIntoBox(lo, hi, n_, x);
    int iterations = 0;
    const Stop stop = runIterations(lo, hi, residualScale, maxIter, x, iterations);
    steps_ += iterations;
    if (stop == Stop::OutOfIterations) {
        ++divergences_;
        getResidual(residual_);
    } else if (stop == Stop::Failed) {
        ++divergences_;
    }
    resNorm = std::sqrt(sumOfSquares(residual_, m_));
}

void NLSQFunctor::report() const
{
    const double starts = startGuesses_;
    std::cout << "# start guesses " << startGuesses_ << std::endl;
    std::cout << "average # steps " << steps_ / starts << std::endl;
    if (lockedSteps_ > 0) std::cout << "average # locked steps " << lockedSteps_ / starts << std::endl;
    if (dampingSteps_ > 0) std::cout << "average # damping steps " << dampingSteps_ / starts << std::endl;
    if (divergences_ > 0) std::cout << "# diverge " << divergences_ << std::endl << std::endl;
}
