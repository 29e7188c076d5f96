/*
 * Exercises FreeDrawEditManager directly instead of through its owner, which holds the revision. A
 * record describes the whole sketch: a newer revision replaces the features, an equal one is
 * ignored, and a failing record must leave the sketch, the revision and a running drag as they
 * were. failAfterTwoPoints carries that check for the failure tests by comparing the state before
 * and after a bad record. A table with a sample of each feature kind feeds the test of non-finite
 * numbers. Other tests cover object lookup, refused symbol calls, snapping directions and general
 * features.
 */
#include "drawedittestdoubles.h"
#include "freedrawrecords.h"
#include "thrown.h"
#include "tqdrawedit/freedeedge.h"
#include "tqdrawedit/freedegeneral.h"
#include "tqdrawedit/freedepoint.h"
#include "tqdrawedit/freedraweditmanager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

using vnvec::DVec2;

namespace {

// Tests use this with a single object id as well; the second point then has no object, and the
// record is still accepted.
const PropertyBytes twoPoints(6, 2, 0.0, 0.0, 1.0, 1.0);

// A free-drawing implementation driven directly, with its owner and a listener.
class FreeManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.addChangeListener(listener);
        impl.setChangeListeners({listener});
    }

    void expectEmptySketch() const
    {
        EXPECT_TRUE(impl.features.empty());
        EXPECT_EQ(impl.getObjectIdVecSize(), 0);
        EXPECT_EQ(impl.getNumExistingObjects(), 0);
    }

    // Applies the two-point feature 2 with object 3 as a new revision, then the failing record at the next one:
    // the exception passes and the sketch, its revision and the listeners are left as they were.
    vnbase::Exception failAfterTwoPoints(const std::function<FreeRecord(int)>& failing)
    {
        // The good record must be newer than the owner's revision or it would be ignored. Repeated
        // calls work: from revision r it is applied as r + 1, the bad one is refused as r + 2, and
        // the next call uses r + 2 for its good record.
        impl.applyChanges(*FreeRecord(owner.revision + 1).feature(2, {3}, twoPoints));
        const int revision = owner.revision;
        const DERenderObject* object = &impl.getObject(3);
        const DVec2 position = object->vertices.at(0).pos;
        listener->calls.clear();
        const vnbase::Exception failed = thrownBy([&] { impl.applyChanges(*failing(revision + 1)); });
        EXPECT_EQ(owner.revision, revision);
        std::vector<int> ids;
        impl.getFeatureIds(ids);
        EXPECT_EQ(ids, std::vector<int>{2});
        EXPECT_EQ(impl.getObjectIdVecSize(), 4);
        EXPECT_EQ(impl.getNumExistingObjects(), 1);
        // The same address shows that the object survived and was not rebuilt with equal values.
        EXPECT_EQ(&impl.getObject(3), object);
        EXPECT_EQ(object->vertices.at(0).pos, position);
        EXPECT_TRUE(impl.getChangedEntities().empty());
        EXPECT_TRUE(listener->calls.empty());
        return failed;
    }

    // Members are initialised in order of declaration and impl takes a reference to owner, so
    // owner must come first; it is also destroyed after impl.
    DrawEditManager owner;
    FreeDrawEditManager impl{owner};
    std::shared_ptr<RecordingChangeListener> listener = std::make_shared<RecordingChangeListener>();
};

}  // namespace

TEST_F(FreeManager, ObjectTable)
{
    impl.applyChanges(*FreeRecord(1).feature(2, {3, 7}, twoPoints));
    EXPECT_EQ(impl.getObjectIdVecSize(), 8);
    for (int id = 0; id <= 8; ++id) EXPECT_EQ(impl.objectExists(id), id == 3 || id == 7) << id;
    int id = 4;
    impl.advanceToExistingObject(id);
    EXPECT_EQ(id, 7);
    // With no object at or after 8 the id ends at the table size, which serves as the end when
    // walking the ids.
    id = 8;
    impl.advanceToExistingObject(id);
    EXPECT_EQ(id, 8);
    // The cast selects the const overload of getObject, which fails at a line of its own; the
    // non-const one gives 178.
    const vnbase::Exception constLookup =
        thrownBy([&] { static_cast<const FreeDrawEditManager&>(impl).getObject(0); });
    EXPECT_EQ(constLookup.getFile(0), "freedraweditmanager");
    EXPECT_EQ(constLookup.getLine(0), "169");
    EXPECT_EQ(thrownBy([&] { impl.objectExists(-1); }).getLine(0), "162");
    std::vector<int> features{1};
    impl.getFeatureIds(features);
    EXPECT_EQ(features, (std::vector<int>{1, 2}));
    EXPECT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(owner.revision, 1);
}

