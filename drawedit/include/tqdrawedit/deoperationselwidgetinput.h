/*
 * Declares an operation that adds no fields: the selection state lives in DEOperation, and
 * DEOperationFilterPermissions decides what may be hovered or selected.
 */
#pragma once

#include "tqdrawedit/deoperation.h"
#include "tqdrawedit/tqdrawedit_export.h"

// Collects entities for a host widget by toggling them.
class TQDRAWEDIT_API DEOperationSelWidgetInput : public DEOperationFilterPermissions {
public:
    // The base keeps manager and selectionState as references, so both must outlive the operation.
    DEOperationSelWidgetInput(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input);

    void activate() override;
    void deactivate() override;
    bool handleEntityEvent(const DEEntityEvent& event) override;
    void boxSelect(const DEMouseState& state, const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts,
                   bool select) override;
    void runSketchAction(DEDrawSketchAction action, int argument) override;
};
