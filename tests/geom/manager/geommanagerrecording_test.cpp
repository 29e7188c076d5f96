/*
 * Checks how changes to the association graph are carried out and recorded under versions: adding
 * geometries, plain and CAD imports, taking and dropping references, and detaching or adding
 * parents. A test usually builds a graph, calls createNewVersion so that later operations are
 * recorded separately, makes a change, and compares the recorded operations as strings. Several
 * then go back with setVersion and compare the graph with a shape saved earlier. Operations that
 * are not public are reached through GeomManagerProbe.
 */
#include "managertesting.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using managertesting::countsOf;
using managertesting::failure;
using managertesting::identityHistory;
using managertesting::Ids;
using managertesting::present;
using managertesting::recorded;
using managertesting::square;
using Strings = std::vector<std::string>;
using Geoms = std::vector<std::shared_ptr<Geom>>;

// A stand-in disk part: 2 vertices, 2 edges, one domain.
std::shared_ptr<Geom> disk(const std::shared_ptr<AssocHistory>& history)
{
    std::shared_ptr<Geom> part = Tolvex2Part::fromTables(tqtolvexgeom::diskTables({0, 0}, 1));
    part->setAssocHistory(history);
    return part;
}

// The counts, parents, entity counts and keep info of every present object.
std::map<std::vector<int>, std::tuple<int, Ids, std::vector<int>, int>> shape(const GeomManager& manager)
{
    // The values are copied out, so a shape taken before a change can be compared with the graph
    // after it. Histories and snapshots are not part of it.
    std::map<std::vector<int>, std::tuple<int, Ids, std::vector<int>, int>> out;
    for (const auto& [id, node] : present(manager))
        out[id] = {node.refCount, node.parents, node.nEntities, node.keepInfo};
    return out;
}

class GeomManagerRecording : public StandInKernelTest {
protected:
    // Two roots {1} and {2}, squares, recorded before any version is made.
    void addOldRoots() { manager.addAssoc({square(nullptr), square(nullptr)}, {{1}, {2}}, {}, 0); }

    // Taken from a square without a history, so these are the geometry's own counts and not the
    // input counts of a map.
    const std::vector<int> squareCounts = countsOf(*square(nullptr));
    GeomManager manager;
};

TEST_F(GeomManagerRecording, AddAssocCreatesTheObjectThenItsMissingParents)
{
    manager.addAssoc({square(nullptr)}, {{1}}, {}, 0);
    manager.createNewVersion(1);
    // Index 2 selects {8} from the list, so {1} and {4} play no part. {8} is not present and is
    // created as a root. Having no geometry, it takes its entity counts from the map's input
    // counts {2, 3, 1}, which are chosen to differ from the square's.
    manager.addAssoc({square(identityHistory({2}, {2, 3, 1}))}, {{5}}, {{1}, {4}, {8}}, 4);
    EXPECT_EQ(recorded(manager, 1), (Strings{"create [5] +1", "create [8] +1"}));
    const AssocObject& child = manager.getAssocObject({5});
    EXPECT_EQ(child.parents, (Ids{{8}}));
    EXPECT_EQ(child.keepInfo, 4);
    EXPECT_EQ(child.nEntities, squareCounts);
    const AssocObject& root = manager.getAssocObject({8});
    EXPECT_EQ(root.refCount, 1);
    EXPECT_TRUE(root.parents.empty());
    EXPECT_EQ(root.history, nullptr);
    EXPECT_EQ(root.keepInfo, 0);
    EXPECT_EQ(root.nEntities, (std::vector<int>{2, 3, 1})) << "the input counts of its map";
    EXPECT_FALSE(manager.hasAssoc({4})) << "not named by the history";

    manager.createNewVersion(2);
    // {5} is already there, so the call only adds a reference; the new geometry's history and its
    // parent {1} are ignored and the count of {1} stays 1.
    manager.addAssoc({square(identityHistory({0}, {4, 4, 1}))}, {{5}}, {{1}}, 0);
    EXPECT_EQ(recorded(manager, 2), (Strings{"ref [5] +1"}));
    EXPECT_EQ(manager.getAssocObject({5}).refCount, 2);
    EXPECT_EQ(manager.getAssocObject({5}).parents, (Ids{{8}})) << "the present object is kept";
    EXPECT_EQ(manager.getAssocObject({8}).refCount, 1);
    EXPECT_EQ(manager.getAssocObject({1}).refCount, 1);
    // {6} is new and its parents {1} and {5} are both present, so each gets a reference after the
    // child has been created.
    manager.addAssoc({square(identityHistory({0, 1}, {4, 4, 1}))}, {{6}}, {{1}, {5}}, 0);
    EXPECT_EQ(recorded(manager, 2), (Strings{"ref [5] +1", "create [6] +1", "ref [1] +1", "ref [5] +1"}));

    // Going back to version 0 undoes versions 1 and 2 together and leaves {1} with the single
    // reference from its creation.
    manager.setVersion(0);
    EXPECT_EQ(shape(manager).size(), 1u);
    EXPECT_EQ(manager.getAssocObject({1}).refCount, 1);
}

