/*
 * Exercises operation 0, which hovers, selects, drags and moves sketch parts, through the events a
 * user's pointer would cause. Two records show the result: callback.calls lists what the operation
 * asks of its surroundings, and stubLog lists the calls that reach the stub library. Pressing an
 * unselected part drags that part alone, while pressing a selected one moves the whole selection.
 * A drag needs sketch status 1 and a move away from the press point; its release sends one record
 * and sets the status to 0, so tests with several drags set it again.
 */
#include "operationsketch.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using vnvec::DVec2;
using M = DEEntityMarking;
using T = DEEntityEventType;

// The edit operation active on the operations' sketch.
class InteractiveEdit : public OperationSketch {
protected:
    void SetUp() override
    {
        OperationSketch::SetUp();
        // Activation comes after the base class has built the sketch, and forget drops what both
        // have recorded, so tests compare complete lists.
        activate(0);
        forget();
    }

    // Presses the vertex at its place and drags it to the point.
    void dragVertex(const RDEntity& v, DVec2 to)
    {
        // The press point is the vertex's own position, so the target must differ from it or no
        // drag starts. The entity must be a vertex, because the cast result is dereferenced at
        // once.
        send(event(T::Pressed, v, dynamic_cast<const DEVertex*>(manager.getEntity(v))->pos));
        send(event(T::Moved, v, to));
    }
};

}  // namespace

TEST_F(InteractiveEdit, HoverMarksByModifiers)
{
    // Masks out other marks, such as the selection, before the comparison.
    const int hoverBits = 0x100 | 0x2000 | 0x4000 | 0x10000;
    struct Case {
        int modifiers;
        bool selected;
        int vertexMarks;
        int siblingMarks;
    };
    // Modifier 4 spreads the mark to the vertices and edges of the same object, and 2 adds
    // 0x10000. On a selected vertex, 6 gives 0x4000 in place of 0x2000. The selecting case is last
    // because its selection stays.
    for (const Case& c : {Case{0, false, 0x100, 0}, Case{2, false, 0x100 | 0x10000, 0}, Case{4, false, 0x100 | 0x2000, 0x2000},
                          Case{6, true, 0x100 | 0x4000 | 0x10000, 0x4000 | 0x10000}}) {
        SCOPED_TRACE(c.modifiers);
        if (c.selected) select(vertexOf(3, 0));
        forget();
        send(event(T::Hovered, vertexOf(3, 0), {}, c.modifiers));
        EXPECT_EQ(marks(vertexOf(3, 0)) & hoverBits, c.vertexMarks);
        EXPECT_EQ(marks(vertexOf(3, 2)) & hoverBits, c.siblingMarks);
        EXPECT_EQ(marks(edgeOf(3, 1)) & hoverBits, c.siblingMarks);
        EXPECT_EQ(marks(vertexOf(5, 0)) & hoverBits, 0);
        EXPECT_EQ(callback.calls.back(), "refresh 0");
        send(event(T::Hovered, RDEntity{}));
        EXPECT_EQ(marks(vertexOf(3, 0)) & hoverBits, 0);
        EXPECT_EQ(marks(vertexOf(3, 2)) & hoverBits, 0);
    }
}

TEST_F(InteractiveEdit, PlainToggleAndSiblingClicks)
{
    send(event(T::Selected, vertexOf(3, 0), {0.1, 0}));
    // A plain click replaces the selection and stores the click position with the entity; modifier
    // 2 toggles one entity and leaves the others.
    send(event(T::Selected, vertexOf(3, 1), {2, 0.1}));
    EXPECT_EQ(selected(), std::vector<RDEntity>{vertexOf(3, 1)});
    EXPECT_EQ(manager.selectionState.selectedEntities.front().second.coord, DVec2(2, 0.1));
    send(event(T::Selected, vertexOf(3, 0), {}, 2));
    EXPECT_EQ(selected(), (std::vector<RDEntity>{vertexOf(3, 1), vertexOf(3, 0)}));
    send(event(T::Selected, vertexOf(3, 1), {}, 2));
    EXPECT_EQ(selected(), std::vector<RDEntity>{vertexOf(3, 0)});
    forget();
    send(event(T::Selected, RDEntity{}));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(callback.calls, (Calls{"selectionChanged", "refresh 0"}));

    send(event(T::Selected, edgeOf(3, 0), {}, 4));
    EXPECT_EQ(selected().size(), 8u);
    send(event(T::Selected, edgeOf(3, 0), {}, 6));
    EXPECT_TRUE(selected().empty());

    // With this filter a click with modifier 4 takes only the clicked edge, not the eight parts
    // selected above.
    manager.setSelectionFilter(1);
    send(event(T::Selected, edgeOf(3, 0), {}, 4));
    EXPECT_EQ(selected(), std::vector<RDEntity>{edgeOf(3, 0)});
    send(event(T::Selected, edgeOf(3, 0), {}, 6));
    EXPECT_TRUE(selected().empty());
}

