/*
 * Turns entity events into hovering, selecting and dragging in a sketch. An accepted press only
 * stores the entity and its position; the first move to another position chooses the kind of drag
 * from the entity's type and marking, later moves pass positions to the host, and the release
 * finishes the drag and sends its changes. dragState, pressedEntity and pressPosition carry this
 * sequence from one event to the next. Vertex drags, and selection moves grabbed at a vertex, also
 * show temporary constraint symbols for the current snaps, which are replaced as the snaps change
 * and handed over at release.
 */
#include "tqdrawedit/deoperationinteractiveedit.h"

#include "tqdrawedit/deedge.h"
#include "tqdrawedit/deentityevent.h"
#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/devertex.h"
#include "tqdrawedit/ideoperationcallback.h"
#include "tqdrawedit/snapmanager.h"
#include "tqutil/exception.h"

using vnvec::DVec2;

namespace {

using M = DEEntityMarking;

constexpr const char* DEOPERATIONINTERACTIVEEDIT_SOURCE = "deoperationinteractiveedit";
constexpr int LINE_TOO_MANY_SNAPS = 462;
constexpr int LINE_UNKNOWN_CONSTRAINT = 469;
constexpr DEOperationMode EDIT_MODE = 0;
// Both the length of snappingSymbols and the highest number of snap results accepted; record i
// belongs to result i.
constexpr std::size_t SNAP_RECORDS = 2;
constexpr int DEOPERATIONINTERACTIVEEDIT_FEEDBACK_NONE = 2;
constexpr int FEEDBACK_MOVE = 6;
constexpr int DEOPERATIONINTERACTIVEEDIT_FEEDBACK_DRAG = 10;
constexpr int REQUEST_HAND_OVER = 2;
constexpr int TOGGLE_MODIFIER = 2;
constexpr int COINCIDENT = static_cast<int>(DEConstraintType::Coincident);
constexpr int TANGENT = static_cast<int>(DEConstraintType::Tangent);
constexpr double SYMBOL_OFFSET = 0.05;

bool deoperationinteractiveeditIsSketchPart(const RDEntity& e) { return isOfType(e.type, DESketchPartTypes); }

// The first field is 1 for an edge part and 0 for anything else, which agrees with the kind that
// startMove passes for edges and vertices.
DEEntitySelection selectionOf(const RDEntity& e, const DVec2& at)
{
    return {e.type == DEEntityType::EdgePart ? 1 : 0, e.objectId, e.partId, at};
}

// Leaves out the symbol id and the positions, so a vertex sliding along one edge keeps its symbol
// instead of getting a new one at every move.
bool sameSnap(const DEOperationInteractiveEdit::SnappingSymbolData& a,
              const DEOperationInteractiveEdit::SnappingSymbolData& b)
{
    return a.constraintType == b.constraintType && a.dragged == b.dragged && a.target == b.target;
}

}  // namespace

DEOperationInteractiveEdit::DEOperationInteractiveEdit(DrawEditManager& manager, DESelectionState& selectionState,
                                                       const DEOperationInput& input)
    : DEOperationFilterPermissions(manager, selectionState, input, EDIT_MODE), snappingSymbols(SNAP_RECORDS)
{
}

void DEOperationInteractiveEdit::activate() {}

void DEOperationInteractiveEdit::deactivate() { dragState = Idle; }

// The result is true only if a move event carried out a drag step; all other events return false,
// even when they changed the selection.
bool DEOperationInteractiveEdit::handleEntityEvent(const DEEntityEvent& event)
{
    bool moved = false;
    switch (event.type) {
    case DEEntityEventType::Hovered:
        hoverEntity(event, (event.modifiers & TOGGLE_MODIFIER) != 0);
        break;
    case DEEntityEventType::Selected:
        clickSelect(event, (event.modifiers & TOGGLE_MODIFIER) != 0);
        break;
    case DEEntityEventType::Pressed:
        // A refused press leaves here, so the pointer feedback below the switch is not run for it.
        if (!handlePress(event)) return false;
        break;
    case DEEntityEventType::Moved:
        moved = handleMove(event);
        break;
    case DEEntityEventType::Released:
        handleRelease();
        break;
    case DEEntityEventType::DoubleClicked:
        sendDoubleClickRequest(event.entity);
        break;
    case DEEntityEventType::RightClicked:
        sendRightClickRequest(event.entity);
        break;
    case DEEntityEventType::KeyModifierMask:
        handleModifierMask(event.modifiers);
        break;
    default:
        break;
    }
    pointerFeedback();
    return moved;
}

