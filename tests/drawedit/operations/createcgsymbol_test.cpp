/*
 * Drives the operation that creates constraint symbols, sending it entity events through the
 * manager and reading the stub library's log and the host callback's calls. The operation is
 * activated in slot 1 with a choice and a kind: choice 0 keeps the given kind, while 1 and 2
 * derive one from the picks. Picks that suffice produce a temporary symbol, which later events
 * move, replace, commit or delete. Temporary ids start at 1000 and keep counting within a test,
 * and forget() drops what was recorded so far, so expected ids and logs depend on the order of
 * steps.
 */
#include "operationsketch.h"
#include "thrown.h"
#include "tqdrawedit/deoperationcreatecgsymbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using vnvec::DVec2;
using T = DEEntityEventType;
using M = DEEntityMarking;

// 1: lone vertices (0, 0), (10, 5), (10, 0), (0, 10). 2: two parallel straight edges. 3 and 4:
// straight edges from one vertex at 30 and 60 degrees. 5: quarter arcs A (centre (0, -50),
// radius 10), B ((20, -50), 10.5), C ((4, -50), 10.5), D ((20, -50), 14). 6: a vertex with
// three edges.
std::vector<StubObjectSpec> pickObjects()
{
    // Gives (8.66, 5), so the third vertex of object 3 lies near (28.66, 5). The line below gives
    // (5, 8.66) for object 4. The automatic choice treats the two angles differently.
    const DVec2 at30 = 10 * DVec2(std::cos(std::numbers::pi / 6), 0.5);
    const DVec2 at60 = 10 * DVec2(0.5, std::sin(std::numbers::pi / 3));
    // An object is its id, its vertices and its edges. An edge starts with 0 for straight or 1 for
    // an arc, followed by two vertex indices; an arc adds centre and radius. Arc A thus runs from
    // (10, -50) to (0, -40), both 10 away from (0, -50). The end points must keep fitting centre
    // and radius when a number changes.
    return {
        {1, {{0, 0}, {10, 5}, {10, 0}, {0, 10}}, {}},
        {2, {{0, 20}, {10, 20}, {0, 25}, {10, 25}}, {{0, 0, 1}, {0, 2, 3}}},
        {3, {{20, 0}, {30, 0}, DVec2(20, 0) + at30}, {{0, 0, 1}, {0, 0, 2}}},
        {4, {{40, 0}, {50, 0}, DVec2(40, 0) + at60}, {{0, 0, 1}, {0, 0, 2}}},
        {5,
         {{10, -50}, {0, -40}, {30.5, -50}, {20, -39.5}, {14.5, -50}, {4, -39.5}, {34, -50}, {20, -36}},
         {{1, 0, 1, {0, -50}, 10}, {1, 2, 3, {20, -50}, 10.5}, {1, 4, 5, {4, -50}, 10.5}, {1, 6, 7, {20, -50}, 14}}},
        {6, {{60, 0}, {70, 0}, {60, 10}, {50, 0}}, {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}}},
    };
}

class CreateSymbol : public OperationSketch {
protected:
    // Loading the objects leaves traces in the recordings, so they are dropped last and a test
    // begins with empty ones.
    void SetUp() override
    {
        OperationSketch::SetUp();
        load(pickObjects());
        forget();
    }

    const DEOperationCreateCGSymbol& operation() const
    {
        // Needs an active operation. The cast to a reference throws if another type of operation
        // is active, instead of handing back null.
        return dynamic_cast<const DEOperationCreateCGSymbol&>(*manager.getOperation());
    }
    // Selects the picks, the last one clicked at the pointer.
    void pick(const std::vector<RDEntity>& picks, DVec2 pointer = {})
    {
        // Comparing i + 1 with the size avoids subtracting from an unsigned zero; an empty list
        // selects nothing.
        for (std::size_t i = 0; i < picks.size(); ++i) {
            if (i + 1 < picks.size())
                select(picks[i]);
            else
                select(picks[i], pointer);
        }
    }
    // An empty result means that the stub was not called at all since the last forget(), which the
    // tables use for picks that create no symbol.
    std::string firstStubLine() const
    {
        const std::vector<std::string> log = lines(stubLog());
        return log.empty() ? "" : log.front();
    }
};

}  // namespace