TEST_F(InteractiveEdit, RefusedPresses)
{
    send(event(T::Pressed, {3, -1, DEEntityType::CurveObject}));
    EXPECT_EQ(callback.calls, Calls{"setPointerFeedback 2"});
    forget();
    EXPECT_FALSE(send(event(T::Moved, vertexOf(3, 0), {1, 1})));
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_EQ(stubLog(), "");

    manager.getObject(3).marking |= M::Unpickable | M::Undraggable;
    // An unpickable object gets no answer at all, not even the feedback 2 that the refused press
    // above received.
    send(event(T::Pressed, {3, -1, DEEntityType::CurveObject}));
    EXPECT_TRUE(callback.calls.empty());

    select(vertexOf(3, 0));
    select(vertexOf(3, 1));
    // Pressing a selected vertex would move the whole selection, and vertex 1 in it is now
    // undraggable. The marks set on the object above are still in place.
    manager.getObject(3).vertices[1].marking |= M::Undraggable;
    send(event(T::Pressed, vertexOf(3, 0)));
    EXPECT_EQ(callback.calls, Calls{"setPointerFeedback 2"});
    EXPECT_FALSE(send(event(T::Moved, vertexOf(3, 0), {1, 1})));
}

TEST_F(InteractiveEdit, VertexDragStartsAwayFromThePressPointAndReleaseSendsOneRecord)
{
    send(event(T::Pressed, vertexOf(3, 0), {0, 0}));
    // Still on the press point: the feedback is repeated, but nothing reaches the library.
    EXPECT_FALSE(send(event(T::Moved, vertexOf(3, 0), {0, 0})));
    EXPECT_EQ(callback.calls, (Calls{"setPressActive 1", "setPointerFeedback 10", "setPointerFeedback 10"}));
    EXPECT_EQ(stubLog(), "");
    forget();

    EXPECT_TRUE(send(event(T::Moved, vertexOf(3, 0), {1, 1.625})));
    EXPECT_TRUE(send(event(T::Moved, vertexOf(3, 0), {1, 1.75})));
    EXPECT_EQ(callback.calls,
              (Calls{"enableSnapping 1", "getSnapManager", "snapPosition 1 1.625 1 0", "getSnapManager", "refresh 1",
                     "setPointerFeedback 10", "snapPosition 1 1.75 1 1", "getSnapManager", "refresh 1",
                     "setPointerFeedback 10"}));
    // The start is logged once, before the first drag; each later move repeats only dragModify and
    // drag.
    EXPECT_EQ(lines(stubLog()),
              (Calls{"dragDrawVertexStart 3 0", "dragModify 0", "drag 1 1.625", "dragModify 0", "drag 1 1.75"}));
    forget();

    send(event(T::Released, vertexOf(3, 0), {1, 1.75}));
    EXPECT_EQ(callback.calls, (Calls{"setPressActive 0", "endSnapping", "sendChanges kind 0", "refresh 1"}));
    EXPECT_EQ(lines(stubLog()), (Calls{"getChanges 1", "dragFinish", "getChanges 0"}));
    EXPECT_EQ(manager.getSketchStatus(), 0);

    manager.setSketchStatus(1);
    forget();
    send(event(T::Pressed, vertexOf(3, 0), {0, 0}));
    send(event(T::Released, vertexOf(3, 0), {0, 0}));
    EXPECT_EQ(callback.calls, (Calls{"setPressActive 1", "setPointerFeedback 10", "setPressActive 0"}));
    // The count is still 1 from the first drag, as a press and release without a move sends
    // nothing.
    EXPECT_EQ(callback.sent.size(), 1u);
}

