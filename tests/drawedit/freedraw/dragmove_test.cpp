/*
 * Drives drags and moves of a small sketch through the exported manager and checks positions,
 * change notifications and the bytes reported for changed features. The fixture applies revision 1
 * and then empties the recording listener, so counts start at zero. An interaction runs from a
 * start call through drag or move steps to a finish call, with positions computed from the state
 * at the start, not from the step before. While it runs, getChanges(true) reports the affected
 * feature; finishing, or applying a newer record, ends it and empties that report.
 */
#include "drawedittestdoubles.h"
#include "freedrawrecords.h"
#include "thrown.h"
#include "tqdrawedit/freedelinesegment.h"
#include "tqdrawedit/freedepoint.h"
#include "tqdrawedit/freedraweditmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using vnvec::DVec2;

namespace {

// A sketch of one editable segment (0, 0) to (2, 0) as object 3 and two points as objects 5
// and 7, driven through the exported manager.
class DragAndMove : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager.addChangeListener(listener);
        // In the segment's bytes 9 is the feature type, and the 1 before either end marks that end
        // as draggable; in the points' bytes 6 is the type and 2 the count.
        manager.applyChanges(*FreeRecord(1)
                                  .feature(2, {3}, PropertyBytes(9, 1, 0.0, 0.0, 1, 2.0, 0.0))
                                  .feature(4, {5, 7}, PropertyBytes(6, 2, 1.0, 1.0, 3.0, 3.0)));
        listener->calls.clear();
    }

    FreeDELineSegment& segment() { return featureOf<FreeDELineSegment>(manager, 3); }
    FreeDEPoint& points() { return featureOf<FreeDEPoint>(manager, 5); }
    FreeDrawEditManager& impl() { return dynamic_cast<FreeDrawEditManager&>(segment().manager); }

    // The geometry notifications of one object.
    std::size_t changesOf(int objectId) const
    {
        const DEEntity* object = &manager.getObject(objectId);
        return std::count_if(listener->calls.begin(), listener->calls.end(),
                             [&](const auto& c) { return c.changeType == 2 && c.entity == object; });
    }

    // The property bytes getChanges(true) reports per feature.
    std::map<int, std::vector<unsigned char>> reported()
    {
        // The map is returned by value because the local pointer to the update data that holds it
        // ends here.
        const auto changes = manager.getChanges(true);
        return dynamic_cast<const FreeDEMUpdateData&>(*changes).featureProperties;
    }

    DrawEditManager manager;
    std::shared_ptr<RecordingChangeListener> listener = std::make_shared<RecordingChangeListener>();
};

}  // namespace

TEST_F(DragAndMove, EdgeDragTranslatesFromThePreDragCopy)
{
    DERenderObject& object = manager.getObject(3);
    manager.dragDrawEdgeStart(3, 0, {1, 0});
    const std::vector<DESketchPart*> changed = impl().getChangedEntities();
    EXPECT_EQ(changed, std::vector<DESketchPart*>{object.edges[0].get()});
    EXPECT_EQ(changesOf(3), 1u);
    EXPECT_FALSE(manager.allowSnapping());

    manager.drag({2, 1});
    // The same position twice must give the same place: the delta is (2, 1) - (1, 0) = (1, 1),
    // applied to the copy taken at the start. Adding it to the current ends would give (2, 2) and
    // (4, 2).
    manager.drag({2, 1});
    EXPECT_EQ(segment().start, DVec2(1, 1));
    EXPECT_EQ(segment().end, DVec2(3, 1));
    EXPECT_EQ(object.vertices[1].pos, DVec2(3, 1));
    EXPECT_EQ(changesOf(3), 3u);
    EXPECT_EQ(listener->calls.size(), 3u);
    const auto during = reported();
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during.at(2), outgoingBytes(segment()));

    manager.dragFinish();
    EXPECT_TRUE(reported().empty());
    EXPECT_TRUE(manager.allowSnapping());
    EXPECT_EQ(segment().end, DVec2(3, 1));
}

TEST_F(DragAndMove, VertexDragMovesOneEnd)
{
    manager.dragDrawVertexStart(3, 1);
    EXPECT_TRUE(manager.allowSnapping());
    manager.drag({5, 5});
    EXPECT_EQ(segment().start, DVec2(0, 0));
    EXPECT_EQ(segment().end, DVec2(5, 5));
    EXPECT_EQ(manager.getObject(3).vertices[1].pos, DVec2(5, 5));
}

