/*
 * Checks the serialized record of the association graph and its checksum. Records come from
 * serializeRaw or are put together by hand, are read into a fresh manager with deserializeRaw, and
 * are then compared through the table, the parents and the history data. The helpers treat a
 * binary record as a run of ints with a single byte for the snapshot flag, so pieces can simply be
 * appended. The checksum tests recompute the value from its formula and then look at which changes
 * to a graph move it.
 */
#include "managertesting.h"

#include "tqutil/filehash.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using managertesting::countsOf;
using managertesting::failure;
using managertesting::identityHistory;
using managertesting::Ids;
using managertesting::present;
using managertesting::square;
using RecordBytes = std::vector<char>;

RecordBytes binaryRecord(const GeomManager& manager)
{
    RecordBytes bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    manager.serializeRaw(out, options);
    return bytes;
}

std::string textRecord(const GeomManager& manager)
{
    std::ostringstream text;
    OSerialTextStream out(text);
    vnbase::Prop options;
    manager.serializeRaw(out, options);
    return text.str();
}

// The values a writer puts, in the binary encoding.
RecordBytes written(const std::function<void(OSerialStream&)>& write)
{
    RecordBytes bytes;
    OSerialBinaryMemoryStream out(bytes);
    write(out);
    return bytes;
}

// No length is put in front of the ints, so a record has to list its own: {5, 0} is version 5
// followed by zero objects.
RecordBytes intBytes(const std::vector<int>& ints)
{
    return written([&](OSerialStream& out) {
        for (int v : ints)
            out << v;
    });
}

