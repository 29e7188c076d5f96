/*
 * Checks that the Serializable base of block data and static parts starts at the object's own
 * address, and that copies of a MultiTree share their leaves.
 */
#include "tqsolver/solution.h"

#include <gtest/gtest.h>

#include <stdexcept>

// The bridge reads the workspaces of blocks and static parts as their serializable base.
TEST(SolutionParts, SerializableBaseLiesAtOffsetZero)
{
    SolutionBlockData block(false);
    SolutionStatic part;
    const vnbase::Serializable& blockBase = block;
    const vnbase::Serializable& partBase = part;
    EXPECT_EQ(static_cast<const void*>(&blockBase), static_cast<const void*>(&block));
    EXPECT_EQ(static_cast<const void*>(&partBase), static_cast<const void*>(&part));
}

TEST(MultiTree, CopiesShareTheSlots)
{
    MultiTree<int, 1> tree(3);
    const MultiTree<int, 1> copy = tree;
    // Filled after the copy was made, so finding 7 there proves that the slots are shared and not
    // merely the pointers they held.
    tree.leaf(2) = std::make_shared<int>(7);
    ASSERT_EQ(copy.size(), 3u);
    ASSERT_TRUE(copy.leaf(2));
    EXPECT_EQ(*copy.leaf(2), 7);
    EXPECT_FALSE(copy.leaf(0));
    EXPECT_THROW(copy.leaf(3), std::out_of_range);
    EXPECT_EQ((MultiTree<int, 1>().size()), 0u);
}
