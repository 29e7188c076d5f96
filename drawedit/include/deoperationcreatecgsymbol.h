#pragma once

#include "deoperation.h"
#include "tqdrawedit_export.h"

// Picks vertices and edges and creates a constraint or dimension symbol on them.
class TQDRAWEDIT_API DEOperationCreateCGSymbol : public DEOperationFilterPermissions {
public:
    DEOperationCreateCGSymbol(DrawEditManager& manager, DESelectionState& selectionState,
                              const DEOperationInput& input);

    void activate() override;
    void deactivate() override;
    bool handleEntityEvent(const DEEntityEvent& event) override;
    void boxSelect(const DEMouseState& state, const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts,
                   bool select) override;
    void runSketchAction(DEDrawSketchAction action, int argument) override;

    int getSymbolChoice() const { return symbolChoice; }
    int getConstraintType() const { return constraintType; }

protected:
    // 0 the given type, 1 a dimension from the picks, 2 a constraint from the picks.
    int symbolChoice;
    int constraintType;
};