TEST_F(CreateSymbol, Permissions)
{
    struct Case {
        int kind;
        RDEntity entity;
        bool allowed;
    };
    // The same entity can be welcome to one kind and refused by another: the straight edge fits
    // 416 but not 402, and the arc the other way round. Marking and selection must agree in each
    // row. The glyph in the last row is refused under a given kind and accepted in the automatic
    // mode below.
    const std::vector<Case> cases{
        {416, vertexOf(1, 0), false}, {416, edgeOf(5, 0), false}, {416, edgeOf(2, 0), true},
        {402, edgeOf(2, 0), false},   {402, edgeOf(5, 0), true},  {402, vertexOf(1, 0), true},
        {403, edgeOf(2, 0), false},   {414, vertexOf(1, 0), false}, {414, edgeOf(2, 0), true},
        {408, vertexOf(1, 0), true},  {408, edgeOf(5, 0), false}, {415, edgeOf(2, 0), false},
        {418, edgeOf(5, 0), true},    {418, edgeOf(2, 0), false}, {401, glyph, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.entity.objectId));
        activate(1, 0, c.kind);
        const DEEntity& entity = *manager.getEntity(c.entity);
        EXPECT_EQ(operation().allowsMarking(entity), c.allowed);
        EXPECT_EQ(operation().allowsSelection(entity), c.allowed);
    }

    activate(1, 1);
    EXPECT_TRUE(operation().allowsMarking(*manager.getEntity(glyph)));
    EXPECT_TRUE(operation().allowsSelection(*manager.getEntity(glyph)));
    // The Unpickable mark overrides the kind: this vertex would otherwise be a valid pick.
    manager.getObject(1).vertices[0].marking |= M::Unpickable;
    EXPECT_FALSE(operation().allowsMarking(*manager.getEntity(vertexOf(1, 0))));

    // Activating with the unsupported kind 406 passes; the exception comes with the first hover.
    // The 402 expected below is the source position carried by the exception and has nothing to do
    // with constraint kind 402.
    activate(1, 0, 406);
    const vnbase::Exception e = thrownBy([&] { send(event(T::Hovered, vertexOf(1, 1))); });
    EXPECT_EQ(e.getMessage(0), "Unknown cgId");
    EXPECT_EQ(e.getFile(0), "deoperationcreatecgsymbol");
    EXPECT_EQ(e.getLine(0), "402");
}

