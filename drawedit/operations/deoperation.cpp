/*
 * Carries out the work that drawing operations share: hover marks, selection by click, box or
 * select-all, and the requests handed to the callback. An event's entity id is looked up through
 * host(), tested against the operation's permissions or the selection filter, and then marked or
 * unmarked through the host. selectionState is only read here, so the clearing loops depend on the
 * host taking an id out of it once its mark is gone. After a selection change selectionChanged
 * comes first, and refresh, where it is called, comes after it.
 */
#include "tqdrawedit/deoperation.h"

#include "tqdrawedit/deentityevent.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymbolpart.h"
#include "tqdrawedit/ideoperationcallback.h"

#include <algorithm>

namespace {

using M = DEEntityMarking;

// The values of DEOperationRequest::kind sent from this class. The symbol creation and fillet
// operations send 2 and 3 under constants of their own, so a new kind must avoid those numbers
// too.
constexpr int REQUEST_DOUBLE_CLICK = 0;
constexpr int REQUEST_RIGHT_CLICK = 1;
constexpr int REQUEST_SELECTED_PARTS = 4;
constexpr int REQUEST_REFUSED = 5;
constexpr DEDrawSketchAction SELECT_ALL = 2;
// A bit to test, not a value to compare with: modifiers of 5 (4 + 1) still take the siblings
// along.
constexpr int SIBLINGS_MODIFIER = 4;

// The entity fields of a request: the parent and own id of a part, the id of an object.
void fillEntityFields(DEOperationRequest& request, const DEEntity* entity)
{
    // A null entity leaves the request's entity fields at their defaults; sendRightClickRequest
    // relies on this and sends its request even when nothing was hit.
    if (!entity) return;
    const auto* part = dynamic_cast<const DEPart*>(entity);
    // Part 7 of object 3 gives objectId 3 and partId 7, while object 3 itself gives 3 and -1. A
    // part without a parent is treated like an object and reports its own id.
    if (isOfType(entity->type, DEAllPartTypes) && part && part->getParent()) {
        request.objectId = part->getParent()->id;
        request.partId = entity->id;
    } else {
        request.objectId = entity->id;
        request.partId = -1;
    }
    request.isSymbol = DEOperation::isSymbolEntity(*entity);
}

// Symbol parts always take their siblings along, vertices and edges with the siblings modifier.
bool takesSiblings(const DEEntity& entity, int modifiers)
{
    return isOfType(entity.type, DESymbolPartTypes) ||
           (isOfType(entity.type, DESketchPartTypes) && (modifiers & SIBLINGS_MODIFIER) != 0);
}

bool typeInMask(DEEntityType type, int mask)
{
    // None passes every mask; another type needs at least one bit in common with it.
    return type == DEEntityType::None || (static_cast<int>(type) & mask) != 0;
}

// Calls visit on every vertex and edge of every object, then every part of every symbol.
template <typename Visit>
void forEachPart(const DEOperationHost& host, const Visit& visit)
{
    // The visitors mark parts while this walk is running, so marking must not add or remove the
    // vertices, edges or symbol parts being walked.
    for (const DERenderObject& object : host.getExistingObjects()) {
        for (const DEVertex& vertex : object.vertices) visit(static_cast<const DEPart&>(vertex));
        for (const std::shared_ptr<DEEdge>& edge : object.edges)
            if (edge) visit(static_cast<const DEPart&>(*edge));
    }
    for (int symbolId : host.getSymbolIds())
        for (const std::shared_ptr<DESymbolPart>& part : host.getSymbolDataFromId(symbolId).parts)
            if (part) visit(static_cast<const DEPart&>(*part));
}

}  // namespace

DEOperation::DEOperation(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input,
                         DEOperationMode mode)
    : manager(manager), callback(input.callback), selectionState(selectionState), mode(mode)
{
}

DEOperation::~DEOperation() = default;

bool DEOperation::isMarkAllowed(const RDEntity& e, DEEntityMarking marking) const
{
    const DEEntity* found = nullptr;
    // The first stage depends on the mark: Selected and Hovered need an existing entity that the
    // operation permits, the two sibling marks only an existing one. Other marks, such as
    // ToggleHovered, are granted at once and never reach the type test below.
    switch (marking) {
    case DEEntityMarking::Selected:
        found = host().getEntity(e);
        if (!found || !allowsSelection(*found)) return false;
        break;
    case DEEntityMarking::Hovered:
        found = host().getEntity(e);
        if (!found || !allowsMarking(*found)) return false;
        break;
    case DEEntityMarking::SiblingHovered:
    case DEEntityMarking::SelectedSiblingHovered:
        if (!host().getEntity(e)) return false;
        break;
    default:
        return true;
    }
    if (e.type == DEEntityType::None) return true;
    return callback && (static_cast<int>(e.type) & callback->getSelectableTypes()) != 0;
}

