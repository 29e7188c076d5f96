/*
 * Drives PostDataObject through its block-building calls and its binary record. A call to
 * addVertices opens a block, and the indices or data added next join the newest block, while the
 * setters for normals, boundary indices and vertex elements name their block by number. Records
 * come from payloadOf, or from typesRecord when the values are ones the object would refuse to
 * hold, and are read back into another object. A read that fails must leave its target as it was.
 */
#include "tqdatacarrier/postdataobject.h"

#include "storedrecord.h"
#include "threadcputime.h"
#include "thrown.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using vndatacarrier::PostDataObject;

TEST(PostDataObject, KeepsTheHandedPointersPerBlock)
{
    PostDataObject post;
    auto vertices = std::make_shared<PostDataObject::Rows>(3);
    auto indices = std::make_shared<PostDataObject::IndexRows>(2);
    // The object shares the handed arrays instead of copying them: the values pushed into vertices
    // and indices after these calls are seen through the getters below.
    post.addVertices(vertices);
    post.addElementIndices(indices);
    post.addData(std::make_shared<PostDataObject::Rows>());
    // This second call opens block 1, which gets no element indices, so its getter answers an
    // empty list.
    post.addVertices(std::make_shared<PostDataObject::Rows>(1, std::vector<double>{4}));
    (*vertices)[0].push_back(1.5);
    (*indices)[1].push_back(7);

    ASSERT_EQ(post.getGroups(), 2);
    EXPECT_EQ(post.getVertices(0)[0], std::vector<double>{1.5});
    EXPECT_EQ(post.getElementIndices(0)[1], std::vector<int>{7});
    EXPECT_TRUE(post.getElementIndices(1).empty());
    EXPECT_EQ(post.getVertices(1), PostDataObject::Rows(1, {4}));
    // With two blocks the valid numbers are 0 and 1; these are the nearest ones outside on either
    // side.
    for (int block : {-1, 2})
        EXPECT_TRUE(thrownBy([&] { post.getVertices(block); }).is("TOLVEX_assertion_failure")) << block;
    PostDataObject fresh;
    // No block has been opened yet, so there is none for the data to join.
    EXPECT_TRUE(thrownBy([&] { fresh.addData({}); }).is("TOLVEX_assertion_failure"));
}

TEST(PostDataObject, RecordKeepsTheBlocks)
{
    PostDataObject post;
    post.addVertices(std::make_shared<PostDataObject::Rows>(PostDataObject::Rows{{1, 2}, {3, 4}, {5, 6}}));
    post.addElementIndices(std::make_shared<PostDataObject::IndexRows>(PostDataObject::IndexRows{{0}, {1}}));
    post.addVertices(std::make_shared<PostDataObject::Rows>());
    std::vector<char> bytes = payloadOf(post);
    PostDataObject read;
    ISerialBinaryMemoryStream in(bytes);
    read.deserialize(in);
    ASSERT_EQ(read.getGroups(), 2);
    EXPECT_EQ(read.getVertices(0), post.getVertices(0));
    EXPECT_EQ(read.getElementIndices(0), post.getElementIndices(0));
    EXPECT_TRUE(read.getVertices(1).empty());

    // A record cut short leaves the object as it was.
    bytes.resize(bytes.size() - 6);
    ISerialBinaryMemoryStream cut(bytes);
    EXPECT_ANY_THROW(read.deserialize(cut));
    EXPECT_EQ(read.getGroups(), 2);
}

TEST(PostDataObject, RecordKeepsTypeLayoutPropertiesAndTheOptionalArrays)
{
    using vndatacarrier::PostDataInfo;
    PostDataInfo info;
    info.setIndex(PostDataInfo::DataType(5), 1);
    info.setIndex(PostDataInfo::DataType(1), 1);
    // Type 5 is given again: its row changes from 1 to 0 but it keeps its place ahead of type 1.
    info.setIndex(PostDataInfo::DataType(5), 0);
    EXPECT_EQ(info.validTypes(), (std::vector<PostDataInfo::DataType>{PostDataInfo::DataType(5), PostDataInfo::DataType(1)}));
    // A type that was never set answers row -1.
    EXPECT_EQ(info.getIndex(PostDataInfo::DataType(3)), -1);

    PostDataObject post(PostDataObject::Type(26), info, 12);
    post.setProperty("unit", "m");
    post.setBounds({{0, 1}, {2, 3}});
    post.addVertices(std::make_shared<PostDataObject::Rows>(PostDataObject::Rows{{0, 1}}));
    // The one row of data is row 0, the row that info assigns to type 5.
    post.addData(std::make_shared<PostDataObject::Rows>(PostDataObject::Rows{{4, -2, 9}}));
    // Three normals are stored but the index list uses only the first, twice; the list must come
    // back as given.
    post.setNormals(0, std::make_shared<PostDataObject::FloatRows>(3, std::vector<float>{0.5f}), {0, 0});
    post.setBoundaryIndices(0, std::make_shared<PostDataObject::IndexRows>(PostDataObject::IndexRows{{1}}));
    post.setVertexElems(0, {3, 4});
    EXPECT_EQ(post.getData(0, PostDataInfo::DataType(5)), (std::vector<double>{4, -2, 9}));
    // Type 1 points to row 1, which this block's data does not have, so the answer is an empty row
    // and not a failure.
    EXPECT_TRUE(post.getData(0, PostDataInfo::DataType(1)).empty());
    EXPECT_EQ(post.getDataMin(0, PostDataInfo::DataType(5)), -2);
    EXPECT_EQ(post.getDataMax(0), 9);

    std::vector<char> bytes = payloadOf(post);
    PostDataObject read;
    ISerialBinaryMemoryStream in(bytes);
    read.deserialize(in);
    EXPECT_EQ(read.getType(), PostDataObject::Type(26));
    EXPECT_EQ(read.getObjectID(), 12);
    EXPECT_EQ(read.info().validTypes(), info.validTypes());
    EXPECT_EQ(read.getProperty("unit"), "m");
    // An unknown property reads as an empty string.
    EXPECT_EQ(read.getProperty("none"), "");
    EXPECT_EQ(read.getBounds(), post.getBounds());
    ASSERT_EQ(read.getGroups(), 1);
    EXPECT_TRUE(read.hasNormals(0));
    EXPECT_EQ(read.getNormalIndices(0), (std::vector<int>{0, 0}));
    EXPECT_EQ(read.getBoundaryIndices(0), post.getBoundaryIndices(0));
    EXPECT_EQ(read.getVertexElems(0), (std::vector<int>{3, 4}));

    // Clearing drops blocks and bounds but keeps the object id.
    read.clear();
    EXPECT_EQ(read.getGroups(), 0);
    EXPECT_TRUE(read.getBounds().empty());
    EXPECT_EQ(read.getObjectID(), 12);
}

