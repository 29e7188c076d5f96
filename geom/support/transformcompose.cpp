/*
 * Builds up a transformation step by step, and also inverts, embeds and decomposes it. Each step
 * makes an elementary matrix and multiplies it in from the left through compose, so the step added
 * last acts last on a point. Since compose changes only the matrix, each caller must itself update
 * orientationPreserving_ and conformal_ when its step can alter them. Most overloads just check
 * sizes and hand plain numbers to one shared worker.
 */
#include "tqgeom/transform.h"

#include "tqarray/numerics.h"
#include "transformfailure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vngeom {

using transform_detail::badInputs;

// Only the diagonal is written, which relies on a new array starting out as zeros.
Array<double, 2> Transform::identityOfDim() const
{
    Array<double, 2> e(dim_ + 1, dim_ + 1);
    for (int i = 0; i <= dim_; ++i) e(i, i) = 1.0;
    return e;
}

// Replaces matrix_ by elementary * matrix_. Adding a translation by (1, 0) and then a scale of 2
// sends the origin to (2, 0); in the opposite order it goes to (1, 0).
void Transform::compose(const Array<double, 2>& elementary)
{
    // The sums need the old entries of a column after some of them have been overwritten, hence
    // the copy.
    const Array<double, 2> old = matrix_;
    for (int i = 0; i <= dim_; ++i)
        for (int j = 0; j <= dim_; ++j) {
            double sum = 0.0;
            for (int k = 0; k <= dim_; ++k) sum += elementary(i, k) * old(k, j);
            matrix_(i, j) = sum;
        }
}

Transform& Transform::addTranslation(const double* v, double sign)
{
    Array<double, 2> e = identityOfDim();
    for (int i = 0; i < dim_; ++i) e(i, dim_) = sign * v[i];
    compose(e);
    return *this;
}

Transform& Transform::addTranslation(const Array<double, 2>& v)
{
    if (static_cast<int>(v.numel()) != dim_) badInputs(__LINE__);
    return addTranslation(v.data(), 1.0);
}

Transform& Transform::addTranslation(const vnvec::DVec2& v)
{
    checkDim(2);
    const double values[] = {v[0], v[1]};
    return addTranslation(values, 1.0);
}

Transform& Transform::addTranslation(const vnvec::DVec3& v)
{
    checkDim(3);
    const double values[] = {v[0], v[1], v[2]};
    return addTranslation(values, 1.0);
}

Transform& Transform::addNegTranslation(const Array<double, 2>& v)
{
    if (static_cast<int>(v.numel()) != dim_) badInputs(__LINE__);
    return addTranslation(v.data(), -1.0);
}

Transform& Transform::addScale(double s)
{
    if (s == 0.0) badInputs(__LINE__);
    Array<double, 2> e = identityOfDim();
    for (int i = 0; i < dim_; ++i) e(i, i) = s;
    compose(e);
    // A negative factor changes the sign of the determinant only in odd dimensions: -1 gives
    // determinant -1 in space, but in the plane it is a half turn with determinant 1.
    if (s < 0 && dim_ % 2 == 1) orientationPreserving_ = !orientationPreserving_;
    return *this;
}

Transform& Transform::addScale(const double* s)
{
    double largest = 0.0;
    for (int i = 0; i < dim_; ++i) largest = std::max(largest, std::abs(s[i]));
    // An all-zero scaling maps everything to one point.
    if (dim_ > 0 && !(largest > 0)) badInputs(__LINE__);
    Array<double, 2> e = identityOfDim();
    for (int i = 0; i < dim_; ++i) e(i, i) = s[i];
    compose(e);
    // Without axes there is no s[0] to read below.
    if (dim_ == 0) return *this;
    const double m = tol * largest;
    if (std::abs(s[0]) < m) badInputs(__LINE__);
    // Tracks the parity of the negative factors. Starting from a preserving map, factors -1, 2, -3
    // give false, false, true: two sign changes cancel.
    bool preserving = (s[0] > 0) == orientationPreserving_;
    for (int i = 1; i < dim_; ++i) {
        if (std::abs(s[i]) < m) {
            orientationPreserving_ = preserving;
            badInputs(__LINE__);
        }
        conformal_ = conformal_ && std::abs(std::abs(s[i]) - std::abs(s[0])) < m;
        preserving = preserving == (s[i] > 0);
    }
    orientationPreserving_ = preserving;
    return *this;
}

Transform& Transform::addScale(const Array<double, 2>& s)
{
    if (static_cast<int>(s.numel()) != dim_) badInputs(__LINE__);
    return addScale(s.data());
}

Transform& Transform::addScale(const vnvec::DVec3& s)
{
    checkDim(3);
    const double values[] = {s[0], s[1], s[2]};
    return addScale(values);
}

