/*
 * Checks what happens when one update record follows another: the pairwise answer of tryMerge, the
 * queue that DrawEditData::addData builds, the change mark left by an add, and the release of
 * dropped records. The Records class makes one set of instances under short labels, so cases can
 * be written as strings. Results are turned back into labels by comparing pointers, so the tests
 * check which instance survived and not whether its content is equal.
 */
#include "tqutil/cleardemupdatedata.h"
#include "tqutil/draweditdata.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/selectiondemupdatedata.h"

#include "demtestrecords.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vnutil::DrawEditManagerUpdateData;
using Record = std::shared_ptr<const DrawEditManagerUpdateData>;

// Records by label: F free drawing, C clear, S selection, G a constraint-geometry record that
// keeps the previous ones, H one that supersedes them; a digit tells instances apart.
class Records {
public:
    Records()
    {
        for (const char* label : {"F1", "F2"}) add(label, std::make_shared<FreeDEMUpdateData>(1));
        for (const char* label : {"C1", "C2"}) add(label, std::make_shared<vnutil::ClearDEMUpdateData>());
        for (const char* label : {"S1", "S2", "S3"}) add(label, std::make_shared<SelectionDEMUpdateData>());
        for (const char* label : {"G1", "G2"}) add(label, std::make_shared<TestCGRecord>(false));
        add("H1", std::make_shared<TestCGRecord>(true));
        // G3 merges with whatever follows into M1.
        add("M1", std::make_shared<TestCGRecord>(false));
        auto merging = std::make_shared<TestCGRecord>(false);
        // M1 has to be added before this line, as get throws for a label it does not know. The
        // result is set before the record goes into the map, which gives out pointers to const
        // only.
        merging->mergeResult = get("M1");
        add("G3", merging);
    }

    // at throws std::out_of_range for an unknown label, so a typing error in a case table cannot
    // pass as a null record.
    Record get(const std::string& label) const { return byLabel_.at(label); }

    std::string labels(const std::vector<Record>& records) const
    {
        std::string text;
        for (const Record& record : records) {
            if (!text.empty()) text += ' ';
            text += labelOf(record);
        }
        return text;
    }

    // A null record, which is tryMerge's answer for no merge, becomes "-". A record that is none
    // of the known instances becomes "?", so a merge that made a new object would show up.
    std::string labelOf(const Record& record) const
    {
        if (!record) return "-";
        for (const auto& [label, known] : byLabel_)
            if (known == record) return label;
        return "?";
    }

private:
    void add(const std::string& label, Record record) { byLabel_[label] = std::move(record); }
    std::map<std::string, Record> byLabel_;
};

TEST(DEMUpdateRecordMerge, PairsOfRecords)
{
    const Records records;
    struct Case {
        const char* first;
        const char* next;
        const char* result;
    };
    // A merge gives either the later record itself or nothing. G1 replaces a free drawing but not
    // a clear, and a selection merges with no record here, not even H1; dropping a selection is
    // left to superseding in the queue.
    const Case cases[] = {
        {"F1", "S1", "-"},  {"F1", "F2", "F2"}, {"F1", "C1", "C1"}, {"F1", "G1", "G1"}, {"F1", "H1", "H1"},
        {"C1", "S1", "-"},  {"C1", "F1", "F1"}, {"C1", "C2", "C2"}, {"C1", "G1", "-"},  {"C1", "H1", "H1"},
        {"S1", "S2", "-"},  {"S1", "F1", "-"},  {"S1", "C1", "-"},  {"S1", "G1", "-"},  {"S1", "H1", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.next);
        EXPECT_EQ(records.labelOf(records.get(c.first)->tryMerge(records.get(c.next))), c.result);
    }
}

TEST(DEMUpdateRecordMerge, OnlyFreeAndClearSupersede)
{
    const Records records;
    for (const char* label : {"F1", "C1"}) EXPECT_TRUE(records.get(label)->supersedesPrevious()) << label;
    EXPECT_FALSE(records.get("S1")->supersedesPrevious());
}

TEST(DEMUpdateQueue, AddSequences)
{
    const Records records;
    struct Case {
        const char* adds;
        const char* queue;
    };
    // In "F1 S1 C1 S2 F2", S1 is appended because F1 does not merge with it, C1 supersedes both,
    // S2 is appended, and F2 supersedes C1 and S2, so F2 is left. In "S1 G3 G1", G3 is appended,
    // then merges with G1, and M1 takes its place while S1 stays.
    const Case cases[] = {
        {"F1", "F1"},
        {"F1 S1", "F1 S1"},
        {"F1 S1 C1", "C1"},
        {"F1 S1 C1 S2", "C1 S2"},
        {"F1 S1 C1 S2 F2", "F2"},
        {"F1 G1", "G1"},
        {"F1 G1 S1", "G1 S1"},
        {"S1 S2", "S1 S2"},
        {"S1 S2 S3", "S1 S2 S3"},
        {"S1 G1", "S1 G1"},
        {"S1 F1", "F1"},
        {"C1 G1", "C1 G1"},
        {"S1 H1", "H1"},
        {"S1 G3 G1", "S1 M1"},
        {"G1", "G1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adds);
        // A new queue per case; the records are shared between cases, which works because addData
        // takes them as pointers to const.
        vnutil::DrawEditData data;
        std::istringstream adds(c.adds);
        for (std::string label; adds >> label;) data.addData(records.get(label));
        EXPECT_EQ(records.labels(data.updates), c.queue);
    }
}

TEST(DEMUpdateQueue, EveryAddMarksAChange)
{
    const Records records;
    vnutil::DrawEditData data;
    vnutil::LastChangeId seen;
    // Brings seen level with the current id, so that the first round starts from an unchanged
    // state. Each round ends the same way, so a change is tied to the one add before it.
    data.changeId.resetChanged(seen);
    // Appended, merged, superseding and appended again.
    for (const char* label : {"F1", "G1", "C1", "S1"}) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(data.changeId.isChanged(seen));
        data.addData(records.get(label));
        EXPECT_TRUE(data.changeId.isChanged(seen));
        data.changeId.resetChanged(seen);
    }
}

TEST(DEMUpdateQueue, SupersededRecordsAreReleased)
{
    vnutil::DrawEditData data;
    std::weak_ptr<const DrawEditManagerUpdateData> selection;
    {
        // When the block ends, the queue is the selection's only owner. The check for a live
        // record before the clear is added proves that the later expiry comes from that add.
        auto record = std::make_shared<SelectionDEMUpdateData>();
        selection = record;
        data.addData(std::make_shared<FreeDEMUpdateData>(1));
        data.addData(record);
    }
    EXPECT_FALSE(selection.expired());
    data.addData(std::make_shared<vnutil::ClearDEMUpdateData>());
    EXPECT_TRUE(selection.expired());
}

}  // namespace