TEST_F(DragAndMove, ModifierChangeRestoresAndDragsAgain)
{
    manager.dragDrawEdgeStart(3, 0, {1, 0});
    manager.drag({1, 2});
    EXPECT_FALSE(manager.dragModify(0));
    EXPECT_EQ(changesOf(3), 2u);

    // A change of modifiers restores the copy and repeats the last drag from the original grab
    // point: (1, 2) - (1, 0) = (0, 2) puts the start at (0, 2) again, with one more notification.
    EXPECT_TRUE(manager.dragModify(2));
    EXPECT_EQ(impl().dragModifiers, 2);
    EXPECT_EQ(impl().dragStartPos, DVec2(1, 0));
    EXPECT_EQ(segment().start, DVec2(0, 2));
    EXPECT_EQ(changesOf(3), 3u);
    const DERenderObject& object = manager.getObject(3);
    EXPECT_EQ(impl().getChangedEntities().front(), object.edges[0].get());
    EXPECT_FALSE(manager.dragModify(2));
}

TEST_F(DragAndMove, StepsWithoutTheirInteractionChangeNothing)
{
    EXPECT_FALSE(manager.dragModify(2));
    manager.drag({4, 4});
    manager.dragFinish();
    manager.move({4, 4});
    EXPECT_EQ(segment().end, DVec2(2, 0));
    EXPECT_TRUE(listener->calls.empty());

    // Starts that name an unknown object or an index out of range: object 3 has vertices 0 and 1
    // and the single edge 0. A refused start must leave no interaction behind.
    const struct {
        std::function<void()> start;
        const char* line;
    } refused[] = {
        {[&] { manager.dragDrawVertexStart(9, 0); }, "221"},
        {[&] { manager.dragDrawVertexStart(3, 2); }, "221"},
        {[&] { manager.dragDrawEdgeStart(3, 1, {0, 0}); }, "231"},
        {[&] { manager.dragDrawEdgeStart(0, 0, {0, 0}); }, "231"},
        {[&] { manager.moveStart({{3, {}, {2}}}, 3, 0, 0, {0, 0}); }, "291"},
        {[&] { manager.moveStart({{11, {}, {}}}, 3, 0, 0, {0, 0}); }, "291"},
        {[&] { manager.moveStart({{3, {}, {0}}}, 3, 1, 4, {0, 0}); }, "291"},
    };
    for (const auto& r : refused) {
        const vnbase::Exception e = thrownBy(r.start);
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
        EXPECT_EQ(e.getFile(0), "freedraweditmanager");
        EXPECT_EQ(e.getLine(0), r.line);
        EXPECT_EQ(impl().interactionMode, 0);
    }
}

TEST_F(DragAndMove, MoveOfAWholeObject)
{
    // The arguments after the selection name the reference part: kind 0 is a vertex, whose own
    // position (1, 1) becomes the start, so the passed (9, 9) has no effect.
    manager.moveStart({{5, {}, {0}}}, 5, 0, 0, {9, 9});
    EXPECT_EQ(impl().dragStartPos, DVec2(1, 1));
    EXPECT_EQ(points().points[0], DVec2(1, 1));
    EXPECT_EQ(changesOf(5), 1u);
    manager.move({2, 3});
    manager.move({3, 4});
    EXPECT_EQ(points().points[0], DVec2(3, 4));
    EXPECT_EQ(points().points[1], DVec2(3, 3));
    EXPECT_EQ(manager.getObject(5).vertices[0].pos, DVec2(3, 4));
    EXPECT_EQ(changesOf(5), 3u);
    EXPECT_EQ(reported().count(4), 1u);
    EXPECT_FALSE(manager.isMovable({{5, {}, {0}}}));

    // Starting over a running move is refused at a line of its own, and the running move survives,
    // since moveFinish then succeeds.
    EXPECT_EQ(thrownBy([&] { manager.moveStart({}, 5, 0, 0, {0, 0}); }).getLine(0), "286");
    manager.moveFinish();
    EXPECT_TRUE(reported().empty());
    const vnbase::Exception idle = thrownBy([&] { manager.moveFinish(); });
    EXPECT_EQ(idle.getLine(0), "356");
    EXPECT_EQ(idle.getMessage(0), "TOLVEX_assertion_failure");
}