bool DEOperationFilterPermissions::allowsMarking(const DEEntity& entity) const
{
    // An Unpickable entity can still be hovered and pressed as long as it is draggable.
    // allowsSelection does not look at Unpickable at all; isSelectable adds that test for clicks.
    if (hasAnyBit(entity.marking, DEEntityMarking::Unpickable) && !entity.isDraggable()) return false;
    return host().isAllowedBySelectionFilter(entity);
}

bool DEOperationFilterPermissions::allowsSelection(const DEEntity& entity) const
{
    return host().isAllowedBySelectionFilter(entity);
}

bool DEOperation::isSymbolEntity(const DEEntity& entity)
{
    return entity.type == DEEntityType::CgSymbolObject || isOfType(entity.type, DESymbolPartTypes);
}

void DEOperation::clearHoverMarks()
{
    while (!selectionState.hoveredEntities.empty()) {
        // The id is copied because unmarking takes the element out of the set, which would leave a
        // reference dangling.
        const RDEntity e = *selectionState.hoveredEntities.begin();
        host().markEntity(e, M::Hovered, false, true);
        host().markEntity(e, M::ToggleHovered, false, true);
        if (const DEEntity* entity = host().getEntity(e)) {
            // Both sibling styles are removed, since hoverEntity chose one by the entity's
            // selected state at that time, and a click may have changed that state since.
            host().markSiblings(*entity, M::SiblingHovered, false);
            host().markSiblings(*entity, M::SelectedSiblingHovered, false);
            host().markSiblings(*entity, M::ToggleHovered, false);
        }
    }
}

void DEOperation::clearSelection()
{
    while (!selectionState.selectedEntities.empty()) {
        const RDEntity e = selectionState.selectedEntities.front().first;
        host().markEntity(e, M::Selected, false, true);
        const DEEntity* entity = host().getEntity(e);
        // Siblings are unmarked only for symbol parts, which takesSiblings always selects
        // together, whatever the modifiers.
        if (entity && isOfType(entity->type, DESymbolPartTypes)) host().markSiblings(*entity, M::Selected, false);
    }
}

bool DEOperation::isSelectable(const DEEntity& entity) const
{
    return !hasAnyBit(entity.marking, M::Unpickable) && host().isAllowedBySelectionFilter(entity);
}

void DEOperation::hoverEntity(const DEEntityEvent& event, bool toggleStyle)
{
    clearHoverMarks();
    const DEEntity* entity = host().getEntity(event.entity);
    if (entity && allowsMarking(*entity)) {
        host().markEntity(event.entity, M::Hovered, true, true);
        if (toggleStyle) host().markEntity(event.entity, M::ToggleHovered, true, true);
        if (takesSiblings(*entity, event.modifiers)) {
            // The sibling style follows the hovered entity's own state, so siblings of a selected
            // entity look different from those of an unselected one.
            const bool selected = hasAnyBit(entity->marking, M::Selected);
            host().markSiblings(*entity, selected ? M::SelectedSiblingHovered : M::SiblingHovered, true);
            if (toggleStyle) host().markSiblings(*entity, M::ToggleHovered, true);
        }
    }
    // Needed even when nothing was marked, because the previous hover has just been cleared.
    callback->refresh(false);
}

void DEOperation::clickSelect(const DEEntityEvent& event, bool toggle)
{
    if (!toggle) clearSelection();
    const DEEntity* entity = host().getEntity(event.entity);
    if (entity && isSelectable(*entity)) {
        // Without toggle the mark is always set. With toggle, a click on a selected entity gives
        // false, and its siblings are then unmarked with it.
        const bool on = !toggle || !hasAnyBit(entity->marking, M::Selected);
        host().markEntity(event.entity, M::Selected, on, event.position);
        if (!host().isSingleSelection() && takesSiblings(*entity, event.modifiers))
            host().markSiblings(*entity, M::Selected, on);
    }
    clearHoverMarks();
    callback->selectionChanged(manager);
    callback->refresh(false);
}

void DEOperation::groupSelectedParts(std::map<int, std::vector<int>>& edgesByObject,
                                     std::map<int, std::vector<int>>& verticesByObject) const
{
    for (const auto& [e, click] : selectionState.selectedEntities) {
        if (!isOfType(e.type, DESketchPartTypes) || !host().getEntity(e)) continue;
        auto& target = e.type == DEEntityType::EdgePart ? edgesByObject : verticesByObject;
        // Part ids keep the order of selection: edges 3 and 5 and vertex 1 of object 2 give {2:
        // [3, 5]} and {2: [1]}.
        target[e.objectId].push_back(e.partId);
    }
}

