/*
 * Keeps a box with exactly three axes in two fixed vectors. Since the dimension cannot express
 * emptiness here, an empty box is marked by upper bounds below the lower ones, and the operations
 * that combine boxes ask isEmpty first. Corner and array point queries build a temporary general
 * box and forward to it, while distance, union and intersection work directly on the vectors.
 */
#include "tqgeom/box3.h"

#include "tqgeom/box.h"
#include "tqnutil/dvecutil.h"

#include <algorithm>
#include <cmath>

namespace vngeom {

Box3::Box3() { makeEmpty(); }

Box3::Box3(const Array<double, 2>& minCoord, const Array<double, 2>& maxCoord)
    : minCoord_(dvecutil::createDVec3(minCoord)), maxCoord_(dvecutil::createDVec3(maxCoord))
{
}

// The zeros matter because set writes only the axes it is given: two-row points get [0,0] on the
// third axis, and no points at all leave the single point at the origin, not the empty box.
Box3::Box3(const Array<double, 2>& points) : minCoord_(0, 0, 0), maxCoord_(0, 0, 0) { set(points); }

Box3::Box3(int n, const vnvec::DVec3* points) : minCoord_(0, 0, 0), maxCoord_(0, 0, 0) { set(n, points); }

// -1 lies below 0 on each axis, so the inverted bounds enclose no finite point.
void Box3::makeEmpty()
{
    minCoord_ = vnvec::DVec3(0, 0, 0);
    maxCoord_ = vnvec::DVec3(-1, -1, -1);
}

void Box3::set(const Array<double, 2>& points)
{
    // Without points the earlier bounds stay. The test also guarantees that column 0 exists for
    // the seeding below.
    if (points.numel() == 0) return;
    // Rows past the third are ignored; with fewer than three, the remaining axes keep their
    // bounds.
    const int rows = std::min(static_cast<int>(points.dim(0)), 3);
    for (int i = 0; i < rows; ++i) {
        minCoord_[i] = maxCoord_[i] = points(i, 0);
        for (std::size_t k = 1; k < points.dim(1); ++k) {
            minCoord_[i] = std::min(minCoord_[i], points(i, k));
            maxCoord_[i] = std::max(maxCoord_[i], points(i, k));
        }
    }
}

void Box3::set(int n, const vnvec::DVec3* points)
{
    // Returns before points is read, so the pointer may be null when n is 0.
    if (n < 1) return;
    minCoord_ = maxCoord_ = points[0];
    for (int k = 1; k < n; ++k)
        for (int i = 0; i < 3; ++i) {
            minCoord_[i] = std::min(minCoord_[i], points[k][i]);
            maxCoord_[i] = std::max(maxCoord_[i], points[k][i]);
        }
}

double Box3::getScale() const
{
    if (isEmpty()) return 0.0;
    double scale = 0.0;
    for (int i = 0; i < 3; ++i) scale = std::max({scale, maxCoord_[i], -minCoord_[i]});
    return scale;
}

double Box3::getMaxLength() const
{
    // Starting from 0 makes the length of an empty box 0 rather than -1, so tolerances derived
    // from it vanish.
    double length = 0.0;
    for (int i = 0; i < 3; ++i) length = std::max(length, maxCoord_[i] - minCoord_[i]);
    return length;
}

// The point queries are those of the general box with d = 3.
void Box3::getCorners(Array<double, 2>& corners) const { Box(minCoord_, maxCoord_).getCorners(corners); }

bool Box3::contains(const Box3& other, double relTol) const
{
    // No matching test for this box is needed: against the bounds 0 and -1, an ordered other box
    // fails on the first axis.
    if (other.isEmpty()) return true;
    const double t = relTol == 0 ? 0.0 : relTol * getMaxLength();
    for (int i = 0; i < 3; ++i)
        if (minCoord_[i] - t > other.minCoord_[i] || other.maxCoord_[i] > maxCoord_[i] + t) return false;
    return true;
}

int Box3::contains(const Array<double, 2>& points, bool useTol) const { return contains(points, useTol ? 1e-4 : 0.0); }

int Box3::contains(const Array<double, 2>& points, double relTol) const
{
    // The temporary box has dimension 3, so points with any other number of rows count as 0.
    return Box(minCoord_, maxCoord_).contains(points, relTol);
}

int Box3::contains(const Array<double, 2>& points, vnvec::TqBoolVector& inside) const
{
    return Box(minCoord_, maxCoord_).contains(points, inside);
}

int Box3::contains(const Array<double, 3>& points, vnvec::TqBoolVector& inside) const
{
    return Box(minCoord_, maxCoord_).contains(points, inside);
}

// A point inside or on the surface gives exactly 0, as no axis adds a gap; (1,1,3) is 2 away from
// the unit cube.
double Box3::getDistanceTo(vnvec::DVec3 p) const
{
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double gap = p[i] < minCoord_[i] ? minCoord_[i] - p[i] : p[i] > maxCoord_[i] ? p[i] - maxCoord_[i] : 0.0;
        sum += gap * gap;
    }
    return std::sqrt(sum);
}

Box3& Box3::extend(const Box3& other)
{
    if (other.isEmpty()) return *this;
    // Without this step the zero lower bounds of the empty state would enter the minimum and
    // stretch [5,6] to [0,6].
    if (isEmpty()) return *this = other;
    for (int i = 0; i < 3; ++i) {
        minCoord_[i] = std::min(minCoord_[i], other.minCoord_[i]);
        maxCoord_[i] = std::max(maxCoord_[i], other.maxCoord_[i]);
    }
    return *this;
}

Box3& Box3::extend(double margin)
{
    for (int i = 0; i < 3; ++i) {
        minCoord_[i] -= margin;
        maxCoord_[i] += margin;
    }
    return *this;
}

Box3& Box3::scale(double factor)
{
    minCoord_ *= factor;
    maxCoord_ *= factor;
    return *this;
}

Box3& Box3::intersect(const Box3& other, double relTol)
{
    if (isEmpty()) return *this;
    if (other.isEmpty()) {
        makeEmpty();
        return *this;
    }
    // Computed ahead of the loop because the loop overwrites the bounds that the lengths come
    // from.
    const double a = relTol == 0 ? 0.0 : relTol * getMaxLength();
    const double b = relTol == 0 ? 0.0 : relTol * other.getMaxLength();
    for (int i = 0; i < 3; ++i) {
        minCoord_[i] = std::max(other.minCoord_[i] - b, minCoord_[i] - a);
        maxCoord_[i] = std::min(other.maxCoord_[i] + b, maxCoord_[i] + a);
        if (maxCoord_[i] < minCoord_[i]) {
            makeEmpty();
            // The loop must stop here: the next axis would otherwise cut the freshly reset bounds
            // and could overwrite the empty state.
            break;
        }
    }
    return *this;
}

std::ostream& Box3::toStream(std::ostream& os) const
{
    os << "Box3 ";
    // An empty box prints this mark and then its inverted bounds as well.
    if (isEmpty()) os << "(empty) ";
    for (int i = 0; i < 3; ++i) os << "(" << minCoord_[i] << "," << maxCoord_[i] << ") ";
    return os;
}

}  // namespace vngeom