TEST_F(GeomManagerRecording, GeometriesWithoutListedParentsOrHistoryBecomeRoots)
{
    const struct {
        const char* label;
        std::shared_ptr<AssocHistory> history;
        Ids parentIds;
    } cases[] = {
        {"an empty parent list drops the history", identityHistory({0}, {4, 4, 1}), {}},
        {"no history with a parent list", nullptr, {{1}}},
    };
    for (const auto& c : cases) {
        GeomManager graph;
        // A link needs both a parent list and a history. When either is missing the object becomes
        // a root, and a history without parents is not stored.
        graph.addAssoc({square(c.history)}, {{5}}, c.parentIds, 2);
        ASSERT_EQ(shape(graph).size(), 1u) << c.label;
        const AssocObject& object = graph.getAssocObject({5});
        EXPECT_TRUE(object.parents.empty()) << c.label;
        EXPECT_EQ(object.history, nullptr) << c.label;
        EXPECT_EQ(object.keepInfo, 2) << c.label;
    }
    EXPECT_EQ(failure([&] { manager.addAssoc({square(nullptr)}, {{5}, {6}}, {}, 0); }), "TOLVEX_assertion_failure")
        << "fewer geometries than IDs";
    EXPECT_EQ(failure([&] { manager.addAssoc({nullptr}, {{5}}, {}, 0); }), "TOLVEX_assertion_failure");
    // The first geometry is valid and the second is null. All are checked before the first is
    // added, otherwise {5} would remain behind.
    EXPECT_EQ(failure([&] { manager.addAssoc({square(nullptr), nullptr}, {{5}, {6}}, {}, 0); }),
              "TOLVEX_assertion_failure");
    EXPECT_FALSE(manager.hasAssoc({5})) << "a missing geometry is refused before anything is recorded";
}

TEST_F(GeomManagerRecording, ARepeatedImportLinksEachObjectToItsOldCounterpart)
{
    addOldRoots();
    // The first geometry brings a history with input counts {1, 1, 1} and the second brings none.
    // Both end up with a new one-parent history whose input counts are the square's own, so the
    // history passed in has no effect.
    manager.addImportAssoc({square(identityHistory({0}, {1, 1, 1})), square(nullptr)}, {{11}, {12}}, {{1}, {2}});
    for (const auto& [id, old] : {std::pair{std::vector<int>{11}, std::vector<int>{1}}, {{12}, {2}}}) {
        const AssocObject& object = manager.getAssocObject(id);
        EXPECT_EQ(object.parents, (Ids{old}));
        EXPECT_EQ(object.keepInfo, 0);
        EXPECT_EQ(object.nEntities, squareCounts);
        ASSERT_EQ(object.history->getNParents(), 1);
        std::vector<int> inputs;
        object.history->getParentMap(0)->getNumInputEnt(inputs);
        EXPECT_EQ(inputs, squareCounts);
        EXPECT_EQ(manager.getAssocObject(old).refCount, 2);
    }
}

TEST_F(GeomManagerRecording, AnyOtherImportMakesRoots)
{
    const auto history = identityHistory({0}, {4, 4, 1});
    // Linking is all or nothing: in the first two cases one of the pairs would match, yet both new
    // objects become roots. The old objects then get no further reference.
    const struct {
        const char* label;
        std::vector<std::shared_ptr<Geom>> geoms;
        Ids oldIds;
    } cases[] = {
        {"one count differs", {square(history), disk(history)}, {{1}, {2}}},
        {"one old ID missing", {square(history), square(history)}, {{1}, {9}}},
        {"unequal lengths", {square(history), square(history)}, {{1}}},
    };
    for (const auto& c : cases) {
        GeomManager graph;
        graph.addAssoc({square(nullptr), square(nullptr)}, {{1}, {2}}, {}, 0);
        graph.addImportAssoc(c.geoms, {{11}, {12}}, c.oldIds);
        for (const std::vector<int>& id : {std::vector<int>{11}, {12}}) {
            EXPECT_TRUE(graph.getAssocObject(id).parents.empty()) << c.label;
            EXPECT_EQ(graph.getAssocObject(id).history, nullptr) << c.label;
        }
        EXPECT_EQ(graph.getAssocObject({1}).refCount, 1) << c.label;
        EXPECT_EQ(shape(graph).size(), 4u) << c.label;
    }
}

