/*
 * Finds a zero in 0 to 1 of a cubic given by its end values and slopes, using Newton steps kept
 * inside a shrinking bracket, with halving as the fallback.
 */
#include "tqutil/equationutil.h"

#include <cmath>

namespace vnutil {

namespace {

// P(t) = p0 + m0 t + c2 t^2 + c3 t^3 with the Hermite end values.
struct HermiteCubic {
    double p0, m0, c2, c3;

    HermiteCubic(double p0_, double m0_, double p1, double m1) : p0(p0_), m0(m0_)
    {
        // Follows from P(1) = p1 and P'(1) = m1. End values -1 and 1 with zero slopes give c3 = -4
        // and c2 = 6, so P(0.5) = 0.
        c3 = m1 + m0 + 2 * (p0 - p1);
        c2 = -(p0 - p1 + m0) - c3;
    }
    double value(double t) const { return ((c3 * t + c2) * t + m0) * t + p0; }
    double slope(double t) const { return (3 * c3 * t + 2 * c2) * t + m0; }
};

bool strictlyInside(double x, double lo, double hi) { return lo < x && x < hi; }

}  // namespace

int EquationUtil::sign(double x)
{
    if (x > 0) return 1;
    if (x == 0) return 0;
    return -1;
}

// Without an exact zero, returns the visited t with the smallest |P|, even if the end values share
// a sign.
double EquationUtil::findZeroCubicPolyHermite01(double p0, double m0, double p1, double m1)
{
    const HermiteCubic cubic(p0, m0, p1, m1);
    const double f0 = cubic.value(0);
    if (f0 == 0) return 0;
    const double f1 = cubic.value(1);
    double best = 0;
    double bestValue = f0;
    if (std::fabs(f0) > std::fabs(f1)) {
        if (f1 == 0) return 1;
        best = 1;
        bestValue = f1;
    }

    const double ulp = std::ldexp(1.0, -52);
    double lo = 0, hi = 1, fLo = f0;
    double t = 0, value = f0, slope = m0;
    bool alternate = false;
    for (int i = 0;;) {
        const double mid = lo + (hi - lo) / 2;
        double next = mid;
        if (slope != 0) {
            const double newton = t - value / slope;
            if (strictlyInside(newton, lo, hi) && i <= 60) {
                next = newton;
            } else {
                if (alternate) {
                    next = newton <= lo ? lo + std::fabs(lo) * ulp : hi - std::fabs(hi) * ulp;
                    if (!strictlyInside(next, lo, hi)) next = mid;
                }
                // No double is left between the ends, so the bracket cannot shrink further.
                if (!strictlyInside(next, lo, hi)) return best;
                alternate = !alternate;
            }
        } else if (!strictlyInside(mid, lo, hi)) {
            return best;
        }

        value = cubic.value(next);
        slope = cubic.slope(next);
        if (std::fabs(value) < std::fabs(bestValue)) {
            if (value == 0) return next;
            best = next;
            bestValue = value;
        }
        // lo keeps the sign of P(0), so if the ends differ in sign the bracket still holds a
        // crossing.
        if (sign(fLo) == sign(value)) {
            lo = next;
            fLo = value;
        } else {
            hi = next;
        }
        if (++i >= 100) return best;
        t = next;
    }
}

}  // namespace vnutil
