/*
 * Tests a five-band matrix solver by filling a matrix element by element, factorising it once and
 * solving in place for one or more right-hand sides. Random systems are compared with a plain
 * dense elimination that shares no code with the class. The other tests pin down which values are
 * ignored, which positions are refused and how orders of zero or less behave. The order of calls
 * is set elements, luFactorize, then solve.
 */
#include "tqutil/pentadiagonalmatrix.h"

#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Dense Gaussian elimination with partial pivoting, row-major a of order n; b is overwritten.
void denseSolve(std::vector<double> a, std::vector<double>& b)
{
    // The order comes from b, so a must hold n * n values and be nonsingular. As a is a copy, the
    // caller can reuse its matrix for another right-hand side.
    const int n = static_cast<int>(b.size());
    for (int k = 0; k < n; ++k) {
        int piv = k;
        for (int r = k + 1; r < n; ++r)
            if (std::abs(a[r * n + k]) > std::abs(a[piv * n + k])) piv = r;
        for (int c = 0; c < n; ++c) std::swap(a[k * n + c], a[piv * n + c]);
        std::swap(b[k], b[piv]);
        for (int r = k + 1; r < n; ++r) {
            // The factor is taken before the row update, which starts at column k and overwrites
            // the very element it was computed from.
            const double l = a[r * n + k] / a[k * n + k];
            for (int c = k; c < n; ++c) a[r * n + c] -= l * a[k * n + c];
            b[r] -= l * b[k];
        }
    }
    // Back substitution runs from the last row up, because row k needs the finished unknowns b[c]
    // for c > k.
    for (int k = n - 1; k >= 0; --k) {
        for (int c = k + 1; c < n; ++c) b[k] -= a[k * n + c] * b[c];
        b[k] /= a[k * n + k];
    }
}

// Expects the assertion failure for position (i, j). The value 1.0 matters: a negligible one would
// be skipped before the position is checked, and nothing would be thrown.
void pentadiagonalmatrixExpectAssertionFailure(PentaDiagonalMatrix& m, int i, int j)
{
    const vnbase::Exception e = thrownBy([&] { m.setElementIfNotSmall(i, j, 1.0); });
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure")) << "(" << i << ", " << j << ")";
    if (!e.empty()) {
        EXPECT_EQ(e.getFile(0), "pentadiagonalmatrix.cpp");
    }
}

}  // namespace

// Random diagonally dominant five-band (and three-band) systems agree with a dense solve,
// for two right-hand sides on one factorisation.
TEST(PentaDiagonalMatrix, MatchesDenseSolve)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int bandwidth : {1, 2}) {
        for (int n : {1, 2, 3, 4, 5, 8, 13}) {
            PentaDiagonalMatrix m(n);
            std::vector<double> dense(n * n, 0.0);
            for (int i = 0; i < n; ++i) {
                for (int j = std::max(0, i - bandwidth); j <= std::min(n - 1, i + bandwidth); ++j) {
                    // The diagonal is at least 4 and the up to four other entries of a row add up
                    // to at most 4 in magnitude, which keeps the systems well conditioned enough
                    // for the 1e-12 tolerance.
                    const double v = i == j ? 5.0 + value(rng) : value(rng);
                    m.setElementIfNotSmall(i, j, v);
                    dense[i * n + j] = v;
                }
            }
            m.luFactorize();
            // The second round reuses the factors, so it would fail if solve altered them.
            for (int rhs = 0; rhs < 2; ++rhs) {
                std::vector<double> b(n), expected;
                for (double& x : b) x = 10 * value(rng);
                expected = b;
                denseSolve(dense, expected);
                m.solve(b.data());
                for (int i = 0; i < n; ++i)
                    EXPECT_NEAR(b[i], expected[i], 1e-12) << "n " << n << " bandwidth " << bandwidth << " i " << i;
            }
        }
    }
}

