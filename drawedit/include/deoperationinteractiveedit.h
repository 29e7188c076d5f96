/*
 * Provides DrawEditManager's mode 0 behind the virtual DEOperation interface, so the manager
 * forwards input without checking which mode is running.
 */
#pragma once

#include "deoperation.h"
#include "tqdrawedit_export.h"

// Hover, selection, drags and moves of sketch entities.
class TQDRAWEDIT_API DEOperationInteractiveEdit : public DEOperationFilterPermissions {
public:
    DEOperationInteractiveEdit(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input);

    void activate() override;
    void deactivate() override;
    bool handleEntityEvent(const DEEntityEvent& event) override;
    void boxSelect(const DEMouseState& state, const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts,
                   bool select) override;
    // Through the manager only actions 2, 3, 6 and 7 arrive; others throw there.
    void runSketchAction(DEDrawSketchAction action, int argument) override;
};
