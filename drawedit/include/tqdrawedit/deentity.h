#pragma once

#include "tqdrawedit/deboundingbox.h"
#include "tqdrawedit/deentitymarking.h"
#include "tqdrawedit/deentitytype.h"
#include "tqdrawedit/rdentity.h"
#include "tqdrawedit/tqdrawedit_export.h"

class OSerialStream;
class ISerialStream;
class PlaneScreenMap;

// Base of everything the sketch editor shows, picks, marks or drags.
class TQDRAWEDIT_API DEEntity {
public:
    virtual ~DEEntity();

    virtual RDEntity getRDEntity() const = 0;
    // True unless Undraggable is set.
    virtual bool isDraggable() const;
    // The entity header: id, type, marking, reserved, one int each.
    virtual void serializeRaw(OSerialStream& out) const;
    // Reads the header in the same order, unchecked.
    virtual void deserializeRaw(ISerialStream& in);
    // 1 for points, vertices and edges, 2 for every other type.
    virtual int induceRenderPolicyImpl() const;

    DEEntityType type;
    int id;
    DEEntityMarking marking;
    int reserved = 0;

protected:
    DEEntity(DEEntityType type, int id, DEEntityMarking marking);
    DEEntity(const DEEntity&) = default;
    DEEntity(DEEntity&&) = default;
    DEEntity& operator=(const DEEntity&) = default;
    DEEntity& operator=(DEEntity&&) = default;
};

// A whole sketch object: a drawn point or curve, or a constraint or dimension symbol.
class TQDRAWEDIT_API DEObject : public DEEntity {
public:
    // {id, -1, type}.
    RDEntity getRDEntity() const override;
    virtual DEBoundingBox getBoundingBox() const = 0;

protected:
    DEObject(DEEntityType type, int id, DEEntityMarking marking);
    DEObject(const DEObject&) = default;
    DEObject(DEObject&&) = default;
    DEObject& operator=(const DEObject&) = default;
    DEObject& operator=(DEObject&&) = default;
};

// A part of an object: a sketch vertex or edge, or a piece of a symbol.
class TQDRAWEDIT_API DEPart : public DEEntity {
public:
    // {parent's id, own id, own type}.
    RDEntity getRDEntity() const override;
    virtual const DEObject* getParent() const = 0;
    virtual DEBoundingBox calcBoundingBox(const PlaneScreenMap& map) const = 0;

protected:
    DEPart(DEEntityType type, int id, DEEntityMarking marking);
    DEPart(const DEPart&) = default;
    DEPart(DEPart&&) = default;
    DEPart& operator=(const DEPart&) = default;
    DEPart& operator=(DEPart&&) = default;
};
