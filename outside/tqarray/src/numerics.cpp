#include "tqarray/numerics.h"

#include "lapack.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

namespace vnarray {

namespace {

// A size as LAPACK's int.
int lapackSize(std::size_t n)
{
    if (n > static_cast<std::size_t>(INT_MAX))
        throw std::invalid_argument("Array too large for LAPACK");
    return static_cast<int>(n);
}

// The leading dimension of a matrix with m rows: at least 1, as LAPACK demands.
int leading(std::size_t m) { return std::max(1, lapackSize(m)); }

// dgesvd with a queried workspace; vt is written only for jobvt 'S'.
int gesvd(char jobu, char jobvt, Array<double, 2>& A, Array<double, 2>& U, Array<double, 1>& s,
          Array<double, 2>& VT)
{
    const int m = lapackSize(A.dim(0));
    const int n = lapackSize(A.dim(1));
    const int k = std::min(m, n);
    s.resize(k);
    U.resize(jobu == 'S' ? m : 0, jobu == 'S' ? k : 0);
    VT.resize(jobvt == 'S' ? k : 0, jobvt == 'S' ? n : 0);
    if (k == 0)
        return 0;
    const int lda = leading(A.dim(0));
    const int ldu = jobu == 'S' ? leading(U.dim(0)) : 1;
    const int ldvt = jobvt == 'S' ? leading(VT.dim(0)) : 1;
    int info = 0;
    int lwork = -1;
    double optimal = 0;
    dgesvd_(&jobu, &jobvt, &m, &n, A.data(), &lda, s.data(), U.data(), &ldu, VT.data(), &ldvt, &optimal, &lwork,
            &info, 1, 1);
    if (info != 0)
        return info;
    lwork = static_cast<int>(optimal);
    std::vector<double> work(static_cast<std::size_t>(std::max(lwork, 1)));
    dgesvd_(&jobu, &jobvt, &m, &n, A.data(), &lda, s.data(), U.data(), &ldu, VT.data(), &ldvt, work.data(), &lwork,
            &info, 1, 1);
    return info;
}

void checkJob(char job)
{
    if (job != 'N' && job != 'S')
        throw std::invalid_argument("svd job must be 'N' or 'S'");
}

// The singular values of a copy of A, descending.
Array<double, 1> singularValues(const Array<double, 2>& A)
{
    Array<double, 2> copy(A);
    Array<double, 1> s;
    svd(copy, s, 3);
    return s;
}

void checkSystem(std::size_t rowsA, std::size_t colsA, std::size_t rowsB, int mode)
{
    if (mode != 2)
        throw std::invalid_argument("linsolv supports mode 2 only");
    if (rowsA != colsA || rowsB != rowsA)
        throw std::invalid_argument("linsolv needs a square matrix and a right-hand side of as many rows");
}

template <typename T, typename Solver>
void solve(const Array<T, 2>& A, Array<T, 2>& B, int mode, Solver gesv)
{
    checkSystem(A.dim(0), A.dim(1), B.dim(0), mode);
    const int n = lapackSize(A.dim(0));
    const int nrhs = lapackSize(B.dim(1));
    if (n == 0 || nrhs == 0)
        return;
    Array<T, 2> lu(A);
    std::vector<int> pivots(static_cast<std::size_t>(n));
    int info = 0;
    gesv(&n, &nrhs, lu.data(), &n, pivots.data(), B.data(), &n, &info);
    if (info > 0)
        throw std::runtime_error("Singular_matrix");
    if (info < 0)
        throw std::invalid_argument("linsolv: invalid LAPACK argument");
}

template <std::size_t N>
double euclidean(const Array<double, N>& a)
{
    const int n = lapackSize(a.numel());
    const int one = 1;
    return n == 0 ? 0.0 : dnrm2_(&n, a.data(), &one);
}

template <std::size_t N>
double products(const Array<double, N>& a, const Array<double, N>& b)
{
    if (a.numel() != b.numel())
        throw std::invalid_argument("dot needs arrays of equal length");
    const int n = lapackSize(a.numel());
    const int one = 1;
    return n == 0 ? 0.0 : ddot_(&n, a.data(), &one, b.data(), &one);
}

}  // namespace

void initializeArray() {}

void svd(Array<double, 2>& A, Array<double, 1>& s, int)
{
    Array<double, 2> none;
    if (gesvd('N', 'N', A, none, s, none) != 0)
        throw std::runtime_error("Singular value decomposition did not converge");
}

int svd(char jobu, char jobv, Array<double, 2>& A, Array<double, 2>& U, Array<double, 1>& s, Array<double, 2>& V,
        int)
{
    checkJob(jobu);
    checkJob(jobv);
    Array<double, 2> VT;
    const int info = gesvd(jobu, jobv, A, U, s, VT);
    V.resize(VT.dim(1), VT.dim(0));
    for (std::size_t i = 0; i < VT.dim(0); ++i)
        for (std::size_t j = 0; j < VT.dim(1); ++j)
            V(j, i) = VT(i, j);
    return info;
}

int rank(const Array<double, 2>& A, double tol)
{
    double omitted = 0;
    return rank(A, tol, omitted);
}

int rank(const Array<double, 2>& A, double tol, double& largestOmitted)
{
    const Array<double, 1> s = singularValues(A);
    std::size_t r = 0;
    while (r < s.numel() && s[r] > tol)
        ++r;
    largestOmitted = r < s.numel() ? s[r] : 0.0;
    return static_cast<int>(r);
}

void eig(Array<double, 1>& a, Array<double, 1>& w, Array<double, 2>& v, Array<double, 1>&, Array<int, 1>&)
{
    const std::size_t size = w.numel();
    if (a.numel() != size * size)
        throw std::invalid_argument("eig needs the full n by n matrix, n the length of w");
    v.resize(size, size);
    if (size == 0)
        return;
    std::copy_n(a.data(), a.numel(), v.data());
    const int n = lapackSize(size);
    const char jobz = 'V';
    const char uplo = 'L';
    int info = 0;
    int lwork = -1;
    double optimal = 0;
    dsyev_(&jobz, &uplo, &n, v.data(), &n, w.data(), &optimal, &lwork, &info, 1, 1);
    lwork = static_cast<int>(optimal);
    std::vector<double> work(static_cast<std::size_t>(std::max(lwork, 1)));
    dsyev_(&jobz, &uplo, &n, v.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
    if (info != 0)
        throw std::runtime_error("Eigen decomposition did not converge");
}

void linsolv(const Array<double, 2>& A, Array<double, 2>& B, int mode) { solve(A, B, mode, dgesv_); }

void linsolv(const Array<std::complex<double>, 2>& A, Array<std::complex<double>, 2>& B, int mode)
{
    solve(A, B, mode, zgesv_);
}

double norm(const Array<double, 1>& a) { return euclidean(a); }
double norm(const Array<double, 2>& a) { return euclidean(a); }
double dot(const Array<double, 1>& a, const Array<double, 1>& b) { return products(a, b); }
double dot(const Array<double, 2>& a, const Array<double, 2>& b) { return products(a, b); }

}  // namespace vnarray