void DEOperationInteractiveEdit::boxSelect(const DEMouseState&, const std::vector<int>& symbolIds,
                                           const std::vector<RDEntity>& parts, bool select)
{
    boxSelectParts(symbolIds, parts, select);
}

void DEOperationInteractiveEdit::runSketchAction(DEDrawSketchAction action, int)
{
    switch (action) {
    case 2:
    case 3:
        selectAllParts(action);
        break;
    case 6:
        handOverSelection();
        break;
    case 7:
        sendSelectedPartsRequest();
        break;
    default:
        break;
    }
}

void DEOperationInteractiveEdit::pointerFeedback()
{
    if (dragState == Idle || host().getSketchStatus() != 1) return;
    // While the state is still Pressed no drag kind has been chosen, so dragMode is asked what a
    // move would start. Pressing a selected vertex of a draggable selection gives SelectionMove
    // and feedback 6; an unselected one gives VertexDrag and feedback 10.
    const int mode = dragState == Pressed ? dragMode(pressedEntity) : dragState;
    callback->setPointerFeedback(mode == SelectionMove ? FEEDBACK_MOVE : DEOPERATIONINTERACTIVEEDIT_FEEDBACK_DRAG);
}

// Fails only for an entity that the host cannot find or that may not be marked. A press on empty
// space counts as accepted and leaves the drag state as it was.
bool DEOperationInteractiveEdit::handlePress(const DEEntityEvent& event)
{
    if (event.entity.type == DEEntityType::None) return true;
    const DEEntity* entity = host().getEntity(event.entity);
    if (!entity || !allowsMarking(*entity)) {
        dragState = Idle;
        return false;
    }
    // A selected sketch part takes the whole selection with it, so the entire selection must be
    // draggable; an unselected part moves alone and needs only its own flag. Symbol parts skip the
    // selection test.
    const bool draggablePart =
        isOfType(entity->type, DESymbolPartTypes) ||
        (deoperationinteractiveeditIsSketchPart(event.entity) && (!hasAnyBit(entity->marking, M::Selected) || selectionDraggable()));
    if (entity->isDraggable() && draggablePart) {
        // Nothing is started on the host yet. If the release comes before any movement,
        // handleRelease finds Pressed, matches no drag case and sends no changes.
        pressedEntity = event.entity;
        pressPosition = event.position;
        dragState = Pressed;
        callback->setPressActive(true);
    } else {
        dragState = Idle;
        callback->setPointerFeedback(DEOPERATIONINTERACTIVEEDIT_FEEDBACK_NONE);
    }
    return true;
}

// Shared by pointerFeedback, as a forecast, and by startDrag, as the decision, so the pointer
// shape and the drag that follows obey the same rules. It never returns Pressed.
int DEOperationInteractiveEdit::dragMode(const RDEntity& e) const
{
    const DEEntity* entity = host().getEntity(e);
    if (!entity || !entity->isDraggable()) return Idle;
    if (deoperationinteractiveeditIsSketchPart(e)) {
        if (!hasAnyBit(entity->marking, M::Selected)) return e.type == DEEntityType::VertexPart ? VertexDrag : EdgeDrag;
        return selectionDraggable() ? SelectionMove : Idle;
    }
    return isOfType(e.type, DESymbolPartTypes) ? SymbolDrag : Idle;
}

// One selected entity that the host no longer finds, or one fixed sketch part, blocks the move.
// Selected symbols need only exist, and an empty selection yields true.
bool DEOperationInteractiveEdit::selectionDraggable() const
{
    for (const auto& [e, click] : selectionState.selectedEntities) {
        const DEEntity* entity = host().getEntity(e);
        if (!entity || (deoperationinteractiveeditIsSketchPart(e) && !entity->isDraggable())) return false;
    }
    return true;
}

