/*
 * Implements a sketch vertex, which renders as one float point and flags itself changed when
 * moved.
 */
#include "tqdrawedit/devertex.h"

DEVertex::DEVertex(const DERenderObject* object, int id, DEEntityMarking marking)
    : DESketchPart(DEEntityType::VertexPart, id, marking), object(object), pos(0.0, 0.0)
{
}

int DEVertex::getNumberOfRenderVertices() const { return 1; }

void DEVertex::fillRenderVertices(DERenderVerticesCollector& collector) const
{
    collector.addVertex(static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

const DERenderObject* DEVertex::getObject() const { return object; }

DEBoundingBox DEVertex::getBoundingBox() const { return {pos.x(), pos.x(), pos.y(), pos.y()}; }

void DEVertex::setPos(const vnvec::DVec2& p)
{
    // Squared lengths turn 1e-20 into a relative 1e-10, so rounding noise on a large coordinate
    // raises no flag.
    if (!changed && (pos - p).norm2() > 1e-20 * pos.norm2()) setChanged();
    pos = p;
}
