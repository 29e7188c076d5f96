/*
 * Plugs filleting into DrawEditManager as mode 3: the manager owns the active operation and passes
 * it entity events, box selections and sketch actions.
 */
#pragma once

#include "deoperation.h"
#include "tqdrawedit_export.h"

// Fillets at selected corners with a dragged radius.
class TQDRAWEDIT_API DEOperationFillet : public DEOperationFilterPermissions {
public:
    DEOperationFillet(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input);

    void activate() override;
    // Skipped when a second activateOperation call replaces this operation.
    void deactivate() override;
    bool handleEntityEvent(const DEEntityEvent& event) override;
    void boxSelect(const DEMouseState& state, const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts,
                   bool select) override;
    void runSketchAction(DEDrawSketchAction action, int argument) override;
};