// The table holds the ids in use: the largest valid id costs no more than a small one.
TEST_F(FreeManager, LargestObjectIdsNeedNoTableOfTheirSize)
{
    impl.applyChanges(*FreeRecord(1).feature(2, {3, INT_MAX - 2}, twoPoints));
    EXPECT_EQ(impl.getObjectIdVecSize(), INT_MAX - 1);
    EXPECT_EQ(impl.getNumExistingObjects(), 2);
    EXPECT_TRUE(impl.objectExists(INT_MAX - 2));
    EXPECT_FALSE(impl.objectExists(INT_MAX - 4));
    EXPECT_EQ(impl.getObject(INT_MAX - 2).id, INT_MAX - 2);
    int id = 4;
    impl.advanceToExistingObject(id);
    EXPECT_EQ(id, INT_MAX - 2);
    // Stepping past the last object must not overflow: INT_MAX - 2 plus one is INT_MAX - 1, the
    // end of the table and still an int.
    ++id;
    impl.advanceToExistingObject(id);
    EXPECT_EQ(id, INT_MAX - 1);
    std::vector<int> visited;
    for (DERenderObject& object : impl.getExistingObjects()) visited.push_back(object.id);
    EXPECT_EQ(visited, (std::vector<int>{3, INT_MAX - 2}));

    // The end of the id range, largest id + 1, must be an int.
    EXPECT_EQ(failAfterTwoPoints([](int r) { return FreeRecord(r).feature(2, {INT_MAX}, twoPoints); }).getLine(0),
              "91");
}

TEST_F(FreeManager, ManagerLookupUsesTheNonConstTable)
{
    owner.applyChanges(*FreeRecord(1).feature(2, {3}, PropertyBytes(6, 1, 0.0, 0.0)));
    EXPECT_EQ(thrownBy([&] { owner.getObject(0); }).getLine(0), "178");
    EXPECT_EQ(owner.getObject(3).id, 3);
}

TEST_F(FreeManager, RevisionRule)
{
    impl.applyChanges(*FreeRecord(2).feature(2, {3}, twoPoints));
    listener->calls.clear();
    // An equal revision is ignored even though the record is empty; revision 3, just as empty,
    // clears the sketch and sends one notification of type 4.
    impl.applyChanges(*FreeRecord(2));
    EXPECT_EQ(impl.getObjectIdVecSize(), 4);
    EXPECT_TRUE(listener->calls.empty());
    impl.applyChanges(*FreeRecord(3));
    expectEmptySketch();
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0].changeType, 4);
    EXPECT_EQ(thrownBy([&] { impl.applyChanges(*FreeRecord(-1)); }).getLine(0), "40");
}

TEST_F(FreeManager, FeatureWithoutDataIsNotCreated)
{
    // Feature 4 comes with object ids but no properties: it is skipped without an error, and
    // feature 6 is still built.
    impl.applyChanges(*FreeRecord(1).bare(4, {3}).feature(6, {5}, twoPoints));
    EXPECT_FALSE(impl.featureExists(4));
    EXPECT_TRUE(impl.featureExists(6));
}