void append(RecordBytes& to, const RecordBytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// The key of the failure reading the record into a new manager ("no failure"); the manager read.
std::string readInto(GeomManager& manager, const RecordBytes& record)
{
    ISerialBinaryMemoryStream in(record);
    try {
        manager.deserializeRaw(in);
    } catch (const vnbase::Exception& e) {
        // Only the library's own exception becomes a key; another type would escape and fail the
        // test. The manager is passed in by the caller, so what was read before the failure can
        // still be inspected.
        return e.getMessage(0);
    }
    return "no failure";
}

// A null history gives an empty vector, which matches the history length of 0 that a root has in
// the record.
std::vector<int> historyInts(const AssocHistory* history, int format)
{
    std::vector<int> ints;
    if (history)
        history->getSerialization(format, ints);
    return ints;
}

RecordBytes snapshotBytes(const AssocAdjInfo& info)
{
    return written([&](OSerialStream& out) { info.serialize(out); });
}

class GeomManagerRecord : public StandInKernelTest {
protected:
    // Roots {1} and {4 2}, the child {3} of both with keep info 6 and a snapshot, and {9} taken out.
    void addGraph(GeomManager& m)
    {
        m.addAssoc({square(nullptr)}, {{1}}, {}, 0);
        m.addAssoc({square(nullptr)}, {{9}}, {}, 0);
        m.addAssoc({square(nullptr)}, {{4, 2}}, {}, 3);
        // The history picks entries of the parent list by index, here 1 and then 0, so the stored
        // parents are {1} followed by {4 2}, not the order of the list.
        m.addAssoc({square(identityHistory({1, 0}, counts))}, {{3}}, {{4, 2}, {1}}, 6);
        // This brings {1} to a count of 3: its creation, the child {3} and this extra reference. A
        // count that differs from the other root's shows whether counts are really carried over.
        m.addAssocRef(std::vector<int>{1});
        m.removeAssoc({9});
        m.getAssocObject({3}).adjInfo = std::make_shared<AssocAdjInfo>(*square(nullptr));
    }

    const std::vector<int> counts = countsOf(*square(nullptr));
};

TEST_F(GeomManagerRecord, AnEmptyGraphWritesItsVersionAndCount)
{
    GeomManager manager;
    EXPECT_EQ(binaryRecord(manager), intBytes({5, 0}));
    EXPECT_EQ(textRecord(manager), "5 # Version\n0 # Number of assoc objects\n\n");
    GeomManager read;
    EXPECT_EQ(readInto(read, binaryRecord(manager)), "no failure");
    EXPECT_EQ(read.getNAssocObjects(), 0);
    std::istringstream text(textRecord(manager));
    ISerialTextStream textIn(text);
    GeomManager readText;
    readText.deserializeRaw(textIn);
    // The number of inserted keys is checked, not just the number of present objects, since a
    // removed object would leave its key behind.
    EXPECT_EQ(readText.getObjects().getNInserted(), 0u);

    manager.addAssoc({square(nullptr)}, {{1}}, {}, 0);
    manager.removeAssoc({1});
    EXPECT_EQ(binaryRecord(manager), intBytes({5, 0})) << "a taken-out object is not written";
}

TEST_F(GeomManagerRecord, GroupsFollowTheTableInTheirLayout)
{
    GeomManager manager;
    addGraph(manager);
    // Three objects are announced although the table has four keys, because the removed {9} is
    // left out.
    RecordBytes expected = intBytes({5, 3});
    // The writer follows the table's own order, which is not sorted by ID, so the expected bytes
    // are gathered in the same walk instead of being listed.
    for (auto it = manager.getObjects().begin(); it != manager.getObjects().end(); ++it) {
        const auto& [id, object] = *it;
        if (!object)
            continue;
        std::vector<int> ints{static_cast<int>(id.size())};
        ints.insert(ints.end(), id.begin(), id.end());
        ints.push_back(object->refCount);
        ints.push_back(static_cast<int>(object->parents.size()));
        for (const auto& parent : object->parents) {
            ints.push_back(static_cast<int>(parent.size()));
            ints.insert(ints.end(), parent.begin(), parent.end());
        }
        ints.push_back(static_cast<int>(object->nEntities.size()));
        ints.insert(ints.end(), object->nEntities.begin(), object->nEntities.end());
        const std::vector<int> history = historyInts(object->history.get(), AssocHistory::VERSION);
        ints.push_back(static_cast<int>(history.size()));
        ints.insert(ints.end(), history.begin(), history.end());
        ints.push_back(object->keepInfo);
        append(expected, intBytes(ints));
        // The flag is one byte, not an int, so it is pushed directly. The snapshot's bytes follow
        // only when the flag is 1.
        expected.push_back(object->adjInfo ? 1 : 0);
        if (object->adjInfo)
            append(expected, snapshotBytes(*object->adjInfo));
    }
    EXPECT_EQ(binaryRecord(manager), expected);

    std::vector<std::string> labels;
    std::istringstream lines(textRecord(manager));
    for (std::string line; std::getline(lines, line);) {
        // Only the text after "# " is kept, so "5 # Version" becomes "Version". A line without
        // that mark becomes an empty label, which keeps blank lines and unlabelled data in the
        // comparison.
        const auto at = line.find("# ");
        labels.push_back(at == std::string::npos ? "" : line.substr(at + 2));
    }
    const std::vector<std::string> root{"Assoc ID length", "Assoc ID", "Reference count", "Number of parents",
                                        "Parents", "Number of entity counts", "Entity counts", "Assoc history length",
                                        "Assoc history", "", "Keep info", "Has adjacency info", ""};
    std::vector<std::string> child = root;
    // Position 5 lies just behind "Parents", so the two pairs, one for each parent of {3}, come
    // before the entity counts.
    child.insert(child.begin() + 5, {"Parent ID length", "Parent ID", "Parent ID length", "Parent ID"});
    // The snapshot's own label and its closing comment.
    child.insert(child.end() - 1, {"Adjacency info", ""});
    std::vector<std::string> expectedLabels{"Version", "Number of assoc objects", ""};
    // The number rises for present objects only, so the emptied entry of {9} leaves no gap in the
    // "Assoc object" labels.
    int k = 0;
    for (auto it = manager.getObjects().begin(); it != manager.getObjects().end(); ++it) {
        if (!it->second)
            continue;
        expectedLabels.push_back("Assoc object " + std::to_string(++k));
        // Having parents is enough to choose the layout here, because in this graph {3} is both
        // the only object with parents and the only one with a snapshot.
        const auto& group = it->second->parents.empty() ? root : child;
        expectedLabels.insert(expectedLabels.end(), group.begin(), group.end());
    }
    EXPECT_EQ(labels, expectedLabels);
}

TEST_F(GeomManagerRecord, ReadsBackWhatItWrote)
{
    GeomManager manager;
    addGraph(manager);
    // A failed ASSERT inside the lambda returns from the lambda alone, so the text encoding is
    // still tested after the binary one has failed.
    const auto same = [&](const GeomManager& read, const char* encoding) {
        const auto original = present(manager);
        const auto back = present(read);
        ASSERT_EQ(back.size(), original.size()) << encoding;
        for (const auto& [id, node] : original) {
            ASSERT_EQ(back.count(id), 1u) << encoding << managertesting::idText(id);
            const auto& b = back.at(id);
            EXPECT_EQ(std::tie(b.refCount, b.parents, b.nEntities, b.keepInfo),
                      std::tie(node.refCount, node.parents, node.nEntities, node.keepInfo))
                << encoding << managertesting::idText(id);
            EXPECT_EQ(historyInts(b.history, AssocHistory::VERSION), historyInts(node.history, AssocHistory::VERSION))
                << encoding << managertesting::idText(id);
            const AssocObject& r = read.getAssocObject(id);
            // Visit marks are not part of the record; objects that were read start with mark 0 and
            // value -1, as if no walk had touched them.
            EXPECT_EQ(r.visitMark, 0);
            EXPECT_EQ(r.visitValue, -1);
        }
        ASSERT_NE(read.getAssocObject({3}).adjInfo, nullptr) << encoding;
        EXPECT_EQ(snapshotBytes(*read.getAssocObject({3}).adjInfo), snapshotBytes(*manager.getAssocObject({3}).adjInfo))
            << encoding;
        EXPECT_EQ(read.getAssocObject({1}).adjInfo, nullptr) << encoding;
        EXPECT_EQ(read.calculateCheckSum(), manager.calculateCheckSum()) << encoding;
        EXPECT_EQ(read.getVersions().size(), 1u) << encoding;
    };
    GeomManager binary;
    ASSERT_EQ(readInto(binary, binaryRecord(manager)), "no failure");
    same(binary, "binary");
    std::istringstream text(textRecord(manager));
    ISerialTextStream textIn(text);
    GeomManager fromText;
    fromText.deserializeRaw(textIn);
    same(fromText, "text");
}

TEST_F(GeomManagerRecord, OlderVersionsLackKeepInfoAndSnapshots)
{
    const AssocHistory history(vngeom::GeomAssoc::createIdentity(counts, false));
    const std::vector<int> format0 = historyInts(&history, 0);
    // The tail is what follows the history. Version 0 has nothing there and the keep info reads as
    // 1, while version 1 carries the keep info, here 7. Neither has a snapshot flag, so no byte is
    // appended after the ints.
    const struct {
        int version;
        std::vector<int> tail;
        int keepInfo;
    } cases[] = {{0, {}, 1}, {1, {7}, 7}};
    for (const auto& c : cases) {
        // [3], one reference, the parent [2], the counts, the history.
        std::vector<int> ints{c.version, 1, 1, 3, 1, 1, 1, 2, static_cast<int>(counts.size())};
        ints.insert(ints.end(), counts.begin(), counts.end());
        ints.push_back(static_cast<int>(format0.size()));
        ints.insert(ints.end(), format0.begin(), format0.end());
        ints.insert(ints.end(), c.tail.begin(), c.tail.end());
        GeomManager read;
        // The parent [2] has no group of its own in the record, yet reading succeeds: parent IDs
        // are stored as they come and not looked up.
        ASSERT_EQ(readInto(read, intBytes(ints)), "no failure") << c.version;
        const AssocObject& object = read.getAssocObject({3});
        EXPECT_EQ(object.refCount, 1) << c.version;
        EXPECT_EQ(object.parents, (Ids{{2}})) << c.version;
        EXPECT_EQ(object.nEntities, counts) << c.version;
        EXPECT_EQ(object.keepInfo, c.keepInfo) << c.version;
        EXPECT_EQ(object.adjInfo, nullptr) << c.version;
        EXPECT_EQ(historyInts(object.history.get(), 0), format0) << c.version;
    }
}

TEST_F(GeomManagerRecord, RefusesWhatItCannotRead)
{
    // 6 is one above the version the writer puts and -1 is below the oldest readable one. The
    // record goes on to announce an object that is not there, so the key also shows that the
    // version is refused before any group is read.
    for (const int version : {6, -1}) {
        GeomManager read;
        EXPECT_EQ(readInto(read, intBytes({version, 1})), "Incompatible_native_file_version") << version;
        EXPECT_EQ(read.getObjects().getNInserted(), 0u);
    }

    GeomManager recording;
    recording.createNewVersion(1);
    GeomManager stamped;
    GeomManagerProbe::advanceVisitStamp(stamped, 3);
    // Reading needs an untouched manager. The record itself is a valid empty one, so the failure
    // can only come from the manager's state: one has a further version, the other an advanced
    // visit stamp.
    for (GeomManager* m : {&recording, &stamped}) {
        RecordBytes record = intBytes({5, 0});
        ISerialBinaryMemoryStream in(record);
        EXPECT_EQ(failure([&] { m->deserializeRaw(in); }), "TOLVEX_assertion_failure");
    }
}

TEST_F(GeomManagerRecord, DamagedGroupsAreRefusedBeforeAnythingIsSized)
{
    // A first group [1], then a second one: ID [2], count 1, parent [1], counts {1}, no history,
    // keep info 0; each closed by its snapshot flag.
    const std::vector<int> first{1, 1, 1, 0, 0, 0, 0};
    const std::vector<int> second{1, 2, 1, 1, 1, 1, 1, 1, 0, 0};
    const auto record = [&](const std::vector<int>& secondInts) {
        RecordBytes bytes = intBytes({5, 2});
        append(bytes, intBytes(first));
        bytes.push_back(0);
        append(bytes, intBytes(secondInts));
        bytes.push_back(0);
        return bytes;
    };
    // The position is an index into the second group: 0 is the ID length, 3 the parent count, 4
    // the parent ID length, 6 the number of entity counts and 8 the history length. Negative
    // values give the geometry error. 2^30 is positive and passes a sign check, but would need 4
    // GiB of ints, so it has to end at the end of the data instead of in a huge allocation.
    const struct {
        const char* label;
        std::size_t position;
        int value;
        const char* key;
    } cases[] = {
        {"assoc ID length", 0, -1, "Internal_geometry_error"},
        {"parent count", 3, -2, "Internal_geometry_error"},
        {"parent ID length", 4, -1, "Internal_geometry_error"},
        {"entity-count count", 6, -5, "Internal_geometry_error"},
        {"history length", 8, -1, "Internal_geometry_error"},
        {"assoc ID length beyond the data", 0, 1 << 30, "End_of_file_reached"},
        {"parent count beyond the data", 3, 1 << 30, "End_of_file_reached"},
        {"history length beyond the data", 8, 1 << 30, "End_of_file_reached"},
    };
    for (const auto& c : cases) {
        std::vector<int> damaged = second;
        damaged[c.position] = c.value;
        const RecordBytes bytes = record(damaged);
        GeomManager read;
        ISerialBinaryMemoryStream in(bytes);
        try {
            read.deserializeRaw(in);
            ADD_FAILURE() << c.label << ": no failure";
        } catch (const vnbase::Exception& e) {
            EXPECT_EQ(e.getMessage(0), c.key) << c.label;
        }
        // Groups are added one by one, so a failure in the second does not undo the first. A
        // caller that catches the exception holds a partly filled manager.
        EXPECT_EQ(read.getNAssocObjects(), 1) << c.label << ": the first group stays";
    }

    GeomManager read;
    ASSERT_EQ(readInto(read, record(second)), "no failure") << "the cases spoil a readable record";
    EXPECT_EQ(read.getParents({2}), (Ids{{1}}));

    // Entity counts size the identity maps and entity lists built for the object: one per
    // dimension of a geometry, at most 2^24 entities together.
    constexpr int half = 1 << 23;
    // Two counts of 2^23 make exactly 2^24, which is still accepted, also with a -1 beside them; a
    // third count of 1 goes over the limit. Likewise four counts pass and five do not.
    const struct {
        const char* label;
        std::vector<int> counts;
        const char* key;
    } entityCounts[] = {
        {"four dimensions", {1, 1, 1, 1}, "no failure"},
        {"five dimensions", {1, 1, 1, 1, 1}, "Internal_geometry_error"},
        {"2^24 entities", {half, half, -1}, "no failure"},
        {"one entity more", {half, half, 1}, "Internal_geometry_error"},
    };
    for (const auto& c : entityCounts) {
        // The group is ID [2] with count 1 and no parents, then the counts with their number in
        // front. The two zeros added below are the history length and the keep info.
        std::vector<int> group{1, 2, 1, 0, static_cast<int>(c.counts.size())};
        group.insert(group.end(), c.counts.begin(), c.counts.end());
        group.insert(group.end(), {0, 0});
        GeomManager counted;
        EXPECT_EQ(readInto(counted, record(group)), c.key) << c.label;
    }
}

TEST_F(GeomManagerRecord, TheFirstOfTwoEqualIdsStays)
{
    // Both groups have the ID [4] and differ in their reference count, 7 and then 8, which tells
    // which one was kept. The second is dropped without a failure.
    RecordBytes record = intBytes({5, 2, 1, 4, 7, 0, 0, 0, 0});
    record.push_back(0);
    append(record, intBytes({1, 4, 8, 0, 0, 0, 0}));
    record.push_back(0);
    GeomManager read;
    ASSERT_EQ(readInto(read, record), "no failure");
    EXPECT_EQ(read.getAssocObject({4}).refCount, 7);
    EXPECT_EQ(read.getObjects().getNInserted(), 1u);
}

TEST_F(GeomManagerRecord, ARecordMayDisagreeWithItsHistory)
{
    // [5] names two parents, its history maps from one.
    const AssocHistory history(vngeom::GeomAssoc::createIdentity(counts, false));
    const std::vector<int> historyData = historyInts(&history, AssocHistory::VERSION);
    // After version and object count come ID [5], count 1, two parents [1] and [2], and no entity
    // counts. The history data and a keep info of 0 are added below.
    std::vector<int> ints{5, 1, 1, 5, 1, 2, 1, 1, 1, 2, 0};
    ints.push_back(static_cast<int>(historyData.size()));
    ints.insert(ints.end(), historyData.begin(), historyData.end());
    ints.push_back(0);
    RecordBytes record = intBytes(ints);
    record.push_back(0);
    GeomManager read;
    // Reading does not compare the number of parents with the history. The mismatch only shows
    // when the graph is printed, as the error behind the history sizes.
    ASSERT_EQ(readInto(read, record), "no failure");
    testing::internal::CaptureStderr();
    const std::string key = failure([&] { read.printAssocGraph(); });
    const std::string text = testing::internal::GetCapturedStderr();
    std::ostringstream sizes;
    history.sizeToStream(sizes);
    EXPECT_NE(text.find("0: [5] count = 1 " + sizes.str() + " Error: Number of parents = 2\n"), std::string::npos)
        << text;
    EXPECT_EQ(key, "TOLVEX_assertion_failure") << "its parents are not there";
}

std::uint64_t hashOf(const void* data, std::size_t bytes)
{
    return vnutil::processHash(0, static_cast<const char*>(data), static_cast<int>(bytes));
}

// Hashes the raw memory of the ints without their number, so {2, 3} covers 8 bytes.
std::uint64_t hashOf(const std::vector<int>& ints) { return hashOf(ints.data(), ints.size() * sizeof(int)); }

TEST_F(GeomManagerRecord, TheChecksumFollowsItsFormula)
{
    EXPECT_EQ(GeomManager().calculateCheckSum(), 0u);

    GeomManager manager;
    // The negative ID and keep info pin down the conversion: -3 enters the unsigned 64-bit sum as
    // 2^64 - 3, and the arithmetic wraps around.
    manager.addAssoc({square(nullptr)}, {{-1}}, {}, -3);
    manager.addAssoc({square(identityHistory({0}, counts))}, {{2, 3}}, {{-1}}, 4);
    manager.getAssocObject({2, 3}).adjInfo = std::make_shared<AssocAdjInfo>(*square(nullptr));
    const std::uint64_t m = 1019;
    // The terms are folded in as count, one hash for each parent, keep info, hash of the entity
    // counts, and 1 or 0 for a snapshot. The root has no parent, so that step is missing and not
    // zero; its count is 2 because the child holds it.
    const std::uint64_t root = ((2 * m + static_cast<std::uint64_t>(-3)) * m + hashOf(counts)) * m + 0;
    const std::uint64_t child = (((1 * m + hashOf({-1})) * m + 4) * m + hashOf(counts)) * m + 1;
    std::vector<std::uint64_t> values{root + hashOf({-1}) * 10391, child + hashOf({2, 3}) * 10391};
    // Sorting the per-object values before the final hash makes the result independent of the
    // order in which the table holds the objects.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(manager.calculateCheckSum(), hashOf(values.data(), values.size() * 8));
}

TEST_F(GeomManagerRecord, TheChecksumCoversTheGraphNotItsTableOrMaps)
{
    GeomManager manager;
    addGraph(manager);
    const std::uint64_t sum = manager.calculateCheckSum();

    GeomManager reordered;
    reordered.addAssoc({square(nullptr)}, {{4, 2}}, {}, 3);
    reordered.addAssoc({square(nullptr)}, {{1}}, {}, 0);
    // The parent list and the indices are both turned round compared with addGraph, so the stored
    // parents are again {1}, {4 2}. This graph also never held {9}, so an equal sum shows that
    // removed keys do not count.
    reordered.addAssoc({square(identityHistory({0, 1}, counts))}, {{3}}, {{1}, {4, 2}}, 6);
    reordered.addAssocRef(std::vector<int>{1});
    reordered.getAssocObject({3}).adjInfo = std::make_shared<AssocAdjInfo>(*square(nullptr));
    EXPECT_EQ(reordered.calculateCheckSum(), sum);
    const GeomManager copy(manager);
    // Without a different table size the copy could hold its objects in the same order, and the
    // next check would prove nothing.
    ASSERT_NE(copy.getObjects().getHashSize(), manager.getObjects().getHashSize());
    EXPECT_EQ(copy.calculateCheckSum(), sum);

    manager.getAssocObject({3}).history = identityHistory({0, 1}, {9, 9, 9});
    EXPECT_EQ(manager.calculateCheckSum(), sum) << "the maps are not covered";
    // {1} had no snapshot, so its last term goes from 0 to 1 and the sum has to change.
    manager.getAssocObject({1}).adjInfo = std::make_shared<AssocAdjInfo>(*square(nullptr));
    EXPECT_NE(manager.calculateCheckSum(), sum);
}

}  // namespace