TEST_F(CreateSymbol, CompletenessOfAGivenKind)
{
    struct Case {
        int kind;
        std::vector<RDEntity> picks;
        std::string created;
    };
    const RDEntity v0 = vertexOf(1, 0);
    const RDEntity v1 = vertexOf(1, 1);
    const RDEntity v2 = vertexOf(1, 2);
    const RDEntity v3 = vertexOf(1, 3);
    const RDEntity parallel0 = edgeOf(2, 0);
    const RDEntity parallel1 = edgeOf(2, 1);
    const RDEntity arcA = edgeOf(5, 0);
    // Some picks are translated before the symbol is created. For 401 a straight edge becomes its
    // two end vertices, so edge 0 of object 2 is logged as 0:2:0 0:2:1. For 408 a vertex where
    // exactly two edges meet becomes those edges, while the vertex of object 6, with three edges,
    // is passed on as it is. Too many picks can spoil a kind just as too few can: 400 takes one
    // vertex and refuses two.
    const std::vector<Case> cases{
        {400, {v0}, "createTempSymbol 400 0:1:0"},
        {400, {v0, v1}, ""},
        {401, {parallel0}, "createTempSymbol 401 0:2:0 0:2:1"},
        {401, {v0}, ""},
        {402, {v0, arcA}, "createTempSymbol 402 0:1:0 1:5:0"},
        {402, {v0}, ""},
        {404, {parallel0, parallel1, v0}, "createTempSymbol 404 1:2:0 1:2:1 0:1:0"},
        {404, {v0, v1, v2}, ""},
        {405, {v0}, "createTempSymbol 405 0:1:0"},
        {405, {v0, parallel0}, ""},
        {408, {vertexOf(3, 0)}, "createTempSymbol 408 1:3:0 1:3:1"},
        {408, {vertexOf(6, 0)}, "createTempSymbol 408 0:6:0"},
        {408, {v0, v1}, ""},
        {409, {parallel0, parallel1, v0, v1}, "createTempSymbol 409 1:2:0 1:2:1 0:1:0 0:1:1"},
        {409, {parallel0}, ""},
        {410, {v0, v1, v2, v3}, "createTempSymbol 410 0:1:0 0:1:1 0:1:2 0:1:3"},
        {410, {v0, v1, v2}, ""},
        {414, {parallel0, parallel1, edgeOf(3, 0)}, "createTempSymbol 414 1:2:0 1:2:1 1:3:0"},
        {414, {}, ""},
        {415, {arcA, edgeOf(5, 2), v0}, "createTempSymbol 415 1:5:0 1:5:2 0:1:0"},
        {415, {arcA}, ""},
        {416, {parallel0, parallel1, edgeOf(3, 0)}, "createTempSymbol 416 1:2:0 1:2:1 1:3:0"},
        {416, {parallel0}, ""},
        {418, {arcA}, "createTempSymbol 418 1:5:0"},
        {418, {arcA, edgeOf(5, 1)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.picks.size()));
        // The picks are made before activation, so it is the activation itself that judges whether
        // they suffice. Forgetting in between keeps the first stub line free of anything the
        // picking caused.
        pick(c.picks);
        forget();
        activate(1, 0, c.kind);
        EXPECT_EQ(firstStubLine(), c.created);
        EXPECT_EQ(operation().getConstraintType(), c.kind);
        manager.deactivateOperation(1);
        // The manager is shared by all cases, so a selection left over here would count as a pick
        // in the next one.
        for (const RDEntity& e : c.picks) manager.markEntity(e, M::Selected, false, true);
    }
}

TEST_F(CreateSymbol, AutomaticKinds)
{
    struct Case {
        int choice;
        std::vector<RDEntity> picks;
        DVec2 pointer;
        int kind;
        std::string created;
    };
    // For vertices (0, 0) and (10, 5) the pointer decides: (5, 2.5) lies between them in both axes
    // and gives 401, (5, 20) lies above and gives 402, (20, 2.5) lies beside and gives 403.
    // Vertices on one horizontal line keep 401 even at (5, 20). Under choice 2 the edges at 30
    // degrees give 416 and those at 60 give 408. Arc A gives 417 with B (radii 0.5 apart, centres
    // 20), 415 with C (centres only 4 apart) and 409 with D (radii 4 apart).
    const std::vector<Case> cases{
        {1, {vertexOf(1, 0), vertexOf(1, 1)}, {5, 2.5}, 401, "createTempSymbol 401 0:1:0 0:1:1"},
        {1, {vertexOf(1, 0), vertexOf(1, 1)}, {5, 20}, 402, "createTempSymbol 402 0:1:0 0:1:1"},
        {1, {vertexOf(1, 0), vertexOf(1, 1)}, {20, 2.5}, 403, "createTempSymbol 403 0:1:0 0:1:1"},
        {1, {vertexOf(1, 0), vertexOf(1, 2)}, {5, 20}, 401, "createTempSymbol 401 0:1:0 0:1:2"},
        {1, {edgeOf(2, 0), edgeOf(2, 1)}, {}, 401, "createTempSymbol 401 1:2:0 1:2:1"},
        {1, {edgeOf(3, 0), edgeOf(3, 1)}, {}, 405, "createTempSymbol 405 1:3:0 1:3:1"},
        {1, {edgeOf(5, 0)}, {}, 418, "createTempSymbol 418 1:5:0"},
        {1, {edgeOf(2, 0)}, {}, 401, "createTempSymbol 401 0:2:0 0:2:1"},
        {1, {}, {}, 414, "createTempSymbol 414"},
        {2, {edgeOf(3, 0), edgeOf(3, 1)}, {}, 416, "createTempSymbol 416 1:3:0 1:3:1"},
        {2, {edgeOf(4, 0), edgeOf(4, 1)}, {}, 408, "createTempSymbol 408 1:4:0 1:4:1"},
        {2, {edgeOf(5, 0), edgeOf(5, 1)}, {}, 417, "createTempSymbol 417 1:5:0 1:5:1"},
        {2, {edgeOf(5, 0), edgeOf(5, 2)}, {}, 415, "createTempSymbol 415 1:5:0 1:5:2"},
        {2, {edgeOf(5, 0), edgeOf(5, 3)}, {}, 409, "createTempSymbol 409 1:5:0 1:5:3"},
        {2, {vertexOf(6, 0)}, {}, 0, ""},
        {2, {}, {}, 416, "createTempSymbol 416"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created);
        pick(c.picks, c.pointer);
        forget();
        // The kind 401 is passed in every case but has no say when the choice is 1 or 2, as the
        // other kinds in the table show.
        activate(1, c.choice, 401);
        EXPECT_EQ(firstStubLine(), c.created);
        EXPECT_EQ(operation().getConstraintType(), c.kind);
        manager.deactivateOperation(1);
        for (const RDEntity& e : c.picks) manager.markEntity(e, M::Selected, false, true);
    }
}

