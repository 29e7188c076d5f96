/*
 * Drives a DrawEditManager whose constraint implementation comes from a stub library, and checks
 * what the stub logs, what the manager answers and what its change listener hears. The fixture
 * supplies a manager that already shows a sketch at revision 1, with a square as object 3 and a
 * second object 5. Records go in through applyChanges, which also switches between the stub and
 * free drawing when the kind of record changes. A record whose revision is not newer brings no new
 * objects, so the tests raise the revision whenever they want the sketch replaced.
 */
#include "drawedittestdoubles.h"
#include "freedrawrecords.h"
#include "stubsketches.h"
#include "thrown.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/desymboldatacoincident.h"
#include "tqdrawedit/desymboldatadistance.h"
#include "tqutil/cleardemupdatedata.h"
#include "tqutil/freedemupdatedata.h"

#include <gtest/gtest.h>

using vnvec::DVec2;

using StubSketch = StubSketchTest;

namespace {

// A segment from (0, 0) to (2, 0). Given to feature 2 with object id 3, it makes a free sketch of
// one object whose vertices 0 and 1 can be marked like those of the stub's square.
const PropertyBytes segment(9, 1, 0.0, 0.0, 1, 2.0, 0.0);

RDEntity vertexPart(int object, int index) { return {object, index, DEEntityType::VertexPart}; }

// After a record of the other kind: its implementation shows objectCount objects at revision on the
// same map, with nothing selected or hovered.
void expectSwitched(const DrawEditManager& manager, bool constraints, int revision, std::size_t objectCount,
                    const PlaneScreenMap* map)
{
    // The snapshot is a comparable value: single fields are read here, while the failure tests
    // compare a whole snapshot from before with one from after.
    const ManagerState state(manager);
    EXPECT_EQ(state.constraints, constraints);
    EXPECT_EQ(state.revision, revision);
    EXPECT_EQ(state.objects.size(), objectCount);
    // Compared by address, because a switch has to carry over the very map object that was set,
    // not an equal one.
    EXPECT_EQ(state.map, map);
    EXPECT_TRUE(state.selected.empty());
    EXPECT_EQ(state.hovered, 0u);
}

}  // namespace

TEST_F(StubSketch, StubIsLoadedOnceAndAppliesItsRecords)
{
    // The fixture has already loaded the library, so two more records must leave the init count at
    // 1. Reading a record does not apply it either: the revision is still 1 below.
    readStubRecord(2, {});
    readStubRecord(3, {});
    EXPECT_EQ(stubFunction<int()>("tqcgh_initCount")(), 1);
    EXPECT_TRUE(manager.supportsConstraints());
    EXPECT_EQ(manager.revision, 1);
    EXPECT_EQ(manager.getNumExistingObjects(), 2);
    EXPECT_TRUE(manager.objectExists(3));
    EXPECT_FALSE(manager.objectExists(4));
    std::vector<int> ids;
    for (auto it = manager.getExistingObjects().begin(); it != manager.getExistingObjects().end(); ++it)
        ids.push_back(it.objectId());
    EXPECT_EQ(ids, (std::vector<int>{3, 5}));

    // Revision 2 is newer than 1, so this record without objects empties the sketch. The listener
    // hears one call for the whole replacement, not one for each of the two objects that went
    // away.
    manager.applyChanges(*readStubRecord(2, {}));
    EXPECT_EQ(stubLog(), "applyChanges 2\n");
    EXPECT_EQ(manager.getNumExistingObjects(), 0);
    EXPECT_TRUE(manager.getExistingObjects().begin() == manager.getExistingObjects().end());
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0].changeType, 4);
}

