/*
 * Tests operation mode 2, in which clicks toggle parts and nothing can be edited. The fixture
 * activates the mode during set-up, and each test then sends events through the manager and checks
 * the selection, the marks and the reported calls.
 */
#include "operationsketch.h"

#include <gtest/gtest.h>

namespace {

using T = DEEntityEventType;
using M = DEEntityMarking;

class SelectionWidget : public OperationSketch {
protected:
    void SetUp() override
    {
        OperationSketch::SetUp();
        activate(2);
    }
};

}  // namespace

TEST_F(SelectionWidget, ActivationShowsThatNothingCanBeDragged)
{
    // The set-up does not clear the calls, so the one made by the activation is still there to be
    // checked.
    EXPECT_EQ(callback.calls, Calls{"setPointerFeedback 2"});
}

TEST_F(SelectionWidget, ClicksToggle)
{
    send(event(T::Selected, vertexOf(3, 0)));
    EXPECT_EQ(selected(), std::vector<RDEntity>{vertexOf(3, 0)});
    send(event(T::Selected, vertexOf(3, 0)));
    EXPECT_TRUE(selected().empty());
    send(event(T::Selected, vertexOf(3, 0)));
    send(event(T::Selected, vertexOf(5, 1), {4, 1}));
    EXPECT_EQ(selected(), (std::vector<RDEntity>{vertexOf(3, 0), vertexOf(5, 1)}));
    forget();
    // A click on nothing keeps both vertices selected, yet it still reports a selection change and
    // a refresh.
    send(event(T::Selected, RDEntity{}));
    EXPECT_EQ(selected().size(), 2u);
    EXPECT_EQ(reported(), (Calls{"selectionChanged", "refresh 0"}));

    // With modifier 4 the click takes the whole object: eight parts of object 3, including the
    // vertex already selected, plus vertex 1 of object 5 make nine. The same click again removes
    // those eight.
    send(event(T::Selected, edgeOf(3, 1), {}, 4));
    EXPECT_EQ(selected().size(), 9u);
    send(event(T::Selected, edgeOf(3, 1), {}, 4));
    EXPECT_EQ(selected(), std::vector<RDEntity>{vertexOf(5, 1)});
    manager.setSelectionFilter(1);
    // Under filter 1 the modifier no longer widens the click: the edge alone replaces the former
    // selection.
    send(event(T::Selected, edgeOf(3, 1), {}, 4));
    EXPECT_EQ(selected(), std::vector<RDEntity>{edgeOf(3, 1)});
}

TEST_F(SelectionWidget, HoverIsAlwaysToggleStyle)
{
    // Masking with these bits hides the marks that selecting the arrow adds, so both passes can be
    // compared.
    const int hoverBits = 0x100 | 0x2000 | 0x4000 | 0x10000;
    const RDEntity label{31, 2, DEEntityType::TextLabelPart};
    for (bool selectedArrow : {false, true}) {
        SCOPED_TRACE(selectedArrow);
        if (selectedArrow) select(arrow);
        send(event(T::Hovered, arrow));
        EXPECT_EQ(marks(arrow) & hoverBits, 0x100 | 0x10000);
        // The label belongs to the same symbol as the arrow. Its mark depends on whether the arrow
        // is selected: 0x4000 if so, otherwise 0x2000.
        EXPECT_EQ(marks(label) & hoverBits, (selectedArrow ? 0x4000 : 0x2000) | 0x10000);
        send(event(T::Hovered, RDEntity{}));
        EXPECT_EQ(marks(label) & hoverBits, 0);
    }
}

TEST_F(SelectionWidget, EditingEventsAndHandOverAreIgnored)
{
    select(vertexOf(3, 0));
    forget();
    for (T type : {T::Pressed, T::Moved, T::Released, T::DoubleClicked, T::KeyPressed, T::KeyModifierMask}) {
        EXPECT_FALSE(send(event(type, vertexOf(3, 0), {1, 1}, 6)));
        EXPECT_FALSE(send(event(type, arrow, {1, 1})));
    }
    manager.runSketchAction(6, 0);
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_EQ(stubLog(), "");
    EXPECT_EQ(selected(), std::vector<RDEntity>{vertexOf(3, 0)});
    EXPECT_EQ(marks(vertexOf(3, 0)) & static_cast<int>(M::Hovered), 0);

    // Action 7 sends the selected parts as a grouped request and leaves them selected, whereas
    // action 6 above has no effect.
    manager.runSketchAction(7, 0);
    EXPECT_EQ(callback.calls, Calls{"handleRequest 4"});
    EXPECT_EQ(callback.requests[0].verticesByObject, (std::map<int, std::vector<int>>{{3, {0}}}));
    EXPECT_EQ(selected(), std::vector<RDEntity>{vertexOf(3, 0)});
}