TEST_F(FreeManager, FailuresLeaveThePreviousSketch)
{
    // The cases cover the unknown feature types 1 and 12, refused object ids, properties that end
    // early, and values the features reject. A count of 1000000000 with no points behind it must
    // end as a short read. Some cases put a good feature first, to show that nothing of a
    // half-applied record remains.
    const struct {
        std::function<FreeRecord(int)> record;
        const char* key;
        const char* line;
    } cases[] = {
        {[](int r) { return FreeRecord(r).feature(2, {3}, twoPoints).feature(4, {5}, PropertyBytes(1)); },
         "Unknown FreeDrawEditFeatureType", "458"},
        {[](int r) { return FreeRecord(r).feature(4, {5}, PropertyBytes(12)); }, "Unknown FreeDrawEditFeatureType",
         "458"},
        {[](int r) { return FreeRecord(r).feature(4, {4}, twoPoints); }, "TOLVEX_assertion_failure", "91"},
        {[](int r) { return FreeRecord(r).feature(4, {-3}, PropertyBytes(9, 1, 0.0, 0.0, 1, 1.0, 1.0)); },
         "TOLVEX_assertion_failure", "91"},
        {[](int r) { return FreeRecord(r).feature(4, {5}, PropertyBytes(9, 1, 0.0, 0.0, 1, 1.0)); },
         "Error_reading_file", "1454"},
        {[](int r) { return FreeRecord(r).feature(4, {5}, PropertyBytes(6, 1000000000)); }, "Error_reading_file",
         "1454"},
        // An open interpolation curve through one point, after a good feature.
        {[](int r) {
             const PropertyBytes onePoint(10, 0, 1, 1.0, 2.0, 0.0, 0, 0.0, 0.0, 0, 0.0, 0.0);
             return FreeRecord(r).feature(2, {3}, twoPoints).feature(4, {5}, onePoint);
         },
         "TOLVEX_assertion_failure", "166"},
        // Elliptic sectors that are no arc: a NaN sweep, an infinite semi-axis; refused as they are read.
        {[](int r) { return FreeRecord(r).feature(4, {5}, PropertyBytes(8, 0.0, 0.0, 2.0, 1.0, std::nan(""), 0.0)); },
         "TOLVEX_assertion_failure", "144"},
        {[](int r) {
             const PropertyBytes infinite(8, 0.0, 0.0, HUGE_VAL, 1.0, 1.0, 0.0);
             return FreeRecord(r).feature(2, {3}, twoPoints).feature(4, {5}, infinite);
         },
         "TOLVEX_assertion_failure", "144"},
    };
    for (const auto& c : cases) {
        const vnbase::Exception failed = failAfterTwoPoints(c.record);
        EXPECT_EQ(failed.getMessage(0), c.key);
        EXPECT_EQ(failed.getLine(0), c.line);
    }
    // The revision stayed old, so the record sent again once mended is applied.
    impl.applyChanges(*FreeRecord(owner.revision + 1).feature(4, {5}, twoPoints));
    EXPECT_FALSE(impl.objectExists(3));
    EXPECT_TRUE(impl.objectExists(5));

    // A drag running when a record fails goes on with its changed part.
    impl.dragDrawVertexStart(5, 0);
    const std::vector<DESketchPart*> changed = impl.getChangedEntities();
    ASSERT_EQ(changed.size(), 1u);
    // Feature type 12 fails while the drag is running; the changed part must be the same pointer
    // as before, and the next step must still move the point to (2, 3).
    thrownBy([&] { impl.applyChanges(*FreeRecord(owner.revision + 1).feature(4, {5}, PropertyBytes(12))); });
    EXPECT_EQ(impl.getChangedEntities(), changed);
    EXPECT_EQ(impl.interactionMode, 1);
    impl.drag({2, 3});
    EXPECT_EQ(impl.getObject(5).vertices[0].pos, DVec2(2, 3));
    impl.dragFinish();
}

namespace {

// One value of a property record: an int, or a double that a case may make non-finite.
struct Field {
    // An int is kept as a double, which holds a 32-bit int exactly; this flag tells recordBytes
    // which of the two to write.
    bool isDouble;
    double value;
};
Field I(int value) { return {false, static_cast<double>(value)}; }
Field D(double value) { return {true, value}; }

std::vector<unsigned char> recordBytes(const std::vector<Field>& fields)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    for (const Field& f : fields) {
        // The cast back to int matters for the layout: it picks the 4-byte write, where a double
        // would take 8 and shift the fields behind it.
        if (f.isDouble)
            out << f.value;
        else
            out << static_cast<int>(f.value);
    }
    return {bytes.begin(), bytes.end()};
}