TEST_F(GeomManagerRecording, ACadImportWithoutCadAssociationIsAnImport)
{
    const auto history = identityHistory({0}, {4, 4, 1});
    // The second list is shorter than the geometries, so the comparison covers the import that
    // links to old objects as well as the one that makes roots.
    for (const Ids& oldIds : {Ids{{1}, {2}}, Ids{{1}}}) {
        GeomManager imported, cadImported;
        for (GeomManager* graph : {&imported, &cadImported})
            graph->addAssoc({square(nullptr), square(nullptr)}, {{1}, {2}}, {}, 0);
        const std::vector<std::shared_ptr<Geom>> geoms{square(history), square(history)};
        imported.addImportAssoc(geoms, {{11}, {12}}, oldIds);
        // Clearing the log after the plain import makes sure that the one call counted below
        // belongs to the CAD import.
        tqstub::clear();
        cadImported.addCADImportAssoc(geoms, {square(nullptr)}, {{11}, {12}}, oldIds);
        EXPECT_EQ(shape(cadImported), shape(imported)) << oldIds.size();
        ASSERT_EQ(tqstub::calls().size(), 1u);
        EXPECT_EQ(tqstub::calls()[0].rfind("ICadGeomUtil::calcReimportAssoc([2: ", 0), 0u);
    }
}

TEST_F(GeomManagerRecording, CadHistoriesLinkEachGeometryToTheOldObjectsTheyName)
{
    addOldRoots();
    // The scripted histories, one for each new geometry, refer to the old IDs by index: {1} stands
    // for {2}, and {0, 1} for {1} and {2}. {2} therefore ends with a count of 3, its creation plus
    // two children.
    tqtolvexgeom::scriptReimport([](const auto&, const auto& olds, const auto&, const auto&) {
        EXPECT_EQ(olds.size(), 1u);
        return std::vector<std::shared_ptr<AssocHistory>>{identityHistory({1}, {4, 4, 1}),
                                                          identityHistory({0, 1}, {4, 4, 1})};
    });
    manager.addCADImportAssoc({square(nullptr), disk(nullptr)}, {square(nullptr)}, {{11}, {12}}, {{1}, {2}});
    EXPECT_EQ(manager.getAssocObject({11}).parents, (Ids{{2}}));
    EXPECT_EQ(manager.getAssocObject({12}).parents, (Ids{{1}, {2}}));
    // The disk has other entity counts than the old squares and is still linked. With histories
    // from the CAD utilities equal counts are not required, unlike in a plain import.
    EXPECT_EQ(manager.getAssocObject({12}).nEntities, countsOf(*disk(nullptr)));
    EXPECT_EQ(manager.getAssocObject({12}).keepInfo, 0);
    EXPECT_EQ(manager.getAssocObject({2}).refCount, 3);
}