TEST_F(CreateSymbol, APreviewFollowsThePointer)
{
    pick({vertexOf(1, 0), vertexOf(1, 1)}, {5, 2.5});
    activate(1, 1);
    EXPECT_EQ(callback.calls.back(), "refresh 0");
    forget();
    // Moving above the two vertices turns kind 401 into 402. A symbol cannot change its kind, so
    // 1000 is deleted and 1001 created in its place, then positioned at the pointer.
    send(event(T::Moved, RDEntity{}, {5, 20}));
    EXPECT_EQ(lines(stubLog()), (Calls{"deleteTempSymbol 1000", "createTempSymbol 402 0:1:0 0:1:1",
                                       "computeSymbolProperties 1001 0 5 20", "computeSymbolProperties 1001 0 5 20"}));
    forget();
    // The point (40, 40) is outside the vertices' range in x and in y, which favours neither kind.
    // The current 402 stays, and the symbol is merely moved.
    send(event(T::Moved, RDEntity{}, {40, 40}));
    EXPECT_EQ(operation().getConstraintType(), 402);
    EXPECT_EQ(lines(stubLog()), Calls{"computeSymbolProperties 1001 0 40 40"});
    EXPECT_EQ(callback.calls, Calls{"refresh 0"});

    // Gives the preview a type that the move cannot handle. The exception must leave symbol 1001
    // known to the operation, otherwise the deactivation below could not delete it.
    manager.getSymbolDataFromId(1001).symbolType = DESymbolDataUtil::DESymbolType::Square;
    const vnbase::Exception e = thrownBy([&] { send(event(T::Moved, RDEntity{}, {41, 40})); });
    EXPECT_EQ(e.getMessage(0), "Unknown cgId");
    EXPECT_EQ(e.getLine(0), "57");
    EXPECT_TRUE(manager.symbolExists(1001));
    forget();
    manager.deactivateOperation(1);
    EXPECT_EQ(stubLog(), "deleteTempSymbol 1001\n");
}

