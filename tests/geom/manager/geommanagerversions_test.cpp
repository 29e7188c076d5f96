#include "managertesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managertesting::failure;
using managertesting::identityHistory;
using managertesting::Ids;
using managertesting::present;
using managertesting::recorded;
using managertesting::square;
using managertesting::versionNumbers;
using Strings = std::vector<std::string>;

class GeomManagerVersions : public StandInKernelTest {
protected:
    // Version 1: {2} made from {1}, which enters as a root; version 2: {3} made from {2}, and
    // {2} recorded again.
    void recordTwoSteps()
    {
        manager.createNewVersion(1);
        manager.addAssoc({square(identityHistory({0}, {4, 4, 1}))}, {{2}}, {{1}}, 0);
        afterFirst = present(manager);
        manager.createNewVersion(2);
        manager.addAssoc({square(identityHistory({0}, {4, 4, 1})), square(identityHistory({0}, {4, 4, 1}))},
                         {{3}, {2}}, {{2}}, 2);
        afterSecond = present(manager);
    }

    GeomManager manager;
    std::map<std::vector<int>, managertesting::Node> afterFirst, afterSecond;
};

TEST_F(GeomManagerVersions, NothingIsRecordedWithOneVersion)
{
    manager.addAssoc({square(identityHistory({0}, {4, 4, 1}))}, {{2}}, {{1}}, 0);
    EXPECT_TRUE(manager.hasAssoc({1}));
    EXPECT_TRUE(manager.getVersions().at(0).operations.empty());
}

TEST_F(GeomManagerVersions, UndoAndRedoReplayTheRecordedStepsInOrder)
{
    recordTwoSteps();
    EXPECT_EQ(recorded(manager, 1), (Strings{"create [2] +1", "create [1] +1"}));
    EXPECT_EQ(recorded(manager, 2), (Strings{"create [3] +1", "ref [2] +1", "ref [2] +1"}));
    EXPECT_EQ(afterSecond.at({2}).refCount, 3);

    manager.setVersion(0);
    EXPECT_TRUE(present(manager).empty());
    EXPECT_EQ(manager.getCurrentVersion(), 0);
    EXPECT_EQ(manager.getObjects().getNInserted(), 3u) << "the keys stay";
    manager.setVersion(2);
    EXPECT_EQ(present(manager), afterSecond);
    manager.setVersion(1);
    EXPECT_EQ(present(manager), afterFirst);
    manager.setVersion(1);
    EXPECT_EQ(present(manager), afterFirst);
    EXPECT_EQ(versionNumbers(manager), (std::vector<int>{0, 1, 2}));
}

TEST_F(GeomManagerVersions, UndoLeavesANullObjectAndRedoStoresTheSameNode)
{
    manager.createNewVersion(1);
    manager.addAssoc({square(nullptr)}, {{7}}, {}, 0);
    const AssocObject* node = &manager.getAssocObject({7});
    manager.setVersion(0);
    EXPECT_FALSE(manager.hasAssoc({7}));
    ASSERT_NE(manager.getObjects().find({7}), nullptr);
    EXPECT_EQ(*manager.getObjects().find({7}), nullptr);
    manager.setVersion(1);
    EXPECT_EQ(&manager.getAssocObject({7}), node);
}

TEST_F(GeomManagerVersions, AnEditAtTheFirstVersionIsNeverReplayed)
{
    manager.createNewVersion(1);
    manager.setVersion(0);
    manager.addAssoc({square(nullptr)}, {{7}}, {}, 0);
    EXPECT_EQ(recorded(manager, 0), (Strings{"create [7] +1"}));
    EXPECT_TRUE(recorded(manager, 1).empty());
    manager.setVersion(1);
    manager.setVersion(0);
    EXPECT_TRUE(manager.hasAssoc({7}));
}

TEST_F(GeomManagerVersions, AnUnrecordedTargetChangesNothing)
{
    recordTwoSteps();
    manager.setVersion(1);
    for (int target : {-1, 3, 5}) {
        EXPECT_EQ(failure([&] { manager.setVersion(target); }), "TOLVEX_assertion_failure") << target;
        EXPECT_EQ(present(manager), afterFirst) << target;
        EXPECT_EQ(manager.getCurrentVersion(), 1) << target;
        EXPECT_EQ(versionNumbers(manager), (std::vector<int>{0, 1, 2})) << target;
    }
}

