#pragma once

#include "tqutil/tqutil_export.h"

namespace vnutil {

class TQUTIL_API EquationUtil {
public:
    // A zero on [0, 1] of the cubic Hermite polynomial with P(0)=p0, P'(0)=m0, P(1)=p1,
    // P'(1)=m1, by safeguarded Newton; without one, the point of smallest |P| met.
    static double findZeroCubicPolyHermite01(double p0, double m0, double p1, double m1);
    // 1 for x > 0, 0 for x == 0, -1 otherwise (NaN included).
    static int sign(double x);
};

}  // namespace vnutil