// Every kind of feature, valid, each as feature 10 k + 2 with object 4 k + 1 (and 4 k + 3 for the second point).
const std::vector<std::vector<Field>>& everyKind()
{
    // A row starts with the feature type, followed by its fields in stream order. Type 7 has its
    // curve points as x, y, weight from field 2 on, so the weights are fields 4, 7 and 10.
    static const std::vector<std::vector<Field>> kinds{
        {I(0), D(1), D(2), D(3), D(1), D(0.2)},
        {I(2), D(-1), D(2), D(1.5), D(0.3)},
        {I(3), D(0), D(0), D(2), D(1), D(0.5)},
        {I(4), I(1), I(3), D(0), D(0), D(4), D(0), D(4), D(3)},
        {I(5), D(1), D(1), D(2), D(0.1), D(2), I(0)},
        {I(6), I(2), D(5), D(6), D(7), D(8)},
        {I(7), I(2), D(0), D(0), D(1), D(1), D(1), D(2), D(2), D(0), D(1)},
        {I(8), D(0), D(1), D(2), D(1), D(6.283185307179586), D(0.4)},
        {I(9), I(1), D(0), D(0), I(1), D(3), D(1)},
        {I(10), I(0), I(3), D(0), D(0), D(1), D(1), D(2), D(0), D(0), I(1), D(1), D(0), I(1), D(1), D(0)},
        {I(11), I(0), I(2), I(4), I(0), I(2), D(0), D(0), D(2), D(0), I(5), D(3), D(0), D(1), D(3.141592653589793),
         D(0), I(1)},
    };
    return kinds;
}

FreeRecord everyKindRecord(int revision, const std::vector<std::vector<Field>>& kinds)
{
    FreeRecord record(revision);
    for (int k = 0; k < static_cast<int>(kinds.size()); ++k) {
        // Row 5 is the two-point feature of type 6: it becomes feature 52 with objects 21 and 23.
        // The steps of 10 and 4 keep the ids of different rows apart.
        std::vector<int> objectIds{4 * k + 1};
        if (kinds[k][0].value == 6) objectIds.push_back(4 * k + 3);
        record.feature(10 * k + 2, objectIds, recordBytes(kinds[k]));
    }
    return record;
}

// The outgoing bytes of every feature and the place of every vertex, as bytes.
std::vector<unsigned char> sketchBytesOf(FreeDrawEditManager& impl)
{
    std::vector<unsigned char> all;
    for (const auto& [id, feature] : impl.features) {
        const std::vector<unsigned char> bytes = outgoingBytes(*feature);
        all.insert(all.end(), bytes.begin(), bytes.end());
        for (int i = 0; i < feature->getNumObjects(); ++i) {
            // The slots must hold objects, since an id of 0 would give a null pointer here;
            // everyKindRecord assigns none.
            const FreeDERenderObject* object = feature->getObjectByIndex(i);
            for (const DEVertex& v : object->vertices) {
                // Comparing raw bytes is stricter than comparing doubles: 0.0 and -0.0 differ, and
                // a NaN equals itself when its bits do.
                const auto* p = reinterpret_cast<const unsigned char*>(&v.pos);
                all.insert(all.end(), p, p + sizeof(v.pos));
            }
        }
    }
    return all;
}

}  // namespace

