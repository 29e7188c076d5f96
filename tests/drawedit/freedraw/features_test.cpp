/*
 * Checks the point and line segment features apart from the interaction layer: records are applied
 * through a manager, then the feature is fetched and its methods are called directly. Reading and
 * writing must agree, so outgoing bytes are compared with the incoming ones less the leading type.
 * For moves, addEntitiesToMove gathers the selection in a MoveState, and
 * setPropertiesPreTransformation takes the copy from which later steps start. The last test covers
 * the byte streams that carry such records.
 */
#include "drawedittestdoubles.h"
#include "freedrawrecords.h"
#include "thrown.h"
#include "tqdrawedit/deedge.h"
#include "tqdrawedit/freedelinesegment.h"
#include "tqdrawedit/freedepoint.h"

#include <gtest/gtest.h>

using vnvec::DVec2;
using M = DEEntityMarking;

TEST(FreeDEPoint, RecordsAndObjects)
{
    DrawEditManager manager;
    const PropertyBytes bytes(6, 3, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
    // Object id 0 leaves its point without an object but keeps the slot, so id 7 takes the third
    // point (5, 6) and getNumObjects still gives 3.
    manager.applyChanges(*FreeRecord(1).feature(2, {5, 0, 7}, bytes));
    FreeDEPoint& point = featureOf<FreeDEPoint>(manager, 5);
    EXPECT_EQ(point.getPropertiesStreamSize(), 16u * 3 + 4);
    EXPECT_EQ(point.getNumObjects(), 3);
    EXPECT_EQ(point.getObjectIds(), (std::vector<int>{5, 7}));
    EXPECT_EQ(point.getObjectByIndex(1), nullptr);
    EXPECT_EQ(manager.getObject(7).vertices[0].pos, DVec2(5, 6));
    const std::vector<unsigned char> incoming = bytes.bytes();
    EXPECT_EQ(outgoingBytes(point), std::vector<unsigned char>(incoming.begin() + 4, incoming.end()));
    EXPECT_EQ(manager.getNumExistingObjects(), 2);

    const vnbase::Exception outside = thrownBy([&] { point.getObjectByIndex(3); });
    EXPECT_EQ(outside.getFile(0), "freedraweditfeature");
    EXPECT_EQ(outside.getLine(0), "74");
    EXPECT_TRUE(thrownBy([&] { point.getObjectByIndex(-1); }).is("TOLVEX_assertion_failure"));

    const auto negative = PropertyBytes(-1).bytes();
    ISerialBinaryByteStream in(negative.data(), negative.size());
    // The stream starts at the count because the type is read before setProperties; a count of -1
    // is refused before the three points are touched.
    const vnbase::Exception refused = thrownBy([&] { point.setProperties(in); });
    EXPECT_TRUE(refused.is("TOLVEX_assertion_failure"));
    EXPECT_EQ(refused.getFile(0), "freedepoint");
    EXPECT_EQ(refused.getLine(0), "32");
    EXPECT_EQ(point.points.size(), 3u);
}

TEST(FreeDEPoint, MovesWholeObjects)
{
    DrawEditManager manager;
    manager.applyChanges(*FreeRecord(1).feature(2, {5, 7}, PropertyBytes(6, 2, 1.0, 1.0, 3.0, 3.0)));
    FreeDEPoint& point = featureOf<FreeDEPoint>(manager, 5);
    MoveState state;
    point.addEntitiesToMove(0, {}, {0}, state);
    point.addEntitiesToMove(1, {}, {0}, state);
    EXPECT_EQ(state.entitiesToMove[&point].objectIndices, (std::vector<int>{0, 1}));
    point.setPropertiesPreTransformation();
    point.moveObject(0, {1, 2});
    point.moveObject(1, {1, 2});
    EXPECT_EQ(point.points, (std::vector<DVec2>{{2, 3}, {4, 5}}));
    // A dragged point takes the position itself; adding the shift from (0, 0) to the current (4,
    // 5) would give (13, 14).
    point.dragEntity(1, nullptr, {9, 9}, {0, 0}, false, false);
    EXPECT_EQ(manager.getObject(7).vertices[0].pos, DVec2(9, 9));
    EXPECT_TRUE(point.allowSnapping(nullptr, false, false));
}

TEST(FreeDELineSegment, RecordAndEditableEnds)
{
    DrawEditManager manager;
    const PropertyBytes bytes(9, 0, 1.0, 2.0, 1, 3.0, 4.0);
    manager.applyChanges(*FreeRecord(1).feature(4, {3}, bytes));
    FreeDELineSegment& segment = featureOf<FreeDELineSegment>(manager, 3);
    EXPECT_EQ(segment.getPropertiesStreamSize(), 40u);
    const std::vector<unsigned char> incoming = bytes.bytes();
    EXPECT_EQ(outgoingBytes(segment), std::vector<unsigned char>(incoming.begin() + 4, incoming.end()));

    const DERenderObject& object = manager.getObject(3);
    ASSERT_EQ(object.vertices.size(), 2u);
    // The 0 before the first end locks it, which also keeps the edge from being dragged, since
    // that would move both ends; the edge stays pickable.
    EXPECT_FALSE(object.vertices[0].isDraggable());
    EXPECT_TRUE(hasMarking(object.vertices[0], M::Undraggable | M::Fixed | M::Unpickable));
    EXPECT_TRUE(object.vertices[1].isDraggable());
    EXPECT_FALSE(hasAnyBit(object.vertices[1].marking, M::Unpickable));
    EXPECT_FALSE(object.edges[0]->isDraggable());
    EXPECT_FALSE(hasAnyBit(object.edges[0]->marking, M::Unpickable));
    EXPECT_EQ(object.vertices[1].pos, DVec2(3, 4));
    DVec2 s;
    DVec2 e;
    object.edges[0]->getStartEnd(s, e);
    EXPECT_EQ(s, DVec2(1, 2));
    EXPECT_EQ(e, DVec2(3, 4));
}

TEST(FreeDELineSegment, ObjectIdZeroLeavesOneEmptySlot)
{
    DrawEditManager manager;
    manager.applyChanges(*FreeRecord(1).feature(4, {0}, PropertyBytes(9, 1, 1.0, 2.0, 1, 3.0, 4.0)));
    EXPECT_EQ(manager.getNumExistingObjects(), 0);
    std::vector<int> ids{99};
    // The 99 must go: getFeatureObjectIds empties the vector, whereas getFeatureIds adds to it.
    manager.getFeatureObjectIds(4, ids);
    EXPECT_TRUE(ids.empty());
}

TEST(FreeDELineSegment, DragsAndMoveRules)
{
    DrawEditManager manager;
    manager.applyChanges(*FreeRecord(1).feature(4, {3}, PropertyBytes(9, 1, 0.0, 0.0, 1, 4.0, 0.0)));
    FreeDELineSegment& segment = featureOf<FreeDELineSegment>(manager, 3);
    const DERenderObject& object = manager.getObject(3);
    segment.setPropertiesPreTransformation();
    segment.dragEntity(0, object.edges[0].get(), {2, 1}, {1, 0}, false, false);
    // Repeating the step leaves the ends at (1, 1) and (5, 1), because a drag adds (2, 1) - (1, 0)
    // to the saved ends (0, 0) and (4, 0).
    segment.dragEntity(0, object.edges[0].get(), {2, 1}, {1, 0}, false, false);
    EXPECT_EQ(segment.start, DVec2(1, 1));
    EXPECT_EQ(segment.end, DVec2(5, 1));
    segment.dragEntity(0, &object.vertices[1], {7, 7}, {5, 1}, false, false);
    EXPECT_EQ(object.vertices[1].pos, DVec2(7, 7));
    EXPECT_TRUE(segment.allowSnapping(&object.vertices[0], false, false));
    EXPECT_FALSE(segment.allowSnapping(object.edges[0].get(), false, false));

    // calls holds the edge and vertex lists of successive addEntitiesToMove calls; whole and alone
    // are the object and vertex indices expected afterwards.
    struct MoveCase {
        std::vector<std::pair<std::vector<int>, std::vector<int>>> calls;
        std::vector<int> whole;
        std::set<int> alone;
    };
    // One end is kept as a single vertex. Both ends, in one call or two, or the edge, make the
    // whole object move; the vertex set must then be empty and the object listed once.
    const MoveCase cases[] = {
        {{{{}, {1}}}, {}, {1}},
        {{{{}, {0, 1}}}, {0}, {}},
        {{{{}, {0}}, {{}, {1}}}, {0}, {}},
        {{{{0}, {0}}}, {0}, {}},
        {{{{0}, {}}, {{}, {1}}}, {0}, {}},
    };
    for (const MoveCase& c : cases) {
        MoveState state;
        for (const auto& [edges, vertices] : c.calls) segment.addEntitiesToMove(0, edges, vertices, state);
        EXPECT_EQ(state.entitiesToMove[&segment].objectIndices, c.whole);
        EXPECT_EQ(state.entitiesToMove[&segment].vertexIndices, c.alone);
    }
}

TEST(ByteStreams, ShortReadsAndOverrunsChangeNothing)
{
    const unsigned char three[] = {1, 2, 3};
    ISerialBinaryByteStream in(three, 3);
    int value = 7;
    // An int needs 4 bytes and 3 remain: the read throws before consuming any, so the one-byte
    // read that follows still gets the 1.
    const vnbase::Exception shortRead = thrownBy([&] { in >> value; });
    EXPECT_EQ(shortRead.getMessage(0), "Error_reading_file");
    EXPECT_EQ(shortRead.getFile(0), "serialstream");
    EXPECT_EQ(shortRead.getLine(0), "1454");
    EXPECT_EQ(value, 7);
    EXPECT_EQ(in.remaining(), 3u);
    unsigned char c = 0;
    in >> c;
    EXPECT_EQ(c, 1);
    EXPECT_EQ(in.remaining(), 2u);

    unsigned char buffer[6] = {};
    OSerialBinaryByteStream out(buffer, 6);
    out << 5;
    // 4 of the 6 bytes are used, so another 4 do not fit; the check comes before the write, and
    // buffer[4] stays 0.
    const vnbase::Exception overrun = thrownBy([&] { out << 6; });
    EXPECT_TRUE(overrun.is("TOLVEX_assertion_failure"));
    EXPECT_EQ(overrun.getFile(0), "serialstream");
    EXPECT_EQ(overrun.getLine(0), "1371");
    EXPECT_EQ(out.written(), 4u);
    EXPECT_EQ(buffer[4], 0);
}
