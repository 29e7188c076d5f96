#pragma once

#include "tqarray/array.h"

#include <complex>

#define TQARRAY_API __attribute__((visibility("default")))

// Dense numerics on LAPACK and BLAS. Shape misuse throws std::invalid_argument, a failed
// or singular computation std::runtime_error.
namespace vnarray {

// The start-up hook of the library; there is nothing to set up.
TQARRAY_API void initializeArray();

// The singular values of A in descending order. A may be overwritten; job is not used.
TQARRAY_API void svd(Array<double, 2>& A, Array<double, 1>& s, int job);

// Singular value decomposition A = U diag(s) V^T with the job characters of LAPACK's dgesvd
// ('N' none, 'S' the leading min(m, n) vectors); V holds the right singular vectors as
// columns. A may be overwritten; job is not used. Returns LAPACK's info, 0 on success.
TQARRAY_API int svd(char jobu, char jobv, Array<double, 2>& A, Array<double, 2>& U, Array<double, 1>& s,
                    Array<double, 2>& V, int job);

// The number of singular values above the absolute tolerance tol.
TQARRAY_API int rank(const Array<double, 2>& A, double tol);
// The same; largestOmitted is the largest singular value not counted, 0 when all are.
TQARRAY_API int rank(const Array<double, 2>& A, double tol, double& largestOmitted);

// Eigen decomposition of the symmetric n by n matrix a (column-major, n*n values, n the
// length of w): w receives the eigenvalues ascending, column k of v the eigenvector of w(k).
// The last two arguments are not used.
TQARRAY_API void eig(Array<double, 1>& a, Array<double, 1>& w, Array<double, 2>& v, Array<double, 1>& work,
                     Array<int, 1>& iwork);

// Replaces B by the solution X of A X = B; mode 2, LU with partial pivoting, is the only
// mode. A singular A throws std::runtime_error("Singular_matrix").
TQARRAY_API void linsolv(const Array<double, 2>& A, Array<double, 2>& B, int mode);
TQARRAY_API void linsolv(const Array<std::complex<double>, 2>& A, Array<std::complex<double>, 2>& B, int mode);

// The Euclidean norm of all elements.
TQARRAY_API double norm(const Array<double, 1>& a);
TQARRAY_API double norm(const Array<double, 2>& a);

// The sum of the products of corresponding elements of two arrays of equal length.
TQARRAY_API double dot(const Array<double, 1>& a, const Array<double, 1>& b);
TQARRAY_API double dot(const Array<double, 2>& a, const Array<double, 2>& b);

}  // namespace vnarray
