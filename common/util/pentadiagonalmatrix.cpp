#include "tqutil/pentadiagonalmatrix.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double negligible = 2.220446049250313e-15;

}  // namespace

PentaDiagonalMatrix::PentaDiagonalMatrix(int n) { setZeroMatrix(n); }

void PentaDiagonalMatrix::setZeroMatrix(int n)
{
    n_ = n;
    band_.assign(std::max(5 * n - 4, 0), 0.0);
}

void PentaDiagonalMatrix::setElementIfNotSmall(int i, int j, double value)
{
    if (!(std::abs(value) > negligible)) return;
    if (i < 0 || i >= n_ || j < 0 || j >= n_) throw vnbase::Exception(__FILE__, __LINE__, "TOLVEX_assertion_failure");
    if (j - i < -2 || j - i > 2) throw vnbase::Exception(__FILE__, __LINE__, "TOLVEX_assertion_failure");
    at(i, j) = value;
}

void PentaDiagonalMatrix::luFactorize()
{
    for (int k = 0; k + 1 < n_; ++k) {
        const int last = std::min(k + 2, n_ - 1);
        for (int r = k + 1; r <= last; ++r) {
            const double l = at(r, k) / at(k, k);
            at(r, k) = l;
            for (int c = k + 1; c <= last; ++c) at(r, c) -= l * at(k, c);
        }
    }
}

void PentaDiagonalMatrix::solve(double* b) const
{
    for (int k = 0; k + 1 < n_; ++k) {
        b[k + 1] -= at(k + 1, k) * b[k];
        if (k + 2 < n_) b[k + 2] -= at(k + 2, k) * b[k];
    }
    for (int k = n_ - 1; k >= 0; --k) {
        b[k] /= at(k, k);
        if (k >= 1) b[k - 1] -= at(k - 1, k) * b[k];
        if (k >= 2) b[k - 2] -= at(k - 2, k) * b[k];
    }
}
