#pragma once

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/derenderverticescollector.h"
#include "tqdrawedit/tqdrawedit_export.h"

class DERenderObject;

// A vertex or edge of a render object.
class TQDRAWEDIT_API DESketchPart : public DEPart {
public:
    // Through the owner: derenderobject.cpp.
    // False when Undraggable is set, else whether the owning object is draggable. This,
    // getParent and setChanged ask the owner and are defined with DERenderObject.
    bool isDraggable() const override;
    // The owning render object.
    const DEObject* getParent() const override;
    // The part's own: desketchpart.cpp.
    // The part's own box; the map is not consulted.
    DEBoundingBox calcBoundingBox(const PlaneScreenMap& map) const override;

    virtual int getNumberOfRenderVertices() const = 0;
    virtual void fillRenderVertices(DERenderVerticesCollector& collector) const = 0;
    virtual const DERenderObject* getObject() const = 0;
    virtual DEBoundingBox getBoundingBox() const = 0;

    // The OR of six terms, each its bit or None: Auxiliary when auxiliary, Undraggable unless
    // draggable, Unpickable unless pickable, Fixed, Extra1 and Extra2 when set.
    static DEEntityMarking getMarkingMask(bool auxiliary, bool draggable, bool pickable, bool fixed, bool extra1,
                                          bool extra2);

    // Change reports: derenderobject.cpp.
    // Reports the part to its object's manager once per change cycle.
    void setChanged();

    // Reported in the current change cycle.
    bool changed = false;

protected:
    DESketchPart(DEEntityType type, int id, DEEntityMarking marking);
    DESketchPart(const DESketchPart&) = default;
    DESketchPart(DESketchPart&&) = default;
    DESketchPart& operator=(const DESketchPart&) = default;
    DESketchPart& operator=(DESketchPart&&) = default;
};
