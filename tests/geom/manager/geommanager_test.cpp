/*
 * Checks how a GeomManager starts out and what its copy constructor carries over, then the same
 * for the AssocObject records it holds. Managers are filled through addAssoc under numbered
 * versions and copied, and the copy is compared with its source object by object. A copied manager
 * takes the present objects and the visit stamp but begins its own version log at 0. For a single
 * record the tests separate what is shared by pointer, what is duplicated and what is dropped.
 */
#include "managertesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managertesting::failure;
using managertesting::historyFrom;
using managertesting::Ids;

class GeomManagerCopy : public StandInKernelTest {};

TEST(GeomManager, NewManagerIsEmptyAtVersionZero)
{
    const GeomManager manager;
    EXPECT_EQ(manager.getClassID(), "GeomManager");
    // The table reports 2048 slots before the first insertion, whereas the copy of an empty
    // manager in the next test has none.
    EXPECT_EQ(manager.getObjects().getHashSize(), 2048u);
    EXPECT_EQ(manager.getObjects().getNInserted(), 0u);
    EXPECT_TRUE(manager.getObjects().begin() == manager.getObjects().end());
    // Version 0 exists from the start, unreleased and without operations, so the current version 0
    // names a real entry.
    ASSERT_EQ(manager.getVersions().size(), 1u);
    EXPECT_TRUE(manager.getVersions().at(0).operations.empty());
    EXPECT_FALSE(manager.getVersions().at(0).released);
    EXPECT_EQ(manager.getCurrentVersion(), 0);
    EXPECT_EQ(manager.getVisitStamp(), 0);

    // Asking whether an unknown ID is present answers false; reading its parents or its object
    // requires presence and raises an assertion.
    EXPECT_FALSE(manager.hasAssoc({1}));
    EXPECT_EQ(failure([&] { manager.getParents({1}); }), "TOLVEX_assertion_failure");
    EXPECT_EQ(failure([&] { manager.getAssocObject({1}); }), "TOLVEX_assertion_failure");
    EXPECT_EQ(manager.calculateCheckSum(), 0u);
}

TEST(GeomManager, CopyOfAnEmptyManagerHasNoSlots)
{
    GeomManager source;
    const GeomManager copy(source);
    EXPECT_EQ(copy.getObjects().getHashSize(), 0u);
    EXPECT_EQ(copy.getVersions().size(), 1u);
    EXPECT_EQ(copy.getCurrentVersion(), 0);
    // The lookup meets a table of zero slots, so it has to answer before a slot is picked by hash:
    // a remainder by the table size would divide by zero.
    EXPECT_FALSE(copy.hasAssoc({}));
}

TEST_F(GeomManagerCopy, OfAnEmptyManagerWorksFromItsFirstInsertion)
{
    const GeomManager source;
    GeomManager copy(source);
    // From zero slots the table has to grow before it can take its first key, and the object must
    // then be found under that key.
    copy.addAssoc({managertesting::square(nullptr)}, {{1}}, {}, 0);
    EXPECT_TRUE(copy.hasAssoc({1}));
    EXPECT_GT(copy.getObjects().getHashSize(), 0u);
}

TEST_F(GeomManagerCopy, KeepsThePresentObjectsAndStartsAtVersionZero)
{
    using managertesting::square;
    GeomManager source;
    source.createNewVersion(1);
    source.addAssoc({square(nullptr)}, {{1}}, {}, 0);
    source.createNewVersion(2);
    source.addAssoc({square(historyFrom({0})), square(nullptr)}, {{2}, {3}}, {{1}}, 6);
    // Going back to version 1 undoes version 2 and takes out {2} and {3}; releasing 2 then drops
    // it from the log. Version 3 adds {4} and makes {2} again, which leaves objects {1}, {2} and
    // {4} and versions 0, 1 and 3.
    source.setVersion(1);
    source.releaseVersion(2);
    source.createNewVersion(3);
    source.addAssoc({square(nullptr)}, {{4}}, {}, 0);
    source.addAssoc({square(historyFrom({0}))}, {{2}}, {{1}}, 6);
    ASSERT_EQ(managertesting::versionNumbers(source), (std::vector<int>{0, 1, 3}));
    ASSERT_FALSE(source.hasAssoc({3})) << "taken out by the undo of version 2";
    // {2} gets both an adjacency snapshot and ancestor maps because the copy treats them
    // differently: it must have the first and come without the second.
    source.getAssocObject({2}).adjInfo = std::make_shared<AssocAdjInfo>(2, Array<int, 2>(2, 1));
    source.getAssocObject({2}).ancestorMaps = std::make_shared<std::vector<AncestorMap>>(1);
    // A new manager has stamp 0, so the source's is moved on first; otherwise equal stamps would
    // not show that the copy takes it over.
    GeomManagerProbe::advanceVisitStamp(source, 3);

    const GeomManager copy(source);
    EXPECT_EQ(managertesting::versionNumbers(copy), (std::vector<int>{0}));
    EXPECT_TRUE(copy.getVersions().at(0).operations.empty());
    EXPECT_EQ(copy.getCurrentVersion(), 0);
    EXPECT_EQ(copy.getVisitStamp(), source.getVisitStamp());
    EXPECT_EQ(copy.getObjects().getNInserted(), 3u) << "the key of the taken-out object is not copied";
    const auto copied = managertesting::present(copy);
    const auto original = managertesting::present(source);
    ASSERT_EQ(copied.size(), 3u);
    for (const auto& [id, node] : original) {
        ASSERT_EQ(copied.count(id), 1u) << managertesting::idText(id);
        const auto& c = copied.at(id);
        EXPECT_EQ(std::tie(c.refCount, c.parents, c.nEntities, c.keepInfo),
                  std::tie(node.refCount, node.parents, node.nEntities, node.keepInfo))
            << managertesting::idText(id);
        // Equal values are not enough: each manager needs its own object, or a change made through
        // one would show in the other.
        EXPECT_NE(&copy.getAssocObject(id), &source.getAssocObject(id));
        EXPECT_EQ(copy.getAssocObject(id).ancestorMaps, nullptr);
    }
    ASSERT_NE(copy.getAssocObject({2}).adjInfo, nullptr);
    EXPECT_EQ(copy.getAssocObject({2}).adjInfo->nEnt, source.getAssocObject({2}).adjInfo->nEnt);
}

