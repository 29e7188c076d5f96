/*
 * Keeps an axis-aligned box in d dimensions as two columns of d lower and d upper bounds and
 * answers containment, overlap and distance queries on it. Dimension 0 stands for the empty box,
 * and several methods settle that case before they compare dimensions. Relative tolerances become
 * distances through the longest edge of a box, while the queries that fill a bit vector share one
 * exact test. The modifying methods change the bounds in place and return the box itself, so calls
 * can be chained.
 */
#include "tqgeom/box.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

namespace vngeom {

namespace {

Array<double, 2> columnOf(std::initializer_list<double> values)
{
    Array<double, 2> a(values.size(), 1);
    std::copy(values.begin(), values.end(), a.data());
    return a;
}

// A zero relTol skips the product because 0 times an infinite length is NaN, which would spoil the
// comparisons. Otherwise 1e-4 on a longest edge of 50 gives 0.005.
double toleranceDistance(double relTol, double maxLength) { return relTol == 0 ? 0.0 : relTol * maxLength; }

}  // namespace

Box::Box() = default;

Box::Box(double minCoord, double maxCoord) : minCoord_(columnOf({minCoord})), maxCoord_(columnOf({maxCoord})) {}

// Only the number of bounds is compared; that each minimum is at most its maximum is left to the
// caller.
Box::Box(const Array<double, 2>& minCoord, const Array<double, 2>& maxCoord) : minCoord_(minCoord), maxCoord_(maxCoord)
{
    // Every operation reads d bounds from both arrays.
    if (minCoord.numel() != maxCoord.numel()) throw vnbase::Exception("box", __LINE__, "Internal_error_geometry_decomposition");
}

Box::Box(const vnvec::DVec2& minCoord, const vnvec::DVec2& maxCoord)
    : minCoord_(columnOf({minCoord[0], minCoord[1]})), maxCoord_(columnOf({maxCoord[0], maxCoord[1]}))
{
}

Box::Box(const vnvec::DVec3& minCoord, const vnvec::DVec3& maxCoord)
    : minCoord_(columnOf({minCoord[0], minCoord[1], minCoord[2]})),
      maxCoord_(columnOf({maxCoord[0], maxCoord[1], maxCoord[2]}))
{
}

// Each column is a point and each row an axis: (1,5) and (3,2) give the bounds (1,2) and (3,5).
Box::Box(const Array<double, 2>& points)
{
    // Without points there are no bounds: the empty box.
    if (points.dim(1) == 0) return;
    const std::size_t d = points.dim(0);
    minCoord_ = Array<double, 2>(d, 1);
    maxCoord_ = Array<double, 2>(d, 1);
    for (std::size_t i = 0; i < d; ++i) {
        // The first point seeds both bounds, so no artificial start value can survive into the
        // result.
        minCoord_[i] = maxCoord_[i] = points(i, 0);
        for (std::size_t k = 1; k < points.dim(1); ++k) {
            minCoord_[i] = std::min(minCoord_[i], points(i, k));
            maxCoord_[i] = std::max(maxCoord_[i], points(i, k));
        }
    }
}

double Box::getScale() const
{
    if (getDim() == 0) return 0.0;
    const double* lo = minCoord_.data();
    const double* hi = maxCoord_.data();
    // With ordered bounds this is the largest absolute coordinate: [-5,2] x [1,3] gives max(3, 5)
    // = 5.
    return std::max(*std::max_element(hi, hi + getDim()), -*std::min_element(lo, lo + getDim()));
}

double Box::getMaxLength() const
{
    if (getDim() == 0) return 0.0;
    double length = maxCoord_[0] - minCoord_[0];
    for (int i = 1; i < getDim(); ++i) length = std::max(length, maxCoord_[i] - minCoord_[i]);
    return length;
}

void Box::getCorners(Array<double, 2>& corners) const
{
    const int d = getDim();
    // Without the test for d == 0 the shift would give one corner for an empty box. Bit i of the
    // column number j picks the upper bound on axis i, so d = 2 yields (lo,lo), (hi,lo), (lo,hi),
    // (hi,hi).
    const std::size_t n = d == 0 ? 0 : std::size_t{1} << d;
    corners.resize(static_cast<std::size_t>(d), n);
    for (std::size_t j = 0; j < n; ++j)
        for (int i = 0; i < d; ++i) corners(i, j) = (j >> i) & 1 ? maxCoord_[i] : minCoord_[i];
}

bool Box::contains(const Box& other, double relTol) const
{
    // The empty box lies in every box, including another empty one, so this comes before the
    // dimension test.
    if (other.getDim() == 0) return true;
    if (other.getDim() != getDim()) return false;
    // The slack depends on this box, not on the other: [0,10] with relTol 0.01 has t = 0.1 and so
    // accepts [-0.05,10.05].
    const double t = toleranceDistance(relTol, getMaxLength());
    for (int i = 0; i < getDim(); ++i)
        if (minCoord_[i] - t > other.minCoord_[i] || other.maxCoord_[i] > maxCoord_[i] + t) return false;
    return true;
}

// The conditional yields a double, which selects the overload below rather than this one again.
int Box::contains(const Array<double, 2>& points, bool useTol) const { return contains(points, useTol ? 1e-4 : 0.0); }

// Returns how many points lie inside, not whether all do; a caller wanting the latter compares
// with the number of columns.
int Box::contains(const Array<double, 2>& points, double relTol) const
{
    if (static_cast<int>(points.dim(0)) != getDim()) return 0;
    return containsWithAbsTol(points, toleranceDistance(relTol, getMaxLength()));
}

int Box::containsWithAbsTol(const Array<double, 2>& points, double absTol) const
{
    if (static_cast<int>(points.dim(0)) != getDim()) return 0;
    int count = 0;
    for (std::size_t k = 0; k < points.dim(1); ++k) {
        bool inside = true;
        for (int i = 0; i < getDim() && inside; ++i)
            inside = !(minCoord_[i] - absTol > points(i, k) || points(i, k) > maxCoord_[i] + absTol);
        count += inside ? 1 : 0;
    }
    return count;
}

bool Box::contains(const vnvec::DVec2& p, double relTol) const
{
    if (getDim() != 2) return false;
    return containsWithAbsTol(p, toleranceDistance(relTol, getMaxLength()));
}

bool Box::containsWithAbsTol(const vnvec::DVec2& p, double absTol) const
{
    if (getDim() != 2) return false;
    for (int i = 0; i < 2; ++i)
        if (p[i] < minCoord_[i] - absTol || p[i] > maxCoord_[i] + absTol) return false;
    return true;
}

// The callable returns axis i of point k, which lets one loop serve several point layouts. Callers
// must already have matched the dimensions and sized the bit vector to n. Bounds are inclusive and
// no tolerance applies.
template <typename Coordinate>
int Box::flagInside(int n, Coordinate coordinate, vnvec::TqBoolVector& inside) const
{
    int count = 0;
    for (int k = 0; k < n; ++k) {
        bool in = true;
        for (int i = 0; i < getDim() && in; ++i) {
            const double x = coordinate(k, i);
            in = minCoord_[i] <= x && x <= maxCoord_[i];
        }
        if (in) {
            inside.set(k);
            ++count;
        } else {
            // Bits are cleared as well as set, so values from an earlier use of the vector do not
            // remain.
            inside.clear(k);
        }
    }
    return count;
}

int Box::contains(const Array<double, 2>& points, vnvec::TqBoolVector& inside) const
{
    const int n = static_cast<int>(points.dim(1));
    // Sizing comes before the dimension test, so even a mismatch leaves one cleared bit per point.
    inside.resize(n);
    if (static_cast<int>(points.dim(0)) != getDim()) {
        inside.clearAll();
        return 0;
    }
    return flagInside(n, [&](int k, int i) { return points(i, k); }, inside);
}

int Box::contains(const Array<double, 3>& points, vnvec::TqBoolVector& inside) const
{
    const int n = static_cast<int>(points.dim(1));
    inside.resize(n);
    // Only slice 0 of the third array dimension is tested, and it must exist before it is read.
    if (static_cast<int>(points.dim(0)) != getDim() || points.dim(2) == 0) {
        inside.clearAll();
        return 0;
    }
    return flagInside(n, [&](int k, int i) { return points(i, k, 0); }, inside);
}

int Box::contains(int n, const vnvec::DVec2* points, vnvec::TqBoolVector& inside) const
{
    // A negative count is treated as no points, before it reaches resize.
    n = std::max(n, 0);
    inside.resize(n);
    if (getDim() != 2) {
        inside.clearAll();
        return 0;
    }
    return flagInside(n, [&](int k, int i) { return points[k][i]; }, inside);
}

int Box::contains(int n, const vnvec::DVec3* points, vnvec::TqBoolVector& inside) const
{
    n = std::max(n, 0);
    inside.resize(n);
    if (getDim() != 3) {
        inside.clearAll();
        return 0;
    }
    return flagInside(n, [&](int k, int i) { return points[k][i]; }, inside);
}

// Sums the squared gap on each axis, which is 0 between the bounds. For the unit cube and
// (4,5,0.5) the gaps are 3, 4 and 0, so the distance is 5. Axes beyond the third are ignored, and
// an empty box gives 0.
double Box::getDistanceTo(vnvec::DVec3 p) const
{
    double sum = 0.0;
    for (int i = 0; i < std::min(getDim(), 3); ++i) {
        const double gap = p[i] < minCoord_[i] ? minCoord_[i] - p[i] : p[i] > maxCoord_[i] ? p[i] - maxCoord_[i] : 0.0;
        sum += gap * gap;
    }
    return std::sqrt(sum);
}

// The caller passes its own line so that the exception points to the operation that failed.
void Box::checkSameDim(const Box& other, int line) const
{
    if (other.getDim() != getDim()) throw vnbase::Exception("box", line, "Internal_error_geometry_decomposition");
}

bool Box::intersects(const Box& other) const
{
    if (getDim() == 0 || other.getDim() == 0) return false;
    checkSameDim(other, __LINE__);
    for (int i = 0; i < getDim(); ++i) {
        const double l = other.minCoord_[i], u = other.maxCoord_[i];
        const double lo = minCoord_[i], hi = maxCoord_[i];
        // Two closed intervals meet exactly when the lower end of one lies in the other. Touching
        // counts: [0,2] and [2,3] intersect.
        if (!((l <= hi && l >= lo) || (u >= lo && l <= lo))) return false;
    }
    return true;
}

Box& Box::extend(const Box& other)
{
    if (other.getDim() == 0) return *this;
    // An empty box takes over the other's dimension and bounds. This must precede checkSameDim,
    // which would throw for 0 against d.
    if (getDim() == 0) return *this = other;
    checkSameDim(other, __LINE__);
    for (int i = 0; i < getDim(); ++i) {
        minCoord_[i] = std::min(minCoord_[i], other.minCoord_[i]);
        maxCoord_[i] = std::max(maxCoord_[i], other.maxCoord_[i]);
    }
    return *this;
}

Box& Box::extend(double value, int axis)
{
    if (axis < 0 || axis >= getDim()) throw vnbase::Exception("box", __LINE__, "Internal_error_geometry_decomposition");
    // At most one bound moves: on [0,5] the value 7 gives [0,7], -1 gives [-1,5] and 3 changes
    // nothing.
    if (value < minCoord_[axis])
        minCoord_[axis] = value;
    else
        maxCoord_[axis] = std::max(maxCoord_[axis], value);
    return *this;
}

Box& Box::extend(double margin)
{
    for (int i = 0; i < getDim(); ++i) {
        minCoord_[i] -= margin;
        maxCoord_[i] += margin;
    }
    return *this;
}

// Scales about the coordinate origin, not the centre: factor 3 turns [2,4] into [6,12]. A negative
// factor would reverse the order of the bounds.
Box& Box::scale(double factor)
{
    for (int i = 0; i < getDim(); ++i) {
        minCoord_[i] *= factor;
        maxCoord_[i] *= factor;
    }
    return *this;
}

Box& Box::intersect(const Box& other, double relTol)
{
    if (getDim() == 0) return *this;
    if (other.getDim() == 0) return *this = Box();
    checkSameDim(other, __LINE__);
    // Both slacks are taken before the loop, since it changes the bounds that getMaxLength reads.
    // Each box is widened by its own slack, so the result can exceed this box: [0,10] with itself
    // at relTol 0.01 gives [-0.1,10.1].
    const double a = toleranceDistance(relTol, getMaxLength());
    const double b = toleranceDistance(relTol, other.getMaxLength());
    for (int i = 0; i < getDim(); ++i) {
        minCoord_[i] = std::max(other.minCoord_[i] - b, minCoord_[i] - a);
        maxCoord_[i] = std::min(other.maxCoord_[i] + b, maxCoord_[i] + a);
        // The strict comparison keeps flat results: [0,2] with [2,5] leaves [2,2]. One disjoint
        // axis discards everything, including axes already cut.
        if (maxCoord_[i] < minCoord_[i]) return *this = Box();
    }
    return *this;
}

// Clamps both ends into the other box. Unlike intersect, a disjoint interval collapses onto the
// nearest bound: onto [3,5], [0,1] becomes [3,3] and [7,9] becomes [5,5]. An empty box is accepted
// only together with another empty one.
Box& Box::projectTo(const Box& other)
{
    checkSameDim(other, __LINE__);
    for (int i = 0; i < getDim(); ++i) {
        const double l = other.minCoord_[i], u = other.maxCoord_[i];
        if (l > minCoord_[i]) {
            minCoord_[i] = l;
            maxCoord_[i] = std::max(maxCoord_[i], l);
        }
        if (maxCoord_[i] > u) {
            maxCoord_[i] = u;
            minCoord_[i] = std::min(minCoord_[i], u);
        }
    }
    return *this;
}

std::ostream& Box::toStream(std::ostream& os) const
{
    os << "Box ";
    if (getDim() == 0) os << "(empty) ";
    for (int i = 0; i < getDim(); ++i) os << "(" << minCoord_[i] << "," << maxCoord_[i] << ") ";
    return os;
}

}  // namespace vngeom
