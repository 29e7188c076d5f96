#pragma once

#include "deentitymarking.h"
#include "draweditmanager.h"
#include "tqdrawedit_export.h"

#include <vector>

class DEEntity;
class DESelectionState;
class IDEOperationCallback;
struct DEEntityEvent;
struct DEMouseState;
struct DEOperationInput;
struct RDEntity;

// An interactive operation of one sketch, owned by its manager and driven by its events,
// box selections and sketch actions.
class TQDRAWEDIT_API DEOperation {
public:
    virtual ~DEOperation();

    virtual void activate() = 0;
    virtual void deactivate() = 0;
    // True when the event moved sketch geometry.
    virtual bool handleEntityEvent(const DEEntityEvent& event) = 0;
    virtual void boxSelect(const DEMouseState& state, const std::vector<int>& symbolIds,
                           const std::vector<RDEntity>& parts, bool select) = 0;
    virtual void runSketchAction(DEDrawSketchAction action, int argument) = 0;
    virtual bool allowsMarking(const DEEntity& entity) const = 0;
    virtual bool allowsSelection(const DEEntity& entity) const = 0;

    // Whether the entity may take the marking as a sibling: the selection, hover and sibling
    // hover marks need an existing entity (passing allowsSelection or allowsMarking for the
    // first two) of type None or of a type the host lets select; other marks always may.
    bool isMarkAllowed(const RDEntity& e, DEEntityMarking marking) const;

    DEOperationMode getMode() const { return mode; }

protected:
    DEOperation(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input,
                DEOperationMode mode);

    DrawEditManager& manager;
    IDEOperationCallback* callback;
    DESelectionState& selectionState;
    DEOperationMode mode;
};

// The permissions of the editing and selection-widget operations: a pickable or draggable
// entity can be hovered when the selection filter lets it; it can be selected when the filter does.
class TQDRAWEDIT_API DEOperationFilterPermissions : public DEOperation {
public:
    bool allowsMarking(const DEEntity& entity) const override;
    bool allowsSelection(const DEEntity& entity) const override;

protected:
    using DEOperation::DEOperation;
};
