/*
 * Applies an affine map to points, directions and pseudovectors, and writes it to and reads it
 * from a stream. The map is a square matrix of size dim_ + 1 with the linear part in the upper
 * left block and the translation in the last column. Two flags, orientationPreserving_ and
 * conformal_, are kept beside the matrix and must always agree with it, because the pseudovector
 * and revolution calls trust them without looking at the matrix again. The mapping calls overwrite
 * their arguments and share two helpers.
 */
#include "tqgeom/transform.h"

#include "tqarray/numerics.h"
#include "tqutil/serialstream.h"
#include "transformfailure.h"

#include <cmath>

namespace vngeom {

using transform_detail::badInputs;

Transform::Transform() = default;

Transform::Transform(int d) : dim_(d), matrix_(d + 1, d + 1) { reset(); }

Transform::Transform(const Array<double, 2>& M, bool allowSingular)
    : dim_(static_cast<int>(M.dim(0)) - 1), matrix_(M)
{
    // Every operation reads the translation column d: the matrix must be square.
    if (M.dim(1) != M.dim(0) || M.dim(0) == 0) badInputs(__LINE__);
    // Runs only once dim_ and matrix_ are set and the shape is checked, since it reads both. Its
    // determinant call also refuses dimensions above 3.
    classify(allowSingular);
}

Transform::Transform(const Array<double, 2>& A, const Array<double, 2>& t, bool allowSingular)
    : dim_(static_cast<int>(A.dim(0)))
{
    if (A.dim(1) != A.dim(0) || t.numel() != A.dim(0)) badInputs(__LINE__);
    matrix_ = Array<double, 2>(dim_ + 1, dim_ + 1);
    matrix_(dim_, dim_) = 1.0;
    for (int i = 0; i < dim_; ++i) {
        for (int j = 0; j < dim_; ++j) matrix_(i, j) = A(i, j);
        matrix_(i, dim_) = t[i];
    }
    classify(allowSingular);
}

Transform::~Transform() = default;

// Derives both flags from the linear part. The singular values are its stretch factors along
// perpendicular directions: with a small tol, factors 2, 2, 2 count as conformal and 2, 2, 1 do
// not.
void Transform::classify(bool allowSingular)
{
    orientationPreserving_ = getDet() > 0;
    conformal_ = true;
    // Dimension 0 has no singular values, so s[0] below would not exist.
    if (dim_ == 0) return;
    Array<double, 2> linear(dim_, dim_);
    for (int i = 0; i < dim_; ++i)
        for (int j = 0; j < dim_; ++j) linear(i, j) = matrix_(i, j);
    Array<double, 1> s;
    vnarray::svd(linear, s, 3);
    // The tests below rely on descending order: the first value is the largest and the last the
    // smallest.
    const double largest = s[0];
    // An all-zero or non-finite part maps every point to one point (or nowhere).
    if (!allowSingular && (tol * largest > s[dim_ - 1] || !(largest > 0) || !std::isfinite(largest)))
        badInputs(__LINE__);
    for (int i = 1; i < dim_; ++i) conformal_ = conformal_ && std::abs(s[i] - largest) < tol * largest;
}

void Transform::reset()
{
    orientationPreserving_ = true;
    conformal_ = true;
    for (std::size_t k = 0; k < matrix_.numel(); ++k) matrix_[k] = 0.0;
    for (int i = 0; i <= dim_; ++i) matrix_(i, i) = 1.0;
}

// Uses the linear part only; the translation plays no role. In the plane, rows (2, 0) and (0, 3)
// give 2 * 3 - 0 * 0 = 6.
double Transform::getDet() const
{
    const auto a = [this](int i, int j) { return matrix_(i, j); };
    switch (dim_) {
    case 0: return 1.0;
    case 1: return a(0, 0);
    case 2: return a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    case 3:
        return a(0, 0) * a(1, 1) * a(2, 2) + a(0, 1) * a(1, 2) * a(2, 0) + a(1, 0) * a(2, 1) * a(0, 2) -
               a(2, 0) * a(1, 1) * a(0, 2) - a(1, 0) * a(0, 1) * a(2, 2) - a(2, 1) * a(0, 0) * a(1, 2);
    default: badInputs(__LINE__);
    }
}

void Transform::checkDim(int d) const
{
    if (dim_ != d) badInputs(__LINE__);
}

namespace {

// Columns of values (d rows) mapped by the first d rows of M, with the translation when
// affine is set.
void mapColumns(const Array<double, 2>& M, int d, Array<double, 2>& values, bool affine)
{
    if (static_cast<int>(values.dim(0)) != d) badInputs(__LINE__);
    // Each new coordinate needs the whole old column, so the sums read a copy while values is
    // overwritten.
    const Array<double, 2> input = values;
    for (std::size_t c = 0; c < values.dim(1); ++c)
        for (int i = 0; i < d; ++i) {
            double sum = affine ? M(i, d) : 0.0;
            for (int j = 0; j < d; ++j) sum += M(i, j) * input(j, c);
            values(i, c) = sum;
        }
}

// The first d components of x (d at most 4) mapped by the first d rows of M; w, when not
// null, is the homogeneous weight of the translation column.
template <typename V>
void mapComponents(const Array<double, 2>& M, int d, V& x, double w)
{
    double in[4];
    for (int j = 0; j < d; ++j) in[j] = x[j];
    for (int i = 0; i < d; ++i) {
        // Weight 1 adds the full translation, as for a point; weight 0 adds none, as for a
        // direction. Components of x from d on stay as they were.
        double sum = M(i, d) * w;
        for (int j = 0; j < d; ++j) sum += M(i, j) * in[j];
        x[i] = sum;
    }
}

}  // namespace

void Transform::transformPoints(Array<double, 2>& points) const { mapColumns(matrix_, dim_, points, true); }

void Transform::transformVectors(Array<double, 2>& vectors) const { mapColumns(matrix_, dim_, vectors, false); }

// A map that flips orientation needs an extra sign here. When x is mirrored in space, (1, 0, 0) is
// first mapped to (-1, 0, 0) and then negated back to (1, 0, 0).
void Transform::transformPseudoVectors(Array<double, 2>& vectors) const
{
    mapColumns(matrix_, dim_, vectors, false);
    if (!orientationPreserving_)
        for (std::size_t k = 0; k < vectors.numel(); ++k) vectors[k] = -vectors[k];
}

void Transform::transformPoint(vnvec::DVec3& p) const { mapComponents(matrix_, dim_, p, 1.0); }

void Transform::transformVector(vnvec::DVec3& v) const { mapComponents(matrix_, dim_, v, 0.0); }

void Transform::transformPseudoVector(vnvec::DVec3& v) const
{
    transformVector(v);
    if (!orientationPreserving_) v = -v;
}

void Transform::transformVector(vnvec::DVec2& v) const { mapComponents(matrix_, 2, v, 0.0); }

void Transform::transformPoints(int n, vnvec::DVec2* points) const
{
    checkDim(2);
    for (int k = 0; k < n; ++k) mapComponents(matrix_, 2, points[k], 1.0);
}

void Transform::transformPoints(int n, vnvec::DVec3* points) const
{
    checkDim(3);
    for (int k = 0; k < n; ++k) mapComponents(matrix_, 3, points[k], 1.0);
}

void Transform::transformVectors(int n, vnvec::DVec3* vectors) const
{
    checkDim(3);
    for (int k = 0; k < n; ++k) mapComponents(matrix_, 3, vectors[k], 0.0);
}

// The third component is the weight and stays unchanged. With an identity linear part and
// translation (5, 0), the triple (1, 0, 2) becomes (11, 0, 2): the point (0.5, 0) has moved to
// (5.5, 0).
void Transform::transformHomCoords(int n, vnvec::DVec3* points) const
{
    checkDim(2);
    for (int k = 0; k < n; ++k) mapComponents(matrix_, 2, points[k], points[k][2]);
}

void Transform::transformHomCoords(int n, vnvec::DVec4* points) const
{
    checkDim(3);
    for (int k = 0; k < n; ++k) mapComponents(matrix_, 3, points[k], points[k][3]);
}

// Comparing the two flags keeps the sense if orientation is preserved and inverts it otherwise:
// false == false gives true.
void Transform::transformRevolutionDirection(bool& sense) const { sense = sense == orientationPreserving_; }

void Transform::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    // A default-constructed placeholder has no matrix to write.
    if (matrix_.numel() != static_cast<std::size_t>((dim_ + 1) * (dim_ + 1))) badInputs(__LINE__);
    out << static_cast<unsigned int>(VERSION) << dim_;
    // The short form stores no flags and the reader then sets both to true, so a matrix with
    // either flag false is written in full.
    bool identity = orientationPreserving_ && conformal_;
    for (int i = 0; i <= dim_ && identity; ++i)
        for (int j = 0; j <= dim_ && identity; ++j) identity = matrix_(i, j) == (i == j ? 1.0 : 0.0);
    out << identity;
    if (identity) return;
    for (int i = 0; i <= dim_; ++i)
        for (int j = 0; j <= dim_; ++j) out << matrix_(i, j);
    out << orientationPreserving_ << conformal_;
}

