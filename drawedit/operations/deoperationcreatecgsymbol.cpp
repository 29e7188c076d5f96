/*
 * Creates a constraint symbol from the selected entities, showing a temporary preview that follows
 * the pointer until a click on empty space commits it. A click on an entity changes the selection
 * and rebuilds the preview; committing sends the host's changes and then deletes the temporary
 * symbol. Equal distance, and equal radius unless symbolChoice is 2, can be built in two stages:
 * one empty click fixes the first half, a later one commits both halves as one symbol. While there
 * is no preview, draggable symbol parts can be dragged instead. An id of -1 means that no such
 * symbol exists.
 */
#include "tqdrawedit/deoperationcreatecgsymbol.h"

#include "tqdrawedit/deentityevent.h"
#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/ideoperationcallback.h"
#include "tqutil/exception.h"

using vnvec::DVec2;

namespace {

using M = DEEntityMarking;
using C = DEConstraintType;
using SymbolType = DESymbolDataUtil::DESymbolType;

constexpr const char* DEOPERATIONCREATECGSYMBOL_SOURCE = "deoperationcreatecgsymbol";
constexpr int LINE_UNKNOWN_CGID = 57;
constexpr DEOperationMode CREATE_SYMBOL_MODE = 1;
constexpr int DEOPERATIONCREATECGSYMBOL_FEEDBACK_NONE = 2;
constexpr int REQUEST_SYMBOL_FEATURES = 2;
// dragState is 0 when idle, 1 after a press on a draggable symbol part and 4 once the pointer has
// moved; only a release in state 4 sends changes.
constexpr int PRESSED = 1;
constexpr int DRAGGING = 4;

constexpr int deoperationcreatecgsymbolType(C c) { return static_cast<int>(c); }

// The part a preview of the symbol type places at the pointer.
int cgIdForSymbolType(SymbolType symbolType)
{
    switch (symbolType) {
    case SymbolType::TotalEdgeLength:
        return 1;
    case SymbolType::Angle:
        return 3;
    case SymbolType::Distance:
    case SymbolType::Position:
    case SymbolType::Radius:
    case SymbolType::Coincident:
    case SymbolType::Perpendicular:
    case SymbolType::Tangent:
    case SymbolType::Parallel:
    case SymbolType::Concentric:
        return 0;
    default:
        // placePreview deals with EqualDistance and EqualRadius before it calls this, so those two
        // do not arrive here. A newly added symbol type must be listed above or its preview will
        // throw.
        throw vnbase::Exception(DEOPERATIONCREATECGSYMBOL_SOURCE, LINE_UNKNOWN_CGID, "Unknown cgId");
    }
}

}  // namespace

DEOperationCreateCGSymbol::DEOperationCreateCGSymbol(DrawEditManager& manager, DESelectionState& selectionState,
                                                     const DEOperationInput& input)
    : DEOperation(manager, selectionState, input, CREATE_SYMBOL_MODE),
      constraintType(input.constraintType),
      symbolChoice(input.symbolChoice)
{
}

void DEOperationCreateCGSymbol::activate()
{
    previewSymbolId = -1;
    // Refused ids are collected first, because unmarking them inside the loop would change the
    // selection being iterated.
    std::vector<RDEntity> refused;
    for (const auto& [e, click] : selectionState.selectedEntities) {
        // Symbols and their parts are dropped whatever the filter says, while other entities go
        // only when allowsSelection refuses them.
        if (e.type == DEEntityType::CgSymbolObject || isOfType(e.type, DESymbolPartTypes)) {
            refused.push_back(e);
            continue;
        }
        const DEEntity* entity = host().getEntity(e);
        if (entity && !allowsSelection(*entity)) refused.push_back(e);
    }
    for (const RDEntity& e : refused) host().markEntity(e, M::Selected, false, true);
    callback->selectionChanged(manager);
    DVec2 position(0.0, 0.0);
    if (!selectionState.selectedEntities.empty()) {
        const auto& [latest, click] = selectionState.selectedEntities.back();
        position = DESelectionState::getClickCoord(click, latest, manager);
    }
    // Accepting a complete selection lets entities chosen before activation fill both halves at
    // once, for example four entries for equal distance.
    updatePreview(position, true);
    // In automatic mode the preview waits for the user's click. Otherwise it is committed right
    // here, except for a two-stage type that has only its first half and must wait for the second.
    if (automatic()) {
        callback->setPressActive(previewSymbolId != -1);
        callback->refresh(false);
    } else if (previewSymbolId != -1) {
        const bool twoStage = constraintType == deoperationcreatecgsymbolType(C::EqualDistance) || constraintType == deoperationcreatecgsymbolType(C::EqualRadius);
        if (twoStage && isFirstStageComplete()) {
            callback->setPressActive(true);
            callback->refresh(false);
        } else {
            commitPreview();
            callback->finishedOnActivation();
        }
    }
}

