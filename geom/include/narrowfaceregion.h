#pragma once

#include "tqgeom_export.h"

#include <memory>

namespace vngeom {

// A point on a face boundary: an edge and the arc length along its edge polygon from the
// edge's own start; (-1, -1) when unset. Order is exact, equality allows 1e-14 in the
// parameter, so two equal points can still be ordered.
struct TQGEOM_API EdgePoint {
    EdgePoint() = default;
    EdgePoint(int edge, double param) : edge(edge), param(param) {}

    int edge = -1;
    double param = -1.0;
};

// By edge, then by parameter.
TQGEOM_API bool operator<(const EdgePoint& a, const EdgePoint& b);
TQGEOM_API bool operator==(const EdgePoint& a, const EdgePoint& b);

// Two boundary points found close to each other, the smaller first in EdgePoint order, with
// the square of their distance and where they lie. Ordered by type, squared distance, first
// and second point, all exactly; equal when neither is less.
struct TQGEOM_API NarrowPointPair {
    enum Type : int { VertexVertex = 0, VertexEdge = 1, EdgeEdge = 2 };

    NarrowPointPair(EdgePoint a, EdgePoint b, double squaredDistance, Type type);

    EdgePoint first;
    EdgePoint second;
    double squaredDistance;
    Type type;
};

TQGEOM_API bool operator<(const NarrowPointPair& a, const NarrowPointPair& b);
TQGEOM_API bool operator==(const NarrowPointPair& a, const NarrowPointPair& b);

// The segment between display points index and index + 1 of an edge's display polyline.
struct ElemEdg {
    ElemEdg(int edge, int index) : edge(edge), index(index) {}

    int edge;
    int index;
};

// The base of every narrow-region object, held only through shared pointers made for its
// concrete class: an update stamp that steps shared objects once per update pass, and a
// memoised deep copy that copies a graph of such objects with its sharing kept.
class TQGEOM_API NarrowFaceRegionsUpdateCopy {
public:
    NarrowFaceRegionsUpdateCopy& operator=(const NarrowFaceRegionsUpdateCopy&) = delete;

    // Steps the stamp and returns the new value.
    virtual int stepUpdateStamp();
    // The memoised copy, made by makeCopy when there is none.
    virtual std::shared_ptr<NarrowFaceRegionsUpdateCopy> getCopy();
    // Empties the memo of this object and of every object it references.
    virtual void clearCopy() = 0;
    // A new object of the same class referencing the copies of the referenced objects, with
    // stamp 0 and no memo.
    virtual std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() = 0;

    int getUpdateStamp() const { return updateStamp; }
    const std::shared_ptr<NarrowFaceRegionsUpdateCopy>& getCopyCache() const { return copyCache; }

protected:
    NarrowFaceRegionsUpdateCopy() = default;
    explicit NarrowFaceRegionsUpdateCopy(int updateStamp) : updateStamp(updateStamp) {}
    // A copy starts with stamp 0 and no memo.
    NarrowFaceRegionsUpdateCopy(const NarrowFaceRegionsUpdateCopy&) {}
    // Never destroyed through this base: the shared pointers delete the concrete class.
    ~NarrowFaceRegionsUpdateCopy() = default;

    // Empties this object's own memo, for clearCopy.
    void clearOwnCopy() { copyCache.reset(); }

private:
    int updateStamp = 0;
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> copyCache;
};

}  // namespace vngeom
