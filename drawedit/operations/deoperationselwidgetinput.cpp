#include "deoperationselwidgetinput.h"

#include "ideoperationcallback.h"

DEOperationSelWidgetInput::DEOperationSelWidgetInput(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input)
    : DEOperationFilterPermissions(manager, selectionState, input, 2)
{
}

void DEOperationSelWidgetInput::activate() {}

void DEOperationSelWidgetInput::deactivate() {}

bool DEOperationSelWidgetInput::handleEntityEvent(const DEEntityEvent&) { return false; }

void DEOperationSelWidgetInput::boxSelect(const DEMouseState&, const std::vector<int>&, const std::vector<RDEntity>&, bool) {}

void DEOperationSelWidgetInput::runSketchAction(DEDrawSketchAction, int) {}
