#include "managertesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managertesting::countsOf;
using managertesting::failure;
using managertesting::identityHistory;
using managertesting::Ids;
using managertesting::recorded;
using managertesting::square;
using Strings = std::vector<std::string>;

class GeomManagerReferences : public StandInKernelTest {
protected:
    // Roots ids, one caller reference each.
    void addRoots(const Ids& ids)
    {
        for (const auto& id : ids)
            manager.addAssoc({square(nullptr)}, {id}, {}, 0);
    }
    // child made from the parents in order, one caller reference.
    void addChild(const std::vector<int>& child, const Ids& parents)
    {
        std::vector<int> positions;
        for (std::size_t k = 0; k < parents.size(); ++k)
            positions.push_back(static_cast<int>(k));
        manager.addAssoc({square(identityHistory(positions, counts))}, {child}, parents, 0);
    }
    int count(const std::vector<int>& id) const { return manager.getAssocObject(id).refCount; }

    const std::vector<int> counts = countsOf(*square(nullptr));
    GeomManager manager;
};

TEST_F(GeomManagerReferences, AbsentIdsAreRefusedOrPassedOver)
{
    addRoots({{1}, {2}});
    manager.removeAssoc({2});
    manager.createNewVersion(1);
    for (const std::vector<int>& id : Ids{{9}, {2}}) {
        EXPECT_EQ(failure([&] { manager.addAssocRef(id); }), "TOLVEX_assertion_failure") << id[0];
        manager.removeAssoc(id);
        EXPECT_FALSE(manager.hasAssoc(id)) << id[0];
    }
    EXPECT_TRUE(recorded(manager, 1).empty());
    EXPECT_EQ(manager.getNAssocObjects(), 1);
    EXPECT_EQ(count({1}), 1);
}

TEST_F(GeomManagerReferences, TheLastReferenceTakesOutTheObjectAndItsOrphanedParents)
{
    addRoots({{1}, {2}});
    addChild({3}, {{1}, {2}});
    manager.addAssocRef(std::vector<int>{3});
    manager.removeAssoc({1});
    manager.removeAssoc({2});
    ASSERT_EQ(manager.getNAssocObjects(), 3);

    manager.removeAssoc({3});
    EXPECT_EQ(count({3}), 1);
    EXPECT_EQ(manager.getNAssocObjects(), 3);
    manager.removeAssoc({3});
    EXPECT_EQ(manager.getNAssocObjects(), 0) << "the parents held only the child's references";
    EXPECT_EQ(manager.getObjects().getNInserted(), 3u) << "the keys stay";
}

TEST_F(GeomManagerReferences, ListsGoInOrder)
{
    addRoots({{1}, {2}, {3}, {4}});
    manager.addAssocRef(Ids{{1}, {2}, {3}, {4}});
    manager.addRemoveRefs({{1}, {2}, {3}, {4}}, {-1, 1, 0, 2});
    EXPECT_EQ(std::vector<int>({count({1}), count({2}), count({3}), count({4})}), (std::vector<int>{1, 3, 2, 2}));

    EXPECT_EQ(failure([&] { manager.addAssocRef(Ids{{1}, {9}, {2}}); }), "TOLVEX_assertion_failure");
    EXPECT_EQ(count({1}), 2) << "applied before the absent ID";
    EXPECT_EQ(count({2}), 3) << "not reached";
    EXPECT_EQ(failure([&] { manager.addRemoveRefs({{1}, {9}, {2}}, {1, 1, 1}); }), "TOLVEX_assertion_failure");
    EXPECT_EQ(count({1}), 3);
    EXPECT_EQ(count({2}), 3);
    EXPECT_EQ(failure([&] { manager.addRemoveRefs({{1}}, {1, 1}); }), "TOLVEX_assertion_failure");
    EXPECT_EQ(count({1}), 3) << "a sign list beyond the IDs is refused whole";
}

TEST_F(GeomManagerReferences, RemovalIsRecordedAndUndone)
{
    addRoots({{1}});
    addChild({2}, {{1}});
    manager.createNewVersion(1);
    manager.removeAssoc({2});
    EXPECT_EQ(recorded(manager, 1), (Strings{"ref [1] -1", "create [2] -1"}));
    EXPECT_FALSE(manager.hasAssoc({2}));
    EXPECT_EQ(count({1}), 1);

    manager.setVersion(0);
    ASSERT_TRUE(manager.hasAssoc({2}));
    EXPECT_EQ(count({2}), 1);
    EXPECT_EQ(count({1}), 2);
    EXPECT_EQ(manager.getParents({2}), (Ids{{1}}));
}

