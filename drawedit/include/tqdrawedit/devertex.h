#pragma once

#include "tqdrawedit/desketchpart.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <boost/container/small_vector.hpp>

// A vertex of a render object, held by value in its object.
class TQDRAWEDIT_API DEVertex : public DESketchPart {
public:
    // Type VertexPart at (0, 0), not changed, no adjacent edges.
    DEVertex(const DERenderObject* object, int id, DEEntityMarking marking);

    // 1.
    int getNumberOfRenderVertices() const override;
    // The position in single precision.
    void fillRenderVertices(DERenderVerticesCollector& collector) const override;
    const DERenderObject* getObject() const override;
    // The zero-size box at the position.
    DEBoundingBox getBoundingBox() const override;

    // Reports a change unless the squared move is at most 1e-20 times the squared length of the
    // old position (or the vertex is already reported); stores p in every case.
    void setPos(const vnvec::DVec2& p);

    // Not owned.
    const DERenderObject* object;
    vnvec::DVec2 pos;
    // Ids of the edges that meet here; two without allocating.
    boost::container::small_vector<int, 2> adjacentEdges;
};
