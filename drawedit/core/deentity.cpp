/*
 * Holds the type, id and marking that drawing entities share, writes them to a stream and reads
 * them back. Objects and parts differ in how they identify themselves: an object by its own id, a
 * part by its parent's id plus its own.
 */
#include "tqdrawedit/deentity.h"

#include "tqutil/serialstream.h"

DEEntity::DEEntity(DEEntityType type, int id, DEEntityMarking marking) : type(type), id(id), marking(marking) {}

DEEntity::~DEEntity() = default;

bool DEEntity::isDraggable() const { return !hasAnyBit(marking, DEEntityMarking::Undraggable); }

void DEEntity::serializeRaw(OSerialStream& out) const
{
    // deserializeRaw reads in this same order, with both enums as int; change the two together.
    out << id << static_cast<int>(type) << static_cast<int>(marking) << reserved;
}

void DEEntity::deserializeRaw(ISerialStream& in)
{
    int typeValue = 0;
    int markingValue = 0;
    in >> id >> typeValue >> markingValue >> reserved;
    type = static_cast<DEEntityType>(typeValue);
    marking = static_cast<DEEntityMarking>(markingValue);
}

int DEEntity::induceRenderPolicyImpl() const
{
    const bool drawnAsGeometry = type == DEEntityType::PointObject || type == DEEntityType::VertexPart ||
                                 type == DEEntityType::EdgePart;
    return drawnAsGeometry ? 1 : 2;
}

DEObject::DEObject(DEEntityType type, int id, DEEntityMarking marking) : DEEntity(type, id, marking) {}

// The -1 in the part position says that the object itself is meant.
RDEntity DEObject::getRDEntity() const { return {id, -1, type}; }

DEPart::DEPart(DEEntityType type, int id, DEEntityMarking marking) : DEEntity(type, id, marking) {}

// Needs a parent, so a part must belong to an object before this is called.
RDEntity DEPart::getRDEntity() const { return {getParent()->id, id, type}; }