TEST_F(StubSketch, ForwardsToTheImplementation)
{
    std::vector<DrawEditManager::ObjectEntities> entities{{3, {1}, {0}}};
    manager.dragDrawVertexStart(3, 1);
    manager.dragDrawEdgeStart(3, 2, {0.5, 0.25});
    manager.drag({1, 2});
    manager.dragFinish();
    manager.moveStart(entities, 3, 1, 2, {0.1, 0.2});
    manager.move({3, 4});
    manager.moveFinish();
    // The stub numbers temporary symbols from 1000 and answers -1 when there are no selections. A
    // selection starts with 0 for a vertex or 1 for an edge, then object id and index, so {0, 3,
    // 1} is logged as 0:3:1.
    EXPECT_EQ(manager.createTempSymbol(DEConstraintType::Distance, {{0, 3, 1, {}}, {1, 5, 0, {}}}), 1000);
    EXPECT_EQ(manager.createTempSymbol(DEConstraintType::Distance, {}), -1);
    manager.computeSymbolProperties(1000, 1, 0.5, -1);
    manager.deleteTempSymbol(1000);
    // The log prints doubles with 17 significant digits, which is why 0.1 reads
    // 0.10000000000000001. A coordinate narrowed to float on its way to the library would show up
    // here.
    EXPECT_EQ(stubLog(),
              "dragDrawVertexStart 3 1\n"
              "dragDrawEdgeStart 3 2 0.5 0.25\n"
              "drag 1 2\n"
              "dragFinish\n"
              "moveStart [3 e 1 v 0] 3 1 2 0.10000000000000001 0.20000000000000001\n"
              "move 3 4\n"
              "moveFinish\n"
              "createTempSymbol 401 0:3:1 1:5:0\n"
              "createTempSymbol 401\n"
              "computeSymbolProperties 1000 1 0.5 -1\n"
              "deleteTempSymbol 1000\n");
    EXPECT_FALSE(manager.dragModify(3));
    EXPECT_FALSE(manager.isMovable(entities));
    EXPECT_TRUE(manager.allowSnapping());
    // A positive answer does not promise that the record can be applied: a ForeignCGRecord counts
    // as compatible here, yet the stub throws when one is applied in a later test.
    EXPECT_TRUE(manager.isCompatible(ForeignCGRecord(9)));
    EXPECT_FALSE(manager.isCompatible(FreeDEMUpdateData(9)));
    std::vector<int> features;
    manager.getFeatureIds(features);
    EXPECT_EQ(features, (std::vector<int>{3, 5}));
    EXPECT_TRUE(manager.featureExists(5));
    std::vector<int> objectIds;
    manager.getFeatureObjectIds(5, objectIds);
    EXPECT_EQ(objectIds, std::vector<int>{5});
    EXPECT_TRUE(manager.getSymbolIds().empty());
    EXPECT_TRUE(manager.getSymbolIdsForFeature(3).empty());
    EXPECT_EQ(&manager.getObject(3), manager.getEntity(RDEntity{3, -1, DEEntityType::CurveObject}));

    std::vector<DrawEditManager::EntitySelection> edges;
    // Edge i of the square runs from vertex i to the next one, and the last edge closes the loop.
    // Vertex 0 therefore touches edges 0 and 3, and edge 1 runs from vertex 1 to vertex 2.
    manager.findAdjacentEdges({0, 3, 0, {}}, edges);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].index, 0);
    EXPECT_EQ(edges[1].index, 3);
    DrawEditManager::EntitySelection start;
    DrawEditManager::EntitySelection end;
    manager.findAdjacentVertices({1, 3, 1, {}}, start, end);
    EXPECT_EQ(start.index, 1);
    EXPECT_EQ(end.index, 2);
    DVec2 point;
    std::vector<DirectionData> directions;
    // Both directions point along an edge into the vertex and so continue past it. At (2, 0), edge
    // 0 arrives from (0, 0) as (1, 0), and edge 1, taken from (2, 2), arrives as (0, -1).
    manager.setPreviousVertex(manager.getObject(3).vertices[1], point, directions);
    EXPECT_EQ(point, DVec2(2, 0));
    ASSERT_EQ(directions.size(), 2u);
    EXPECT_EQ(directions[0].direction, DVec2(1, 0));
    EXPECT_EQ(directions[1].direction, DVec2(0, -1));
}

TEST_F(StubSketch, GetChangesAsksTheInteractionFirst)
{
    // The manager puts the question to the library twice, with 1 before 0, and the record that
    // comes back has kind 0.
    const std::shared_ptr<vnutil::DrawEditManagerUpdateData> changes = manager.getChanges();
    EXPECT_EQ(stubLog(), "getChanges 1\ngetChanges 0\n");
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->kind, 0);
    EXPECT_EQ(changes->revision, 1);
}

TEST_F(StubSketch, ClearRecordBringsBackFreeDrawingWithMapAndListeners)
{
    // A clear record leaves the revision at 1 and never reaches the stub, as the empty log shows.
    // Map and listener belong to the manager and have to outlive the implementation.
    manager.applyChanges(vnutil::ClearDEMUpdateData());
    EXPECT_FALSE(manager.supportsConstraints());
    EXPECT_EQ(manager.revision, 1);
    EXPECT_EQ(&manager.getPlaneScreenMap(), map.get());
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0], (RecordingChangeListener::Call{4, nullptr, -1}));
    EXPECT_EQ(stubLog(), "");

    manager.applyChanges(FreeDEMUpdateData(2));
    EXPECT_EQ(manager.revision, 2);
    EXPECT_EQ(listener->calls.size(), 2u);
    // The same revision a second time is ignored, so the listener's count stays at 2.
    manager.applyChanges(FreeDEMUpdateData(2));
    EXPECT_EQ(listener->calls.size(), 2u);
}