TEST(AssocObject, ParentsFollowTheHistory)
{
    // History entries are positions in this list: {2, 0} gives {{3}, {1}}, and {2, 5}, named by no
    // entry, drops out.
    const Ids inputs{{1}, {2, 5}, {3}};
    // Without parent IDs the history is kept but not resolved, so entries 0 and 1 raise no
    // assertion although nothing stands at those positions.
    const struct {
        const char* label;
        Ids parentIds;
        std::shared_ptr<AssocHistory> history;
        Ids parents;
    } cases[] = {
        {"no parent IDs, a two-parent history", {}, historyFrom({0, 1}), {}},
        {"no parent IDs, no history", {}, nullptr, {}},
        {"the history picks and orders the inputs", inputs, historyFrom({2, 0}), {{3}, {1}}},
    };
    for (const auto& c : cases) {
        const AssocObject object(2, c.history, c.parentIds, 4, {1, 2, 3});
        EXPECT_EQ(object.parents, c.parents) << c.label;
        // Pointers are compared: the object keeps the very history it was given, unlike the copy
        // constructor, which makes a new one.
        EXPECT_EQ(object.history, c.history) << c.label;
        EXPECT_EQ(object.refCount, 2) << c.label;
        EXPECT_EQ(object.keepInfo, 4) << c.label;
        EXPECT_EQ(object.nEntities, (std::vector<int>{1, 2, 3})) << c.label;
        EXPECT_EQ(object.adjInfo, nullptr) << c.label;
        EXPECT_EQ(object.visitMark, 0) << c.label;
        EXPECT_EQ(object.visitValue, -1) << c.label;
        EXPECT_EQ(object.ancestorMaps, nullptr) << c.label;
    }

    // Parent IDs cannot be resolved without a history, so a null one is refused here. With three
    // inputs the last position is 2, which makes entry 3 the first out of range.
    EXPECT_EQ(failure([&] { AssocObject(1, nullptr, inputs, 0, {}); }), "TOLVEX_assertion_failure");
    EXPECT_EQ(failure([&] { AssocObject(1, historyFrom({3}), inputs, 0, {}); }), "TOLVEX_assertion_failure")
        << "a history entry beyond the inputs";
}

TEST(AssocObject, CopySharesTheMapsButNotTheHistory)
{
    AssocObject source(3, historyFrom({1, 0}), {{7}, {8}}, 2, {4, 5});
    source.adjInfo = std::make_shared<AssocAdjInfo>(2, Array<int, 2>(2, 1));
    source.visitMark = 6;
    source.visitValue = 9;
    source.ancestorMaps = std::make_shared<std::vector<AncestorMap>>(1);

    const AssocObject copy(source);
    EXPECT_EQ(copy.refCount, 3);
    // The source resolved {1, 0} over {{7}, {8}} to {{8}, {7}}. The copy must take that stored
    // order as it is; applying the history again would swap it back.
    EXPECT_EQ(copy.parents, (Ids{{8}, {7}}));
    EXPECT_EQ(copy.keepInfo, 2);
    EXPECT_EQ(copy.nEntities, (std::vector<int>{4, 5}));
    EXPECT_EQ(copy.visitMark, 6);
    EXPECT_EQ(copy.visitValue, 9);
    EXPECT_EQ(copy.ancestorMaps, nullptr);

    ASSERT_NE(copy.history, nullptr);
    EXPECT_NE(copy.history, source.history);
    ASSERT_EQ(copy.history->getNParents(), 2);
    for (int k = 0; k < 2; ++k) {
        // Just the history object is new: its entries point to the same maps, so a map changed in
        // place would show through both objects.
        EXPECT_EQ(copy.history->getParentIndex(k), source.history->getParentIndex(k));
        EXPECT_EQ(copy.history->getParentMap(k), source.history->getParentMap(k));
    }
    ASSERT_NE(copy.adjInfo, nullptr);
    EXPECT_NE(copy.adjInfo, source.adjInfo);
    EXPECT_EQ(copy.adjInfo->nEnt, source.adjInfo->nEnt);

    // Null history and null adjacency are ordinary states of a root and must stay null, so the
    // copy may not dereference them unchecked.
    const AssocObject bare(1, nullptr, {}, 0, {});
    const AssocObject bareCopy(bare);
    EXPECT_EQ(bareCopy.history, nullptr);
    EXPECT_EQ(bareCopy.adjInfo, nullptr);
}

}  // namespace