void DEOperationCreateCGSymbol::deactivate()
{
    // Both temporary symbols have to go, since a confirmed first stage is held under its own id
    // and deletePreview does not touch it.
    deleteFirstStage();
    deletePreview();
    callback->refresh(false);
}

bool DEOperationCreateCGSymbol::handleEntityEvent(const DEEntityEvent& event)
{
    switch (event.type) {
    case DEEntityEventType::Hovered:
        hoverEntity(event, true);
        return false;
    case DEEntityEventType::Selected:
        handleSelect(event);
        return false;
    case DEEntityEventType::Pressed:
        handlePress(event);
        return false;
    case DEEntityEventType::Moved:
        return handleMove(event);
    case DEEntityEventType::Released:
        handleRelease();
        return false;
    case DEEntityEventType::DoubleClicked:
        sendDoubleClickRequest(event.entity);
        return false;
    default:
        return false;
    }
}

// Box selection has no effect in this operation, so it cannot change the entities a preview was
// built from.
void DEOperationCreateCGSymbol::boxSelect(const DEMouseState&, const std::vector<int>&, const std::vector<RDEntity>&,
                                          bool)
{
}

void DEOperationCreateCGSymbol::runSketchAction(DEDrawSketchAction action, int)
{
    if (action == 2 || action == 3) {
        // The preview was built from the selection that has just been cleared, so it is discarded
        // together with any first stage before new marks are set.
        selectAllParts(action, [this] {
            if (previewSymbolId == -1) return;
            deleteFirstStage();
            deletePreview();
        });
    } else if (action == 6) {
        sendSymbolFeatures();
    }
}

void DEOperationCreateCGSymbol::sendSymbolFeatures()
{
    DEOperationRequest request;
    request.kind = REQUEST_SYMBOL_FEATURES;
    // The features must be gathered before clearSelection below, which empties the selection they
    // are read from.
    addSelectedSymbolFeatures(request.symbolFeatures);
    callback->handleRequest(request);
    callback->operationFinished();
    clearSelection();
}

void DEOperationCreateCGSymbol::updatePreview(const DVec2& position, bool acceptComplete)
{
    // Remembered before isComplete runs, so that a change of constraintType during that call shows
    // up in the comparison below.
    const int previousType = constraintType;
    const bool complete = isComplete(position);
    if (!complete && !isFirstStageComplete()) return;
    // With an unchanged type the existing preview is kept and the caller only moves it. A caller
    // that has changed the selection must therefore call deletePreview first, as handleSelect
    // does.
    if (previewSymbolId != -1 && constraintType == previousType) return;
    std::vector<EntitySelection> list = symbolSelections();
    bool withFirstStage = false;
    if (constraintType == deoperationcreatecgsymbolType(C::EqualDistance) || (constraintType == deoperationcreatecgsymbolType(C::EqualRadius) && symbolChoice != 2)) {
        const std::size_t pairSize = constraintType == deoperationcreatecgsymbolType(C::EqualDistance) ? 2 : 1;
        if (!twoStageSelections(list, pairSize, acceptComplete, withFirstStage)) return;
    } else if (constraintType == deoperationcreatecgsymbolType(C::EqualRadius) && list.size() != 2) {
        return;
    }
    // The old preview is deleted only once a usable list exists; the returns above leave it in
    // place.
    deletePreview();
    previewSymbolId = host().createTempSymbol(static_cast<C>(constraintType), list);
    if (previewSymbolId == -1) return;
    // The first half goes back to where the user clicked for it, while placePreview lets only the
    // second half follow the pointer.
    if (withFirstStage) placeSymbol(previewSymbolId, 0, firstStagePosition);
    if (constraintType != deoperationcreatecgsymbolType(C::Angle))
        placePreview(previewSymbolId, position);
    else if (list.size() == 2)
        placePreview(previewSymbolId, 0.5 * (list[0].clickCoord + list[1].clickCoord));
    callback->refresh(false);
}

