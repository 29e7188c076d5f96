#include "tqutil/nlsqfunctor.h"

#include "thrown.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Vec = NLSQFunctor::Vec;

Vec vec(std::initializer_list<double> values)
{
    Vec v(values.size());
    int i = 0;
    for (double x : values) v[i++] = x;
    return v;
}

std::vector<double> values(const Vec& v)
{
    return std::vector<double>(v.data(), v.data() + v.numel());
}

// A residual F(x) with Jacobian J (row-major, m by n), solved by Gauss-Newton steps on the free
// variables, shortened to maxStep. Records what the iteration asks for; the step operations
// can be replaced.
class Toy : public NLSQFunctor {
public:
    using Model = std::function<void(const double* x, double* f, double* jac)>;

    Toy(int n, int m, Model model, double tol = 1e-12) : model_(std::move(model)), tol_(tol)
    {
        setSizes(n, m);
        x_.resize(n);
        f_.resize(m);
        jac_.resize(m * n);
    }

    double getInitialMaxStep() override { return initialMaxStep; }

    bool eval(const Vec& x) override
    {
        evals.push_back(values(x));
        if (anyNaNorInf(x.data(), x.numel())) return false;
        x_ = values(x);
        model_(x_.data(), f_.data(), jac_.data());
        return !anyNaNorInf(f_);
    }

    void getResidual(Vec& f) override
    {
        f.resize(m_);
        for (int j = 0; j < m_; ++j) f[j] = f_[j];
    }

    double getTolerance() override { return tol_; }

    bool getStep(Vec& step, double maxStep) override
    {
        maxSteps.push_back(maxStep);
        if (stepOverride) return stepOverride(step);
        return gaussNewton(step, maxStep, nullptr);
    }

    bool getStepLocked(Vec& step, double maxStep, const Vec& locked) override
    {
        lockFlags.push_back(values(locked));
        if (lockedOverride) return lockedOverride(step, locked);
        return gaussNewton(step, maxStep, &locked);
    }

    double getObjValue() override
    {
        double s = 0;
        for (double v : f_) s += v * v;
        return 0.5 * s;
    }

    void getObjGrad(Vec& grad) override
    {
        grad.resize(n_);
        for (int i = 0; i < n_; ++i) {
            grad[i] = 0;
            for (int j = 0; j < m_; ++j) grad[i] += jac_[j * n_ + i] * f_[j];
        }
    }

    int startGuesses() const { return startGuesses_; }
    int steps() const { return steps_; }
    int lockedSteps() const { return lockedSteps_; }
    int dampingSteps() const { return dampingSteps_; }
    int divergences() const { return divergences_; }

    double initialMaxStep = 100;
    std::function<bool(Vec&)> stepOverride;
    std::function<bool(Vec&, const Vec&)> lockedOverride;
    std::vector<std::vector<double>> evals;
    std::vector<double> maxSteps;
    std::vector<std::vector<double>> lockFlags;

private:
    // Normal equations on the free variables by Gaussian elimination; false when singular.
    bool gaussNewton(Vec& step, double maxStep, const Vec* locked) const
    {
        std::vector<int> free;
        for (int i = 0; i < n_; ++i)
            if (!locked || (*locked)[i] != 1.0) free.push_back(i);
        const int k = static_cast<int>(free.size());
        std::vector<double> a(k * (k + 1), 0.0);
        for (int r = 0; r < k; ++r) {
            for (int c = 0; c < k; ++c)
                for (int j = 0; j < m_; ++j) a[r * (k + 1) + c] += jac_[j * n_ + free[r]] * jac_[j * n_ + free[c]];
            for (int j = 0; j < m_; ++j) a[r * (k + 1) + k] -= jac_[j * n_ + free[r]] * f_[j];
        }
        for (int p = 0; p < k; ++p) {
            if (std::abs(a[p * (k + 1) + p]) < 1e-12) return false;
            for (int r = p + 1; r < k; ++r) {
                const double l = a[r * (k + 1) + p] / a[p * (k + 1) + p];
                for (int c = p; c <= k; ++c) a[r * (k + 1) + c] -= l * a[p * (k + 1) + c];
            }
        }
        step.resize(n_);
        step.fill(0.0);
        for (int p = k - 1; p >= 0; --p) {
            double v = a[p * (k + 1) + k];
            for (int c = p + 1; c < k; ++c) v -= a[p * (k + 1) + c] * step[free[c]];
            step[free[p]] = v / a[p * (k + 1) + p];
        }
        const double len = std::sqrt(std::inner_product(step.data(), step.data() + n_, step.data(), 0.0));
        if (len > maxStep)
            for (int i = 0; i < n_; ++i) step[i] *= maxStep / len;
        return true;
    }

