#include "tqdatacarrier/renderdrawgeom.h"

#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vndatacarrier::RenderDrawGeom;

RenderDrawGeom labelled()
{
    RenderDrawGeom carrier;
    carrier.type = 2;
    carrier.id = 17;
    carrier.label = "face set";
    return carrier;
}

void expectSameFields(const RenderDrawGeom& actual, const RenderDrawGeom& expected)
{
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.label, expected.label);
}

// The bridge reads a render-data workspace as its serializable base.
TEST(RenderDrawGeom, SerializableBaseLiesAtOffsetZero)
{
    RenderDrawGeom carrier;
    const vnbase::Serializable& base = carrier;
    EXPECT_EQ(static_cast<const void*>(&base), static_cast<const void*>(&carrier));
}

TEST(RenderDrawGeom, RecordKeepsTypeIdAndLabel)
{
    const RenderDrawGeom original = labelled();
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    original.serialize(out, options);

    RenderDrawGeom copy;
    ISerialBinaryMemoryStream in(bytes);
    copy.deserialize(in);
    expectSameFields(copy, original);
}

TEST(RenderDrawGeom, DuplicateIsAnIndependentCopy)
{
    RenderDrawGeom original = labelled();
    const auto copy = original.duplicate();
    ASSERT_NE(copy.get(), &original);
    original.label = "changed";
    expectSameFields(*copy, labelled());
}

}  // namespace
