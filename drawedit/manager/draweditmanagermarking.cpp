// The marking and selection operations of DrawEditManager.
#include "tqdrawedit/deoperation.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymbolpart.h"
#include "tqdrawedit/draweditmanager.h"

namespace {

bool hasMark(DEEntityMarking marking, DEEntityMarking bit) { return hasAnyBit(marking, bit); }

}  // namespace

// Updates three things in order: the bits on the entity, the id records in selectionState, then
// listeners. The records change even when getEntity finds nothing, so a hover or selection can
// still be cleared for an id without an entity.
void DrawEditManager::markEntity(RDEntity e, DEEntityMarking marking, bool set, bool hasCoord,
                                 const vnvec::DVec2& coord, bool fire, bool passOn)
{
    const bool selecting = hasMark(marking, DEEntityMarking::Selected);
    if (selecting && singleSelection_ && set) {
        // Each recursive call passes set as false, so it skips this block and goes no deeper. The
        // loop ends only because updateSelected removes the entry; a deselect that left it at the
        // front would spin forever. Selecting the one entity already selected also deselects it
        // first, with its own event if fire is set.
        while (!selectionState.selectedEntities.empty()) {
            const RDEntity oldest = selectionState.selectedEntities.front().first;
            markEntity(oldest, DEEntityMarking::Selected, false, false, {0.0, 0.0}, fire, passOn);
        }
    }
    DEEntity* entity = getEntity(e);
    // Only the bits in marking change; the entity's other bits survive both branches.
    if (entity) entity->marking = set ? entity->marking | marking : entity->marking & ~marking;
    if (hasMark(marking, DEEntityMarking::Hovered)) {
        if (set)
            selectionState.hoveredEntities.insert(e);
        else
            selectionState.hoveredEntities.erase(e);
        if (entity) markAssociatedGeomEntities(*entity, DEEntityMarking::AssociatedHovered, set);
    }
    if (selecting) {
        selectionState.updateSelected(e, set, hasCoord, coord);
        if (entity) markAssociatedGeomEntities(*entity, DEEntityMarking::AssociatedSelected, set);
    }
    // Fired last, so listeners see the updated state. The entity passed on may be null, and the
    // event goes out even if the bits were already as requested.
    if (fire) {
        const DEEntityChangeData data{static_cast<int>(marking)};
        fireChange(DEChangeMarking, entity, &data);
    }
}

void DrawEditManager::markEntity(const RDEntity& e, DEEntityMarking marking, bool set, const vnvec::DVec2& coord)
{
    markEntity(e, marking, set, true, coord, true, false);
}

// Has no click position: hasCoord is false, so the zero vector is only a filler.
void DrawEditManager::markEntity(const RDEntity& e, DEEntityMarking marking, bool set, bool fire)
{
    markEntity(e, marking, set, false, {0.0, 0.0}, fire, false);
}

void DrawEditManager::markSiblings(const DEEntity& entity, DEEntityMarking marking, bool set)
{
    if (!operation_) return;
    const auto* part = dynamic_cast<const DEPart*>(&entity);
    if (!part || !part->getParent()) return;
    const int parentId = part->getParent()->id;
    // The running operation decides for each sibling. The final bool selects the overload without
    // a coordinate and makes each marked sibling fire its own event.
    const auto markIfAllowed = [&](const RDEntity& rd) {
        if (operation_->isMarkAllowed(rd, marking)) markEntity(rd, marking, set, true);
    };
    if (isOfType(entity.type, DESymbolPartTypes)) {
        if (!symbolExists(parentId)) return;
        const std::vector<std::shared_ptr<DESymbolPart>>& parts = getSymbolDataFromId(parentId).parts;
        // A symbol part's id is its index in parts, which is how the entity skips itself. Empty
        // slots are skipped too.
        for (int index = 0; index < static_cast<int>(parts.size()); ++index)
            if (index != entity.id && parts[index]) markIfAllowed({parentId, index, parts[index]->type});
    } else if (isOfType(entity.type, DESketchPartTypes)) {
        if (!objectExists(parentId)) return;
        const DERenderObject& object = getObject(parentId);
        const int edgeCount = static_cast<int>(object.edges.size());
        const int vertexCount = static_cast<int>(object.vertices.size());
        // Edges and vertices are numbered separately, so the type is needed to tell edge 2 from
        // vertex 2. The entity itself is included here.
        for (int index = 0; index < edgeCount; ++index) markIfAllowed({parentId, index, DEEntityType::EdgePart});
        for (int index = 0; index < vertexCount; ++index) markIfAllowed({parentId, index, DEEntityType::VertexPart});
    }
}

// Carries a symbol part's marking over to the geometry its symbol refers to. Other entity types
// return at once, and the events fire whatever fire flag the outer markEntity call had.
void DrawEditManager::markAssociatedGeomEntities(const DEEntity& entity, DEEntityMarking marking, bool set)
{
    if (!isOfType(entity.type, DESymbolPartTypes)) return;
    const auto* part = dynamic_cast<const DEPart*>(&entity);
    if (!part || !part->getParent()) return;
    std::vector<EntitySelection> selections;
    getSymbolSelections(part->getParent()->id, selections);
    for (const EntitySelection& selection : selections)
        if (selection.type != -1) markEntity(convertDrawEditManagerDataToRendererPickData(selection), marking, set, true);
}

void DrawEditManager::clearSelectionState(const RDEntity& e) { selectionState.clearFromServer(e, *this); }

void DrawEditManager::revertSelectionToServerState() { selectionState.revertToServerState(*this); }

std::pair<DESelectionState::PendingRecords::iterator, DESelectionState::PendingRecords::iterator>
DrawEditManager::getSelectionDiffData()
{
    return selectionState.getSelectionDiffData(revision);
}

// Deselects before selecting, so an index in both lists ends up selected. Indices whose entity no
// longer exists are skipped.
void DrawEditManager::doApplySelectionDiff(const SelectionDEMUpdateData& diff)
{
    const auto marking = static_cast<DEEntityMarking>(diff.markingType);
    for (const int index : diff.deselectEnt) {
        const RDEntity e = DESelectionState::diffEntity(diff, index);
        if (getEntity(e)) markEntity(e, marking, false, true);
    }
    for (const int index : diff.selectEnt) {
        const RDEntity e = DESelectionState::diffEntity(diff, index);
        if (getEntity(e)) markEntity(e, marking, true, true);
    }
}

// Swaps the two lists and again unmarks first: a diff that deselected 3 and selected 5 unmarks 5,
// then marks 3. With single selection the reverse order would let restored entries be mixed with
// ones about to go.
void DrawEditManager::undoSelectionDiff(const SelectionDEMUpdateData& diff)
{
    const auto marking = static_cast<DEEntityMarking>(diff.markingType);
    for (int index : diff.selectEnt) markEntity(DESelectionState::diffEntity(diff, index), marking, false, true);
    for (int index : diff.deselectEnt) markEntity(DESelectionState::diffEntity(diff, index), marking, true, true);
}
