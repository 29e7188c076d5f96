#include "tqutil/nlsqfunctor.h"

#include "tqutil/exception.h"

#include <iostream>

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

void NLSQFunctor::iterate(const Vec& lo, const Vec& hi, double residualScale, int maxIter, Vec& x, double& resNorm)
{
    iterateAs(*this, lo, hi, residualScale, maxIter, x, resNorm);
}

void NLSQFunctor::startFailed()
{
    throw vnbase::Exception(__FILE__, __LINE__, "Internal_error_geometry_decomposition");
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
