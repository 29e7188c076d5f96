/*
 * Pins the byte layout of the draw-edit update records, their polymorphic reading with its errors,
 * and the way constraint-geometry records get their factory. Written bytes are compared with a
 * hand-built Layout; reading takes the class id first and lets the record chosen by it read its
 * own fields. The hook and the factory reference are static members of DrawEditManagerUpdateData,
 * so the CGHook fixture saves, clears and restores them around its tests. That reference is weak,
 * so a test must hold a shared_ptr for as long as its factory is needed.
 */
#include "serialtestutil.h"
#include "thrown.h"
#include "tqutil/cleardemupdatedata.h"
#include "tqutil/draweditmanagerupdatedata.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/prop.h"
#include "tqutil/selectiondemupdatedata.h"
#include "tqutil/serialstream.h"

#include "demtestrecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vnutil::ClearDEMUpdateData;
using vnutil::DrawEditManagerUpdateData;
using vnutil::IDrawEditManagerUpdateDataFactory;

// Writes with operator<<, which puts the class id in front of the header and fields. That is why
// the expected layouts start with a string, and why readBack can take the result.
std::vector<char> demupdatedataWritten(const vnbase::Serializable& record)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << record;
    return bytes;
}

// Reads the first record only; anything behind it is dropped with the stream. Exceptions pass
// through to the caller.
std::shared_ptr<DrawEditManagerUpdateData> readBack(const std::vector<char>& bytes)
{
    ISerialBinaryMemoryStream in(bytes);
    return DrawEditManagerUpdateData::deserializePolymorphic(in);
}

// The file name is checked too, which tells a failure raised by the record reader from one raised
// by the stream beneath it. Without a detail argument the detail must be empty.
void expectFailure(const vnbase::Exception& e, const std::string& key, const std::string& detail = "")
{
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getDetail(0), detail);
    EXPECT_EQ(e.getFile(0), "draweditmanagerupdatedata.cpp");
}

TEST(DEMUpdateRecordLayout, ClearIsClassIdAndHeader)
{
    // A new record has revision -1. With 41 set, the header is version 0, revision 41 and kind 3,
    // and a clear record adds nothing behind it.
    ClearDEMUpdateData clear;
    EXPECT_EQ(clear.revision, -1);
    clear.revision = 41;
    EXPECT_EQ(demupdatedataWritten(clear), Layout().s("ClearDEMUpdateData").i(0).i(41).i(3).bytes());
}

TEST(DEMUpdateRecordLayout, SelectionFieldsFollowTheHeader)
{
    // The untouched record shows the defaults on the stream: the header 0, -1, 2, four ints of -1,
    // a lone count 0 for each empty vector and the flag as false.
    SelectionDEMUpdateData selection;
    EXPECT_EQ(demupdatedataWritten(selection), Layout()
                                      .s("SelectionDEMUpdateData")
                                      .i(0).i(-1).i(2)
                                      .i(-1).i(-1).i(-1).i(-1)
                                      .u(0).u(0).b(false)
                                      .bytes());
    // The header and the four ints now hold values that differ from one another, so two of them
    // swapped in the stream would change the bytes. The vectors differ in length for the same
    // reason: {5, 6} is written as 2, 5, 6 and {9} as 1, 9.
    selection.revision = 7;
    selection.sequenceNumber = 3;
    selection.objectId = 12;
    selection.eDim = 1;
    selection.markingType = 4;
    selection.deselectEnt = {5, 6};
    selection.selectEnt = {9};
    selection.reactivateOperation = true;
    EXPECT_EQ(demupdatedataWritten(selection), Layout()
                                      .s("SelectionDEMUpdateData")
                                      .i(0).i(7).i(2)
                                      .i(3).i(12).i(1).i(4)
                                      .u(2).i(5).i(6).u(1).i(9).b(true)
                                      .bytes());
}