bool DEOperationInteractiveEdit::handleMove(const DEEntityEvent& event)
{
    if (dragState == Idle) return false;
    const bool firstStep = dragState == Pressed;
    if (firstStep) {
        // The comparison is exact and has no distance threshold: any change of position starts the
        // drag, while an equal position leaves the state at Pressed for the next move.
        if (event.position == pressPosition) return false;
        // Whenever startDrag fails it has left dragState at Idle, so further moves of the same
        // press stop at the first check.
        if (!startDrag()) return false;
        clearHoverMarks();
    }
    return dragStep(event.position, event.modifiers, firstStep);
}

bool DEOperationInteractiveEdit::startDrag()
{
    // Decided afresh from the entity's present marking, not from what held at the press. The
    // sketch status can still cancel it: 2 refuses with a request to the callback, 0 refuses
    // silently.
    dragState = dragMode(pressedEntity);
    const SketchStatus status = host().getSketchStatus();
    if (status == 2) {
        dragState = Idle;
        sendRefusedRequest();
    } else if (status == 0) {
        dragState = Idle;
    }
    switch (dragState) {
    case VertexDrag:
        // The snap manager has to know the dragged vertex before the first dragStep, which follows
        // within the same handleMove call and already snaps.
        snapDraggedVertex();
        host().dragDrawVertexStart(pressedEntity.objectId, pressedEntity.partId);
        return true;
    case EdgeDrag:
        host().dragDrawEdgeStart(pressedEntity.objectId, pressedEntity.partId, pressPosition);
        return true;
    case SymbolDrag:
        // Symbols need no start call, because each step places them directly through
        // computeSymbolProperties.
        return true;
    case SelectionMove:
        if (pressedEntity.type == DEEntityType::VertexPart) snapDraggedVertex();
        startMove();
        return true;
    default:
        return false;
    }
}

void DEOperationInteractiveEdit::snapDraggedVertex()
{
    callback->enableSnapping(true);
    if (SnapManager* snap = callback->getSnapManager()) snap->setDraggedVertex(pressedEntity.objectId, pressedEntity.partId);
}

// Gives every object exactly one entry, even if both edges and vertices of it are selected. With
// edges {4: [1, 2]} and vertices {4: [3], 7: [5]} the first loop adds object 4 with [1, 2] and
// [3], and the second adds object 7 with no edges and [5].
void DEOperationInteractiveEdit::startMove()
{
    std::map<int, std::vector<int>> edgesByObject;
    std::map<int, std::vector<int>> verticesByObject;
    groupSelectedParts(edgesByObject, verticesByObject);
    std::vector<DEObjectEntities> entities;
    for (const auto& [objectId, edges] : edgesByObject) {
        const auto vertices = verticesByObject.find(objectId);
        entities.push_back({objectId, edges, vertices == verticesByObject.end() ? std::vector<int>() : vertices->second});
    }
    for (const auto& [objectId, vertices] : verticesByObject)
        if (!edgesByObject.count(objectId)) entities.push_back({objectId, {}, vertices});
    const int kind = pressedEntity.type == DEEntityType::VertexPart ? 0 : 1;
    host().moveStart(entities, pressedEntity.objectId, kind, pressedEntity.partId, pressPosition);
}