TEST_F(CreateSymbol, AGivenKindCompleteAtActivationIsCommittedAtOnce)
{
    int markingAtCommit = 0;
    // The marks have to be read inside the callback, because the temporary symbol is deleted soon
    // after the changes are sent and cannot be looked up at the end.
    callback.onSendChanges = [&] { markingAtCommit = marks({1000, -1, DEEntityType::CgSymbolObject}); };
    manager.markEntity(vertexOf(1, 2), M::Hovered, true, true);
    pick({vertexOf(1, 0), vertexOf(1, 1)}, {3, 4});
    forget();
    activate(1, 0, 401);
    EXPECT_EQ(reported(), (Calls{"selectionChanged", "refresh 0", "selectionChanged", "setPressActive 0",
                                     "sendChanges kind 0", "refresh 1", "finishedOnActivation"}));
    // The symbol is placed at (3, 4), where the last pick was clicked. The changes are fetched
    // while it still exists, and it is deleted only afterwards; the other order would ask the
    // library about a symbol that is gone.
    EXPECT_EQ(lines(stubLog()), (Calls{"createTempSymbol 401 0:1:0 0:1:1", "computeSymbolProperties 1000 0 3 4",
                                       "getChanges 1", "getChanges 0", "deleteTempSymbol 1000"}));
    EXPECT_EQ(markingAtCommit & static_cast<int>(M::Unpickable | M::Undraggable), 0);
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(manager.selectionState.hoveredEntities.empty());
    EXPECT_FALSE(manager.symbolExists(1000));
}

TEST_F(CreateSymbol, EqualDistanceInTwoStages)
{
    pick({vertexOf(1, 0), vertexOf(1, 1)});
    forget();
    activate(1, 0, 410);
    // Kind 410 compares two distances and needs four vertices. With two picked, the pair is sent
    // twice so that a preview can exist already; nothing is committed at this stage.
    EXPECT_EQ(firstStubLine(), "createTempSymbol 410 0:1:0 0:1:1 0:1:0 0:1:1");
    EXPECT_EQ(callback.calls.back(), "refresh 0");
    EXPECT_EQ(callback.calls[callback.calls.size() - 2], "setPressActive 1");
    EXPECT_TRUE(callback.sent.empty());
    manager.deactivateOperation(1);
    for (const RDEntity& e : selected()) manager.markEntity(e, M::Selected, false, true);

    activate(1, 0, 410);
    send(event(T::Selected, vertexOf(1, 0), {0, 0}));
    // One vertex is not enough for a preview. The next id is 1001 because the first activation
    // used 1000.
    EXPECT_FALSE(manager.symbolExists(1001));
    forget();
    send(event(T::Selected, vertexOf(1, 1), {10, 5}));
    EXPECT_EQ(lines(stubLog()), (Calls{"createTempSymbol 410 0:1:0 0:1:1 0:1:0 0:1:1",
                                       "computeSymbolProperties 1001 0 10 5", "computeSymbolProperties 1001 3 10 5"}));
    // A click on nothing ends the first stage: the picks are released for the second pair, while
    // the preview stays and (7, 7) is kept as the place of the first distance.
    send(event(T::Selected, RDEntity{}, {7, 7}));
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(manager.symbolExists(1001));

    send(event(T::Selected, vertexOf(1, 2), {10, 0}));
    forget();
    send(event(T::Selected, vertexOf(1, 3), {0, 10}));
    // The full symbol takes the first pair from the finished stage. Its index 0 gets the stored
    // (7, 7) and its index 3 the latest pointer (0, 10).
    EXPECT_EQ(lines(stubLog()),
              (Calls{"createTempSymbol 410 0:1:0 0:1:1 0:1:2 0:1:3", "computeSymbolProperties 1002 0 7 7",
                     "computeSymbolProperties 1002 3 0 10"}));
    EXPECT_EQ(callback.calls.back(), "refresh 0");
    forget();
    send(event(T::Selected, RDEntity{}, {8, 8}));
    // The first stage's preview goes before the changes are fetched, so that it cannot end up in
    // them; the full symbol has to last until they are fetched.
    EXPECT_EQ(lines(stubLog()), (Calls{"deleteTempSymbol 1001", "getChanges 1", "getChanges 0", "deleteTempSymbol 1002"}));
    EXPECT_EQ(callback.sent.size(), 1u);
    EXPECT_EQ(callback.calls.back(), "operationFinished");
}