// Every kind of the system written and read back polymorphically, in both encodings.
TEST(DEMUpdateRecordReading, EachKindReadsBackInBothEncodings)
{
    BinaryEncoding binary;
    TextEncoding text;
    // One round per encoding: all records are written to out() first and then read from in() in
    // the same order.
    for (Encoding* encoding : std::vector<Encoding*>{&binary, &text}) {
        SCOPED_TRACE(encoding->name());
        ClearDEMUpdateData clear;
        clear.revision = 8;
        SelectionDEMUpdateData emptySelection;
        emptySelection.revision = 9;
        emptySelection.reactivateOperation = true;
        SelectionDEMUpdateData selection;
        // Zero differs from the default -1, so a reader that skipped sequenceNumber or eDim would
        // be noticed. The revision is left alone to show that -1 itself survives the trip.
        selection.sequenceNumber = 0;
        selection.objectId = 2;
        selection.eDim = 0;
        selection.markingType = 16;
        selection.deselectEnt = {1};
        selection.selectEnt = {4, 3, 8};
        FreeDEMUpdateData free(10);
        // Each argument has one entry under the key 1. The record read back is compared with the
        // fields of this object, not with literals.
        free.generateFreeUpdateData({{1, {2, 3}}}, {{1, {0, 255}}});

        // The records stand back to back in one stream, so a reader that took one value too many
        // or too few would break the record after it.
        for (const vnbase::Serializable* record : std::vector<const vnbase::Serializable*>{&clear, &emptySelection, &selection, &free})
            encoding->out() << *record;

        ISerialStream& in = encoding->in();
        const auto readClear = DrawEditManagerUpdateData::deserializePolymorphic(in);
        ASSERT_EQ(readClear->getClassID(), "ClearDEMUpdateData");
        EXPECT_EQ(readClear->kind, DrawEditManagerUpdateData::Clear);
        EXPECT_EQ(readClear->revision, 8);

        // The cast gives null if the class id led to another type, so each pointer is asserted
        // before it is used. The assertion also ends the test there, since later reads depend on
        // the position this one left.
        const auto readEmpty = std::dynamic_pointer_cast<SelectionDEMUpdateData>(DrawEditManagerUpdateData::deserializePolymorphic(in));
        ASSERT_TRUE(readEmpty);
        EXPECT_EQ(readEmpty->kind, DrawEditManagerUpdateData::SelectionDiff);
        EXPECT_EQ(readEmpty->revision, 9);
        EXPECT_TRUE(readEmpty->deselectEnt.empty());
        EXPECT_TRUE(readEmpty->selectEnt.empty());
        EXPECT_TRUE(readEmpty->reactivateOperation);

        const auto readSelection = std::dynamic_pointer_cast<SelectionDEMUpdateData>(DrawEditManagerUpdateData::deserializePolymorphic(in));
        ASSERT_TRUE(readSelection);
        EXPECT_EQ(readSelection->revision, -1);
        EXPECT_EQ(readSelection->sequenceNumber, 0);
        EXPECT_EQ(readSelection->objectId, 2);
        EXPECT_EQ(readSelection->eDim, 0);
        EXPECT_EQ(readSelection->markingType, 16);
        EXPECT_EQ(readSelection->deselectEnt, std::vector<int>{1});
        EXPECT_EQ(readSelection->selectEnt, (std::vector<int>{4, 3, 8}));
        EXPECT_FALSE(readSelection->reactivateOperation);

        const auto readFree = std::dynamic_pointer_cast<FreeDEMUpdateData>(DrawEditManagerUpdateData::deserializePolymorphic(in));
        ASSERT_TRUE(readFree);
        EXPECT_EQ(readFree->kind, DrawEditManagerUpdateData::FreeData);
        EXPECT_EQ(readFree->revision, 10);
        EXPECT_EQ(readFree->featureObjectIds, free.featureObjectIds);
        EXPECT_EQ(readFree->featureProperties, free.featureProperties);
    }
}

TEST(DEMUpdateRecordReading, KindIsTakenAsRead)
{
    // The class id asks for a clear record, whose own kind is 3, but the bytes carry kind 1. The
    // id alone chooses the class, and the kind read from the stream replaces the one set at
    // construction, so the two may disagree.
    const auto record = readBack(Layout().s("ClearDEMUpdateData").i(0).i(2).i(1).bytes());
    EXPECT_EQ(record->getClassID(), "ClearDEMUpdateData");
    EXPECT_EQ(record->kind, 1);
}