TEST_F(GeomManagerRecording, CadImportFailuresPassThrough)
{
    addOldRoots();
    // The armed failure stays in place while null geometries are passed in. The assertion key
    // instead of the stub's key shows that the geometries are checked before the utilities are
    // called.
    tqstub::failOn("ICadGeomUtil::calcReimportAssoc", "vnbase");
    for (const auto& lists : {std::pair<Geoms, Geoms>{{nullptr}, {}}, {{square(nullptr)}, {nullptr}}})
        EXPECT_EQ(failure([&] { manager.addCADImportAssoc(lists.first, lists.second, {{11}}, {{1}}); }),
                  "TOLVEX_assertion_failure")
            << "refused before the utilities are asked";
    EXPECT_EQ(thrownBy([&] { manager.addCADImportAssoc({square(nullptr)}, {}, {{11}}, {{1}}); }).getMessage(0),
              "Stub_failure");
    ICadGeomUtil::theCadGeomUtil.reset();
    const vnbase::Exception e = thrownBy([&] { manager.addCADImportAssoc({square(nullptr)}, {}, {{11}}, {{1}}); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "icadgeomutil");
    EXPECT_FALSE(manager.hasAssoc({11}));
}

TEST_F(GeomManagerRecording, ATakenOutKeyIsReused)
{
    manager.createNewVersion(1);
    manager.addAssoc({square(nullptr)}, {{1}}, {}, 0);
    // The only reference goes, so the object is taken out, but its key stays in the table. Adding
    // the same ID fills that key again, and the number of inserted keys does not change.
    GeomManagerProbe::removeRef(manager, {1});
    EXPECT_FALSE(manager.hasAssoc({1}));
    const unsigned int keys = manager.getObjects().getNInserted();
    manager.addAssoc({square(nullptr)}, {{1}}, {}, 0);
    EXPECT_TRUE(manager.hasAssoc({1}));
    EXPECT_EQ(manager.getObjects().getNInserted(), keys);
    EXPECT_EQ(recorded(manager, 1), (Strings{"create [1] +1", "create [1] -1", "create [1] +1"}));
}

TEST_F(GeomManagerRecording, TheLastReferenceTakesTheObjectAndItsOnlyHeldParentsOut)
{
    manager.createNewVersion(1);
    manager.addAssoc({square(identityHistory({0, 1}, {4, 4, 1}))}, {{3}}, {{1}, {2}}, 0);
    manager.addAssoc({square(nullptr)}, {{4}}, {}, 0);
    manager.addAssoc({square(nullptr)}, {{4}}, {}, 0);
    const auto before = shape(manager);
    manager.createNewVersion(2);
    GeomManagerProbe::removeRef(manager, {9});
    GeomManagerProbe::removeRef(manager, {4});
    GeomManagerProbe::removeRef(manager, {3});
    // The unknown {9} is skipped without a record, and {4} only drops from 2 to 1. {1} and {2}
    // were held by {3} alone, so they go as well, and are recorded before it.
    EXPECT_EQ(recorded(manager, 2), (Strings{"ref [4] -1", "create [1] -1", "create [2] -1", "create [3] -1"}));
    EXPECT_EQ(shape(manager).size(), 1u);
    // The last operation is the removal of {3}. The cast to a reference throws if it is of another
    // type, so the test cannot go on with a wrong one.
    const auto& removal = dynamic_cast<const AssocOpCreate&>(*manager.getVersions().at(2).operations.back());
    EXPECT_EQ(removal.object->refCount, 1) << "the count of a taken-out object stays";
    manager.setVersion(1);
    EXPECT_EQ(shape(manager), before);
    manager.setVersion(2);
    EXPECT_EQ(shape(manager).size(), 1u);
}

TEST_F(GeomManagerRecording, ALongChainIsTakenOutWithoutRecursion)
{
    constexpr int length = 20000;
    const std::shared_ptr<Geom> root = square(nullptr);
    const std::shared_ptr<Geom> derived = square(identityHistory({0}, {4, 4, 1}));
    // The first round names the parent {-1}, but the root has no history, so it gets no link. Each
    // later object adds a reference to the one before it.
    for (int k = 0; k < length; ++k)
        manager.addAssoc({k ? derived : root}, {{k}}, {{k - 1}}, 0);
    // Drops the reference from creation for all but the last object, so that each is held only by
    // its child. The single removal below then has to run through all 20000, where one nested call
    // per object could exhaust the stack.
    for (int k = 0; k + 1 < length; ++k)
        GeomManagerProbe::removeRef(manager, {k});
    ASSERT_EQ(manager.getAssocObject({0}).refCount, 1);
    GeomManagerProbe::removeRef(manager, {length - 1});
    EXPECT_TRUE(shape(manager).empty());
}

TEST_F(GeomManagerRecording, AnObjectThatHoldsItselfIsRefusedNotWalkedForever)
{
    // The object counts 2, its creation and the link to itself. The first removal leaves only its
    // own link. The second would take it out and release its parent, which is the same object, so
    // it is refused with the count still at 1.
    manager.addAssoc({square(identityHistory({0}, {4, 4, 1}))}, {{1}}, {{1}}, 0);
    ASSERT_EQ(manager.getAssocObject({1}).refCount, 2);
    GeomManagerProbe::removeRef(manager, {1});
    EXPECT_EQ(failure([&] { GeomManagerProbe::removeRef(manager, {1}); }), "TOLVEX_assertion_failure");
    EXPECT_EQ(manager.getAssocObject({1}).refCount, 1);
}

TEST_F(GeomManagerRecording, AddRefsTakesSeveralReferences)
{
    addOldRoots();
    manager.createNewVersion(1);
    // Zero references are allowed and leave no record, while three at once become one operation
    // with +3.
    GeomManagerProbe::addRefs(manager, {1}, 0);
    GeomManagerProbe::addRefs(manager, {1}, 3);
    EXPECT_EQ(recorded(manager, 1), (Strings{"ref [1] +3"}));
    EXPECT_EQ(manager.getAssocObject({1}).refCount, 4);
    GeomManagerProbe::removeRef(manager, {2});
    // The three cases are a negative number, an unknown ID and an object taken out just before.
    // The lambda captures use initializers because structured bindings cannot be captured directly
    // in C++17.
    for (const auto& [id, n] : {std::pair{std::vector<int>{1}, -1}, {{9}, 1}, {{2}, 1}})
        EXPECT_EQ(failure([&, &id = id, n = n] { GeomManagerProbe::addRefs(manager, id, n); }), "TOLVEX_assertion_failure")
            << managertesting::idText(id) << " " << n;
    EXPECT_EQ(manager.getAssocObject({1}).refCount, 4);
}

TEST_F(GeomManagerRecording, DetachingTakesOffALinkFromAnotherOperationOncePerStamp)
{
    addOldRoots();
    manager.addAssoc({square(identityHistory({0}, {4, 4, 1}))}, {{2, 1}}, {{2}}, 0);
    manager.addAssoc({square(identityHistory({0, 1}, {4, 4, 1}))}, {{5, 0}}, {{1}, {2}}, 0);
    manager.addAssoc({square(identityHistory({0}, {4, 4, 1}))}, {{}}, {{1}}, 0);
    manager.createNewVersion(1);
    const auto before = shape(manager);
    // The map is kept to show later that the operation and the restored history hold the same
    // object, not an equal copy.
    const auto lastMap = manager.getAssocObject({5, 0}).history->getParentMap(1);

    GeomManagerProbe::detachLastParent(manager, {5, 0});
    EXPECT_EQ(shape(manager), before) << "the stamp was not advanced: marked already";
    GeomManagerProbe::advanceVisitStamp(manager, 3);
    // {5 0} appears twice under one stamp: the first call removes the parent {2}, and the second
    // must do nothing, or {1} would go too. {2 1} keeps its parent {2} because both begin with 2,
    // and the object with the empty ID keeps its parent as well.
    for (const std::vector<int>& id : {std::vector<int>{5, 0}, {5, 0}, {2, 1}, {}})
        GeomManagerProbe::detachLastParent(manager, id);
    EXPECT_EQ(recorded(manager, 1), (Strings{"ref [2] -1", "parent [5 0] [2] -1"}));
    const AssocObject& object = manager.getAssocObject({5, 0});
    EXPECT_EQ(object.parents, (Ids{{1}}));
    EXPECT_EQ(object.history->getNParents(), 1);
    EXPECT_EQ(manager.getAssocObject({2, 1}).parents, (Ids{{2}})) << "the same first number";
    EXPECT_EQ(manager.getAssocObject({}).parents, (Ids{{1}})) << "an empty ID";
    const auto& op = dynamic_cast<const AssocOpAddParent&>(*manager.getVersions().at(1).operations.back());
    EXPECT_EQ(op.map, lastMap);

    // The undo puts the parent back at the end of the list together with its map, and going
    // forward again removes it once more.
    manager.setVersion(0);
    EXPECT_EQ(shape(manager), before);
    EXPECT_EQ(manager.getAssocObject({5, 0}).history->getParentMap(1), lastMap);
    manager.setVersion(1);
    EXPECT_EQ(manager.getAssocObject({5, 0}).parents, (Ids{{1}}));

    GeomManagerProbe::advanceVisitStamp(manager, 3);
    // Adding the parent with the saved map reverses the detachment as a new operation in version
    // 1, not by changing the version.
    GeomManagerProbe::addParent(manager, {5, 0}, {2}, lastMap);
    EXPECT_EQ(recorded(manager, 1).back(), "parent [5 0] [2] +1");
    EXPECT_EQ(manager.getAssocObject({5, 0}).parents, (Ids{{1}, {2}}));
    // This was the last reference to {2 1}, so it is taken out, and detaching is then refused for
    // it just as for the unknown {9}.
    GeomManagerProbe::removeRef(manager, {2, 1});
    for (const std::vector<int>& id : {std::vector<int>{9}, {2, 1}})
        EXPECT_EQ(failure([&] { GeomManagerProbe::detachLastParent(manager, id); }), "TOLVEX_assertion_failure")
            << managertesting::idText(id);
}

}  // namespace
