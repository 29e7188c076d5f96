#include "deoperationcreatecgsymbol.h"

#include "ideoperationcallback.h"

DEOperationCreateCGSymbol::DEOperationCreateCGSymbol(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input)
    : DEOperationFilterPermissions(manager, selectionState, input, 1),
      symbolChoice(input.symbolChoice),
      constraintType(input.constraintType)
{
}

void DEOperationCreateCGSymbol::activate() {}

void DEOperationCreateCGSymbol::deactivate() {}

bool DEOperationCreateCGSymbol::handleEntityEvent(const DEEntityEvent&) { return false; }

void DEOperationCreateCGSymbol::boxSelect(const DEMouseState&, const std::vector<int>&, const std::vector<RDEntity>&, bool) {}

void DEOperationCreateCGSymbol::runSketchAction(DEDrawSketchAction, int) {}
