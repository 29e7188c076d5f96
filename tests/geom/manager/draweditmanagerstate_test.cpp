/*
 * Checks how DrawEditManagerState fills, stamps and applies update records. Without a handler
 * state, getEventData fills a free record from the state's own maps; with one, it passes on the
 * handler's next record. applyEventData takes a record only if it carries the newest revision.
 * That revision is a static counter shared by all states, so the tests compare it with a value
 * read beforehand instead of fixed numbers.
 */
#include "tqgeom/draweditmanagerstate.h"

#include "thrown.h"
#include "tqutil/exception.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/selectiondemupdatedata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Record = std::shared_ptr<vnutil::DrawEditManagerUpdateData>;

// A handler state that hands out its queued records, then null with its status, and keeps the
// records it takes.
class QueuedHandler : public CGHandlerState {
public:
    QueuedHandler(std::deque<Record> queue, int endStatus) : queue_(std::move(queue)), endStatus_(endStatus) {}
    Record nextUpdate(int& status) override
    {
        // The status is written only once the queue is empty; while records remain, the caller's
        // value stays as it was.
        if (queue_.empty()) {
            status = endStatus_;
            return nullptr;
        }
        Record next = queue_.front();
        queue_.pop_front();
        return next;
    }
    // Only the address is kept, which lets a test check that the very same record arrived but does
    // not keep that record alive.
    void applyUpdate(const vnutil::DrawEditManagerUpdateData& data) override { taken.push_back(&data); }

    std::vector<const vnutil::DrawEditManagerUpdateData*> taken;

private:
    std::deque<Record> queue_;
    int endStatus_;
};

std::shared_ptr<FreeDEMUpdateData> freeRecord() { return std::make_shared<FreeDEMUpdateData>(0); }

