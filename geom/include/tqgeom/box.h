#pragma once

#include "tqarray/array.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"
#include "vnvec/tqboolvector.h"

#include <ostream>

namespace vngeom {

// Axis-aligned box of any dimension d, the element count of both bound arrays (read by linear
// index, whatever their shape). The empty box has dimension 0. Bounds are never compared: a
// lower bound above its upper bound is not emptiness. A relTol is multiplied by the greatest
// side length of the box it belongs to; plain overlap tests are closed.
class TQGEOM_API Box {
public:
    Box();
    Box(double minCoord, double maxCoord);
    Box(const Array<double, 2>& minCoord, const Array<double, 2>& maxCoord);
    Box(const vnvec::DVec2& minCoord, const vnvec::DVec2& maxCoord);
    Box(const vnvec::DVec3& minCoord, const vnvec::DVec3& maxCoord);
    // The bounding box of d x n points, one per column; without points the empty box.
    explicit Box(const Array<double, 2>& points);

    int getDim() const { return static_cast<int>(minCoord_.numel()); }
    const Array<double, 2>& getMinCoord() const { return minCoord_; }
    const Array<double, 2>& getMaxCoord() const { return maxCoord_; }

    // The larger of the greatest upper bound and the negated least lower bound; 0 when empty.
    double getScale() const;
    double getMaxLength() const;
    // d x 2^d; coordinate i of corner j is the upper bound when bit i of j is set.
    void getCorners(Array<double, 2>& corners) const;

    bool contains(const Box& other, double relTol) const;
    int contains(const Array<double, 2>& points, bool useTol) const;
    int contains(const Array<double, 2>& points, double relTol) const;
    int containsWithAbsTol(const Array<double, 2>& points, double absTol) const;
    bool contains(const vnvec::DVec2& p, double relTol) const;
    bool containsWithAbsTol(const vnvec::DVec2& p, double absTol) const;
    // One flag per point, without tolerance; all clear on a wrong dimension.
    int contains(const Array<double, 2>& points, vnvec::TqBoolVector& inside) const;
    int contains(const Array<double, 3>& points, vnvec::TqBoolVector& inside) const;
    int contains(int n, const vnvec::DVec2* points, vnvec::TqBoolVector& inside) const;
    int contains(int n, const vnvec::DVec3* points, vnvec::TqBoolVector& inside) const;
    double getDistanceTo(vnvec::DVec3 p) const;
    // "Internal_error_geometry_decomposition" for two non-empty boxes of different dimensions.
    bool intersects(const Box& other) const;

    Box& extend(const Box& other);
    Box& extend(double value, int axis);
    Box& extend(double margin);
    Box& scale(double factor);
    // Each box widened by its own tolerance distance; an empty result is the empty box.
    Box& intersect(const Box& other, double relTol);
    // "Internal_error_geometry_decomposition" for a different dimension.
    Box& projectTo(const Box& other);

    std::ostream& toStream(std::ostream& os) const;

private:
    // The flags of the points that the first d components give, via coordinate(k, i).
    template <typename Coordinate>
    int flagInside(int n, Coordinate coordinate, vnvec::TqBoolVector& inside) const;
    void checkSameDim(const Box& other, int line) const;

    Array<double, 2> minCoord_;
    Array<double, 2> maxCoord_;
};

}  // namespace vngeom
