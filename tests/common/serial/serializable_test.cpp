/*
 * Checks how records are written with their class id and turned back into objects through the
 * registry of factories. A polymorphic read takes the id from the stream, asks the registered
 * factories for an empty object and lets that object read its own payload. The registry is static
 * and shared by the whole process, so the fixture swaps it out around each test. Small record and
 * factory classes defined here make the lookup order, the errors and the nesting limit observable.
 */
#include "tqutil/serializable.h"

#include "serialtestutil.h"
#include "thrown.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"
#include "tqutil/utilserialfactory.h"
#include "tqutil/vectorint.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vnbase::Serializable;
using vnbase::SerialFactory;
using vnutil::VectorInt;

// Every test starts from an empty registry and leaves the process's registry as it was.
class Registry : public testing::Test {
protected:
    // saved_ is empty at this point, so the swap both empties the registry and keeps the old one.
    // The second swap restores it, and the test's factories go away with the fixture.
    void SetUp() override { saved_.swap(Serializable::factories); }
    void TearDown() override { saved_.swap(Serializable::factories); }

    // Taking the pointer by value converts a freshly made derived factory to the base type and
    // gives addFactory a named variable.
    static void add(std::shared_ptr<SerialFactory> factory) { Serializable::addFactory(factory); }

private:
    std::vector<std::shared_ptr<SerialFactory>> saved_;
};

std::shared_ptr<std::vector<int>> shared(std::vector<int> ints)
{
    return std::make_shared<std::vector<int>>(std::move(ints));
}

// A record of a class of its own with a fixed payload.
class Marker : public Serializable {
public:
    // The id is chosen per object, so one class can stand for several record classes.
    explicit Marker(std::string id = "Marker") : id_(std::move(id)) {}
    void serializeRaw(OSerialStream& out, vnbase::Prop&) const override { out << value; }
    void deserializeRaw(ISerialStream& in) override { in >> value; }
    std::string getClassID() const override { return id_; }
    int value = 0;

private:
    std::string id_;
};

// Answers for one id, remembering every id it was asked about.
class OneIdFactory : public SerialFactory {
public:
    // asked is borrowed. The vector is local to a test while the factory stays registered until
    // TearDown, so create may only run during the test body.
    OneIdFactory(std::string id, std::vector<std::string>* asked) : id_(std::move(id)), asked_(asked) {}
    std::shared_ptr<Serializable> create(std::string classId, vnboost::any&) override
    {
        // Recorded before the answer is decided, so refusals are logged too. The entry "A:B" means
        // that factory A was asked for class B.
        asked_->push_back(id_ + ":" + classId);
        return classId == id_ ? std::make_shared<Marker>(id_) : nullptr;
    }

private:
    std::string id_;
    std::vector<std::string>* asked_;
};

// The assert protects the reads of entry 0 below it. It leaves only this helper; the calling test
// goes on.
void expectUnknownClass(const vnbase::Exception& e, const std::string& id)
{
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "Unknown_class");
    EXPECT_EQ(e.getDetail(0), id);
    EXPECT_EQ(e.getFile(0), "serializable.cpp");
}

TEST_F(Registry, VectorIntRecordIsClassIdCommentAndCountedInts)
{
    add(std::make_shared<vnutil::UtilSerialFactory>());
    auto ints = shared({3, -1});
    const VectorInt record(ints);

    std::vector<char> bytes;
    OSerialBinaryMemoryStream binary(bytes);
    binary << record;
    EXPECT_EQ(bytes, Layout().s("VectorInt").u(2).i(3).i(-1).bytes());
    // The id takes 4 bytes for its count and 9 * 4 for its letters, the ints take 4 for their
    // count and 2 * 4 for their values: 40 + 12 = 52. The class comment adds nothing in binary.
    EXPECT_EQ(bytes.size(), 52u);

    std::ostringstream text;
    text.precision(17);
    OSerialTextStream textOut(text);
    textOut << record;
    // The 9 is the length of the id, which tells the reader where the name ends. The comment runs
    // to the end of its line, and the payload starts on the next one.
    EXPECT_EQ(text.str(), "9 VectorInt # class\n2 3 -1 ");

    std::istringstream textIn(text.str());
    ISerialTextStream fromText(textIn);
    ISerialBinaryMemoryStream fromBinary(bytes);
    // Both encodings must lead to the same object, and its class is found through the factory
    // added above.
    for (ISerialStream* in : {static_cast<ISerialStream*>(&fromText), static_cast<ISerialStream*>(&fromBinary)}) {
        std::shared_ptr<Serializable> object;
        *in >> object;
        // The read yields a base pointer; the cast proves that the factory made the class named in
        // the stream.
        const auto back = std::dynamic_pointer_cast<VectorInt>(object);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(*back->getVector(), (std::vector<int>{3, -1}));
    }
}

