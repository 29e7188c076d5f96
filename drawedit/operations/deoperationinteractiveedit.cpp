#include "deoperationinteractiveedit.h"

#include "ideoperationcallback.h"

DEOperationInteractiveEdit::DEOperationInteractiveEdit(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input)
    : DEOperationFilterPermissions(manager, selectionState, input, 0)
{
}

void DEOperationInteractiveEdit::activate() {}

void DEOperationInteractiveEdit::deactivate() {}

bool DEOperationInteractiveEdit::handleEntityEvent(const DEEntityEvent&) { return false; }

void DEOperationInteractiveEdit::boxSelect(const DEMouseState&, const std::vector<int>&, const std::vector<RDEntity>&, bool) {}

void DEOperationInteractiveEdit::runSketchAction(DEDrawSketchAction, int) {}