TEST(DEMUpdateRecordReading, VersionOtherThanZeroFailsBeforeTheRevision)
{
    // The neighbours of 0 on both sides: a check for newer versions alone would let -1 through.
    for (int version : {1, -1}) {
        SCOPED_TRACE(version);
        // Nothing follows the version: reading on would fail with the end of the data.
        const std::vector<char> bytes = Layout().s("ClearDEMUpdateData").i(version).bytes();
        expectFailure(thrownBy([&] { readBack(bytes); }), "Incompatible_native_file_version");
    }
}

TEST(DEMUpdateRecordReading, ClassIdOutsideTheTableFails)
{
    // Ids are matched exactly. The list has wrong case, a missing last letter, the
    // constraint-geometry id with one letter in lower case, the empty id, and a class that can be
    // serialized but is no update record. The header behind each is valid, so only the id can
    // cause the failure.
    for (const char* id : {"cleardemupdatedata", "ClearDEMUpdateDat", "CGDEMUpdatedata", "", "FreeDrawEditGenericRep"}) {
        SCOPED_TRACE(id);
        const std::vector<char> bytes = Layout().s(id).i(0).i(0).i(3).bytes();
        expectFailure(thrownBy([&] { readBack(bytes); }), "TOLVEX_assertion_failure");
    }
}

TEST(DEMUpdateRecordReading, TruncatedRecordPropagatesTheStreamFailure)
{
    // The header is complete and one more int follows, which is sequenceNumber; the data ends
    // where objectId should be. The stream's own key must come out, not one of the record
    // reader's.
    const std::vector<char> bytes = Layout().s("SelectionDEMUpdateData").i(0).i(1).i(2).i(0).bytes();
    EXPECT_EQ(thrownBy([&] { readBack(bytes); }).getMessage(0), END_OF_FILE_REACHED);
}

TEST(DEMUpdateRecordBase, ConstraintQueriesAnswerZero)
{
    const SelectionDEMUpdateData selection;
    const FreeDEMUpdateData free(1);
    const ClearDEMUpdateData clear;
    // Called through base pointers on all three record types. Index 0 must be answered with 0 even
    // though there is no constraint to ask about.
    for (const DrawEditManagerUpdateData* record : std::vector<const DrawEditManagerUpdateData*>{&selection, &free, &clear}) {
        EXPECT_EQ(record->getNumConstraintsToCreate(), 0);
        EXPECT_EQ(record->getConstraintType(0), 0);
    }
}

// Hands out a new TestCGRecord per call and keeps no count itself; what the tests count are the
// hook's calls, in CGHook::hookCalls.
class CountingCGFactory : public IDrawEditManagerUpdateDataFactory {
public:
    std::shared_ptr<DrawEditManagerUpdateData> create() override { return std::make_shared<TestCGRecord>(); }
};

// Every test starts without hook and factory and leaves both as they were.
class CGHook : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything is cleared, or TearDown would restore the cleared state. The
        // counter and libraryFactory are static and outlive a test, so they have to be reset here
        // as well.
        savedHook_ = DrawEditManagerUpdateData::loadCGHLibrary;
        savedFactory_ = DrawEditManagerUpdateData::cgFactory;
        DrawEditManagerUpdateData::loadCGHLibrary = nullptr;
        DrawEditManagerUpdateData::registerCGFactory(nullptr);
        hookCalls = 0;
        libraryFactory.reset();
    }
    void TearDown() override
    {
        DrawEditManagerUpdateData::loadCGHLibrary = savedHook_;
        // Assigned directly because the saved value is a weak_ptr, while registerCGFactory is
        // handed shared pointers.
        DrawEditManagerUpdateData::cgFactory = savedFactory_;
        libraryFactory.reset();
    }

    // The library's loader: registers the factory the "library" holds, if it holds one.
    static void loadLibrary()
    {
        ++hookCalls;
        if (libraryFactory) DrawEditManagerUpdateData::registerCGFactory(libraryFactory);
    }

    static std::vector<char> cgRecords(const std::vector<int>& payloads)
    {
        Layout layout;
        // Each record is the class id, version 0, revision 5, kind 0 and the one int that
        // TestCGRecord reads after its base. Payloads {31, 32} give two complete records in a row.
        for (int payload : payloads) layout.s("CGDEMUpdateData").i(0).i(5).i(0).i(payload);
        return layout.bytes();
    }

    // Static because the hook is a plain function pointer: loadLibrary gets no fixture object and
    // can reach only static members.
    static inline int hookCalls = 0;
    static inline std::shared_ptr<IDrawEditManagerUpdateDataFactory> libraryFactory;

