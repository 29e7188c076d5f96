#include "desketchpart.h"

#include "derenderobject.h"

DERenderVerticesCollector::~DERenderVerticesCollector() = default;

DESketchPart::DESketchPart(DEEntityType type, int id, DEEntityMarking marking) : DEPart(type, id, marking) {}

bool DESketchPart::isDraggable() const
{
    if (hasAnyBit(marking, DEEntityMarking::Undraggable)) return false;
    return getObject()->draggable;
}

const DEObject* DESketchPart::getParent() const { return getObject(); }

DEBoundingBox DESketchPart::calcBoundingBox(const PlaneScreenMap&) const { return getBoundingBox(); }

DEEntityMarking DESketchPart::getMarkingMask(bool auxiliary, bool draggable, bool pickable, bool fixed, bool extra1,
                                             bool extra2)
{
    const auto term = [](bool on, DEEntityMarking bit) { return on ? bit : DEEntityMarking::None; };
    return term(auxiliary, DEEntityMarking::Auxiliary) | term(!draggable, DEEntityMarking::Undraggable) |
           term(!pickable, DEEntityMarking::Unpickable) | term(fixed, DEEntityMarking::Fixed) |
           term(extra1, DEEntityMarking::Extra1) | term(extra2, DEEntityMarking::Extra2);
}

void DESketchPart::setChanged()
{
    if (changed) return;
    getObject()->addChangedEntityToDEM(this);
    changed = true;
}
