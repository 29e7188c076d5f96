#pragma once

#include "tqdrawedit/deoperation.h"
#include "tqdrawedit/deoperationhost.h"
#include "tqdrawedit/rdentity.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <vector>

// Hover, selection, drags and moves of sketch entities, placement of symbol parts and
// temporary symbols showing what a dragged vertex snapped to.
class TQDRAWEDIT_API DEOperationInteractiveEdit : public DEOperationFilterPermissions {
public:
    // The temporary symbol of one snap result; symbolId -1 when none is shown.
    struct SnappingSymbolData {
        int constraintType = 0;
        RDEntity dragged{0, 0, static_cast<DEEntityType>(0)};
        RDEntity target{0, 0, static_cast<DEEntityType>(0)};
        int symbolId = -1;
    };

    DEOperationInteractiveEdit(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input);

    void activate() override;
    // Forgets a running drag without finishing it; temporary symbols stay.
    void deactivate() override;
    // True for a drag or move step that was carried out.
    bool handleEntityEvent(const DEEntityEvent& event) override;
    void boxSelect(const DEMouseState& state, const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts,
                   bool select) override;
    // 2 and 3 select all and clear, 6 hands the selection to the host and clears it, 7 reports it.
    void runSketchAction(DEDrawSketchAction action, int argument) override;

private:
    enum DragState { Idle = 0, Pressed = 1, VertexDrag = 2, EdgeDrag = 3, SymbolDrag = 4, SelectionMove = 5 };

    // False when the press was refused and no pointer feedback may follow.
    bool handlePress(const DEEntityEvent& event);
    bool handleMove(const DEEntityEvent& event);
    void handleRelease();
    void handleModifierMask(int modifiers);
    // Whether the drag may go on after the sketch status was consulted; starts it.
    bool startDrag();
    bool dragStep(vnvec::DVec2 position, int modifiers, bool firstStep);
    void startMove();
    void snapDraggedVertex();
    void updateSnappingSymbols(const RDEntity& dragged);
    void updateSnappingSymbol(SnappingSymbolData& record, const SnappingSymbolData& candidate,
                              const vnvec::DVec2& snapped, const vnvec::DVec2& targetPoint);
    void deleteSnappingSymbol(SnappingSymbolData& record);
    // Leaves the shown temporary symbols selectable and draggable and starts fresh records.
    void releaseSnappingSymbols();
    // The edits of a finished drag; finish ends the drag in the implementation.
    template <typename Finish>
    void sendFinishedChanges(const Finish& finish);
    int dragMode(const RDEntity& e) const;
    // Every selected entity exists, and each vertex or edge among them is draggable.
    bool selectionDraggable() const;
    void pointerFeedback();
    void handOverSelection();

    RDEntity pressedEntity;
    vnvec::DVec2 pressPosition{0.0, 0.0};
    int dragState = Idle;
    std::vector<SnappingSymbolData> snappingSymbols;
};