TEST_F(GeomManagerVersions, NewVersionsFollowTheLastOne)
{
    manager.createNewVersion(1);
    manager.createNewVersion(2);
    try {
        manager.createNewVersion(2);
        ADD_FAILURE() << "not refused";
    } catch (const vnbase::Exception& e) {
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getFile(0), "geommanager");
        EXPECT_EQ(e.getDetail(0), "New GeomManager version 2 should be greater than current version 2");
    }
    EXPECT_EQ(versionNumbers(manager), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(manager.getCurrentVersion(), 2);

    manager.setVersion(1);
    EXPECT_EQ(failure([&] { manager.createNewVersion(3); }), "TOLVEX_assertion_failure");
    EXPECT_EQ(versionNumbers(manager), (std::vector<int>{0, 1, 2}));
    manager.releaseVersion(2);
    EXPECT_EQ(versionNumbers(manager), (std::vector<int>{0, 1}));
    manager.createNewVersion(3);
    EXPECT_EQ(versionNumbers(manager), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(manager.getCurrentVersion(), 3);
    EXPECT_FALSE(manager.getVersions().at(3).released);
}

TEST_F(GeomManagerVersions, ReleasedVersionsLeaveFromTheEndsOnly)
{
    manager.createNewVersion(1);
    manager.releaseVersion(1);
    EXPECT_EQ(versionNumbers(manager), (std::vector<int>{0, 1})) << "the current version stays";
    EXPECT_TRUE(manager.getVersions().at(1).released);
    manager.setVersion(0);
    EXPECT_EQ(versionNumbers(manager), (std::vector<int>{0})) << "dropped once left at the end";
    manager.addAssoc({square(nullptr)}, {{7}}, {}, 0);
    EXPECT_TRUE(recorded(manager, 0).empty()) << "recording stopped";

    GeomManager other;
    other.createNewVersion(1);
    other.createNewVersion(2);
    other.releaseVersion(1);
    EXPECT_EQ(versionNumbers(other), (std::vector<int>{0, 1, 2})) << "between kept versions";
    other.releaseVersion(0);
    EXPECT_EQ(versionNumbers(other), (std::vector<int>{2}));
    EXPECT_EQ(failure([&] { other.releaseVersion(1); }), "TOLVEX_assertion_failure");
}

// Replays applied by hand: each operation's redo and undo on the graph, and the refusals of edits
// the graph's state does not allow.
TEST_F(GeomManagerVersions, OperationsReplayTheirEdit)
{
    manager.addAssoc({square(nullptr), square(nullptr)}, {{1}, {2}}, {}, 0);
    const auto map = vngeom::GeomAssoc::createIdentity({4, 4, 1}, false);
    AssocObject& child = manager.getAssocObject({2});

    const AssocOpAddParent append({2}, {1}, map, 1);
    append.redo(manager);
    EXPECT_EQ(child.parents, (Ids{{1}}));
    ASSERT_NE(child.history, nullptr);
    EXPECT_EQ(child.history->getParentMap(0), map);
    const std::shared_ptr<AssocHistory> oneParent = child.history;
    const AssocOpAddParent detach({2}, {1}, map, -1);
    detach.undo(manager);
    EXPECT_EQ(child.parents, (Ids{{1}, {1}}));
    EXPECT_EQ(oneParent->getNParents(), 1) << "the old history is not changed";
    ASSERT_EQ(child.history->getNParents(), 2);
    EXPECT_EQ(child.history->getParentIndex(1), 1);
    detach.redo(manager);
    EXPECT_EQ(child.parents, (Ids{{1}}));
    EXPECT_EQ(child.history->getNParents(), 1);

    const AssocOpClearParents clear({2}, child.parents, child.history);
    const std::shared_ptr<AssocHistory> saved = child.history;
    clear.redo(manager);
    EXPECT_TRUE(child.parents.empty());
    EXPECT_EQ(child.history, nullptr);
    EXPECT_EQ(failure([&] { append.undo(manager); }), "TOLVEX_assertion_failure") << "no parent to take off";
    clear.undo(manager);
    EXPECT_EQ(child.parents, (Ids{{1}}));
    EXPECT_EQ(child.history, saved);
    append.undo(manager);
    EXPECT_TRUE(child.parents.empty());
    EXPECT_EQ(child.history, nullptr);

    const AssocOpRefCount refs({1}, 2);
    refs.redo(manager);
    EXPECT_EQ(manager.getAssocObject({1}).refCount, 3);
    refs.undo(manager);
    AssocOpRefCount({1}, 1).undo(manager);
    EXPECT_EQ(manager.getAssocObject({1}).refCount, 0) << "a count of 0 does not take the object out";

    const auto node = std::make_shared<AssocObject>(1, nullptr, Ids{}, 0, std::vector<int>{});
    const AssocOpCreate create({9}, node, 1);
    EXPECT_EQ(failure([&] { create.undo(manager); }), "TOLVEX_assertion_failure") << "key missing";
    create.redo(manager);
    EXPECT_EQ(failure([&] { create.redo(manager); }), "TOLVEX_assertion_failure") << "key holds an object";
    EXPECT_EQ(failure([&] { AssocOpCreate({1}, node, -1).redo(manager); }), "TOLVEX_assertion_failure")
        << "another object under the key";
    AssocOpCreate({9}, node, -1).redo(manager);
    EXPECT_FALSE(manager.hasAssoc({9}));
    EXPECT_EQ(failure([&] { AssocOpRefCount({9}, 1).redo(manager); }), "TOLVEX_assertion_failure")
        << "an object taken out";
}

}  // namespace