// Rotation by angle about the unit axis (x, y, z) in 3D, or in the plane in 2D.
Transform& Transform::addRotation(double angle, double x, double y, double z)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    Array<double, 2> e = identityOfDim();
    // The plane ignores the axis. The other branch fills a 3 by 3 block, so callers must make sure
    // that dim_ is 2 or 3. A rotation has determinant 1 and keeps lengths, so neither flag
    // changes.
    if (dim_ == 2) {
        e(0, 0) = c;
        e(0, 1) = -s;
        e(1, 0) = s;
        e(1, 1) = c;
    } else {
        const double k = 1.0 - c;
        e(0, 0) = c + x * x * k;
        e(0, 1) = x * y * k - z * s;
        e(0, 2) = x * z * k + y * s;
        e(1, 0) = x * y * k + z * s;
        e(1, 1) = c + y * y * k;
        e(1, 2) = y * z * k - x * s;
        e(2, 0) = x * z * k - y * s;
        e(2, 1) = y * z * k + x * s;
        e(2, 2) = c + z * z * k;
    }
    compose(e);
    return *this;
}

Transform& Transform::addRotation(double angle, const Array<double, 2>& axis)
{
    // Only the plane and space have rotations.
    if (dim_ != 2 && dim_ != 3) badInputs(__LINE__);
    if (dim_ == 2) return addRotation(angle, 0.0, 0.0, 1.0);
    // Two values are the polar and azimuth angles of the axis, which give a unit vector directly:
    // theta = 0 is the z axis. Three values are a vector that still has to be normalized.
    if (axis.numel() == 2) {
        const double theta = axis[0];
        const double phi = axis[1];
        return addRotation(angle, std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    }
    if (axis.numel() != 3) badInputs(__LINE__);
    const double length = vnarray::norm(axis);
    if (length == 0.0) badInputs(__LINE__);
    return addRotation(angle, axis[0] / length, axis[1] / length, axis[2] / length);
}

Transform& Transform::addRotation(double angle, const vnvec::DVec3& axis)
{
    if (dim_ != 3) badInputs(__LINE__);
    const double length = axis.norm();
    if (length == 0.0) badInputs(__LINE__);
    return addRotation(angle, axis[0] / length, axis[1] / length, axis[2] / length);
}

// Adds the rotation that carries the x axis to x and the z axis to z, after an optional mirror of
// y that moves neither axis. Both arguments are taken as perpendicular unit vectors, since the
// angles come straight from their components. For x = (0, 1, 0) and z = (0, 0, 1) the first turn
// is skipped and the second is a quarter turn about z.
Transform& Transform::addRotation(const vnvec::DVec3& x, const vnvec::DVec3& z, bool mirrorY)
{
    checkDim(3);
    Transform frame(3);
    if (mirrorY) frame.addMirror(vnvec::DVec3(0, 1, 0));
    // This product vanishes when z is parallel to the z axis and then gives no rotation axis.
    // Either nothing is to be done or, for the opposite direction, a half turn about x serves.
    const vnvec::DVec3 a = cross(vnvec::DVec3(0, 0, 1), z);
    if (a.norm() > tol)
        frame.addRotation(std::acos(z[2]), a);
    else if (z[2] < 0)
        frame.addRotation(std::numbers::pi, vnvec::DVec3(1, 0, 0));
    vnvec::DVec3 v(1, 0, 0);
    frame.transformVector(v);
    // The arccosine gives only angles from 0 to pi, so the direction of the turn must come from w,
    // which points along z or against it.
    const vnvec::DVec3 w = z * dot(z, cross(v, x));
    const double c = dot(v, x);
    if (w.norm() > tol)
        frame.addRotation(std::acos(c), w);
    else if (c < 0)
        frame.addRotation(std::numbers::pi, z);
    return leftMultiplication(frame);
}

Transform& Transform::addRotation(const Array<double, 2>& x, const Array<double, 2>& z, bool mirrorY)
{
    checkDim(3);
    if (x.numel() != 3 || z.numel() != 3) badInputs(__LINE__);
    return addRotation(vnvec::DVec3(x[0], x[1], x[2]), vnvec::DVec3(z[0], z[1], z[2]), mirrorY);
}

// Reflects in the hyperplane through the origin with normal n, by subtracting twice the part along
// the unit normal. For n = (0, 2) the unit normal is (0, 1), so e(1, 1) becomes 1 - 2 = -1 and y
// changes sign.
Transform& Transform::addMirror(const double* n)
{
    double lengthSquared = 0.0;
    for (int i = 0; i < dim_; ++i) lengthSquared += n[i] * n[i];
    const double length = std::sqrt(lengthSquared);
    // A zero normal names no hyperplane.
    if (!(length > 0) || !std::isfinite(length)) badInputs(__LINE__);
    Array<double, 2> e = identityOfDim();
    for (int i = 0; i < dim_; ++i)
        for (int j = 0; j < dim_; ++j) e(i, j) -= 2.0 * (n[i] / length) * (n[j] / length);
    compose(e);
    orientationPreserving_ = !orientationPreserving_;
    return *this;
}

Transform& Transform::addMirror(const Array<double, 2>& n)
{
    if (static_cast<int>(n.numel()) != dim_) badInputs(__LINE__);
    return addMirror(n.data());
}

Transform& Transform::addMirror(const vnvec::DVec2& n)
{
    checkDim(2);
    const double values[] = {n[0], n[1]};
    return addMirror(values);
}

Transform& Transform::addMirror(const vnvec::DVec3& n)
{
    checkDim(3);
    const double values[] = {n[0], n[1], n[2]};
    return addMirror(values);
}

Transform& Transform::leftMultiplication(const Transform& other)
{
    if (other.dim_ != dim_ || other.matrix_.numel() != matrix_.numel()) badInputs(__LINE__);
    compose(other.matrix_);
    // Equal flags mean a preserving product: two maps that both flip orientation cancel out.
    orientationPreserving_ = orientationPreserving_ == other.orientationPreserving_;
    conformal_ = conformal_ && other.conformal_;
    return *this;
}

// Neither flag needs an update: the inverse has a determinant of the same sign, and equal stretch
// factors stay equal when inverted.
Transform& Transform::invert()
{
    const double det = getDet();
    if (det == 0.0) badInputs(__LINE__);
    const auto a = [this](int i, int j) { return matrix_(i, j); };
    // At least one row and column, so that dimension 0 also gets a valid array.
    Array<double, 2> b(std::max(dim_, 1), std::max(dim_, 1));
    if (dim_ == 1) {
        b(0, 0) = 1.0 / det;
    } else if (dim_ == 2) {
        b(0, 0) = a(1, 1) / det;
        b(0, 1) = -a(0, 1) / det;
        b(1, 0) = -a(1, 0) / det;
        b(1, 1) = a(0, 0) / det;
    } else if (dim_ == 3) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Cofactor (j, i) from the minor without row j and column i.
                const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
                // The cyclic indices already carry the cofactor sign. For i = 0, j = 1 the rows
                // are 2, 0 and the columns 1, 2, giving a(2, 1) * a(0, 2) - a(2, 2) * a(0, 1).
                b(i, j) = (a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0)) / det;
            }
    }
    Array<double, 2> inverse = identityOfDim();
    for (int i = 0; i < dim_; ++i) {
        double shift = 0.0;
        for (int j = 0; j < dim_; ++j) {
            inverse(i, j) = b(i, j);
            // The inverse of y = B x + t has the translation -inverse(B) t. In one dimension, y =
            // 2x + 3 gives b = 0.5 and shift = -1.5.
            shift -= b(i, j) * a(j, dim_);
        }
        inverse(i, dim_) = shift;
    }
    matrix_ = std::move(inverse);
    return *this;
}