TEST(PentaDiagonalMatrix, IdentityAndRepeatedSolves)
{
    PentaDiagonalMatrix m(6);
    for (int i = 0; i < 6; ++i) m.setElementIfNotSmall(i, i, 1.0);
    m.luFactorize();
    std::vector<double> b = {1, -2, 3.5, 0, 7, -1e10};
    const std::vector<double> original = b;
    m.solve(b.data());
    // Exact comparison is possible since solving with the identity needs no rounding, even for
    // -1e10.
    EXPECT_EQ(b, original);

    // A nonsymmetric system solved twice with the same factors.
    PentaDiagonalMatrix a(3);
    a.setElementIfNotSmall(0, 0, 2);
    a.setElementIfNotSmall(0, 2, 1);
    a.setElementIfNotSmall(1, 1, 4);
    a.setElementIfNotSmall(2, 0, -1);
    a.setElementIfNotSmall(2, 2, 3);
    a.luFactorize();
    for (int round = 0; round < 2; ++round) {
        // The rows (2, 0, 1), (0, 4, 0) and (-1, 0, 3) times (1, 2, 1) give 3, 8 and 2. x is
        // refilled each round because solve overwrites it.
        std::vector<double> x = {3, 8, 2};  // solution (1, 2, 1)
        a.solve(x.data());
        EXPECT_NEAR(x[0], 1, 1e-15);
        EXPECT_NEAR(x[1], 2, 1e-15);
        EXPECT_NEAR(x[2], 1, 1e-15);
    }

    PentaDiagonalMatrix one(1);
    one.setElementIfNotSmall(0, 0, 4);
    one.luFactorize();
    double x = 2;
    one.solve(&x);
    EXPECT_EQ(x, 0.5);
}

TEST(PentaDiagonalMatrix, NegligibleValuesAreSkipped)
{
    PentaDiagonalMatrix m(3);
    m.setElementIfNotSmall(1, 1, 2);
    // This is the largest magnitude still ignored. It, the smaller negative value and the NaN must
    // all leave the stored 2 in place, so the solve below gives 1 / 2.
    m.setElementIfNotSmall(1, 1, 2.220446049250313e-15);
    m.setElementIfNotSmall(1, 1, -1e-16);
    m.setElementIfNotSmall(1, 1, std::nan(""));
    // Negligible values are not even checked for their position.
    m.setElementIfNotSmall(0, 7, 1e-15);
    m.setElementIfNotSmall(-1, 2, std::nan(""));
    m.setElementIfNotSmall(0, 0, 1);
    m.setElementIfNotSmall(2, 2, 1);
    m.luFactorize();
    std::vector<double> b = {1, 1, 1};
    m.solve(b.data());
    EXPECT_EQ(b[1], 0.5);

    // The next value above the threshold counts; entries are assigned, not accumulated.
    PentaDiagonalMatrix s(1);
    s.setElementIfNotSmall(0, 0, 3);
    s.setElementIfNotSmall(0, 0, std::nextafter(2.220446049250313e-15, 1.0));
    s.luFactorize();
    // Dividing the value by itself gives exactly 1. Had the entry been added to the earlier 3, the
    // result would be near 7e-16.
    double x = std::nextafter(2.220446049250313e-15, 1.0);
    s.solve(&x);
    EXPECT_EQ(x, 1);
}

TEST(PentaDiagonalMatrix, PositionChecks)
{
    PentaDiagonalMatrix m(5);
    // The first four pairs lie three off the diagonal, one beyond the band. The last four are
    // within the band but have an index outside 0 to 4.
    for (auto [i, j] : {std::pair{0, 3}, {3, 0}, {1, 4}, {4, 1}, {-1, 0}, {0, -1}, {5, 4}, {4, 5}})
        pentadiagonalmatrixExpectAssertionFailure(m, i, j);
    m.setElementIfNotSmall(4, 2, 1);
    m.setElementIfNotSmall(0, 2, 1);

    // An order of zero or less is kept as given and has no valid position. Factorising and solving
    // then do nothing, so even a null vector is accepted.
    for (int n : {0, -3}) {
        PentaDiagonalMatrix empty(n);
        EXPECT_EQ(empty.order(), n);
        pentadiagonalmatrixExpectAssertionFailure(empty, 0, 0);
        empty.luFactorize();
        empty.solve(nullptr);
    }

    // The order drops from 5 to 1, so (0, 1), valid before, is now refused while (0, 0) still
    // works.
    m.setZeroMatrix(1);
    pentadiagonalmatrixExpectAssertionFailure(m, 0, 1);
    m.setElementIfNotSmall(0, 0, 2);
}