TEST_F(InteractiveEdit, TheSketchStatusDecidesWhetherADragStarts)
{
    manager.setSketchStatus(2);
    send(event(T::Pressed, vertexOf(3, 0), {0, 0}));
    EXPECT_FALSE(send(event(T::Moved, vertexOf(3, 0), {1, 1})));
    ASSERT_EQ(callback.requests.size(), 1u);
    EXPECT_EQ(callback.requests[0].kind, 5);
    // The request goes out once per press: this second move adds none, as the count at the end
    // shows.
    EXPECT_FALSE(send(event(T::Moved, vertexOf(3, 0), {2, 1})));

    manager.setSketchStatus(0);
    send(event(T::Pressed, vertexOf(3, 0), {0, 0}));
    EXPECT_FALSE(send(event(T::Moved, vertexOf(3, 0), {1, 1})));
    EXPECT_EQ(callback.requests.size(), 1u);
    EXPECT_EQ(stubLog(), "");
}

TEST_F(InteractiveEdit, DragsAndMovesByWhatIsPressedAndSelected)
{
    struct Case {
        RDEntity pressed;
        DVec2 at;
        std::vector<RDEntity> selection;
        std::string start;
        std::string feedback;
    };
    // The first case drags vertex 0 alone although an edge is selected, since the pressed part is
    // not in the selection. The third presses a selected vertex and moves all three parts, grouped
    // by object; the line ends with the pressed part and the press point.
    const std::vector<Case> cases{
        {vertexOf(3, 0), {0, 0}, {edgeOf(5, 0)}, "dragDrawVertexStart 3 0", "setPointerFeedback 10"},
        {edgeOf(3, 1), {2, 1}, {}, "dragDrawEdgeStart 3 1 2 1", "setPointerFeedback 10"},
        {vertexOf(3, 0), {0, 0}, {vertexOf(3, 0), edgeOf(5, 0), vertexOf(5, 1)},
         "moveStart [5 e 0 v 1] [3 e v 0] 3 0 0 0 0", "setPointerFeedback 6"},
        {edgeOf(3, 1), {2, 1}, {edgeOf(3, 1)}, "moveStart [3 e 1 v] 3 1 1 2 1", "setPointerFeedback 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        for (const RDEntity& e : c.selection) select(e);
        forget();
        send(event(T::Pressed, c.pressed, c.at));
        EXPECT_EQ(callback.calls.back(), c.feedback);
        EXPECT_TRUE(send(event(T::Moved, c.pressed, {-7, -7})));
        const std::vector<std::string> log = lines(stubLog());
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.start);
        // Snapping depends on the pressed part being a vertex, whether it is dragged alone or
        // moved with a selection.
        const bool snapping = c.pressed.type == DEEntityType::VertexPart;
        EXPECT_EQ(std::count(callback.calls.begin(), callback.calls.end(), "enableSnapping 1"), snapping ? 1 : 0);
        EXPECT_EQ(selected(), c.selection);
        send(event(T::Released, c.pressed, {-7, -7}));
        EXPECT_NE(stubLog().find(c.start.substr(0, 4) == "move" ? "moveFinish" : "dragFinish"), std::string::npos);
        EXPECT_EQ(callback.sent.size(), 1u);
        // The cases share one sketch, so the sent records, the status and the selection are put
        // back for the next one.
        callback.sent.clear();
        manager.setSketchStatus(1);
        send(event(T::Selected, RDEntity{}));
    }
}

