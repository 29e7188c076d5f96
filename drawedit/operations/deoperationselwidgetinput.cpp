/*
 * Serves a selection-only mode in which hover, click, box and select-all input goes to the
 * inherited selection helpers and nothing is ever dragged. Apart from setting the pointer feedback
 * on activation, it keeps no state of its own between events.
 */
#include "tqdrawedit/deoperationselwidgetinput.h"

#include "tqdrawedit/deentityevent.h"
#include "tqdrawedit/ideoperationcallback.h"

namespace {

constexpr DEOperationMode SELECTION_WIDGET_MODE = 2;
constexpr int DEOPERATIONSELWIDGETINPUT_FEEDBACK_NONE = 2;

}  // namespace

DEOperationSelWidgetInput::DEOperationSelWidgetInput(DrawEditManager& manager, DESelectionState& selectionState,
                                                     const DEOperationInput& input)
    : DEOperationFilterPermissions(manager, selectionState, input, SELECTION_WIDGET_MODE)
{
}

void DEOperationSelWidgetInput::activate() { callback->setPointerFeedback(DEOPERATIONSELWIDGETINPUT_FEEDBACK_NONE); }

void DEOperationSelWidgetInput::deactivate() {}

bool DEOperationSelWidgetInput::handleEntityEvent(const DEEntityEvent& event)
{
    switch (event.type) {
    case DEEntityEventType::Hovered:
        // The toggle argument is fixed at true here and in clickSelect, so event.modifiers plays
        // no part in whether a click toggles. Presses, moves and releases end in the default case,
        // and the result is always false.
        hoverEntity(event, true);
        break;
    case DEEntityEventType::Selected:
        clickSelect(event, true);
        break;
    case DEEntityEventType::RightClicked:
        sendRightClickRequest(event.entity);
        break;
    default:
        break;
    }
    return false;
}

void DEOperationSelWidgetInput::boxSelect(const DEMouseState&, const std::vector<int>& symbolIds,
                                          const std::vector<RDEntity>& parts, bool select)
{
    boxSelectParts(symbolIds, parts, select);
}

void DEOperationSelWidgetInput::runSketchAction(DEDrawSketchAction action, int)
{
    if (action == 2 || action == 3)
        selectAllParts(action);
    else if (action == 7)
        sendSelectedPartsRequest();
}