bool DEOperationCreateCGSymbol::twoStageSelections(std::vector<EntitySelection>& list, std::size_t pairSize,
                                                   bool acceptComplete, bool& firstStage) const
{
    // While only the first half is chosen, the entries are doubled so that a full symbol can be
    // shown already: for equal distance [a, b] becomes [a, b, a, b], which has the required 2 * 2
    // entries. firstStage stays false, since no confirmed position exists yet.
    if (!firstStageConfirmed() && isFirstStageComplete()) {
        const std::vector<EntitySelection> pair = list;
        list.insert(list.end(), pair.begin(), pair.end());
        return list.size() == 2 * pairSize;
    }
    // After confirmation the list holds just the second half, and the stored first half is put in
    // front of it to keep the order. Without confirmation both halves must be in the list, and
    // only activate allows that.
    const bool creatable = firstStageConfirmed() ? list.size() == pairSize : acceptComplete && list.size() == 2 * pairSize;
    if (!creatable) return false;
    list.insert(list.begin(), firstStageSelections.begin(), firstStageSelections.end());
    firstStage = true;
    return true;
}

void DEOperationCreateCGSymbol::placeSymbol(int symbolId, int cgId, const DVec2& point)
{
    host().computeSymbolProperties(symbolId, cgId, point.x(), point.y());
}

// Equal distance has its halves at part ids 0 and 3, equal radius at 0 and 2. The first half moves
// with the pointer only until it is confirmed. Equal radius with symbolChoice 2 is not placed at
// all.
void DEOperationCreateCGSymbol::placePreview(int symbolId, const DVec2& point)
{
    const SymbolType symbolType = host().getSymbolDataFromId(symbolId).symbolType;
    switch (symbolType) {
    case SymbolType::EqualDistance:
        if (!firstStageConfirmed()) placeSymbol(symbolId, 0, point);
        placeSymbol(symbolId, 3, point);
        break;
    case SymbolType::EqualRadius:
        if (symbolChoice == 2) break;
        if (!firstStageConfirmed()) placeSymbol(symbolId, 0, point);
        placeSymbol(symbolId, 2, point);
        break;
    default:
        placeSymbol(symbolId, cgIdForSymbolType(symbolType), point);
        break;
    }
}

// Needs an existing preview; its callers check previewSymbolId first.
void DEOperationCreateCGSymbol::commitPreview()
{
    clearHoverMarks();
    clearSelection();
    callback->selectionChanged(manager);
    callback->setPressActive(false);
    DESymbolData& symbol = host().getSymbolDataFromId(previewSymbolId);
    // These marks are lifted before the changes are collected, so the symbol is sent without them.
    symbol.marking = symbol.marking & ~(M::Unpickable | M::Undraggable);
    // Must come before deletePreview, while the temporary symbol is still there to be part of the
    // changes.
    callback->sendChanges(host().getChanges());
    deletePreview();
    callback->refresh(true);
}

void DEOperationCreateCGSymbol::deletePreview()
{
    if (previewSymbolId == -1) return;
    host().deleteTempSymbol(previewSymbolId);
    previewSymbolId = -1;
}

void DEOperationCreateCGSymbol::deleteFirstStage()
{
    if (firstStageSymbolId != -1) host().deleteTempSymbol(firstStageSymbolId);
    firstStageSymbolId = -1;
    // The selections are cleared with the symbol, otherwise the next pair would be joined to an
    // old first half.
    firstStageSelections.clear();
}

void DEOperationCreateCGSymbol::handleSelect(const DEEntityEvent& event)
{
    const SketchStatus status = host().getSketchStatus();
    // Status 2 is answered with a refusal, status 0 is ignored silently; in both cases selection
    // and preview stay as they are.
    if (status == 2) {
        sendRefusedRequest();
        return;
    }
    if (status == 0) return;
    if (event.entity.type == DEEntityType::None) {
        handleClickOnEmptySpace(event.position);
        return;
    }
    const DEEntity* entity = host().getEntity(event.entity);
    if (entity && allowsSelection(*entity)) {
        const bool select = !selectionState.selectedEntities.contains(event.entity);
        if (select)
            host().markEntity(event.entity, M::Selected, true, event.position);
        else
            host().markEntity(event.entity, M::Selected, false, true);
        if (isOfType(entity->type, DESymbolPartTypes)) host().markSiblings(*entity, M::Selected, select);
        if (select) clearHoverMarks();
    }
    // Without this, updatePreview would keep a preview of the same type that was built from the
    // selection before this click.
    deletePreview();
    updatePreview(event.position, false);
    callback->setPressActive(previewSymbolId != -1);
    callback->refresh(false);
}

