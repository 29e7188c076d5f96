#include "deoperationfillet.h"

#include "ideoperationcallback.h"

DEOperationFillet::DEOperationFillet(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input)
    : DEOperationFilterPermissions(manager, selectionState, input, 3)
{
}

void DEOperationFillet::activate() {}

void DEOperationFillet::deactivate() {}

bool DEOperationFillet::handleEntityEvent(const DEEntityEvent&) { return false; }

void DEOperationFillet::boxSelect(const DEMouseState&, const std::vector<int>&, const std::vector<RDEntity>&, bool) {}

void DEOperationFillet::runSketchAction(DEDrawSketchAction, int) {}