private:
    void (*savedHook_)() = nullptr;
    // Weak like the registry's own reference, so saving it does not prolong the life of the
    // factory.
    std::weak_ptr<IDrawEditManagerUpdateDataFactory> savedFactory_;
};

TEST_F(CGHook, WithoutHookFails)
{
    // The factory is alive and registered, yet the read fails: the missing hook is reported before
    // the factory is used.
    libraryFactory = std::make_shared<CountingCGFactory>();
    DrawEditManagerUpdateData::registerCGFactory(libraryFactory);
    expectFailure(thrownBy([] { readBack(cgRecords({1})); }), "Internal_geometry_error", "missing CGH library loader");
}

TEST_F(CGHook, HookRegisteringNothingFailsOncePerRecord)
{
    DrawEditManagerUpdateData::loadCGHLibrary = loadLibrary;
    // The hook is not remembered as done. Each record read calls it again, so the count is 1 after
    // the first failure and 2 after the second.
    for (int expectedCalls : {1, 2}) {
        expectFailure(thrownBy([] { readBack(cgRecords({1})); }), "Internal_geometry_error", "missing CG factory");
        EXPECT_EQ(hookCalls, expectedCalls);
    }
}

TEST_F(CGHook, ReleasedFactoryFails)
{
    // A lambda without captures converts to the function pointer, and it can still count because
    // hookCalls is static. It registers nothing, so the lookup finds the factory registered below.
    DrawEditManagerUpdateData::loadCGHLibrary = [] { ++hookCalls; };
    auto factory = std::make_shared<CountingCGFactory>();
    DrawEditManagerUpdateData::registerCGFactory(factory);
    // Drops the last owner. The registry's weak reference expires, and the error is the same as if
    // no factory had been registered.
    factory.reset();
    expectFailure(thrownBy([] { readBack(cgRecords({1})); }), "Internal_geometry_error", "missing CG factory");
    EXPECT_EQ(hookCalls, 1);
}

TEST_F(CGHook, RegisteredFactoryMakesTheRecordEachTimeAfterTheHook)
{
    DrawEditManagerUpdateData::loadCGHLibrary = loadLibrary;
    libraryFactory = std::make_shared<CountingCGFactory>();
    // Two records in one stream give two hook calls, although the first call has already
    // registered the factory. libraryFactory keeps it alive between the reads.
    const std::vector<char> bytes = cgRecords({31, 32});
    ISerialBinaryMemoryStream in(bytes);
    for (int payload : {31, 32}) {
        const auto record = std::dynamic_pointer_cast<TestCGRecord>(DrawEditManagerUpdateData::deserializePolymorphic(in));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->kind, DrawEditManagerUpdateData::CGData);
        EXPECT_EQ(record->revision, 5);
        EXPECT_EQ(record->payload, payload);
    }
    EXPECT_EQ(hookCalls, 2);
}

TEST_F(CGHook, RegistryDoesNotKeepTheFactoryAlive)
{
    // Watches without owning. The local pointer is the factory's only owner, so the end of the
    // block must destroy it; a registry that held a shared_ptr would keep watch from expiring.
    std::weak_ptr<IDrawEditManagerUpdateDataFactory> watch;
    {
        auto factory = std::make_shared<CountingCGFactory>();
        watch = factory;
        DrawEditManagerUpdateData::registerCGFactory(factory);
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(DrawEditManagerUpdateData::cgFactory.expired());
}

}  // namespace
