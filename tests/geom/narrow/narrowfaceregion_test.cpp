/*
 * Checks the value types that describe narrow places by edge points, and the copy cache that
 * update-copy objects inherit. The first two tests fix how edge points and point pairs order and
 * compare. The last builds a small diamond of nodes whose copy and clear calls recurse through
 * their children, to show that one shared node yields one shared copy until the caches are cleared
 * from the root.
 */
#include "tqgeom/narrowfaceregion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using vngeom::EdgePoint;
using vngeom::NarrowPointPair;

TEST(NarrowPrimitives, EdgePointsOrderExactlyAndCompareWithinATolerance)
{
    // Equality has a tolerance and the order has none, so a and b are equal and still ordered:
    // 1e-15 apart counts as equal, 1e-13 does not.
    const EdgePoint a(3, 1.0), b(3, 1.0 + 1e-15);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(EdgePoint(3, 1.0) == EdgePoint(3, 1.0 + 1e-13));
    EXPECT_FALSE(EdgePoint(3, 1.0) == EdgePoint(4, 1.0));
    EXPECT_TRUE(EdgePoint(2, 5.0) < EdgePoint(3, 0.0));
    const EdgePoint unset;
    EXPECT_EQ(unset.edge, -1);
    EXPECT_EQ(unset.param, -1.0);
    EXPECT_TRUE(unset < EdgePoint(0, 0.0));
}

TEST(NarrowPrimitives, PairsKeepTheirPointsInOrderAndSortByTypeThenDistance)
{
    // The constructor swaps the points where needed, by edge and then by parameter, so a pair
    // reads the same whichever end was given first.
    const NarrowPointPair byEdge(EdgePoint(7, 0.5), EdgePoint(4, 2.0), 1, NarrowPointPair::EdgeEdge);
    EXPECT_EQ(byEdge.first.edge, 4);
    EXPECT_EQ(byEdge.second.edge, 7);
    const NarrowPointPair byParam(EdgePoint(4, 2.0), EdgePoint(4, 1.0), 1, NarrowPointPair::EdgeEdge);
    EXPECT_EQ(byParam.first.param, 1.0);
    EXPECT_EQ(byParam.second.param, 2.0);

    std::vector<NarrowPointPair> pairs;
    pairs.emplace_back(EdgePoint(1, 0.5), EdgePoint(2, 0.5), 0.25, NarrowPointPair::EdgeEdge);
    pairs.emplace_back(EdgePoint(0, 0.0), EdgePoint(3, 1.0), 0.5, NarrowPointPair::VertexVertex);
    pairs.emplace_back(EdgePoint(2, 0.5), EdgePoint(1, 0.5), 0.25, NarrowPointPair::EdgeEdge);
    pairs.emplace_back(EdgePoint(0, 0.0), EdgePoint(2, 0.7), 0.1, NarrowPointPair::VertexEdge);
    pairs.emplace_back(EdgePoint(0, 0.0), EdgePoint(3, 1.0), 0.2, NarrowPointPair::VertexVertex);
    pairs.emplace_back(EdgePoint(1, 0.5), EdgePoint(2, 0.5), 0.25 + 1e-16, NarrowPointPair::EdgeEdge);
    pairs.emplace_back(EdgePoint(1, 0.5), EdgePoint(2, 0.6), 0.25, NarrowPointPair::EdgeEdge);
    pairs.emplace_back(EdgePoint(0, 0.0), EdgePoint(2, 0.7), 0.1, NarrowPointPair::VertexEdge);
    std::sort(pairs.begin(), pairs.end());
    for (std::size_t k = 1; k < pairs.size(); ++k) {
        EXPECT_LE(pairs[k - 1].type, pairs[k].type);
        if (pairs[k - 1].type == pairs[k].type) {
            EXPECT_LE(pairs[k - 1].squaredDistance, pairs[k].squaredDistance);
        }
    }
    // Type outranks distance: the vertex pair at 0.2 leads although a vertex-edge pair lies at
    // 0.1.
    EXPECT_EQ(pairs.front().squaredDistance, 0.2);
    // std::unique drops only neighbouring equals, so the sort must come first. Of eight pairs the
    // swapped edge pair and the repeated vertex-edge pair go, leaving six.
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    ASSERT_EQ(pairs.size(), 6u) << "the two exact duplicates collapse, the nearly equal distance stays";
    EXPECT_EQ(pairs[2].type, NarrowPointPair::VertexEdge);
    EXPECT_EQ(pairs[3].second.param, 0.5);
    EXPECT_EQ(pairs[4].second.param, 0.6);
    EXPECT_GT(pairs[5].squaredDistance, 0.25);
}

// A node of a test graph: its children are update-copy objects it references.
class Node final : public vngeom::NarrowFaceRegionsUpdateCopy {
public:
    explicit Node(std::vector<std::shared_ptr<Node>> children = {}, int stamp = 0)
        : NarrowFaceRegionsUpdateCopy(stamp), children(std::move(children))
    {
    }

    void clearCopy() override
    {
        // The recursion keeps no visited mark, so the graph must be free of cycles; a shared child
        // is cleared once per parent.
        clearOwnCopy();
        for (const auto& c : children) c->clearCopy();
    }
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override
    {
        std::vector<std::shared_ptr<Node>> copies;
        // Asks the child for getCopy, not makeCopy: the second parent of a shared child then
        // receives the cached copy instead of a new one.
        for (const auto& c : children) copies.push_back(std::static_pointer_cast<Node>(c->getCopy()));
        return std::make_shared<Node>(copies);
    }

    std::vector<std::shared_ptr<Node>> children;
};

TEST(NarrowPrimitives, UpdateStampsAndMemoisedCopiesKeepSharing)
{
    const auto fresh = std::make_shared<Node>();
    EXPECT_EQ(fresh->stepUpdateStamp(), 1);
    EXPECT_EQ(std::make_shared<Node>(std::vector<std::shared_ptr<Node>>{}, 4)->stepUpdateStamp(), 5);

    const auto shared = std::make_shared<Node>();
    const auto left = std::make_shared<Node>(std::vector<std::shared_ptr<Node>>{shared});
    const auto right = std::make_shared<Node>(std::vector<std::shared_ptr<Node>>{shared});
    const auto root = std::make_shared<Node>(std::vector<std::shared_ptr<Node>>{left, right}, 3);

    const auto copy = std::static_pointer_cast<Node>(root->getCopy());
    EXPECT_EQ(root->getCopy(), copy) << "memoised";
    EXPECT_NE(copy, root);
    EXPECT_EQ(copy->getUpdateStamp(), 0);
    EXPECT_FALSE(copy->getCopyCache());
    ASSERT_EQ(copy->children.size(), 2u);
    EXPECT_NE(copy->children[0], left);
    EXPECT_EQ(copy->children[0]->children[0], copy->children[1]->children[0]) << "one copy of the shared node";
    EXPECT_NE(copy->children[0]->children[0], shared);

    root->clearCopy();
    EXPECT_FALSE(shared->getCopyCache()) << "cleared through the graph";
    const auto again = root->getCopy();
    // The old copy is still held here, so a new object cannot reuse its address and comparing the
    // pointers is meaningful.
    EXPECT_NE(again, copy);
}

}  // namespace
