#pragma once

#include "tqdrawedit/deentitymarking.h"
#include "tqdrawedit/deoperationhost.h"
#include "tqdrawedit/tqdrawedit_export.h"

#include <functional>
#include <map>
#include <set>
#include <utility>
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
    // A symbol or a symbol part.
    static bool isSymbolEntity(const DEEntity& entity);

protected:
    DEOperation(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input,
                DEOperationMode mode);

    // Removes every hover mark; an entity that still exists also loses its sibling hover marks.
    void clearHoverMarks();
    // Deselects everything; a symbol part takes its siblings with it.
    void clearSelection();
    // Pickable and admitted by the selection filter.
    bool isSelectable(const DEEntity& entity) const;
    // After clearing the hover, an entity that allowsMarking accepts gets the hover mark and its
    // siblings (always for a symbol part, with modifier bit 4 for a vertex or edge) the sibling
    // hover mark, the selected-sibling one when the entity is selected; in toggle style they all
    // get the toggle-hover mark too. Ends with refresh(false).
    void hoverEntity(const DEEntityEvent& event, bool toggleStyle);
    // A toggle click flips the clicked selectable entity's selection; a plain click clears the
    // selection and selects it. Its siblings follow as in hovering, except in single-selection
    // mode. Ends with clearing the hover, selectionChanged and refresh(false).
    void clickSelect(const DEEntityEvent& event, bool toggle);
    // The selected edges and vertices by object, in selection order; vanished entries skipped.
    void groupSelectedParts(std::map<int, std::vector<int>>& edgesByObject,
                            std::map<int, std::vector<int>>& verticesByObject) const;
    // Selects or deselects the sketch parts listed and the parts of the symbols listed that pass
    // the box test, after clearing the hover; reports the selection change.
    void boxSelectParts(const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts, bool select);
    // Action 2 selects every selectable part, action 3 deselects them; in single-selection mode
    // action 2 does nothing when more than one part could be chosen. afterClear, when given,
    // runs between clearing the selection and marking.
    void selectAllParts(DEDrawSketchAction action, const std::function<void()>& afterClear = {});
    // The (feature, symbol) pairs of the selected symbol parts' symbols.
    void addSelectedSymbolFeatures(std::set<std::pair<int, int>>& features) const;
    // Request kind 1 for the entity, or for empty space.
    void sendRightClickRequest(const RDEntity& e);
    // Request kind 0 for an existing entity; a symbol is named by its owning feature.
    void sendDoubleClickRequest(const RDEntity& e);
    // Request kind 4 with the selection grouped by object.
    void sendSelectedPartsRequest();
    // Request kind 5: input refused while the sketch status is 2.
    void sendRefusedRequest();

    // The manager's side of what the operation asks.
    DEOperationHost& host() const { return DEOperationHost::of(manager); }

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