TEST_F(InteractiveEdit, ModifierMaskRedoesOnlyVertexAndEdgeDrags)
{
    send(event(T::KeyModifierMask, RDEntity{}, {}, 4));
    EXPECT_EQ(stubLog(), "");
    EXPECT_TRUE(callback.calls.empty());

    dragVertex(vertexOf(3, 0), {1, 1.625});
    forget();
    // The modifiers change while the pointer rests: the drag gets dragModify with the new value
    // but no new drag position.
    send(event(T::KeyModifierMask, RDEntity{}, {}, 4));
    EXPECT_EQ(stubLog(), "dragModify 4\n");
    EXPECT_EQ(callback.calls, (Calls{"refresh 1", "setPointerFeedback 10"}));
    send(event(T::Released, vertexOf(3, 0)));

    manager.setSketchStatus(1);
    select(vertexOf(3, 0));
    dragVertex(vertexOf(3, 0), {1, 1.625});
    forget();
    // Moving a selection ignores the modifiers; only the pointer feedback is repeated.
    send(event(T::KeyModifierMask, RDEntity{}, {}, 4));
    EXPECT_EQ(stubLog(), "");
    EXPECT_EQ(callback.calls, Calls{"setPointerFeedback 6"});
}

TEST_F(InteractiveEdit, SnappingSymbolsFollowTheSnapAndStayAtRelease)
{
    // The pointer at (5.1, 0.1) snaps to the vertex at (5, 0). The symbol is placed halfway
    // between the two, at (5.05, 0.05), and cannot be picked during the drag.
    dragVertex(vertexOf(3, 0), {5.1, 0.1});
    EXPECT_EQ(lines(stubLog()), (Calls{"dragDrawVertexStart 3 0", "dragModify 0", "drag 5 0",
                                       "createTempSymbol 407 0:3:0 0:5:0", "computeSymbolProperties 1000 0 5.0499999999999998 0.050000000000000003"}));
    ASSERT_TRUE(manager.symbolExists(1000));
    const auto& symbol = dynamic_cast<const DESymbolDataCoincident&>(manager.getSymbolDataFromId(1000));
    EXPECT_NEAR(symbol.basePos.x(), 5.05, 1e-12);
    EXPECT_NEAR(symbol.basePos.y(), 0.05, 1e-12);
    EXPECT_TRUE(hasAnyBit(symbol.marking, M::Unpickable));

    clearStubLog();
    // The snap is the same as before, so the symbol is neither created again nor placed anew.
    send(event(T::Moved, vertexOf(3, 0), {5.2, 0.05}));
    EXPECT_EQ(lines(stubLog()), (Calls{"dragModify 0", "drag 5 0"}));
    send(event(T::Moved, vertexOf(3, 0), {3, 3}));
    EXPECT_EQ(lines(stubLog()).back(), "deleteTempSymbol 1000");
    EXPECT_FALSE(manager.symbolExists(1000));

    send(event(T::Moved, vertexOf(3, 0), {4.9, -0.1}));
    // The id of the deleted symbol is not used again.
    ASSERT_TRUE(manager.symbolExists(1001));
    send(event(T::Released, vertexOf(3, 0)));
    ASSERT_TRUE(manager.symbolExists(1001));
    const DESymbolData& kept = manager.getSymbolDataFromId(1001);
    // Release turns the temporary symbol into an ordinary one that can be picked and dragged. It
    // is listed under -1, where glyph 30 has 77.
    EXPECT_FALSE(hasAnyBit(kept.marking, M::Unpickable | M::Undraggable));
    EXPECT_EQ(manager.getFeatureForSymbolId(1001), std::make_pair(-1, 1001));
    EXPECT_EQ(callback.sent.size(), 1u);
    EXPECT_EQ(manager.getSketchStatus(), 0);
}

