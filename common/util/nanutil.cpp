#include "tqutil/nanutil.h"

#include "tqutil/availablethreads.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

constexpr std::uint64_t exponentBits = 0x7FF0000000000000ULL;
constexpr std::uint64_t fractionBits = 0x000FFFFFFFFFFFFFULL;
constexpr unsigned long parallelBlock = 10000;

inline double groupPart(double x) { return x; }
inline double groupPart(const std::complex<double>& x) { return x.real() + x.imag(); }

// Tests the running sum at every index i with i % 8 == 7, and the partial sum left at the end.
// begin must be a multiple of 8.
template <typename T>
bool scanGroups(const T* p, unsigned long begin, unsigned long end)
{
    double sum = 0;
    for (unsigned long i = begin; i < end; ++i) {
        sum += groupPart(p[i]);
        if ((i & 7) == 7) {
            if (vnIsNaNorInf(sum)) return true;
            sum = 0;
        }
    }
    return vnIsNaNorInf(sum);
}

template <typename T>
bool anyNonFinite(const T* p, unsigned long n)
{
    if (n < parallelBlock || AVAILABLETHREADS() <= 1) return scanGroups(p, 0, n);
    const long blocks = static_cast<long>((n + parallelBlock - 1) / parallelBlock);
    bool found = false;
#pragma omp parallel for schedule(static) reduction(|| : found)
    for (long b = 0; b < blocks; ++b) {
        if (found) continue;
        const unsigned long begin = static_cast<unsigned long>(b) * parallelBlock;
        const unsigned long end = std::min(n, begin + parallelBlock);
        found = scanGroups(p, begin, end);
    }
    return found;
}

}  // namespace

bool vnIsNaN(double x)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return (bits & exponentBits) == exponentBits && (bits & fractionBits) != 0;
}

bool vnIsInf(double x)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return (bits & exponentBits) == exponentBits && (bits & fractionBits) == 0;
}

bool vnIsNaNorInf(double x) { return (std::bit_cast<std::uint64_t>(x) & exponentBits) == exponentBits; }

bool vnIsNaN(std::complex<double> x) { return vnIsNaN(x.real()) || vnIsNaN(x.imag()); }

bool vnIsInf(std::complex<double> x) { return !vnIsNaN(x) && (vnIsInf(x.real()) || vnIsInf(x.imag())); }

bool vnIsNaNorInf(std::complex<double> x) { return vnIsNaNorInf(x.real() + x.imag()); }

bool anyNaNorInf(const double* p, unsigned long n) { return anyNonFinite(p, n); }

bool anyNaNorInf(const std::vector<double>& values) { return anyNonFinite(values.data(), values.size()); }

bool anyNaNorInf(const std::complex<double>* p, unsigned long n) { return anyNonFinite(p, n); }

bool anyNaNorInf(const std::vector<std::complex<double>>& values)
{
    return anyNonFinite(values.data(), values.size());
}

double vnGetNaN() { return std::bit_cast<double>(0x7FF8000000000000ULL); }

double vnGetInf() { return std::bit_cast<double>(exponentBits); }
