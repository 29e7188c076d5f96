#pragma once

#include "tqarray/array.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"
#include "vnvec/tqboolvector.h"

#include <ostream>

namespace vngeom {

// Three-dimensional axis-aligned box of two corners, without heap storage. Empty (corners
// (0, 0, 0) and (-1, -1, -1)) when the lower x lies above the upper x.
class TQGEOM_API Box3 {
public:
    Box3();
    Box3(const Array<double, 2>& minCoord, const Array<double, 2>& maxCoord);
    explicit Box3(const Array<double, 2>& points);
    Box3(int n, const vnvec::DVec3* points);

    // The bounds of the rows present (at most three) over the columns; no points change nothing.
    void set(const Array<double, 2>& points);
    void set(int n, const vnvec::DVec3* points);

    bool isEmpty() const { return minCoord_[0] > maxCoord_[0]; }
    const vnvec::DVec3& getMinCoord() const { return minCoord_; }
    const vnvec::DVec3& getMaxCoord() const { return maxCoord_; }

    double getScale() const;
    double getMaxLength() const;
    void getCorners(Array<double, 2>& corners) const;

    bool contains(const Box3& other, double relTol) const;
    int contains(const Array<double, 2>& points, bool useTol) const;
    int contains(const Array<double, 2>& points, double relTol) const;
    int contains(const Array<double, 2>& points, vnvec::TqBoolVector& inside) const;
    int contains(const Array<double, 3>& points, vnvec::TqBoolVector& inside) const;
    double getDistanceTo(vnvec::DVec3 p) const;
    bool intersects(const Box3& other) const
    {
        if (isEmpty() || other.isEmpty()) return false;
        for (int i = 0; i < 3; ++i) {
            const double l = other.minCoord_[i], u = other.maxCoord_[i];
            if (!((l <= maxCoord_[i] && l >= minCoord_[i]) || (u >= minCoord_[i] && l <= minCoord_[i]))) return false;
        }
        return true;
    }

    Box3& extend(const Box3& other);
    Box3& extend(double margin);
    Box3& scale(double factor);
    Box3& intersect(const Box3& other, double relTol);

    std::ostream& toStream(std::ostream& os) const;

private:
    void makeEmpty();

    vnvec::DVec3 minCoord_;
    vnvec::DVec3 maxCoord_;
};

}  // namespace vngeom
