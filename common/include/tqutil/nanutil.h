#pragma once

#include "tqutil/tqutil_export.h"

#include <complex>
#include <vector>

// Non-finite tests on the bit pattern, and the system's missing and unbounded values.
TQUTIL_API bool vnIsNaN(double x);
TQUTIL_API bool vnIsInf(double x);
TQUTIL_API bool vnIsNaNorInf(double x);
TQUTIL_API bool vnIsNaN(std::complex<double> x);
TQUTIL_API bool vnIsInf(std::complex<double> x);
TQUTIL_API bool vnIsNaNorInf(std::complex<double> x);

// True when a group sum of eight consecutive elements is not finite, so any NaN or
// infinity is found, and so is a group whose finite sum overflows. Large arrays are
// scanned in parallel.
TQUTIL_API bool anyNaNorInf(const double* p, unsigned long n);
TQUTIL_API bool anyNaNorInf(const std::vector<double>& values);
TQUTIL_API bool anyNaNorInf(const std::complex<double>* p, unsigned long n);
TQUTIL_API bool anyNaNorInf(const std::vector<std::complex<double>>& values);

TQUTIL_API double vnGetNaN();
TQUTIL_API double vnGetInf();