// Reading into an existing object makes no lookup, so no factory is registered. The id in the
// stream must equal the object's own id, otherwise the read fails.
TEST_F(Registry, DeserializeRequiresTheObjectsOwnClassId)
{
    auto ints = shared({3, -1});
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << VectorInt(ints) << VectorInt(ints);

    ISerialBinaryMemoryStream in(bytes);
    Marker other;
    other.value = 17;
    const vnbase::Exception e = thrownBy([&] { in >> other; });
    EXPECT_EQ(e.getMessage(0), "Incompatible_version");
    // The old value shows that the mismatch was detected before the payload was touched.
    EXPECT_EQ(other.value, 17);

    // The failed attempt has already consumed input, so the matching read starts on a new stream.
    ISerialBinaryMemoryStream again(bytes);
    VectorInt same;
    again >> same;
    EXPECT_EQ(*same.getVector(), *ints);
}

// Four ways into the lookup, by name with and without an argument, from an object and from a
// stream, must report the same error with the id that was looked for.
TEST_F(Registry, EmptyRegistryKnowsNoClass)
{
    vnboost::any none;
    expectUnknownClass(thrownBy([&] { Serializable::create("VectorInt", none); }), "VectorInt");
    expectUnknownClass(thrownBy([] { Serializable::createEmpty("Marker"); }), "Marker");
    expectUnknownClass(thrownBy([] { Marker().createEmpty(); }), "Marker");
    const std::vector<char> bytes = Layout().s("VectorInt").u(0).bytes();
    ISerialBinaryMemoryStream in(bytes);
    expectUnknownClass(thrownBy([&] { Serializable::deserializePolymorphic(in); }), "VectorInt");
}

TEST_F(Registry, FactoriesAreAskedInRegistrationOrderUntilOneAnswers)
{
    std::vector<std::string> asked;
    add(std::make_shared<OneIdFactory>("A", &asked));
    add(std::make_shared<OneIdFactory>("B", &asked));
    // A second factory for the same id, placed behind the first to show that the search stops at
    // the first answer.
    add(std::make_shared<OneIdFactory>("B", &asked));
    EXPECT_EQ(Serializable::createEmpty("B")->getClassID(), "B");
    EXPECT_EQ(asked, (std::vector<std::string>{"A:B", "B:B"}));

    asked.clear();
    expectUnknownClass(thrownBy([] { Serializable::createEmpty("C"); }), "C");
    // With no answer, all three are asked once before the error is thrown.
    EXPECT_EQ(asked, (std::vector<std::string>{"A:C", "B:C", "B:C"}));

    // The member version takes the id from the object, here "A", and still goes through the
    // registry.
    EXPECT_EQ(Marker("A").createEmpty()->getClassID(), "A");
}

TEST_F(Registry, ResetLeavesOnlyTheGivenFactory)
{
    std::vector<std::string> asked;
    add(std::make_shared<OneIdFactory>("A", &asked));
    std::shared_ptr<SerialFactory> only = std::make_shared<OneIdFactory>("B", &asked);
    Serializable::resetFactory(only);
    ASSERT_EQ(Serializable::factories.size(), 1u);
    // The factory for A was registered before the reset, so its id must now be unknown.
    expectUnknownClass(thrownBy([] { Serializable::createEmpty("A"); }), "A");
    EXPECT_EQ(Serializable::createEmpty("B")->getClassID(), "B");
}

TEST_F(Registry, FailedRawReadPassesThrough)
{
    add(std::make_shared<vnutil::UtilSerialFactory>());
    // The count announces two ints but only one follows. The stream's own error must reach the
    // caller and not be replaced by one about the class.
    const std::vector<char> bytes = Layout().s("VectorInt").u(2).i(3).bytes();
    ISerialBinaryMemoryStream in(bytes);
    EXPECT_EQ(thrownBy([&] { Serializable::deserializePolymorphic(in); }).getMessage(0), "End_of_file_reached");
}

TEST(UtilSerialFactory, CreatesVectorIntOnly)
{
    auto ints = shared({1, 2});
    vnboost::any argument = ints;
    const auto object = vnutil::UtilSerialFactory::createStatic("VectorInt", argument);
    const auto record = std::dynamic_pointer_cast<VectorInt>(object);
    ASSERT_NE(record, nullptr);
    // Compares pointers: the record shares the caller's vector instead of copying it.
    EXPECT_EQ(record->getVector(), ints);

    // Reading replaces the vector: the shared one stays as it was.
    const std::vector<char> bytes = Layout().u(1).i(9).bytes();
    ISerialBinaryMemoryStream in(bytes);
    record->deserializeRaw(in);
    EXPECT_EQ(*record->getVector(), std::vector<int>{9});
    EXPECT_EQ(*ints, (std::vector<int>{1, 2}));

    vnboost::any none;
    // The whole name has to match; a longer name with the right beginning gets a null pointer, not
    // an exception.
    EXPECT_EQ(vnutil::UtilSerialFactory::createStatic("VectorIntX", none), nullptr);
    EXPECT_EQ(vnutil::UtilSerialFactory().create("Transform", none), nullptr);
    const auto fresh = std::dynamic_pointer_cast<VectorInt>(vnutil::UtilSerialFactory().create("VectorInt", none));
    ASSERT_NE(fresh, nullptr);
    // Without an argument the record has no vector at all, so callers must check for null before
    // they dereference it.
    EXPECT_EQ(fresh->getVector(), nullptr);

    // For a known class, an argument of another type is an error and is not treated like a missing
    // one.
    vnboost::any wrong = 5;
    EXPECT_THROW(vnutil::UtilSerialFactory::createStatic("VectorInt", wrong), vnboost::bad_any_cast);
}