TEST_F(InteractiveEdit, SnapResultsTheOperationCannotShow)
{
    const DEEdge* arc = static_cast<const DEEdge*>(manager.getEntity(edgeOf(5, 0)));
    const DEVertex* own = &manager.getObject(3).vertices[2];
    // Scripted results stand in for those of the snap manager and leave the position as it is. In
    // the log 0:3:0 is a vertex and 1:5:0 an edge.
    callback.scriptedSnaps = std::vector<SnapResult>{{SnapConstraint::Tangent, SnapSource::Edge, arc}};
    dragVertex(vertexOf(3, 0), {1, 1.625});
    EXPECT_NE(stubLog().find("createTempSymbol 409 0:3:0 1:5:0"), std::string::npos);

    // A coincidence with a vertex of the dragged object itself gets no symbol, and the one from
    // the previous snap is removed.
    callback.scriptedSnaps = std::vector<SnapResult>{{SnapConstraint::Coincident, SnapSource::Vertex, own}};
    clearStubLog();
    send(event(T::Moved, vertexOf(3, 0), {1, 1.875}));
    EXPECT_EQ(lines(stubLog()), (Calls{"dragModify 0", "drag 1 1.875", "deleteTempSymbol 1000"}));

    struct Case {
        std::vector<SnapResult> results;
        std::string line;
    };
    const SnapResult onArc{SnapConstraint::Coincident, SnapSource::Edge, arc};
    // Three results at once and a perpendicular snap are both refused, at different places, so the
    // line tells them apart. The drag is logged before the exception, so the vertex has already
    // followed the pointer.
    for (const Case& c : {Case{{onArc, onArc, onArc}, "462"},
                          Case{{{SnapConstraint::Perpendicular, SnapSource::Edge, arc}}, "469"}}) {
        callback.scriptedSnaps = c.results;
        clearStubLog();
        const vnbase::Exception e = thrownBy([&] { send(event(T::Moved, vertexOf(3, 0), {1, 1.75})); });
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
        EXPECT_EQ(e.getFile(0), "deoperationinteractiveedit");
        EXPECT_EQ(e.getLine(0), c.line);
        EXPECT_EQ(lines(stubLog()).back(), "drag 1 1.75");
    }
    // The exceptions have not ended the drag: the release still finishes it and sends its record.
    send(event(T::Released, vertexOf(3, 0)));
    EXPECT_NE(stubLog().find("dragFinish"), std::string::npos);
    EXPECT_EQ(callback.sent.size(), 1u);
}

TEST_F(InteractiveEdit, SymbolPartsArePlacedAnew)
{
    send(event(T::Pressed, glyph, {0, 0}));
    // A symbol is not dragged by the library; its position is computed anew from the pointer,
    // without snapping.
    EXPECT_TRUE(send(event(T::Moved, glyph, {1, 2})));
    EXPECT_EQ(stubLog(), "computeSymbolProperties 30 0 1 2\n");
    EXPECT_EQ(dynamic_cast<const DESymbolDataCoincident&>(manager.getSymbolDataFromId(30)).basePos, DVec2(1, 2));
    forget();
    send(event(T::Released, glyph, {1, 2}));
    EXPECT_EQ(callback.calls, (Calls{"setPressActive 0", "sendChanges kind 0", "refresh 1"}));
    EXPECT_EQ(manager.getSketchStatus(), 0);
}

TEST_F(InteractiveEdit, SelectionHandOverAndDoubleClick)
{
    select(vertexOf(3, 0));
    select(glyph);
    select(edgeOf(5, 0));
    forget();
    // The action sorts the selection into edges and vertices by object and symbols by feature,
    // then empties it. No selectionChanged is reported for that.
    manager.runSketchAction(6, 0);
    EXPECT_EQ(callback.calls, Calls{"handleRequest 2"});
    ASSERT_EQ(callback.requests.size(), 1u);
    const DEOperationRequest& request = callback.requests[0];
    EXPECT_EQ(request.edgesByObject, (std::map<int, std::vector<int>>{{5, {0}}}));
    EXPECT_EQ(request.verticesByObject, (std::map<int, std::vector<int>>{{3, {0}}}));
    EXPECT_EQ(request.symbolFeatures, (std::set<std::pair<int, int>>{{77, 30}}));
    EXPECT_TRUE(selected().empty());

    send(event(T::DoubleClicked, glyph));
    ASSERT_EQ(callback.requests.size(), 2u);
    EXPECT_EQ(callback.requests[1].kind, 0);
    EXPECT_EQ(callback.requests[1].objectId, 77);
}