TEST_F(DragAndMove, MoveRulesOfTheSegment)
{
    const struct {
        std::vector<int> edges;
        std::vector<int> vertices;
        DVec2 start;
        DVec2 end;
    } cases[] = {
        {{}, {1}, {0, 0}, {3, 1}},
        {{}, {0, 1}, {1, 1}, {3, 1}},
        {{0}, {0}, {1, 1}, {3, 1}},
    };
    for (const auto& c : cases) {
        // Kind 1 makes an edge the reference and measures from the passed point: (1.5, 1) - (0.5,
        // 0) = (1, 1). Vertex 1 alone moves the end to (3, 1); both vertices, or the edge with a
        // vertex, move the segment as a whole.
        manager.moveStart({{3, c.edges, c.vertices}}, 3, 1, 0, {0.5, 0});
        EXPECT_EQ(impl().getChangedEntities(), std::vector<DESketchPart*>{manager.getObject(3).edges[0].get()});
        manager.move({1.5, 1});
        EXPECT_EQ(segment().start, c.start);
        EXPECT_EQ(segment().end, c.end);
        manager.moveFinish();
        // Puts the segment back to (0, 0) to (2, 0) for the next case; the revision must rise, or
        // the record would be ignored.
        manager.applyChanges(*FreeRecord(manager.revision + 1).feature(2, {3}, PropertyBytes(9, 1, 0.0, 0.0, 1, 2.0, 0.0)));
    }
}

TEST_F(DragAndMove, TwoPointsOfOneFeatureMoveByTheSameDelta)
{
    manager.moveStart({{5, {}, {0}}, {7, {}, {0}}}, 7, 0, 0, {0, 0});
    // Vertex 0 of object 7 at (3, 3) is the reference, so the delta is (1, 2) and applies to both
    // points.
    manager.move({4, 5});
    EXPECT_EQ(points().points[0], DVec2(2, 3));
    EXPECT_EQ(points().points[1], DVec2(4, 5));
    EXPECT_EQ(impl().moveState.movedObjects.size(), 2u);
    EXPECT_EQ(changesOf(5), 2u);
    EXPECT_EQ(changesOf(7), 2u);
}

TEST_F(DragAndMove, NewRecordEndsTheInteraction)
{
    manager.dragDrawVertexStart(3, 0);
    manager.applyChanges(*FreeRecord(2).feature(2, {3}, PropertyBytes(9, 1, 0.0, 0.0, 1, 2.0, 0.0)));
    EXPECT_EQ(impl().interactionMode, 0);
    EXPECT_EQ(impl().dragFeature, nullptr);
    EXPECT_TRUE(reported().empty());
}

TEST(FreeDrawPreviousVertex, EndAndStartOfTwoEdges)
{
    vnutil::FreeDrawEditGenericRep corner;
    corner.numVertices = 3;
    corner.vertices = {{0, 0}, {2, 0}, {2, 2}};
    corner.numEdges = 2;
    corner.edges.resize(2);
    corner.edges[0].endVertex = 1;
    corner.edges[1].startVertex = 1;
    corner.edges[1].endVertex = 2;
    DrawEditManager manager;
    manager.applyChanges(*FreeRecord(1).general(2, {3}, {corner}));
    const DERenderObject& object = manager.getObject(3);
    DVec2 point;
    std::vector<DirectionData> directions(3);
    manager.setPreviousVertex(object.vertices[1], point, directions);
    EXPECT_EQ(point, DVec2(2, 0));
    ASSERT_EQ(directions.size(), 2u);
    EXPECT_EQ(directions[0].direction, DVec2(1, 0));
    EXPECT_EQ(directions[0].edge, object.edges[0].get());
    // Directions point away from the edge, past the vertex: edge 0 ends here running (1, 0) and
    // keeps that direction, while edge 1 starts here running (0, 1), so its direction is turned
    // round.
    EXPECT_EQ(directions[1].direction, DVec2(0, -1));
    EXPECT_EQ(directions[1].edge, object.edges[1].get());
    for (const DirectionData& d : directions) {
        EXPECT_EQ(d.source, SnapSource::Edge);
        EXPECT_EQ(d.featureId, -1);
        EXPECT_EQ(d.index, -1);
    }
}
