#pragma once

#include "tqutil/tqutil_export.h"

#include <vector>

// A square matrix of order n with nonzero entries only on the five bands |j - i| <= 2,
// factorised in place without row exchanges and then solved for any number of right-hand sides.
// Use: setZeroMatrix (or the constructor), setElementIfNotSmall, one luFactorize, then solve.
// A zero pivot is not detected: the solution then holds infinities or NaN.
class TQUTIL_API PentaDiagonalMatrix {
public:
    explicit PentaDiagonalMatrix(int n);

    // Order n, every entry 0; an order of 0 or below holds no entry.
    void setZeroMatrix(int n);
    // Assigns value to entry (i, j) unless |value| <= 10 machine epsilons or value is NaN
    // (then nothing happens, not even the index checks). Throws "TOLVEX_assertion_failure"
    // for an index outside the matrix or off the five bands.
    void setElementIfNotSmall(int i, int j, double value);
    // Replaces the matrix by its LU factors: unit lower multipliers below the diagonal.
    void luFactorize();
    // Overwrites the n values of b with the solution; needs a factorised matrix.
    void solve(double* b) const;

    int order() const { return n_; }

private:
    double& at(int i, int j) { return band_[4 * i + j]; }
    double at(int i, int j) const { return band_[4 * i + j]; }

    int n_ = 0;
    std::vector<double> band_;
};