TEST_F(StubSketch, FreeRecordReplacesTheStub)
{
    manager.applyChanges(FreeDEMUpdateData(4));
    EXPECT_FALSE(manager.supportsConstraints());
    EXPECT_EQ(manager.revision, 4);
    EXPECT_EQ(&manager.getPlaneScreenMap(), map.get());
    EXPECT_EQ(listener->calls.size(), 1u);
}

TEST_F(StubSketch, GetEntityOfEveryType)
{
    const DERenderObject& square = manager.getObject(3);
    EXPECT_EQ(manager.getEntity(RDEntity{3, 2, DEEntityType::VertexPart}), &square.vertices[2]);
    EXPECT_EQ(manager.getEntity(RDEntity{3, 3, DEEntityType::EdgePart}), square.edges[3].get());
    EXPECT_EQ(manager.getEntity(RDEntity{5, -1, DEEntityType::PointObject}), &manager.getObject(5));
    // Lookups that must give null instead of throwing: part -1 where a vertex index is needed,
    // index 4 when the square's indices end at 3, the absent object 4, and types that object 3
    // cannot answer for.
    const RDEntity missing[] = {
        {3, -1, DEEntityType::VertexPart}, {3, 4, DEEntityType::VertexPart}, {3, 4, DEEntityType::EdgePart},
        {4, 0, DEEntityType::VertexPart},  {4, -1, DEEntityType::CurveObject}, {3, 0, DEEntityType::CgSymbolObject},
        {3, 0, DEEntityType::ArrowPart},   {3, 0, DEEntityType::None},
    };
    for (const RDEntity& e : missing) EXPECT_EQ(manager.getEntity(e), nullptr) << e.objectId << " " << e.partId;
    EXPECT_EQ(manager.getEntity(DrawEditManager::EntitySelection{1, 5, 0, {}}), manager.getObject(5).edges[0].get());
    EXPECT_EQ(manager.getEntity(DrawEditManager::EntitySelection{0, 3, 1, {}}), &square.vertices[1]);
    // A kind of -1 means nothing is selected, so valid object and index values do not matter.
    EXPECT_EQ(manager.getEntity(DrawEditManager::EntitySelection{-1, 3, 1, {}}), nullptr);
}

TEST_F(StubSketch, BoundingBoxes)
{
    const DEBoundingBox everything = computeBoundingBox(manager, static_cast<int>(DEObjectTypes));
    EXPECT_EQ(everything.getMinX(), 0);
    EXPECT_EQ(everything.getMaxX(), 5);
    EXPECT_EQ(everything.getMaxY(), 2);

    manager.markEntity(RDEntity{3, 1, DEEntityType::VertexPart}, DEEntityMarking::Selected, true, false);
    manager.markEntity(RDEntity{5, 0, DEEntityType::VertexPart}, DEEntityMarking::Selected, true, false);
    const DEBoundingBox parts = computeBoundingBox(manager, 48);
    EXPECT_EQ(parts.getMinX(), 0);
    EXPECT_EQ(parts.getMaxX(), 5);
    // The third argument narrows the box to entities with that marking. The selected vertices lie
    // at (2, 0) and (5, 0), so the box runs from 2 to 5 in x and is flat in y. Without the
    // argument, unselected parts count too and the box starts at 0.
    const DEBoundingBox selected = computeBoundingBox(manager, 48, 4);
    EXPECT_EQ(selected.getMinX(), 2);
    EXPECT_EQ(selected.getMaxX(), 5);
    EXPECT_EQ(selected.getMinY(), 0);
    EXPECT_EQ(selected.getMaxY(), 0);
    // With nothing to enclose the box is invalid, not a point at the origin, so callers must test
    // isValid() before they read its limits.
    EXPECT_FALSE(computeBoundingBox(manager, 48, static_cast<int>(DEEntityMarking::Hovered)).isValid());
    EXPECT_FALSE(computeBoundingBox(manager, static_cast<int>(DEEntityType::CgSymbolObject)).isValid());
}

