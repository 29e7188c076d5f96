/*
 * Checks how symbols are created from a class name and how a shared pointer to a symbol is
 * streamed. The helpers write and read through the pointer, which puts a presence flag and the
 * class name ahead of the raw record. Reading takes the reverse path: flag, name, creation by that
 * name, then the record. The failure tests make sure that the caller's pointer survives when
 * nothing can be created.
 */
#include "symbolrecords.h"
#include "symbolsamples.h"
#include "thrown.h"
#include "tqdrawedit/desymboldatatangent.h"

#include <gtest/gtest.h>

namespace {

std::vector<char> polymorphicBytes(const std::shared_ptr<DESymbolData>& symbol)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << symbol;
    return bytes;
}

// The target is passed by reference because reading may replace the pointer itself, not just the
// symbol behind it.
void readPolymorphic(const std::vector<char>& bytes, std::shared_ptr<DESymbolData>& symbol)
{
    ISerialBinaryMemoryStream in(bytes);
    in >> symbol;
}

}  // namespace

TEST(SymbolRegistry, CreatesByExactClassName)
{
    const std::shared_ptr<DESymbolData> tangent = DESymbolData::create("DESymbolDataTangent");
    ASSERT_NE(dynamic_cast<DESymbolDataTangent*>(tangent.get()), nullptr);
    EXPECT_EQ(tangent->id, -1);
    EXPECT_EQ(tangent->symbolType, DESymbolDataUtil::DESymbolType::Tangent);
    EXPECT_TRUE(tangent->valid);
    EXPECT_FALSE(tangent->modified);
    EXPECT_TRUE(tangent->parts.empty());
    // Base class names and a name in the wrong case are refused like unknown ones; the match is
    // exact.
    for (const char* name : {"DESymbolData", "DESymbolDataSimpleConstraint", "desymboldatatangent", ""}) {
        SCOPED_TRACE(name);
        const vnbase::Exception e = thrownBy([&] { DESymbolData::create(name); });
        EXPECT_EQ(e.getMessage(0), "Incompatible_native_file_version");
        EXPECT_EQ(e.getFile(0), "desymboldata");
        EXPECT_EQ(e.getLine(0), "78");
    }
}

TEST(SymbolRegistry, NullPointerIsOneZeroAndReadsNothing)
{
    EXPECT_EQ(polymorphicBytes(nullptr), Bytes().i(0).data);
    std::shared_ptr<DESymbolData> target = DESymbolDataTangent::create();
    const DESymbolData* before = target.get();
    // A stored null does not reset the target. A caller that wants null back has to start from a
    // null pointer.
    readPolymorphic(Bytes().i(0).data, target);
    EXPECT_EQ(target.get(), before);
}

TEST(SymbolRegistry, PolymorphicFormWritesTheNameAsInts)
{
    const std::shared_ptr<DESymbolData> tangent = DESymbolDataTangent::create();
    Bytes expected;
    // 1 says that a symbol follows and 19 is the length of its class name. Each character then
    // takes a whole int, unlike the tagged form, which stores the name as bytes.
    expected.i(1).i(19);
    for (char c : std::string("DESymbolDataTangent")) expected.i(c);
    const std::vector<char> record = rawBytes(*tangent);
    expected.data.insert(expected.data.end(), record.begin(), record.end());
    EXPECT_EQ(polymorphicBytes(tangent), expected.data);
}

TEST(SymbolRegistry, UnknownNameLeavesTheTarget)
{
    Bytes bytes;
    // A present symbol whose one-letter name is X, with no record behind it: the name must fail
    // before the target is assigned.
    bytes.i(1).i(1).i('X');
    std::shared_ptr<DESymbolData> target = DESymbolDataTangent::create();
    const DESymbolData* before = target.get();
    const vnbase::Exception e = thrownBy([&] { readPolymorphic(bytes.data, target); });
    EXPECT_EQ(e.getMessage(0), "Incompatible_native_file_version");
    EXPECT_EQ(target.get(), before);
}

TEST(SymbolRegistry, EveryClassRoundTrips)
{
    for (const SymbolSample& sample : symbolSamples()) {
        SCOPED_TRACE(sample.className);
        const std::shared_ptr<DESymbolData> source = sample.filled();
        const std::vector<char> bytes = polymorphicBytes(source);
        // Starts out null, so the object can only come from the name in the bytes.
        std::shared_ptr<DESymbolData> target;
        readPolymorphic(bytes, target);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->getClassID(), sample.className);
        EXPECT_EQ(polymorphicBytes(target), bytes);
        EXPECT_EQ(printed(*target), printed(*source));
    }
}
