#include "tqdatacarrier/postdataobject.h"

#include "serialstream.h"
#include "storedrecord.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vndatacarrier::PostDataObject;

TEST(PostDataObject, KeepsTheHandedPointersPerBlock)
{
    PostDataObject post;
    auto vertices = std::make_shared<PostDataObject::Rows>(3);
    auto indices = std::make_shared<PostDataObject::IndexRows>(2);
    post.addVertices(vertices);
    post.addElementIndices(indices);
    post.addData(std::make_shared<PostDataObject::Rows>());
    post.addVertices(std::make_shared<PostDataObject::Rows>(1, std::vector<double>{4}));
    (*vertices)[0].push_back(1.5);
    (*indices)[1].push_back(7);

    ASSERT_EQ(post.getGroups(), 2);
    EXPECT_EQ(post.getVertices(0)[0], std::vector<double>{1.5});
    EXPECT_EQ(post.getElementIndices(0)[1], std::vector<int>{7});
    EXPECT_TRUE(post.getElementIndices(1).empty());
    EXPECT_EQ(post.getVertices(1), PostDataObject::Rows(1, {4}));
    for (int block : {-1, 2})
        EXPECT_TRUE(thrownBy([&] { post.getVertices(block); }).is("TOLVEX_assertion_failure")) << block;
    PostDataObject fresh;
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

}  // namespace