TEST_F(StubSketch, CanvasLimits)
{
    // The order is minimum x, maximum x, minimum y, maximum y, and the limits are inclusive: the
    // square's corners at 0 and 2 all count. Limits the wrong way round, as in 2 to 0 below, match
    // nothing.
    manager.setCanvasLimits(0, 2, 0, 2);
    EXPECT_EQ(manager.getCanvasVertices().size(), 4u);
    EXPECT_EQ(manager.getCanvasEdges().size(), 4u);
    manager.setCanvasLimits(3.5f, 6, -1, 0.5f);
    ASSERT_EQ(manager.getCanvasVertices().size(), 1u);
    EXPECT_EQ(manager.getCanvasVertices()[0], &manager.getObject(5).vertices[0]);
    EXPECT_EQ(manager.getCanvasEdges().size(), 1u);
    manager.setCanvasLimits(2, 0, 0, 2);
    EXPECT_TRUE(manager.getCanvasVertices().empty());

    // The same limits again keep the lists; a new sketch clears them.
    manager.setCanvasLimits(0, 2, 0, 2);
    manager.applyChanges(*readStubRecord(2, twoObjects()));
    EXPECT_TRUE(manager.getCanvasVertices().empty());
    // These limits equal the last ones set, yet the lists are filled again, so a new sketch must
    // also reset whatever the manager uses to skip unchanged limits. The lists hold plain pointers
    // to vertices, and those of the replaced sketch must not stay in them.
    manager.setCanvasLimits(0, 2, 0, 2);
    EXPECT_EQ(manager.getCanvasVertices().size(), 4u);
    const std::vector<DEVertex*> before = manager.getCanvasVertices();
    manager.setCanvasLimits(0, 2, 0, 2);
    EXPECT_EQ(manager.getCanvasVertices(), before);
}

TEST_F(StubSketch, SymbolsOfTheRecordAreLaidOutAndAnswered)
{
    // The measured points lie on y = 0 and aDispl is 1, so the arrow is laid out at y = 1 and
    // starts at (0, 1).
    auto distance = std::make_shared<DESymbolDataDistance>(20);
    distance->pos = {DVec2(0, 0), DVec2(2, 0)};
    distance->aDispl = 1;
    auto coincident = std::make_shared<DESymbolDataCoincident>(21);
    coincident->basePos = {2, 2};
    const std::vector<DrawEditManager::EntitySelection> selections{{0, 3, 0, {0.5, 0}}, {0, 3, 1, {2, 0.25}}};
    manager.applyChanges(*readStubRecord(2, twoObjects(), {{3, distance, selections}, {5, coincident, {}}}));

    EXPECT_EQ(manager.getSymbolIds(), (std::set<int>{20, 21}));
    EXPECT_EQ(manager.getSymbolIdsForFeature(3), std::set<int>{20});
    EXPECT_EQ(manager.getFeatureForSymbolId(21), std::make_pair(5, 21));
    std::vector<DrawEditManager::EntitySelection> answered;
    manager.getSymbolSelections(20, answered);
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[1].index, 1);
    EXPECT_EQ(answered[1].clickCoord, DVec2(2, 0.25));

    auto& shown = dynamic_cast<DESymbolDataDistance&>(manager.getSymbolDataFromId(20));
    EXPECT_EQ(manager.getEntity(RDEntity{20, -1, DEEntityType::CgSymbolObject}), &shown);
    ASSERT_EQ(shown.parts.size(), 3u);
    EXPECT_EQ(manager.getEntity(RDEntity{20, 0, DEEntityType::ArrowPart}), shown.getArrow());
    EXPECT_EQ(shown.getArrow()->start, DVec2(0, 1));
    EXPECT_EQ(manager.getEntity(RDEntity{21, 0, DEEntityType::ConstraintPart}),
              manager.getSymbolDataFromId(21).parts[0].get());

    // The coincident symbol at (2, 2) raises the symbols' upper limit to 2. The arrow alone stays
    // at y = 1, which shows that the type filter separates a symbol's parts from whole symbols.
    const DEBoundingBox symbols = computeBoundingBox(manager, static_cast<int>(DEEntityType::CgSymbolObject));
    ASSERT_TRUE(symbols.isValid());
    EXPECT_EQ(symbols.getMinX(), 0);
    EXPECT_EQ(symbols.getMaxX(), 2);
    EXPECT_EQ(symbols.getMaxY(), 2);
    const DEBoundingBox arrows = computeBoundingBox(manager, static_cast<int>(DEEntityType::ArrowPart));
    EXPECT_EQ(arrows.getMinY(), 1);
    EXPECT_EQ(arrows.getMaxY(), 1);
}

