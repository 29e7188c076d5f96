#include "tqutil/attribute.h"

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

using vnbase::Attribute;
using vnbase::Serializable;
using vnutil::VectorInt;

// Writes whether its writer options hold "flag".
class OptionProbe : public Serializable {
public:
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override { out << options.got("flag"); }
    void deserializeRaw(ISerialStream& in) override { in >> sawFlag; }
    std::string getClassID() const override { return "OptionProbe"; }
    bool sawFlag = true;
};

// Its fields as given; init records what it was handed.
class TestAttrib : public Attribute {
public:
    std::string getClassID() const override { return "TestAttrib"; }
    int getVersion() const override { return 3; }
    int getNofFields() const override { return static_cast<int>(fields.size()); }
    std::shared_ptr<Serializable> getField(int i) const override { return fields[i]; }
    void init(int format, int version, std::vector<std::shared_ptr<Serializable>>& read) override
    {
        ++inits;
        initFormat = format;
        initVersion = version;
        fields = read;
    }
    vnboost::any toAny() const override { return fields; }
    void fromAny(const vnboost::any& value) override
    {
        fields = vnboost::any_cast<std::vector<std::shared_ptr<Serializable>>>(value);
    }

    std::vector<std::shared_ptr<Serializable>> fields;
    int inits = 0;
    int initFormat = -1;
    int initVersion = -1;
};

class TestFactory : public vnbase::SerialFactory {
public:
    std::shared_ptr<Serializable> create(std::string classId, vnboost::any& argument) override
    {
        if (classId == "OptionProbe") return std::make_shared<OptionProbe>();
        if (classId != "TestAttrib") return nullptr;
        auto attribute = std::make_shared<TestAttrib>();
        if (!argument.empty()) attribute->fromAny(argument);
        return attribute;
    }
};

std::shared_ptr<Serializable> ints(std::vector<int> values)
{
    auto shared = std::make_shared<std::vector<int>>(std::move(values));
    return std::make_shared<VectorInt>(shared);
}

class AttributeTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_.swap(Serializable::factories);
        std::shared_ptr<vnbase::SerialFactory> own = std::make_shared<TestFactory>();
        std::shared_ptr<vnbase::SerialFactory> util = std::make_shared<vnutil::UtilSerialFactory>();
        Serializable::addFactory(own);
        Serializable::addFactory(util);
    }
    void TearDown() override { saved_.swap(Serializable::factories); }

private:
    std::vector<std::shared_ptr<vnbase::SerialFactory>> saved_;
};

TEST_F(AttributeTest, AttributeWithoutFieldsWritesItsHeaderOnly)
{
    TestAttrib attribute;
    std::ostringstream text;
    OSerialTextStream textOut(text);
    vnbase::Prop options;
    attribute.serializeRaw(textOut, options);
    EXPECT_EQ(text.str(), "0 3 # version\n0 # nof attribute fields\n");

    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    attribute.serializeRaw(out, options);
    EXPECT_EQ(bytes, Layout().u(0).i(3).i(0).bytes());

    ISerialBinaryMemoryStream in(bytes);
    TestAttrib back;
    back.fields.push_back(ints({1}));
    back.deserializeRaw(in);
    EXPECT_EQ(back.inits, 1);
    EXPECT_EQ(back.initFormat, 0);
    EXPECT_EQ(back.initVersion, 3);
    EXPECT_TRUE(back.fields.empty());
}

TEST_F(AttributeTest, FieldsComeBackPolymorphicallyInOrder)
{
    TestAttrib attribute;
    attribute.fields = {ints({1}), std::make_shared<OptionProbe>(), ints({2, 3})};
    std::stringstream text;
    OSerialTextStream out(text);
    out << attribute;

    ISerialTextStream in(text);
    const auto back = std::dynamic_pointer_cast<TestAttrib>(Attribute::deserializePolymorphic(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->initFormat, 0);
    EXPECT_EQ(back->initVersion, 3);
    ASSERT_EQ(back->fields.size(), 3u);
    EXPECT_EQ(*std::dynamic_pointer_cast<VectorInt>(back->fields[0])->getVector(), std::vector<int>{1});
    EXPECT_EQ(back->fields[1]->getClassID(), "OptionProbe");
    EXPECT_EQ(*std::dynamic_pointer_cast<VectorInt>(back->fields[2])->getVector(), (std::vector<int>{2, 3}));
}

TEST_F(AttributeTest, WriterOptionsAreNotPassedToTheFields)
{
    TestAttrib attribute;
    attribute.fields = {std::make_shared<OptionProbe>()};
    vnbase::Prop options;
    options.set("flag", 1);
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    attribute.serializeRaw(out, options);
    EXPECT_EQ(bytes, Layout().u(0).i(3).i(1).s("OptionProbe").b(false).bytes());
}

TEST_F(AttributeTest, AnyFormatWordIsReadCompletelyAndLeftToInit)
{
    const std::vector<char> bytes = Layout().u(7).i(-2).i(1).s("VectorInt").u(1).i(5).i(99).bytes();
    ISerialBinaryMemoryStream in(bytes);
    TestAttrib attribute;
    attribute.deserializeRaw(in);
    EXPECT_EQ(attribute.initFormat, 7);
    EXPECT_EQ(attribute.initVersion, -2);
    ASSERT_EQ(attribute.fields.size(), 1u);
    int next = 0;
    in >> next;
    EXPECT_EQ(next, 99);
}

TEST_F(AttributeTest, FailuresBeforeInitLeaveItUncalled)
{
    TestAttrib attribute;
    const std::vector<char> negative = Layout().u(0).i(3).i(-1).s("VectorInt").bytes();
    ISerialBinaryMemoryStream negativeIn(negative);
    EXPECT_THROW(attribute.deserializeRaw(negativeIn), std::bad_alloc);

    const std::vector<char> truncated = Layout().u(0).i(3).i(2).s("VectorInt").u(0).s("VectorInt").bytes();
    ISerialBinaryMemoryStream truncatedIn(truncated);
    EXPECT_EQ(thrownBy([&] { attribute.deserializeRaw(truncatedIn); }).getMessage(0), "End_of_file_reached");

    const std::vector<char> unknownField = Layout().u(0).i(3).i(1).s("Nobody").bytes();
    ISerialBinaryMemoryStream unknownIn(unknownField);
    EXPECT_EQ(thrownBy([&] { attribute.deserializeRaw(unknownIn); }).getMessage(0), "Unknown_class");
    EXPECT_EQ(attribute.inits, 0);
}

TEST_F(AttributeTest, CreateGivesAttributesOnly)
{
    const std::vector<std::shared_ptr<Serializable>> fields = {ints({4})};
    vnboost::any value = fields;
    const auto attribute = Attribute::create("TestAttrib", value);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->getNofFields(), 1);

    vnboost::any none;
    const vnbase::Exception notAttribute = thrownBy([&] { Attribute::create("VectorInt", none); });
    EXPECT_EQ(notAttribute.getMessage(0), "Unknown_attribute");
    EXPECT_EQ(notAttribute.getDetail(0), "VectorInt");

    const vnbase::Exception unknown = thrownBy([&] { Attribute::create("Nobody", none); });
    EXPECT_EQ(unknown.getMessage(0), "Unknown_class");
    EXPECT_EQ(unknown.getDetail(0), "Nobody");

    const std::vector<char> record = Layout().s("VectorInt").u(0).bytes();
    ISerialBinaryMemoryStream in(record);
    EXPECT_EQ(thrownBy([&] { Attribute::deserializePolymorphic(in); }).getMessage(0), "Unknown_attribute");
}

}  // namespace