class GeomManagerCleanup : public GeomManagerReferences {
protected:
    // The chain K {1} <- L {2} <- M {3}, one caller reference each.
    void addChain()
    {
        addRoots({{1}});
        addChild({2}, {{1}});
        addChild({3}, {{2}});
    }
};

TEST_F(GeomManagerCleanup, CutsTheLinksNobodyHolds)
{
    addChain();
    manager.removeAssoc({1});
    manager.removeAssoc({2});
    const std::shared_ptr<AssocHistory> history = manager.getAssocObject({2}).history;
    manager.createNewVersion(1);
    const int stamp = manager.getVisitStamp();

    manager.cleanupGraph();
    EXPECT_EQ(manager.getVisitStamp(), stamp + 4);
    EXPECT_EQ(recorded(manager, 1), (Strings{"create [1] -1", "clear [2]"}));
    EXPECT_FALSE(manager.hasAssoc({1}));
    EXPECT_TRUE(manager.getParents({2}).empty());
    EXPECT_EQ(manager.getAssocObject({2}).history, nullptr);
    EXPECT_EQ(manager.getParents({3}), (Ids{{2}}));
    EXPECT_EQ(count({2}), 1);

    manager.setVersion(0);
    EXPECT_EQ(manager.getParents({2}), (Ids{{1}}));
    EXPECT_EQ(manager.getAssocObject({2}).history, history);
    EXPECT_EQ(count({1}), 1);
}

TEST_F(GeomManagerCleanup, KeepsEveryLineageHeldFromOutside)
{
    addChain();
    manager.removeAssoc({2});
    manager.createNewVersion(1);
    const int stamp = manager.getVisitStamp();
    manager.cleanupGraph();
    EXPECT_EQ(manager.getVisitStamp(), stamp + 4);
    EXPECT_TRUE(recorded(manager, 1).empty());
    EXPECT_EQ(manager.getParents({2}), (Ids{{1}}));
    EXPECT_EQ(manager.getParents({3}), (Ids{{2}}));
    EXPECT_EQ(count({1}), 2);
}

TEST_F(GeomManagerCleanup, LongChainsAreWalkedWithoutRecursion)
{
    // Only the last object is held from outside; every walk climbs the whole chain.
    constexpr int length = 20000;
    const std::shared_ptr<Geom> derived = square(identityHistory({0}, counts));
    addRoots({{0}});
    for (int k = 1; k < length; ++k)
        manager.addAssoc({derived}, {{k}}, {{k - 1}}, 0);
    for (int k = 0; k + 1 < length; ++k)
        manager.removeAssoc({k});
    testing::internal::CaptureStderr();
    manager.printAssocGraph();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("Cycle"), std::string::npos);

    manager.cleanupGraph();
    EXPECT_EQ(manager.getNAssocObjects(), 2);
    EXPECT_EQ(manager.getParents({length - 1}), (Ids{{length - 2}}));
    EXPECT_TRUE(manager.getParents({length - 2}).empty());
}

TEST_F(GeomManagerCleanup, RefusesBrokenLinksBeforeAnyChange)
{
    const struct {
        const char* label;
        void (*breakGraph)(GeomManager&);
    } cases[] = {
        {"a missing parent", [](GeomManager& m) { m.getAssocObject({3}).parents = {{9}}; }},
        {"parents without a history", [](GeomManager& m) { m.getAssocObject({1}).parents = {{3}}; }},
        {"more parent entries than references", [](GeomManager& m) { m.getAssocObject({2}).refCount = 0; }},
    };
    addChain();
    manager.removeAssoc({1});
    manager.removeAssoc({2});
    manager.createNewVersion(1);
    for (const auto& c : cases) {
        GeomManager broken(manager);
        broken.createNewVersion(1);
        c.breakGraph(broken);
        const auto before = managertesting::present(broken);
        EXPECT_EQ(failure([&] { broken.cleanupGraph(); }), "TOLVEX_assertion_failure") << c.label;
        EXPECT_EQ(managertesting::present(broken), before) << c.label;
        EXPECT_TRUE(recorded(broken, 1).empty()) << c.label;
    }
}

}  // namespace