TEST(DrawEditManagerState, FreeRecordsCarryTheVisibleObjectsAndFeatures)
{
    DrawEditManagerState state;
    Record data = freeRecord();
    const int before = DrawEditManagerState::revision;
    EXPECT_EQ(state.getEventData(data), -1);
    const auto& empty = dynamic_cast<const FreeDEMUpdateData&>(*data);
    EXPECT_TRUE(empty.featureObjectIds.empty());
    EXPECT_TRUE(empty.featureProperties.empty());
    EXPECT_EQ(data->revision, before + 1);
    EXPECT_EQ(DrawEditManagerState::revision, before + 1);

    // The first entry of a row is the key and the rest are its ids. The second row for 5 replaces
    // the first, so 5 ends with {7}, and the row {9} gives an empty list.
    state.setVisibleObjectIDs({{5, 1, 2}, {5, 7}, {9}}, {3, 4});
    EXPECT_EQ(state.visibleObjects, (std::map<int, std::vector<int>>{{5, {7}}, {9, {}}}));
    EXPECT_EQ(state.additionalIds, (std::vector<int>{3, 4}));
    EXPECT_TRUE(state.getFeatureByteData(3).empty());
    state.setFeatureByteData(3, {1, 2});
    state.setFeatureByteData(3, {7});
    // The second set has replaced {1, 2} with {7}, and the entry survives because its id is in the
    // list passed here.
    state.featureDeleteUnused({3});
    EXPECT_EQ(state.getFeatureByteData(3), Bytes{7});
    EXPECT_EQ(state.getEventData(data), -1);
    const auto& filled = dynamic_cast<const FreeDEMUpdateData&>(*data);
    EXPECT_EQ(filled.featureObjectIds, state.visibleObjects);
    EXPECT_EQ(filled.featureProperties, state.featureByteData);

    // A row without a key is refused before anything changes: the map still holds 5 and 9, and the
    // valid row {1} is not applied.
    EXPECT_EQ(thrownBy([&] { state.setVisibleObjectIDs({{1}, {}}, {}); }).getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(state.visibleObjects.size(), 2u);
}

TEST(DrawEditManagerState, OnlyARecordOfTheNewestRevisionIsApplied)
{
    DrawEditManagerState state, other;
    state.setFeatureByteData(1, {1});
    state.setFeatureByteData(2, {2});
    Record older = freeRecord();
    state.getEventData(older);
    // A stamp by another state also advances the shared counter, so the record that state stamped
    // just before is no longer the newest.
    const Record newer = other.getSelectionDiffEventData(4, 1, 2, {5}, {6}, true);
    EXPECT_EQ(newer->revision, older->revision + 1);

    auto back = freeRecord();
    back->featureProperties = {{3, {9}}};
    // With the older revision the call returns false and changes nothing. The same record is
    // accepted once it has the newest number, although another state issued it.
    back->revision = older->revision;
    EXPECT_FALSE(state.applyEventData(*back));
    EXPECT_EQ(state.featureByteData.size(), 2u);
    back->revision = newer->revision;
    EXPECT_TRUE(state.applyEventData(*back));
    EXPECT_EQ(state.featureByteData, (std::map<int, Bytes>{{3, {9}}})) << "the whole map is replaced";
}

TEST(DrawEditManagerState, SelectionDifferencesAreStampedFirst)
{
    DrawEditManagerState state;
    const int before = DrawEditManagerState::revision;
    // The numbers passed are all different, so arguments stored in the wrong field would show in
    // the checks below.
    const Record record = state.getSelectionDiffEventData(4, 1, 2, {5, 6}, {7}, true);
    const auto& selection = dynamic_cast<const SelectionDEMUpdateData&>(*record);
    EXPECT_EQ(selection.revision, before + 1);
    EXPECT_EQ(selection.sequenceNumber, 0);
    EXPECT_EQ(selection.objectId, 4);
    EXPECT_EQ(selection.eDim, 1);
    EXPECT_EQ(selection.markingType, 2);
    EXPECT_EQ(selection.selectEnt, (std::vector<int>{5, 6}));
    EXPECT_EQ(selection.deselectEnt, (std::vector<int>{7}));
    EXPECT_TRUE(selection.reactivateOperation);
}

TEST(DrawEditManagerState, AHandlerStateProducesAndTakesTheRecords)
{
    DrawEditManagerState state;
    state.setFeatureByteData(1, {1});
    const Record queued = std::make_shared<SelectionDEMUpdateData>();
    auto handler = std::make_shared<QueuedHandler>(std::deque<Record>{queued}, 4);
    state.cgHandlerState = handler;
    // The record may start out null here because the handler supplies it; without a handler a null
    // record is refused.
    Record data;
    EXPECT_EQ(state.getEventData(data), -1);
    EXPECT_EQ(data, queued);
    EXPECT_EQ(data->revision, DrawEditManagerState::revision);
    EXPECT_TRUE(state.applyEventData(*data));
    EXPECT_EQ(handler->taken, std::vector<const vnutil::DrawEditManagerUpdateData*>{data.get()});
    EXPECT_EQ(state.featureByteData.size(), 1u) << "the handler takes the record";

    const int stamped = DrawEditManagerState::revision;
    // With its queue empty, the handler ends: its status 4 is returned, the record becomes null
    // and the state drops the handler. No revision is used up, as there is no record to stamp.
    EXPECT_EQ(state.getEventData(data), 4);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(state.cgHandlerState, nullptr);
    EXPECT_EQ(DrawEditManagerState::revision, stamped) << "nothing stamped";
    // A new record is needed since the last call cleared the variable. With the handler gone, the
    // state fills it from its own feature data again.
    data = freeRecord();
    EXPECT_EQ(state.getEventData(data), -1);
    EXPECT_EQ(dynamic_cast<const FreeDEMUpdateData&>(*data).featureProperties.size(), 1u);

    // An end status of -1 equals the value returned along with a record, so the return value alone
    // does not show that the handler has ended.
    state.cgHandlerState = std::make_shared<QueuedHandler>(std::deque<Record>{}, -1);
    EXPECT_EQ(state.getEventData(data), -1) << "a status left alone";
    EXPECT_EQ(state.cgHandlerState, nullptr);
}

TEST(DrawEditManagerState, OtherRecordsAreRefusedWithoutAHandlerState)
{
    DrawEditManagerState state;
    state.setFeatureByteData(1, {1});
    const int before = DrawEditManagerState::revision;
    Record empty;
    Record selection = std::make_shared<SelectionDEMUpdateData>();
    for (Record* data : {&empty, &selection})
        EXPECT_EQ(thrownBy([&] { state.getEventData(*data); }).getFile(0), "draweditmanagerstate");
    // The refusal comes before the stamp, so a failed call does not make the newest valid record
    // out of date.
    EXPECT_EQ(DrawEditManagerState::revision, before) << "nothing stamped";
    // The newest revision is set so that the record gets past the revision check, which would
    // merely return false, and is refused for its type.
    selection->revision = before;
    EXPECT_EQ(thrownBy([&] { state.applyEventData(*selection); }).getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(state.featureByteData.size(), 1u);
}

TEST(DrawEditManagerState, OverlappingStampsNeverShareARevision)
{
    constexpr int perThread = 2000;
    // The outer vector has its full size before the threads start. Each thread appends only to its
    // own inner vector, so these need no lock.
    std::vector<std::vector<int>> stamps(4);
    std::vector<std::thread> threads;
    for (auto& own : stamps)
        threads.emplace_back([&own] {
            // State and record belong to the thread, which leaves the static revision counter as
            // the only thing the threads share.
            DrawEditManagerState state;
            SelectionDEMUpdateData record;
            for (int k = 0; k < perThread; ++k) {
                state.setRevision(record);
                own.push_back(record.revision);
            }
        });
    for (auto& t : threads)
        t.join();
    std::vector<int> all;
    for (const auto& own : stamps)
        all.insert(all.end(), own.begin(), own.end());
    // Sorting puts equal revisions side by side, so adjacent_find reaches the end only if all 8000
    // stamps differ, within a thread as well as between threads.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), 4u * perThread);
}

}  // namespace
