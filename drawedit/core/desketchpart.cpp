/*
 * Provides what sketch parts have in common: a screen-related bounding box that falls back to the
 * plain one, and the folding of separate flags into one marking value.
 */
#include "tqdrawedit/desketchpart.h"

DERenderVerticesCollector::~DERenderVerticesCollector() = default;

DESketchPart::DESketchPart(DEEntityType type, int id, DEEntityMarking marking) : DEPart(type, id, marking) {}

DEBoundingBox DESketchPart::calcBoundingBox(const PlaneScreenMap&) const { return getBoundingBox(); }

DEEntityMarking DESketchPart::getMarkingMask(bool auxiliary, bool draggable, bool pickable, bool fixed, bool extra1,
                                             bool extra2)
{
    const auto term = [](bool on, DEEntityMarking bit) { return on ? bit : DEEntityMarking::None; };
    // draggable and pickable enter inverted, since the marking stores the restriction: both true
    // with all other flags false gives None.
    return term(auxiliary, DEEntityMarking::Auxiliary) | term(!draggable, DEEntityMarking::Undraggable) |
           term(!pickable, DEEntityMarking::Unpickable) | term(fixed, DEEntityMarking::Fixed) |
           term(extra1, DEEntityMarking::Extra1) | term(extra2, DEEntityMarking::Extra2);
}