TEST_F(StubSketch, RecordWithANullSymbolIsRefused)
{
    // The refusal comes while the record is being read, so applyChanges is never reached and the
    // sketch is not involved.
    const vnbase::Exception e = thrownBy([] { readStubRecord(2, twoObjects(), {{3, nullptr, {}}}); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
}

TEST_F(StubSketch, FreeRecordThatFailsKeepsTheStubSketchAndItsSelection)
{
    // A distance symbol on the square's first two vertices; its selected arrow marks them as its geometry.
    auto distance = std::make_shared<DESymbolDataDistance>(20);
    distance->pos = {DVec2(0, 0), DVec2(2, 0)};
    manager.applyChanges(*readStubRecord(2, twoObjects(), {{3, distance, {{0, 3, 0, {}}, {0, 3, 1, {}}}}}));
    manager.markEntity(RDEntity{20, 0, DEEntityType::ArrowPart}, DEEntityMarking::Selected, true, DVec2(1, 0));
    manager.markEntity(vertexPart(5, 0), DEEntityMarking::Hovered, true, false);
    const DEEntity* first = manager.getEntity(vertexPart(3, 0));
    const DEEntity* second = manager.getEntity(vertexPart(3, 1));
    // Taken after the marking, so that the comparison covers selection and hover as well. The
    // listener is cleared afterwards because marking is reported to it too.
    const ManagerState before(manager);
    listener->calls.clear();

    // A good feature, then one of no known type.
    const FreeRecord failing = FreeRecord(3).feature(2, {3}, segment).feature(4, {5}, PropertyBytes(1));
    EXPECT_EQ(thrownBy([&] { manager.applyChanges(*failing); }).getMessage(0), "Unknown FreeDrawEditFeatureType");
    EXPECT_EQ(ManagerState(manager), before);
    EXPECT_TRUE(listener->calls.empty());

    // The selection is cleared while the stub's entities are still there, so its geometry is unmarked first.
    manager.applyChanges(*FreeRecord(3).feature(2, {3}, segment));
    expectSwitched(manager, false, 3, 1, map.get());
    const int associated = static_cast<int>(DEEntityMarking::AssociatedSelected);
    // The two pointers were taken before the switch and serve as addresses to compare. They must
    // not be dereferenced here, since the sketch they belong to has been replaced.
    EXPECT_EQ(listener->calls, (std::vector<RecordingChangeListener::Call>{
                                   {3, first, associated}, {3, second, associated}, {4, nullptr, -1}}));

    // A record of the other kind that is not newer still brings its implementation, with nothing to show.
    manager.markEntity(vertexPart(3, 0), DEEntityMarking::Selected, true, DVec2(0, 0));
    // Revision 3 is not newer than the free sketch's 3. The stub therefore takes over with no
    // objects, although the record holds two, and the selection made just above must be gone.
    manager.applyChanges(*readStubRecord(3, twoObjects()));
    expectSwitched(manager, true, 3, 0, map.get());
}

TEST_F(StubSketch, StubRecordThatFailsKeepsTheFreeSketchAndItsSelection)
{
    // The fixture's manager already runs on the stub, so a separate one is needed to start from
    // free drawing.
    DrawEditManager sketch;
    auto seen = std::make_shared<RecordingChangeListener>();
    sketch.addChangeListener(seen);
    sketch.setPlaneScreenMap(map);
    sketch.applyChanges(*FreeRecord(1).feature(2, {3}, segment));
    sketch.markEntity(vertexPart(3, 0), DEEntityMarking::Selected, true, DVec2(0, 0));
    sketch.markEntity(vertexPart(3, 1), DEEntityMarking::Hovered, true, false);
    const ManagerState before(sketch);
    seen->calls.clear();

    // The stub takes no record of another library and refuses it before replacing anything.
    EXPECT_EQ(thrownBy([&] { sketch.applyChanges(ForeignCGRecord(2)); }).getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(stubLog(), "applyChanges 2\n");
    EXPECT_EQ(ManagerState(sketch), before);
    EXPECT_TRUE(seen->calls.empty());

    sketch.applyChanges(*readStubRecord(2, twoObjects()));
    expectSwitched(sketch, true, 2, 2, map.get());
    // The selected vertex has no geometry tied to it, unlike the distance arrow in the test
    // before, so clearing it adds no call ahead of the replacement.
    EXPECT_EQ(seen->calls, (std::vector<RecordingChangeListener::Call>{{4, nullptr, -1}}));
}