// A NaN or an infinity in any double of any kind of feature refuses the record, and the sketch
// stays byte for byte as it was; a Bezier weight is refused by the curve itself.
TEST_F(FreeManager, NonFiniteNumbersAreRefusedInEveryKind)
{
    const std::vector<std::vector<Field>>& kinds = everyKind();
    impl.applyChanges(*everyKindRecord(1, kinds));
    ASSERT_EQ(impl.features.size(), kinds.size());
    const std::vector<unsigned char> before = sketchBytesOf(impl);
    const double nonFinite[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    int cases = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        for (std::size_t f = 0; f < kinds[k].size(); ++f) {
            if (!kinds[k][f].isDouble) continue;
            std::vector<std::vector<Field>> poisoned = kinds;
            // One double is spoiled at a time, and the counter turns through NaN, infinity and
            // minus infinity, so the 68 doubles of the table get 23, 23 and 22 of them.
            poisoned[k][f].value = nonFinite[cases++ % 3];
            const vnbase::Exception e = thrownBy([&] { impl.applyChanges(*everyKindRecord(2, poisoned)); });
            // In the type 7 row, fields 4, 7 and 10 satisfy (f - 4) % 3 == 0; its coordinates,
            // such as fields 5 and 6, fail at the same manager line as the other kinds.
            const bool weight = kinds[k][0].value == 7 && f >= 4 && (f - 4) % 3 == 0;
            EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure") << k << " " << f;
            EXPECT_EQ(e.getFile(0), weight ? "freedebeziercurve" : "freedraweditmanager") << k << " " << f;
            EXPECT_EQ(e.getLine(0), weight ? "79" : "144") << k << " " << f;
            EXPECT_EQ(owner.revision, 1);
            EXPECT_EQ(sketchBytesOf(impl), before) << k << " " << f;
        }
    }
    EXPECT_EQ(cases, 68);
    impl.applyChanges(*everyKindRecord(2, kinds));
    EXPECT_EQ(sketchBytesOf(impl), before);
}

TEST_F(FreeManager, ChangesAndRefusedSymbolOperations)
{
    // The owner's revision is set by hand to show that the outgoing record takes it from there.
    // With no drag or move running, the record lists no features.
    owner.revision = 4;
    const std::shared_ptr<vnutil::DrawEditManagerUpdateData> changes = impl.getChanges(true);
    const auto* record = dynamic_cast<const FreeDEMUpdateData*>(changes.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 1);
    EXPECT_EQ(record->revision, 4);
    EXPECT_TRUE(record->featureObjectIds.empty());
    EXPECT_TRUE(record->featureProperties.empty());
    EXPECT_FALSE(impl.getChanges(false));

    std::vector<DrawEditManager::EntitySelection> selections;
    const struct {
        std::function<void()> call;
        const char* line;
    } refused[] = {
        {[&] { impl.getSymbolDataFromId(1); }, "201"},
        {[&] { impl.getFeatureForSymbolId(1); }, "209"},
        {[&] { impl.deleteTempSymbol(1); }, "377"},
        {[&] { impl.computeSymbolProperties(1, 0, 0, 0); }, "381"},
        {[&] { impl.getSymbolSelections(1, selections); }, "385"},
    };
    for (const auto& r : refused) {
        const vnbase::Exception e = thrownBy(r.call);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getLine(0), r.line);
    }
    EXPECT_EQ(impl.createTempSymbol(DEConstraintType::Distance, {}), -1);
    EXPECT_TRUE(impl.getSymbolIdsForFeature(1).empty());
    EXPECT_FALSE(impl.supportsConstraints());
    EXPECT_TRUE(impl.allowSnapping());
}

TEST_F(FreeManager, PreviousVertexDirections)
{
    impl.applyChanges(*FreeRecord(1).feature(2, {3}, PropertyBytes(9, 1, 0.0, 0.0, 1, 2.0, 0.0)));
    const DERenderObject& object = impl.getObject(3);
    DVec2 point;
    std::vector<DirectionData> directions;
    impl.setPreviousVertex(object.vertices[0], point, directions);
    EXPECT_EQ(point, DVec2(0, 0));
    ASSERT_EQ(directions.size(), 1u);
    EXPECT_EQ(directions[0].direction, DVec2(-1, 0));
    EXPECT_EQ(directions[0].source, SnapSource::Edge);
    EXPECT_EQ(directions[0].edge, object.edges[0].get());
    // The same vector is passed again and must end with one entry, not two. The direction leads
    // out of the segment: (-1, 0) at the start (0, 0), (1, 0) at the end (2, 0).
    impl.setPreviousVertex(object.vertices[1], point, directions);
    ASSERT_EQ(directions.size(), 1u);
    EXPECT_EQ(directions[0].direction, DVec2(1, 0));
}