bool DEOperationInteractiveEdit::dragStep(DVec2 position, int modifiers, bool firstStep)
{
    switch (dragState) {
    case VertexDrag: {
        const bool changed = host().dragModify(modifiers);
        // Snapping precedes the host's drag, and the symbols are refreshed last because they read
        // the snap manager's results. The final flag is false on the first step and whenever
        // dragModify reports a change.
        callback->snapPosition(position, host().allowSnapping(), !changed && !firstStep);
        host().drag(position);
        updateSnappingSymbols(pressedEntity);
        break;
    }
    case EdgeDrag:
        host().dragModify(modifiers);
        host().drag(position);
        break;
    case SymbolDrag:
        host().computeSymbolProperties(pressedEntity.objectId, pressedEntity.partId, position.x(), position.y());
        break;
    case SelectionMove:
        if (pressedEntity.type == DEEntityType::VertexPart) {
            // Only a move grabbed at a vertex snaps; grabbed at an edge, the selection follows the
            // plain position and shows no symbols.
            callback->snapPosition(position, true, !firstStep);
            host().move(position);
            updateSnappingSymbols(pressedEntity);
        } else {
            host().move(position);
        }
        break;
    default:
        return false;
    }
    callback->refresh(true);
    return true;
}

// Brings the records into line with the current snap results: a result updates its own record, and
// records without a usable result lose their symbol. Without a snap manager the count is 0 and
// both are cleared.
void DEOperationInteractiveEdit::updateSnappingSymbols(const RDEntity& dragged)
{
    const SnapManager* snap = callback->getSnapManager();
    const std::size_t count = snap ? snap->results.size() : 0;
    // Has to come before the loop, which indexes snappingSymbols by result without a further
    // bounds check.
    if (count > SNAP_RECORDS) throw vnbase::Exception(DEOPERATIONINTERACTIVEEDIT_SOURCE, LINE_TOO_MANY_SNAPS, "TOLVEX_assertion_failure");
    for (std::size_t i = 0; i < count; ++i) {
        const SnapResult& result = snap->results[i];
        SnappingSymbolData& record = snappingSymbols[i];
        if (result.constraint != SnapConstraint::Coincident && result.constraint != SnapConstraint::OnCurve &&
            result.constraint != SnapConstraint::Tangent)
            throw vnbase::Exception(DEOPERATIONINTERACTIVEEDIT_SOURCE, LINE_UNKNOWN_CONSTRAINT, "TOLVEX_assertion_failure");
        SnappingSymbolData candidate;
        candidate.dragged = dragged;
        DVec2 targetPoint;
        // A vertex target is always shown as coincident, at the vertex's own position. An edge
        // target keeps Tangent, while Coincident and OnCurve both become coincident, at the
        // snapped position. A result whose pointer is null falls through to the deletion.
        if (result.source == SnapSource::Vertex && result.vertex) {
            candidate.constraintType = COINCIDENT;
            candidate.target = result.vertex->getRDEntity();
            targetPoint = result.vertex->pos;
        } else if (result.source == SnapSource::Edge && result.edge) {
            candidate.constraintType = result.constraint == SnapConstraint::Tangent ? TANGENT : COINCIDENT;
            candidate.target = result.edge->getRDEntity();
            targetPoint = snap->snappedPos;
        } else {
            deleteSnappingSymbol(record);
            continue;
        }
        updateSnappingSymbol(record, candidate, snap->snappedPos, targetPoint);
    }
    // With one result left, record 1 is cleared here, so its symbol does not outlast the snap it
    // stood for.
    for (std::size_t i = count; i < SNAP_RECORDS; ++i) deleteSnappingSymbol(snappingSymbols[i]);
}

void DEOperationInteractiveEdit::updateSnappingSymbol(SnappingSymbolData& record, const SnappingSymbolData& candidate,
                                                      const DVec2& snapped, const DVec2& targetPoint)
{
    // An id of -1 marks a record without a live symbol. An unchanged snap keeps its symbol; a
    // different one deletes the old symbol before the checks below, so nothing outdated stays
    // visible even if they reject the new one.
    if (record.symbolId != -1) {
        if (sameSnap(record, candidate)) return;
        deleteSnappingSymbol(record);
    }
    const DEEntity* target = host().getEntity(candidate.target);
    const DEEntity* dragged = host().getEntity(candidate.dragged);
    if (!target || !dragged || !allowsSelection(*target) || !allowsSelection(*dragged)) return;
    record = candidate;
    // Two parts of the same object get no symbol, although the record still takes over the
    // candidate.
    if (candidate.target.objectId == candidate.dragged.objectId) return;
    const std::vector<DEEntitySelection> selections{selectionOf(candidate.dragged, snapped),
                                                                   selectionOf(candidate.target, targetPoint)};
    record.symbolId = host().createTempSymbol(static_cast<DEConstraintType>(record.constraintType), selections);
    // Creation may yield -1, in which case there is nothing to place. The offset keeps the symbol
    // beside the point: a snap at (2, 3) puts it at (2.05, 3.05).
    if (record.symbolId != -1)
        host().computeSymbolProperties(record.symbolId, 0, snapped.x() + SYMBOL_OFFSET, snapped.y() + SYMBOL_OFFSET);
}