    Model model_;
    double tol_;
    std::vector<double> x_, f_, jac_;
};

// F = x - target, identity Jacobian.
Toy::Model towards(std::vector<double> target)
{
    return [target](const double* x, double* f, double* jac) {
        const int n = static_cast<int>(target.size());
        for (int i = 0; i < n; ++i) {
            f[i] = x[i] - target[i];
            for (int j = 0; j < n; ++j) jac[i * n + j] = i == j ? 1 : 0;
        }
    };
}

std::string reportOf(const Toy& toy)
{
    testing::internal::CaptureStdout();
    toy.report();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(NLSQFunctor, ConvergesOnCircleAndLine)
{
    // x0^2 + x1^2 = 4 and x0 = x1: (sqrt 2, sqrt 2) from a start outside the box.
    Toy toy(2, 2, [](const double* x, double* f, double* jac) {
        f[0] = x[0] * x[0] + x[1] * x[1] - 4;
        f[1] = x[0] - x[1];
        jac[0] = 2 * x[0], jac[1] = 2 * x[1], jac[2] = 1, jac[3] = -1;
    });
    Vec x = vec({7, 0.5});
    double resNorm = -1;
    toy.iterate(vec({-5, -5}), vec({5, 5}), 1.0, 20, x, resNorm);
    EXPECT_EQ(toy.evals.front(), (std::vector<double>{5, 0.5}));  // clamped before the first evaluation
    EXPECT_NEAR(x[0], std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(x[1], std::sqrt(2.0), 1e-12);
    EXPECT_LT(resNorm, 1e-12);
    EXPECT_EQ(toy.divergences(), 0);
    EXPECT_EQ(toy.startGuesses(), 1);
    EXPECT_EQ(toy.steps(), static_cast<int>(toy.maxSteps.size()));
    EXPECT_GT(toy.steps(), 2);
}

TEST(NLSQFunctor, StartAlreadyConverged)
{
    Toy toy(1, 1, towards({0.5}), 1e-6);
    toy.stepOverride = [](Vec&) -> bool { throw std::logic_error("no step expected"); };
    Vec x = vec({0.5 + 1e-7});
    double resNorm = -1;
    toy.iterate(vec({0}), vec({1}), 1.0, 10, x, resNorm);
    EXPECT_EQ(toy.steps(), 0);
    EXPECT_EQ(toy.divergences(), 0);
    EXPECT_NEAR(resNorm, 1e-7, 1e-15);
    EXPECT_EQ(reportOf(toy), "# start guesses 1\naverage # steps 0\n");
}

TEST(NLSQFunctor, ZeroIterationsEvaluateTheClampedStart)
{
    Toy toy(2, 2, towards({3, 4}));
    Vec x = vec({-1, 9});
    double resNorm = -1;
    toy.iterate(vec({0, 0}), vec({1, 8}), 1.0, 0, x, resNorm);
    EXPECT_EQ(values(x), (std::vector<double>{0, 8}));
    EXPECT_EQ(toy.evals, (std::vector<std::vector<double>>{{0, 8}}));
    EXPECT_TRUE(toy.maxSteps.empty());
    EXPECT_EQ(toy.divergences(), 1);
    EXPECT_DOUBLE_EQ(resNorm, 5);  // the residual at the returned point
}

TEST(NLSQFunctor, OutOfIterationsReportsTheReturnedPoint)
{
    // A quarter of the Newton step each time: never converges in three iterations.
    Toy toy(1, 1, towards({0}));
    toy.stepOverride = [&](Vec& step) {
        step.resize(1);
        step[0] = -toy.evals.back()[0] / 4;
        return true;
    };
    Vec x = vec({64});
    double resNorm = -1;
    toy.iterate(vec({-100}), vec({100}), 1.0, 3, x, resNorm);
    EXPECT_EQ(x[0], 27);
    EXPECT_EQ(resNorm, 27);
    EXPECT_EQ(toy.steps(), 3);
    EXPECT_EQ(toy.divergences(), 1);
}

TEST(NLSQFunctor, FailedStartThrows)
{
    Toy toy(1, 1, [](const double*, double* f, double*) { f[0] = vnGetNaN(); });
    Vec x = vec({5});
    double resNorm = -1;
    const vnbase::Exception e = thrownBy([&] { toy.iterate(vec({0}), vec({1}), 1.0, 10, x, resNorm); });
    EXPECT_TRUE(e.is("Internal_error_geometry_decomposition"));
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(toy.startGuesses(), 1);
    EXPECT_EQ(resNorm, -1);
}

// A singular system has no step, and a trial where the model is undefined ends the iteration:
// x keeps the last accepted point, resNorm the residual there, a divergence is counted.
TEST(NLSQFunctor, DegenerateProblemsStopQuietly)
{
    Toy singular(2, 2, [](const double* x, double* f, double* jac) {
        f[0] = x[0] + x[1] - 1;
        f[1] = 2 * x[0] + 2 * x[1] - 3;
        jac[0] = 1, jac[1] = 1, jac[2] = 2, jac[3] = 2;
    });
    Vec x = vec({0, 0});
    double resNorm = -1;
    singular.iterate(vec({-5, -5}), vec({5, 5}), 1.0, 10, x, resNorm);
    EXPECT_EQ(values(x), (std::vector<double>{0, 0}));
    EXPECT_DOUBLE_EQ(resNorm, std::sqrt(10.0));
    EXPECT_EQ(singular.divergences(), 1);
    EXPECT_EQ(singular.steps(), 0);

    // sqrt(x) - 1 is undefined below 0; the first full Newton step from 9 lands at -3.
    Toy undefined(1, 1, [](const double* x, double* f, double* jac) {
        f[0] = std::sqrt(x[0]) - 1;
        jac[0] = 0.5 / std::sqrt(x[0]);
    });
    x = vec({9});
    undefined.iterate(vec({-10}), vec({10}), 1.0, 10, x, resNorm);
    EXPECT_EQ(x[0], 9);
    EXPECT_DOUBLE_EQ(resNorm, 2);
    EXPECT_EQ(undefined.divergences(), 1);
    EXPECT_EQ(undefined.evals.back(), std::vector<double>{-3});
    EXPECT_EQ(reportOf(undefined), "# start guesses 1\naverage # steps 0\n# diverge 1\n\n");
}

TEST(NLSQFunctor, StepLongerThanSixTenthsOfTheBoxIsScaledAsAWhole)
{
    Toy toy(2, 2, towards({100, 100}));
    Vec x = vec({0, 0});
    double resNorm = -1;
    toy.iterate(vec({0, 0}), vec({10, 20}), 1.0, 1, x, resNorm);
    // Ratios 0.06 and 0.12: the smaller one scales both components.
    EXPECT_NEAR(x[0], 6, 1e-12);
    EXPECT_NEAR(x[1], 6, 1e-12);
}

TEST(NLSQFunctor, BoundHitsSnapAndLock)
{
    // Clipped onto a bound exactly (0.55 + 0.75 / 2.45 * 2.45 rounds below 1.3), then locked
    // there; the zero locked step leaves x in place and the next iteration stagnates.
    for (auto [start, lo, hi, target] :
         {std::tuple{0.5, 0.0, 1.0, 5.0}, {0.55, 0.0, 1.3, 3.0}, {-0.5, -1.0, 1.0, -4.0}}) {
        SCOPED_TRACE(testing::Message() << "towards " << target);
        Toy toy(1, 1, towards({target}));
        Vec x = vec({start});
        double resNorm = -1;
        toy.iterate(vec({lo}), vec({hi}), 1.0, 10, x, resNorm);
        const double bound = target > hi ? hi : lo;
        EXPECT_EQ(x[0], bound);
        EXPECT_DOUBLE_EQ(resNorm, std::abs(target - bound));
        EXPECT_EQ(toy.lockedSteps(), 1);
        EXPECT_EQ(toy.lockFlags, (std::vector<std::vector<double>>{{1}}));
        EXPECT_EQ(toy.divergences(), 0);
        EXPECT_EQ(toy.steps(), 2);
        EXPECT_EQ(reportOf(toy), "# start guesses 1\naverage # steps 2\naverage # locked steps 1\n");
    }

    // At a corner with both components pointing out: the variable with the larger step is
    // freed first, then the other; both fail, so the run ends where it started.
    Toy corner(2, 2, towards({5, 3}));
    Vec x = vec({1, 1});
    double resNorm = -1;
    corner.iterate(vec({0, 0}), vec({1, 1}), 1.0, 10, x, resNorm);
    EXPECT_EQ(values(x), (std::vector<double>{1, 1}));
    EXPECT_EQ(corner.lockFlags, (std::vector<std::vector<double>>{{0, 1}, {1, 0}}));
    EXPECT_EQ(corner.lockedSteps(), 1);
    EXPECT_EQ(corner.divergences(), 0);
    EXPECT_EQ(corner.steps(), 0);
}

TEST(NLSQFunctor, SwappedLockFindsAStepInside)
{
    // At the corner (1, 1) the full step points out in both variables; freeing variable 0
    // alone still points out, freeing variable 1 alone points inside.
    Toy toy(2, 2, towards({0, 0}));
    toy.stepOverride = [](Vec& step) {
        step = vec({2, 1});
        return true;
    };
    toy.lockedOverride = [](Vec& step, const Vec& locked) {
        step = locked[1] == 1.0 ? vec({1, 0}) : vec({0, -0.25});
        return true;
    };
    Vec x = vec({1, 1});
    double resNorm = -1;
    toy.iterate(vec({0, 0}), vec({1, 1}), 1.0, 1, x, resNorm);
    EXPECT_EQ(toy.lockFlags, (std::vector<std::vector<double>>{{0, 1}, {1, 0}}));
    EXPECT_EQ(values(x), (std::vector<double>{1, 0.75}));
    EXPECT_EQ(toy.lockedSteps(), 1);
}

TEST(NLSQFunctor, DampingHalvesAtMostTenTimes)
{
    // Steps that point uphill are halved ten times and the last half step is taken anyway;
    // the step bound becomes the damped length. The tiny change of a damped step is no stagnation.
    Toy toy(1, 1, towards({0}));
    toy.initialMaxStep = 7;
    toy.stepOverride = [](Vec& step) {
        step = vec({1.024});
        return true;
    };
    Vec x = vec({1});
    double resNorm = -1;
    toy.iterate(vec({-10}), vec({10}), 0.1, 2, x, resNorm);
    EXPECT_EQ(toy.evals.size(), 1u + 2 * 11);
    EXPECT_DOUBLE_EQ(x[0], 1.002);
    EXPECT_EQ(toy.dampingSteps(), 20);
    ASSERT_EQ(toy.maxSteps.size(), 2u);
    EXPECT_EQ(toy.maxSteps[0], 7);
    EXPECT_DOUBLE_EQ(toy.maxSteps[1], 0.001);
    EXPECT_EQ(reportOf(toy), "# start guesses 1\naverage # steps 2\naverage # damping steps 20\n# diverge 1\n\n");

    // A step that lowers the objective only after two halvings.
    Toy twice(1, 1, towards({0}));
    twice.stepOverride = [](Vec& step) {
        step = vec({-7});
        return true;
    };
    x = vec({1});
    twice.iterate(vec({-10}), vec({10}), 1.0, 1, x, resNorm);
    EXPECT_EQ(twice.dampingSteps(), 2);
    EXPECT_DOUBLE_EQ(x[0], 1 - 7.0 / 4);
}

TEST(NLSQFunctor, StepBoundGrowsAfterFullSteps)
{
    // Steps of half the distance to the target: each one is taken in full.
    Toy toy(1, 1, towards({0}));
    toy.initialMaxStep = 1;
    toy.stepOverride = [&](Vec& step) {
        step = vec({-toy.evals.back()[0] / 2});
        return true;
    };
    Vec x = vec({8});
    double resNorm = -1;
    toy.iterate(vec({-100}), vec({100}), 1.0, 4, x, resNorm);
    EXPECT_EQ(toy.maxSteps, (std::vector<double>{1, 40, 40, 40}));
    EXPECT_EQ(x[0], 0.5);
    EXPECT_EQ(toy.dampingSteps(), 0);
}

// A residual of norm near 1 that stops changing: with residualScale below half of it the
// relative stagnation test ends the run; otherwise only the absolute one, which comes too late.
TEST(NLSQFunctor, StagnationOfANonzeroResidual)
{
    for (auto [scale, stops] : {std::pair{0.1, true}, {0.6, false}}) {
        Toy toy(1, 2, [](const double* x, double* f, double* jac) {
            f[0] = x[0] - 1;
            f[1] = 1;
            jac[0] = 1, jac[1] = 0;
        });
        toy.stepOverride = [&](Vec& step) {
            step = vec({(1 - toy.evals.back()[0]) / 2});
            return true;
        };
        Vec x = vec({3});
        double resNorm = -1;
        toy.iterate(vec({-10}), vec({10}), scale, 30, x, resNorm);
        EXPECT_EQ(toy.divergences(), stops ? 0 : 1) << scale;
        if (stops) {
            // The change 2^(1-k) drops below 1e-3 of the residual after the eleventh step.
            EXPECT_EQ(toy.steps(), 11) << scale;
            EXPECT_NEAR(resNorm, 1, 1e-6);
        }
    }
}