TEST_F(FreeManager, GeneralFeature)
{
    vnutil::FreeDrawEditGenericRep triangle;
    triangle.numVertices = 3;
    triangle.vertices = {{0, 0}, {2, 0}, {0, 2}};
    triangle.numEdges = 3;
    triangle.edges.resize(3);
    triangle.edges[0].endVertex = 1;
    // Type 3 is not taken over: the edge stays in its slot, so the index of the edge after it
    // holds, but with curveType 0 and startVertexIndex -1.
    triangle.edges[1].type = 3;
    triangle.edges[2].type = 2;
    triangle.edges[2].startVertex = 2;
    triangle.edges[2].endVertex = 0;
    // The spline runs backwards: parameter 1 is its control point (0, 2), which is vertex 2, and
    // parameter 0 is (0, 0), vertex 0. With degree 1 and two control points it needs 2 + 1 + 1 = 4
    // knots.
    triangle.edges[2].startParam = 1;
    triangle.edges[2].endParam = 0;
    triangle.edges[2].degree = 1;
    triangle.edges[2].knots = {0, 0, 1, 1};
    triangle.edges[2].controlPoints = {{0, 0}, {0, 2}};
    triangle.edges[2].weights = {1, 1};
    const vnutil::FreeDrawEditGenericRep empty;
    // The middle triangle belongs to id 0 and gets no object; the empty representation is valid
    // and gives object 7 without vertices.
    impl.applyChanges(*FreeRecord(1).general(2, {5, 0, 7}, {triangle, triangle, empty}));
    auto& general = dynamic_cast<FreeDEGeneral&>(*impl.features.at(2));
    EXPECT_EQ(general.getObjectIds(), (std::vector<int>{5, 7}));
    EXPECT_EQ(general.getObjectByIndex(1), nullptr);
    const DERenderObject& object = impl.getObject(5);
    ASSERT_EQ(object.vertices.size(), 3u);
    EXPECT_EQ(object.vertices[2].pos, DVec2(0, 2));
    EXPECT_FALSE(object.vertices[0].isDraggable());
    EXPECT_FALSE(object.edges[0]->isDraggable());
    const auto& kept = static_cast<const FreeDEEdge&>(*object.edges[1]);
    EXPECT_EQ(kept.curveType, 0);
    EXPECT_EQ(kept.startVertexIndex, -1);
    const auto& spline = static_cast<const FreeDEEdge&>(*object.edges[2]);
    EXPECT_EQ(spline.curveType, 2);
    EXPECT_EQ(spline.startParam, 1);
    EXPECT_EQ(spline.knots, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_TRUE(impl.getObject(7).vertices.empty());
    EXPECT_EQ(general.getPropertiesStreamSize(), 0u);
    EXPECT_FALSE(general.allowSnapping(&object.vertices[0], false, false));
    // General features cannot be moved: they write no property bytes, and their vertices and edges
    // are not draggable.
    const vnbase::Exception move = thrownBy([&] { general.moveObject(0, {1, 1}); });
    EXPECT_EQ(move.getMessage(0), "Internal_error");
    EXPECT_EQ(move.getFile(0), "freedegeneral");
    EXPECT_EQ(move.getLine(0), "98");
}

TEST_F(FreeManager, InconsistentGenericRepresentationsAreRefused)
{
    // Counts and arrays must agree: here three vertices are announced and one is given, and below
    // two edges are announced and one is given.
    vnutil::FreeDrawEditGenericRep tooManyVertices;
    tooManyVertices.numVertices = 3;
    tooManyVertices.vertices = {{0, 0}};
    vnutil::FreeDrawEditGenericRep tooManyEdges;
    tooManyEdges.numVertices = 2;
    tooManyEdges.vertices = {{0, 0}, {1, 0}};
    tooManyEdges.numEdges = 2;
    tooManyEdges.edges.resize(1);
    // The copy gets a matching edge count, so that the end vertex is what fails: index 2 where the
    // vertices are 0 and 1.
    vnutil::FreeDrawEditGenericRep danglingEdge = tooManyEdges;
    danglingEdge.numEdges = 1;
    danglingEdge.edges[0].endVertex = 2;
    for (const vnutil::FreeDrawEditGenericRep& rep : {tooManyVertices, tooManyEdges, danglingEdge}) {
        const vnbase::Exception e = failAfterTwoPoints([&](int r) { return FreeRecord(r).general(4, {5}, {rep}); });
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
        EXPECT_EQ(e.getFile(0), "freedegeneral");
    }
}
