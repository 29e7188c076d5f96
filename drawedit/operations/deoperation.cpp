#include "deoperation.h"

#include "deentity.h"
#include "ideoperationcallback.h"

DEOperation::DEOperation(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input,
                         DEOperationMode mode)
    : manager(manager), callback(input.callback), selectionState(selectionState), mode(mode)
{
}

DEOperation::~DEOperation() = default;

bool DEOperation::isMarkAllowed(const RDEntity& e, DEEntityMarking marking) const
{
    const DEEntity* found = nullptr;
    switch (marking) {
    case DEEntityMarking::Selected:
        found = manager.getEntity(e);
        if (!found || !allowsSelection(*found)) return false;
        break;
    case DEEntityMarking::Hovered:
        found = manager.getEntity(e);
        if (!found || !allowsMarking(*found)) return false;
        break;
    case DEEntityMarking::SiblingHovered:
    case DEEntityMarking::SelectedSiblingHovered:
        if (!manager.getEntity(e)) return false;
        break;
    default:
        return true;
    }
    if (e.type == DEEntityType::None) return true;
    return callback && (static_cast<int>(e.type) & callback->getSelectableTypes()) != 0;
}

bool DEOperationFilterPermissions::allowsMarking(const DEEntity& entity) const
{
    if (hasAnyBit(entity.marking, DEEntityMarking::Unpickable) && !entity.isDraggable()) return false;
    return manager.isAllowedBySelectionFilter(entity);
}

bool DEOperationFilterPermissions::allowsSelection(const DEEntity& entity) const
{
    return manager.isAllowedBySelectionFilter(entity);
}