// A record of the object's fields with no properties, bounds or blocks: the plot type, id 3,
// then the (data type, row) pairs.
std::vector<char> typesRecord(int plotType, const std::vector<std::pair<int, int>>& types)
{
    // Writes the fields by hand, so a test can store type numbers that PostDataInfo and
    // PostDataObject would not accept. The order must match what deserializeRaw reads.
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << plotType << 3 << static_cast<int>(types.size());
    for (const auto& [type, row] : types) out << type << row;
    out << 0 << 0 << 0;
    return bytes;
}

TEST(PostDataObject, RecordRefusesTypesOutsideTheirRangeBeforeSettingAnything)
{
    using vndatacarrier::PostDataInfo;
    PostDataInfo info;
    // The target starts with values that differ from those in the refused records, so a partly
    // applied read would show.
    info.setIndex(PostDataInfo::DataType(2), 0);
    PostDataObject read(PostDataObject::Type(26), info, 12);
    const struct {
        int plotType;
        std::vector<std::pair<int, int>> types;
    } refused[] = {{99, {{77, 0}}}, {37, {}}, {-1, {}}, {0, {{77, 0}}}, {36, {{5, 0}, {24, 1}}}, {0, {{-1, 0}}}};
    for (const auto& c : refused) {
        const std::vector<char> bytes = typesRecord(c.plotType, c.types);
        ISerialBinaryMemoryStream in(bytes);
        EXPECT_TRUE(thrownBy([&] { read.deserializeRaw(in); }).is("TOLVEX_assertion_failure")) << c.plotType;
        EXPECT_EQ(read.getType(), PostDataObject::Type(26));
        EXPECT_EQ(read.getObjectID(), 12);
        EXPECT_EQ(read.info().validTypes(), info.validTypes());
    }

    PostDataInfo unset;
    EXPECT_TRUE(thrownBy([&] { unset.setIndex(PostDataInfo::DataType(24), 0); }).is("TOLVEX_assertion_failure"));
    EXPECT_TRUE(unset.validTypes().empty());

    // Both ends of the ranges are kept; a type given again keeps its place and takes the new row.
    std::vector<std::pair<int, int>> many;
    // Types run from 23 down to 0 over and over, with k as the row, so each of the 24 types is
    // given thousands of times.
    for (int k = 0; k < 100000; ++k) many.emplace_back(23 - k % 24, k);
    const std::vector<char> bytes = typesRecord(36, many);
    // The cost follows the entries: against the thread's processor time of a plain read of the
    // record's ints, however busy the machine.
    double plainRead = 0;
    onThreadClock(plainRead, [&] {
        ISerialBinaryMemoryStream plain(bytes);
        int value = 0;
        // The record holds three leading ints, two per pair and three closing zeros, which makes 6
        // + 2 * many.size().
        for (std::size_t k = 0; k < 6 + 2 * many.size(); ++k) plain >> value;
    });
    ISerialBinaryMemoryStream in(bytes);
    double took = 0;
    onThreadClock(took, [&] { read.deserializeRaw(in); });
    // The factor of ten leaves room for the range checks and the bookkeeping per entry, while work
    // that grew with the square of the entry count would exceed it by far.
    EXPECT_LT(took, 10 * plainRead) << took << " s against a plain read of " << plainRead << " s";
    PostDataObject again;
    const std::vector<char> record = payloadOf(read);
    ISerialBinaryMemoryStream written(record);
    again.deserialize(written);
    EXPECT_EQ(again.getType(), PostDataObject::Type(36));
    ASSERT_EQ(again.info().validTypes().size(), 24u);
    // Type 23 came first and keeps that place through all its repeats.
    EXPECT_EQ(again.info().validTypes().front(), PostDataInfo::DataType(23));
    // The last row wins. Type 0 is given when k % 24 is 23, last at k = 99983; type 23 when k % 24
    // is 0, last at k = 99984.
    EXPECT_EQ(again.info().getIndex(PostDataInfo::DataType(0)), 99983);
    EXPECT_EQ(again.info().getIndex(PostDataInfo::DataType(23)), 99984);
}

}  // namespace