// A null vector is written as a count of 0, just like an empty one, so the two cannot be told
// apart in the record.
TEST(VectorInt, RecordWithoutVectorWritesTheEmptyList)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    VectorInt().serializeRaw(out, options);
    EXPECT_EQ(bytes, Layout().u(0).bytes());
}

TEST(Serializable, BaseChecksumIsNotImplemented)
{
    const vnbase::Exception e = thrownBy([] { Marker().calculateCheckSum(); });
    EXPECT_EQ(e.getMessage(0), "Not_yet_implemented");
    EXPECT_TRUE(Marker("Ab").hasClassID("Ab"));
    // The argument has three characters, the last of them zero. A comparison that stopped at the
    // terminator would wrongly accept it.
    EXPECT_FALSE(Marker("Ab").hasClassID(std::string("Ab\0", 3)));
    EXPECT_FALSE(Marker("Ab").hasClassID("A"));
}

// A record that holds a flag and, when it is set, a record read polymorphically: records
// nested in records, as parts, attributes and fields are.
class Box : public Serializable {
public:
    // Writes just the cleared flag and ignores inner. Nested input for the tests is built by
    // nestedBoxes instead.
    void serializeRaw(OSerialStream& out, vnbase::Prop&) const override { out << false; }
    void deserializeRaw(ISerialStream& in) override
    {
        // With the flag set this calls back into the polymorphic read, so each box in the stream
        // adds one level of recursion.
        bool nested = false;
        in >> nested;
        if (nested)
            inner = deserializePolymorphic(in);
    }
    std::string getClassID() const override { return "Box"; }
    std::shared_ptr<Serializable> inner;
};

// Needed even for the inner boxes, because each of them is looked up in the registry again.
class BoxFactory : public SerialFactory {
public:
    std::shared_ptr<Serializable> create(std::string classId, vnboost::any&) override
    {
        return classId == "Box" ? std::make_shared<Box>() : nullptr;
    }
};

// Boxes in boxes, `levels` records in all.
std::vector<char> nestedBoxes(int levels)
{
    Layout layout;
    // The flag is set on all but the last box. For levels = 3 the flags are true, true, false.
    for (int k = 1; k <= levels; ++k)
        layout.s("Box").b(k < levels);
    return layout.bytes();
}

// Follows inner from box to box and stops at a null pointer or a record of another class, so a
// null record has depth 0.
int depthOf(const std::shared_ptr<Serializable>& record)
{
    int depth = 0;
    for (auto box = std::dynamic_pointer_cast<Box>(record); box; box = std::dynamic_pointer_cast<Box>(box->inner))
        ++depth;
    return depth;
}

TEST_F(Registry, RecordsNestedDeeperThanAnyWrittenAreRefusedBeforeTheyAreRead)
{
    add(std::make_shared<BoxFactory>());
    // The limit lies between 32 and 33 nested records. The 100000 case checks that the refusal
    // comes early, without recursion growing with the input.
    const struct {
        int levels;
        const char* key;
    } cases[] = {{32, ""}, {33, "Error_reading_file"}, {100000, "Error_reading_file"}};
    for (const auto& c : cases) {
        const std::vector<char> bytes = nestedBoxes(c.levels);
        ISerialBinaryMemoryStream in(bytes);
        if (*c.key == '\0') {
            EXPECT_EQ(depthOf(Serializable::deserializePolymorphic(in)), c.levels);
            continue;
        }
        const vnbase::Exception e = thrownBy([&] { Serializable::deserializePolymorphic(in); });
        EXPECT_EQ(e.getMessage(0), c.key) << c.levels;
        EXPECT_EQ(e.getFile(0), "serializable.cpp") << c.levels;
    }
    // A refusal leaves the count of open records as it was.
    const std::vector<char> bytes = nestedBoxes(32);
    ISerialBinaryMemoryStream in(bytes);
    EXPECT_EQ(depthOf(Serializable::deserializePolymorphic(in)), 32);
}

}  // namespace