TEST_F(CreateSymbol, DeactivationDeletesBothTemporarySymbols)
{
    activate(1, 0, 417);
    send(event(T::Selected, edgeOf(5, 0)));
    // Ends the first stage, so that the second arc gets a preview of its own and two temporary
    // symbols exist at once.
    send(event(T::Selected, RDEntity{}));
    send(event(T::Selected, edgeOf(5, 1)));
    ASSERT_TRUE(manager.symbolExists(1000));
    ASSERT_TRUE(manager.symbolExists(1001));
    forget();
    manager.deactivateOperation(1);
    EXPECT_EQ(lines(stubLog()), (Calls{"deleteTempSymbol 1000", "deleteTempSymbol 1001"}));
    // Giving up sends no changes and leaves the selection alone, so the second arc is still
    // selected.
    EXPECT_EQ(callback.calls, Calls{"refresh 0"});
    EXPECT_EQ(selected(), std::vector<RDEntity>{edgeOf(5, 1)});
}

TEST_F(CreateSymbol, SymbolPartsAreDraggedOnlyInTheAutomaticModes)
{
    activate(1, 1);
    forget();
    send(event(T::Pressed, glyph, {1, 1}));
    EXPECT_EQ(callback.calls, Calls{"setPressActive 1"});
    // A move to the point of the press is not a drag yet and reports false. The first real change
    // of position, to (1, 2), is handled and moves symbol 30.
    EXPECT_FALSE(send(event(T::Moved, glyph, {1, 1})));
    EXPECT_TRUE(send(event(T::Moved, glyph, {1, 2})));
    EXPECT_EQ(stubLog(), "computeSymbolProperties 30 0 1 2\n");
    forget();
    send(event(T::Released, glyph, {1, 2}));
    EXPECT_EQ(callback.calls, (Calls{"sendChanges kind 0", "refresh 1"}));
    EXPECT_EQ(manager.getSketchStatus(), 0);

    // Committing the drag left the status at 0, so it is set back to 1 before the next press.
    // Without a move in between, the release sends nothing and keeps the status.
    manager.setSketchStatus(1);
    send(event(T::Pressed, glyph, {1, 1}));
    forget();
    send(event(T::Released, glyph, {1, 1}));
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_EQ(manager.getSketchStatus(), 1);

    activate(1, 0, 401);
    forget();
    send(event(T::Pressed, glyph, {1, 1}));
    EXPECT_FALSE(send(event(T::Moved, glyph, {1, 2})));
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_EQ(stubLog(), "");
}

TEST_F(CreateSymbol, ClicksRequestsAndActions)
{
    activate(1, 0, 401);
    manager.setSketchStatus(0);
    forget();
    send(event(T::Selected, vertexOf(1, 0)));
    EXPECT_TRUE(callback.calls.empty());
    // Status 0 ignores the click entirely. Status 2 passes request 5 to the host but still selects
    // nothing.
    manager.setSketchStatus(2);
    send(event(T::Selected, vertexOf(1, 0)));
    EXPECT_EQ(callback.calls, Calls{"handleRequest 5"});
    EXPECT_TRUE(selected().empty());

    manager.setSketchStatus(1);
    forget();
    send(event(T::DoubleClicked, RDEntity{}));
    send(event(T::DoubleClicked, arrow));
    ASSERT_EQ(callback.requests.size(), 2u);
    EXPECT_EQ(callback.requests[1].kind, 0);
    EXPECT_EQ(callback.requests[1].objectId, 78);

    activate(1, 1);
    select(arrow);
    select(vertexOf(1, 0));
    forget();
    manager.runSketchAction(7, 0);
    // Neither action 7 nor a box selection has an effect here: vertex 1 is not added and the
    // selection stays at two entities.
    manager.boxSelect({}, {31}, {vertexOf(1, 1)}, true);
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_EQ(selected().size(), 2u);
    manager.runSketchAction(6, 0);
    EXPECT_EQ(reported(), (Calls{"handleRequest 2", "operationFinished"}));
    // The request pairs 78, the arrow's symbol, with 31. The vertex selected beside it is left out
    // of the request, yet the whole selection is cleared.
    EXPECT_EQ(callback.requests.back().symbolFeatures, (std::set<std::pair<int, int>>{{78, 31}}));
    EXPECT_TRUE(callback.requests.back().verticesByObject.empty());
    EXPECT_TRUE(selected().empty());
}