void Transform::deserializeRaw(ISerialStream& in)
{
    int version = 0;
    in >> version;
    if (version != VERSION) throw vnbase::Exception("transform", __LINE__, "Incompatible_native_file_version");
    int d = 0;
    bool identity = false;
    in >> d >> identity;
    // Only dimensions 0 to 3 exist; a larger count would only allocate.
    if (d < 0 || d > 3) throw vnbase::Exception("transform", __LINE__, "Error_parsing_file");
    Array<double, 2> matrix(d + 1, d + 1);
    bool orientationPreserving = true;
    bool conformal = true;
    if (identity) {
        for (int i = 0; i <= d; ++i) matrix(i, i) = 1.0;
    } else {
        for (int i = 0; i <= d; ++i)
            for (int j = 0; j <= d; ++j) in >> matrix(i, j);
        in >> orientationPreserving >> conformal;
    }
    // The members change only after everything has been read, so a refused version or dimension
    // leaves the transform as it was.
    dim_ = d;
    matrix_ = std::move(matrix);
    orientationPreserving_ = orientationPreserving;
    conformal_ = conformal;
}

std::string Transform::getClassID() const { return "Transform"; }

std::ostream& Transform::toStream(std::ostream& os) const
{
    os << "Transform in dim " << dim_ << "dim: " << matrix_.dim(0) << " " << matrix_.dim(1) << " " << std::endl;
    os << "val: ";
    for (std::size_t k = 0; k < matrix_.numel(); ++k) os << matrix_[k] << " ";
    return os << std::endl;
}

}  // namespace vngeom
