/*
 * Owns the vertices and edges of a drawable object, derives its bounding box from them, and
 * answers for its sketch parts when they ask about dragging or report a change.
 */
#include "tqdrawedit/derenderobject.h"

DERenderObject::DERenderObject(int id, DEEntityType type, bool draggable)
    : DEObject(type, id, DEEntityMarking::Default), draggable(draggable)
{
}

DERenderObject::DERenderObject(DERenderObject&& other) noexcept
    : DEObject(other),
      draggable(other.draggable),
      boundingBox(other.boundingBox),
      vertices(std::move(other.vertices)),
      edges(std::move(other.edges))
{
    other.vertices.clear();
    other.edges.clear();
    // The vertices still point to the object they were moved from and must be redirected to this
    // one.
    for (DEVertex& vertex : vertices) vertex.object = this;
}

DERenderObject::~DERenderObject() = default;

DEBoundingBox DERenderObject::getBoundingBox() const { return boundingBox; }

void DERenderObject::computeBoundingBox()
{
    DEBoundingBox box;
    for (const DEVertex& vertex : vertices) box.expandWithPoint(vertex.pos);
    // Takes each edge's box as stored, so the edges must have computed theirs beforehand.
    for (const std::shared_ptr<DEEdge>& edge : edges) box.merge(edge->getBoundingBox());
    boundingBox = box;
}

// The part's questions to the object that owns it.

const DEObject* DESketchPart::getParent() const { return getObject(); }

bool DESketchPart::isDraggable() const
{
    if (hasAnyBit(marking, DEEntityMarking::Undraggable)) return false;
    return getObject()->draggable;
}

void DESketchPart::setChanged()
{
    // The flag keeps a part from being reported twice; it is set only once the object has accepted
    // the report.
    if (changed) return;
    getObject()->addChangedEntityToDEM(this);
    changed = true;
}