void DEOperationInteractiveEdit::deleteSnappingSymbol(SnappingSymbolData& record)
{
    if (record.symbolId == -1) return;
    host().deleteTempSymbol(record.symbolId);
    // Resetting the id is enough to empty the record, since its other fields are compared only
    // while the id is not -1. It also makes a repeated call do nothing.
    record.symbolId = -1;
}

// Lets go of the symbols without deleting them: those that still exist after the finish become
// pickable and draggable, and the records are then reset so that the next drag cannot delete them.
void DEOperationInteractiveEdit::releaseSnappingSymbols()
{
    for (const SnappingSymbolData& record : snappingSymbols) {
        if (record.symbolId == -1 || !host().symbolExists(record.symbolId)) continue;
        DESymbolData& symbol = host().getSymbolDataFromId(record.symbolId);
        symbol.marking = symbol.marking & ~(M::Unpickable | M::Undraggable);
    }
    snappingSymbols.assign(SNAP_RECORDS, SnappingSymbolData());
}

template <typename Finish>
void DEOperationInteractiveEdit::sendFinishedChanges(const Finish& finish)
{
    // Changes are requested before finish runs, and a second time afterwards only if the first
    // request gave null. Status 0 is set last; startDrag refuses that status, so it has to change
    // again before another drag can begin.
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> changes = host().getChanges(true);
    finish();
    if (!changes) changes = host().getChanges(false);
    callback->sendChanges(changes);
    callback->refresh(true);
    host().setSketchStatus(0);
}

void DEOperationInteractiveEdit::handleRelease()
{
    // Clearing the entity this early is fine because the finishing steps below do not read it.
    // This and the callback's press flag are reset even if no drag took place.
    pressedEntity = RDEntity();
    callback->setPressActive(false);
    switch (dragState) {
    case VertexDrag:
        sendFinishedChanges([this] {
            // The symbols are released after dragFinish, so the existence check in
            // releaseSnappingSymbols sees the state that the finish left behind.
            host().dragFinish();
            callback->endSnapping();
            releaseSnappingSymbols();
        });
        break;
    case EdgeDrag:
        sendFinishedChanges([this] { host().dragFinish(); });
        break;
    case SymbolDrag:
        // With no start or finish call for symbols, the changes are fetched once and sent as they
        // are.
        callback->sendChanges(host().getChanges());
        callback->refresh(true);
        host().setSketchStatus(0);
        break;
    case SelectionMove:
        sendFinishedChanges([this] {
            host().moveFinish();
            callback->endSnapping();
            releaseSnappingSymbols();
        });
        break;
    default:
        break;
    }
    dragState = Idle;
}

void DEOperationInteractiveEdit::handleModifierMask(int modifiers)
{
    // Applies a modifier pressed or let go while the pointer rests, without waiting for the next
    // move. Only these two drags use modifiers in dragStep as well.
    if (dragState != VertexDrag && dragState != EdgeDrag) return;
    host().dragModify(modifiers);
    callback->refresh(true);
}

void DEOperationInteractiveEdit::handOverSelection()
{
    DEOperationRequest request;
    request.kind = REQUEST_HAND_OVER;
    // The request must be filled and handed over before clearSelection, since its contents are
    // gathered from the selection.
    groupSelectedParts(request.edgesByObject, request.verticesByObject);
    addSelectedSymbolFeatures(request.symbolFeatures);
    callback->handleRequest(request);
    clearSelection();
}