// Adds to the selection, or takes away from it when select is false, without clearing it first.
// Sketch parts must be listed one by one in parts, while a symbol part is taken when its parent's
// id is in symbolIds. No refresh is requested here.
void DEOperation::boxSelectParts(const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts, bool select)
{
    const int mask = callback->getSelectableTypes();
    const bool symbolPartsAcceptable = (mask & static_cast<int>(DESymbolPartTypes)) != 0;
    const bool sketchPartsAcceptable = (mask & static_cast<int>(DESketchEntityTypes)) != 0;
    clearHoverMarks();
    const auto listed = [](const auto& list, const auto& value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    forEachPart(host(), [&](const DEPart& part) {
        if (!allowsSelection(part) || hasAnyBit(part.marking, M::Suppressed) || !typeInMask(part.type, mask)) return;
        const RDEntity e = part.getRDEntity();
        if (isOfType(part.type, DESketchPartTypes)) {
            if (!sketchPartsAcceptable || !listed(parts, e)) return;
        } else {
            const DEObject* parent = part.getParent();
            if (!parent || parent->type != DEEntityType::CgSymbolObject || !symbolPartsAcceptable ||
                !listed(symbolIds, parent->id))
                return;
        }
        host().markEntity(e, M::Selected, select, true);
    });
    callback->selectionChanged(manager);
}

void DEOperation::selectAllParts(DEDrawSketchAction action, const std::function<void()>& afterClear)
{
    const int mask = callback->getSelectableTypes();
    const bool selecting = action == SELECT_ALL;
    if (selecting && host().isSingleSelection()) {
        const int objectCount = host().getNumExistingObjects();
        // In single selection mode, selecting everything is given up where it could mark several
        // parts: with more than one object, or with one object that has more than one vertex or
        // edge of a selectable type. Nothing has been cleared by then, so the old selection
        // survives.
        if (objectCount > 1) return;
        if (objectCount == 1) {
            const DERenderObject& object = *host().getExistingObjects().begin();
            if ((mask & static_cast<int>(DEEntityType::VertexPart)) && object.vertices.size() > 1) return;
            if ((mask & static_cast<int>(DEEntityType::EdgePart)) && object.edges.size() > 1) return;
        }
    }
    clearHoverMarks();
    clearSelection();
    // Runs while the selection is empty and before new marks are set, so a caller can drop state
    // built on the old selection.
    if (afterClear) afterClear();
    forEachPart(host(), [&](const DEPart& part) {
        if (allowsSelection(part) && !hasAnyBit(part.marking, M::Suppressed) && typeInMask(part.type, mask))
            host().markEntity(part.getRDEntity(), M::Selected, selecting, true);
    });
    callback->selectionChanged(manager);
    callback->refresh(false);
}

void DEOperation::addSelectedSymbolFeatures(std::set<std::pair<int, int>>& features) const
{
    for (const auto& [e, click] : selectionState.selectedEntities) {
        if (!isOfType(e.type, DESymbolPartTypes)) continue;
        const auto* part = dynamic_cast<const DEPart*>(host().getEntity(e));
        // The set keeps one entry per feature, however many parts of the same symbol are selected.
        if (part && part->getParent()) features.insert(host().getFeatureForSymbolId(part->getParent()->id));
    }
}

void DEOperation::sendRightClickRequest(const RDEntity& e)
{
    DEOperationRequest request;
    request.kind = REQUEST_RIGHT_CLICK;
    fillEntityFields(request, host().getEntity(e));
    callback->handleRequest(request);
}

void DEOperation::sendDoubleClickRequest(const RDEntity& e)
{
    if (e.type == DEEntityType::None) return;
    const DEEntity* entity = host().getEntity(e);
    if (!entity) return;
    DEOperationRequest request;
    request.kind = REQUEST_DOUBLE_CLICK;
    fillEntityFields(request, entity);
    // For a symbol the callback gets the first number of its feature pair instead of the symbol
    // id; partId stays as filled in.
    if (request.isSymbol) request.objectId = host().getFeatureForSymbolId(request.objectId).first;
    callback->handleRequest(request);
}

void DEOperation::sendSelectedPartsRequest()
{
    DEOperationRequest request;
    request.kind = REQUEST_SELECTED_PARTS;
    groupSelectedParts(request.edgesByObject, request.verticesByObject);
    callback->handleRequest(request);
}

void DEOperation::sendRefusedRequest()
{
    DEOperationRequest request;
    request.kind = REQUEST_REFUSED;
    callback->handleRequest(request);
}