void DEOperationCreateCGSymbol::handleClickOnEmptySpace(const DVec2& position)
{
    const bool twoStage = constraintType == deoperationcreatecgsymbolType(C::EqualDistance) || constraintType == deoperationcreatecgsymbolType(C::EqualRadius);
    if (symbolChoice == 2 || !twoStage) {
        // A single-stage type commits as soon as a preview exists; otherwise the click does
        // nothing.
        if (previewSymbolId == -1) return;
    } else if (!firstStageConfirmed() && isFirstStageComplete()) {
        confirmFirstStage(position);
        return;
    } else if (!firstStageConfirmed()) {
        // Both halves are still unconfirmed here, so the click counts only when the whole
        // selection is complete and has a preview.
        if (!isComplete(position) || previewSymbolId == -1) return;
    } else {
        if (previewSymbolId == -1) return;
        // The current preview was built from both halves, so the separate first-stage symbol is no
        // longer needed and must not remain beside it.
        deleteFirstStage();
    }
    commitPreview();
    callback->operationFinished();
}

void DEOperationCreateCGSymbol::confirmFirstStage(const DVec2& position)
{
    firstStagePosition = position;
    firstStageSymbolId = previewSymbolId;
    // The symbol now belongs to the first stage; resetting the id keeps the next deletePreview
    // from deleting it.
    previewSymbolId = -1;
    // Taken before clearSelection, so the first half outlives the emptied selection that makes
    // room for the second.
    firstStageSelections = symbolSelections();
    clearSelection();
    callback->refresh(false);
}

void DEOperationCreateCGSymbol::handlePress(const DEEntityEvent& event)
{
    if (event.entity.type == DEEntityType::None) return;
    const DEEntity* entity = host().getEntity(event.entity);
    if (!entity || !allowsMarking(*entity)) {
        dragState = 0;
        return;
    }
    if (entity->isDraggable() && isOfType(event.entity.type, DESymbolPartTypes)) {
        dragState = PRESSED;
        pressedEntity = event.entity;
        pressPosition = event.position;
        callback->setPressActive(true);
    } else {
        dragState = 0;
        callback->setPointerFeedback(DEOPERATIONCREATECGSYMBOL_FEEDBACK_NONE);
    }
}

bool DEOperationCreateCGSymbol::handleMove(const DEEntityEvent& event)
{
    // A preview has priority over dragging: while one exists, moves only update and place it.
    if (previewSymbolId != -1) {
        updatePreview(event.position, false);
        // Checked again because creating a replacement can fail and leave no preview.
        if (previewSymbolId != -1) placePreview(previewSymbolId, event.position);
        callback->refresh(false);
        return false;
    }
    if (dragState == PRESSED) {
        // A move event at the press position does not start a drag, so a plain click sends no
        // changes.
        if (event.position == pressPosition) return false;
        const DEEntity* pressed = host().getEntity(pressedEntity);
        if (!pressed || !pressed->isDraggable() || !isOfType(pressedEntity.type, DESymbolPartTypes)) {
            dragState = 0;
            return false;
        }
        dragState = DRAGGING;
        clearHoverMarks();
    }
    if (dragState != DRAGGING) return false;
    if (pressedEntity.objectId != -1 && automatic())
        placeSymbol(pressedEntity.objectId, pressedEntity.partId, event.position);
    callback->refresh(true);
    return true;
}

void DEOperationCreateCGSymbol::handleRelease()
{
    pressedEntity = RDEntity();
    // The status is set back to 0 only after the dragged changes have been sent.
    if (dragState == DRAGGING) {
        callback->sendChanges(host().getChanges());
        callback->refresh(true);
        host().setSketchStatus(0);
    }
    dragState = 0;
}