// Turns a map of the plane into one of space that leaves z alone. The translation moves from
// column 2 to column 3, and the added 1 on the diagonal keeps the determinant, so the orientation
// flag still holds.
Transform& Transform::embed()
{
    if (matrix_.dim(0) != 3) badInputs(__LINE__);
    Array<double, 2> m(4, 4);
    for (int i = 0; i < 2; ++i) {
        m(i, 0) = matrix_(i, 0);
        m(i, 1) = matrix_(i, 1);
        m(i, 3) = matrix_(i, 2);
    }
    m(2, 2) = 1.0;
    m(3, 3) = 1.0;
    dim_ = 3;
    matrix_ = std::move(m);
    return *this;
}

// Puts the singular values into scale and the factor v into rotation, which must already have the
// same dimension. A failed decomposition throws before rotation is touched.
void Transform::decompose(Array<double, 1>& scale, Transform& rotation) const
{
    if (rotation.dim_ != dim_ || rotation.matrix_.numel() != matrix_.numel()) badInputs(__LINE__);
    Array<double, 2> linear(dim_, dim_), u(dim_, dim_), v(dim_, dim_);
    for (int i = 0; i < dim_; ++i)
        for (int j = 0; j < dim_; ++j) linear(i, j) = matrix_(i, j);
    if (vnarray::svd('N', 'S', linear, u, scale, v, 0) != 0) badInputs(__LINE__);
    // Clears whatever rotation held before, including its translation column.
    for (std::size_t k = 0; k < rotation.matrix_.numel(); ++k) rotation.matrix_[k] = 0.0;
    for (int i = 0; i < dim_; ++i)
        for (int j = 0; j < dim_; ++j) rotation.matrix_(i, j) = v(i, j);
    rotation.matrix_(dim_, dim_) = 1.0;
    rotation.conformal_ = true;
    // An orthogonal factor can also be a reflection, so its orientation is read from the
    // determinant.
    rotation.orientationPreserving_ = rotation.getDet() > 0;
}

}  // namespace vngeom
