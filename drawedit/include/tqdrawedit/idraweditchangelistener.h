#pragma once

#include "tqdrawedit/tqdrawedit_export.h"

class DEEntity;

// The kind of a change notification: 0 and 1 reserved per-entity changes, 2 an entity's
// geometry, 3 an entity's marking (the data carry the bits), 4 the whole sketch.
using DEEntityChangeType = int;

inline constexpr DEEntityChangeType DEChangeReserved0 = 0;
inline constexpr DEEntityChangeType DEChangeReserved1 = 1;
inline constexpr DEEntityChangeType DEChangeGeometry = 2;
inline constexpr DEEntityChangeType DEChangeMarking = 3;
inline constexpr DEEntityChangeType DEChangeAll = 4;

// Passed with change notifications; null for changes 2 and 4.
struct DEEntityChangeData {
    // For change 3: the marking bits set or cleared.
    int marking = 0;
};

// The host's receiver of change notifications, called synchronously in the order of adding.
class TQDRAWEDIT_API IDrawEditChangeListener {
public:
    virtual ~IDrawEditChangeListener();
    // The DEEntityType bits of the entities this listener is told about.
    virtual int getEntityTypeMask() const = 0;
    virtual void onReservedChange0(const DEEntity* entity, const DEEntityChangeData* data) = 0;
    virtual void onReservedChange1(const DEEntity* entity, const DEEntityChangeData* data) = 0;
    virtual void onGeometryChanged(const DEEntity* entity, const DEEntityChangeData* data) = 0;
    virtual void onMarkingChanged(const DEEntity* entity, const DEEntityChangeData* data) = 0;
    virtual void onAllChanged(const DEEntityChangeData* data) = 0;
};
