/*
 * Builds BoxTree objects from small, hand-checked sets of boxes and from random ones, and compares
 * the indices a search returns with values worked out by hand or by testing each box in turn. The
 * tree's public parts (root, items, children, covers, minSize) are read directly, so the tests
 * also pin how boxes are spread over the cells. Item numbers are positions in the vector given to
 * the constructor, and empty boxes keep their position but are not found. Scaling is tested by
 * repeating searches on a tree changed in place.
 */
#include "tqgeom/boxtree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using vngeom::Box3;
using vngeom::BoxTree;
using vnvec::DVec3;

Box3 box(const DVec3& lo, const DVec3& hi)
{
    const DVec3 corners[2] = {lo, hi};
    return Box3(2, corners);
}

// Indices come out ascending and once each, so comparing with this list also demands that the tree
// returns sorted results without duplicates.
std::vector<int> bruteForce(const std::vector<Box3>& boxes, const Box3& query)
{
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
        if (boxes[i].intersects(query)) found.push_back(i);
    return found;
}

// Starts from an empty vector because calculateIntersectionsFor merges into whatever the vector
// already holds.
std::vector<int> query(const BoxTree& tree, const Box3& q)
{
    std::vector<int> found;
    tree.calculateIntersectionsFor(q, found);
    return found;
}

TEST(BoxTreeTest, FewBoxesStayInTheRootLeaf)
{
    std::vector<Box3> boxes;
    // Counting down makes item order the reverse of x order: item k spans x from 14 - k to 15.5 -
    // k. Together the boxes reach from 0 to 15.5, the longest side that minSize is derived from
    // below.
    for (int i = 14; i >= 0; --i) boxes.push_back(box(DVec3(i, 0, 0), DVec3(i + 1.5, 1, 1)));
    // The sixteenth box is empty. It is not stored, so the root keeps 15 items and stays a leaf.
    boxes.push_back(Box3());
    const BoxTree tree(boxes);
    EXPECT_EQ(tree.dim, 3);
    EXPECT_TRUE(tree.root->isLeaf());
    EXPECT_EQ(tree.root->items.size(), 15u);
    EXPECT_DOUBLE_EQ(tree.minSize, 0.009 * 15.5);
    // Item 10 spans 4 to 5.5, item 11 spans 3 to 4.5 and item 12 spans 2 to 3.5, all meeting 3.2
    // to 4.2. Item 9 starts at 5 and item 13 ends at 2.5, so both miss.
    EXPECT_EQ(query(tree, box(DVec3(3.2, 0.5, 0.5), DVec3(4.2, 2, 2))), (std::vector<int>{10, 11, 12}));
    EXPECT_TRUE(query(tree, Box3()).empty());
    EXPECT_TRUE(query(tree, box(DVec3(-5, 0, 0), DVec3(-4, 1, 1))).empty());
}

TEST(BoxTreeTest, SixteenBoxesSplitTheRootAndAreFoundOnce)
{
    std::vector<Box3> boxes;
    for (int i = 0; i < 16; ++i) boxes.push_back(box(DVec3(i, i % 4, 0), DVec3(i + 1, i % 4 + 1, 1)));
    const BoxTree tree(boxes);
    ASSERT_FALSE(tree.root->isLeaf());
    EXPECT_TRUE(tree.root->items.empty());
    // An inner root hands its items to eight children. Each item listed in a child has to meet
    // that child's cell.
    for (int k = 0; k < 8; ++k)
        for (int i : tree.root->children[k]->items) EXPECT_TRUE(boxes[i].intersects(tree.root->children[k]->box));
    const Box3 all = box(DVec3(-1, -1, -1), DVec3(20, 20, 20));
    // Neighbouring boxes touch and can belong to several cells, so an index reported once per cell
    // would fail this comparison.
    EXPECT_EQ(query(tree, all), bruteForce(boxes, all));
}

TEST(BoxTreeTest, BoxesContainingACellStayAtIt)
{
    // All boxes equal the root cell. Splitting could not separate them, so they stay at the root,
    // flagged in covers, and the children remain empty leaves.
    const Box3 cell = box(DVec3(0, 0, 0), DVec3(4, 2, 1));
    std::vector<Box3> boxes(16, cell);
    boxes.push_back(cell);
    const BoxTree tree(boxes);
    ASSERT_FALSE(tree.root->isLeaf());
    EXPECT_EQ(tree.root->items.size(), 17u);
    EXPECT_EQ(tree.root->covers.count(), 17);
    for (const auto& child : tree.root->children) {
        EXPECT_TRUE(child->items.empty());
        EXPECT_TRUE(child->isLeaf());
    }
    // Child 3 is binary 011: the upper half in x and y, the lower half in z. That gives x 2 to 4,
    // y 1 to 2 and z 0 to 0.5.
    EXPECT_EQ(tree.root->children[3]->box.getMinCoord(), DVec3(2, 1, 0));
    EXPECT_EQ(tree.root->children[3]->box.getMaxCoord(), DVec3(4, 2, 0.5));
    // The point lies in an empty child, so the 17 hits must come from the items held at the root.
    EXPECT_EQ(query(tree, box(DVec3(3, 1.5, 0.7), DVec3(3, 1.5, 0.7))).size(), 17u);
}

TEST(BoxTreeTest, PointBoxesSplitDownToTheSmallestCell)
{
    // Forty identical points cannot be separated by splitting, so only the minimum cell size ends
    // the descent. The unit box, item 40, stretches the root to side 1 and covers it, so it stays
    // there.
    std::vector<Box3> boxes(40, box(DVec3(0.001, 0.001, 0.001), DVec3(0.001, 0.001, 0.001)));
    boxes.push_back(box(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    const BoxTree tree(boxes);
    const vngeom::Node* node = tree.root.get();
    int depth = 0;
    while (!node->isLeaf()) {
        node = node->children[0].get();
        ++depth;
    }
    // With minSize 0.009, side 1/64 = 0.0156 is still too large and 1/128 = 0.0078 is small
    // enough, which takes seven halvings. The point at 0.001 lies in child 0 each time.
    EXPECT_EQ(depth, 7);
    EXPECT_LE(node->box.getMaxLength(), tree.minSize);
    EXPECT_EQ(node->items.size(), 40u);
    EXPECT_EQ(tree.root->items, std::vector<int>{40});
}

TEST(BoxTreeTest, QueriesMatchBruteForceBeforeAndAfterScaling)
{
    std::mt19937 random(21);
    std::uniform_real_distribution<double> corner(0, 10), small(0, 0.5), large(0, 6);
    std::vector<Box3> boxes;
    for (int i = 0; i < 4000; ++i) {
        const DVec3 lo(corner(random), corner(random), corner(random));
        // Every tenth box may be up to 6 long and so span many cells, while the others stay within
        // 0.5.
        auto& size = i % 10 == 0 ? large : small;
        boxes.push_back(box(lo, lo + DVec3(size(random), size(random), size(random))));
    }
    boxes[7] = Box3();
    BoxTree tree(boxes);
    std::vector<Box3> queries;
    for (int k = 0; k < 200; ++k) {
        const DVec3 lo(corner(random), corner(random), corner(random));
        queries.push_back(box(lo, lo + DVec3(small(random), small(random), small(random)) * 3));
    }
    int found = 0;
    for (const Box3& q : queries) {
        const std::vector<int> expected = bruteForce(boxes, q);
        EXPECT_EQ(query(tree, q), expected);
        found += static_cast<int>(expected.size());
    }
    // Guards against a comparison that passes only because hardly anything was hit.
    EXPECT_GT(found, 2000);
    // Halving is exact in binary floating point, so rounding does not change which boxes touch.
    tree.scale(0.5);
    for (Box3& b : boxes) b.scale(0.5);
    for (Box3 q : queries) {
        q.scale(0.5);
        EXPECT_EQ(query(tree, q), bruteForce(boxes, q));
    }
}

TEST(BoxTreeTest, ResultsMergeWithEarlierContents)
{
    const std::vector<Box3> boxes = {box(DVec3(10, 10, 10), DVec3(11, 11, 11)), box(DVec3(0, 0, 0), DVec3(1, 1, 1)),
                                     box(DVec3(5, 5, 5), DVec3(6, 6, 6)), box(DVec3(2, 2, 2), DVec3(3, 3, 3))};
    const BoxTree tree(boxes);
    // The old contents are unsorted and hold 5 twice. The query adds item 3, and the whole vector
    // comes back sorted with duplicates removed.
    std::vector<int> result = {5, 2, 5};
    tree.calculateIntersectionsFor(box(DVec3(2.5, 2.5, 2.5), DVec3(2.6, 2.6, 2.6)), result);
    EXPECT_EQ(result, (std::vector<int>{2, 3, 5}));
}

TEST(BoxTreeTest, ClosestBoxGuess)
{
    std::vector<Box3> boxes;
    for (int i = 0; i < 30; ++i) boxes.push_back(box(DVec3(3 * i, 0, 0), DVec3(3 * i + 1, 1, 1)));
    BoxTree tree(boxes);
    ASSERT_FALSE(tree.root->isLeaf());
    double distance = -1;
    // Box 10 spans x 30 to 31, so the point is 0.5 away in x and 2.5 in z. Box 11 starts at 33,
    // which is 1.5 away in x.
    EXPECT_EQ(tree.getClosestBoxGuess(DVec3(31.5, 0.5, 3.5), distance), 10);
    EXPECT_DOUBLE_EQ(distance, std::sqrt(0.25 + 6.25));
    EXPECT_EQ(tree.getClosestBoxGuess(DVec3(0.5, 0.5, 0.5), distance), 0);
    EXPECT_EQ(distance, 0);
    tree.scale(2);
    EXPECT_EQ(tree.boxes[1].getMinCoord(), DVec3(6, 0, 0));
    // The last box ended at 3 * 29 + 1 = 88, doubled to 176.
    EXPECT_EQ(tree.root->box.getMaxCoord(), DVec3(176, 2, 2));
    // Box 10 now spans x 60 to 62 and z 0 to 2, leaving only the z gap of 7 - 2 = 5.
    EXPECT_EQ(tree.getClosestBoxGuess(DVec3(61, 1, 7), distance), 10);
    EXPECT_DOUBLE_EQ(distance, 5);
}

TEST(BoxTreeTest, TreesWithoutBoxesFindNothing)
{
    for (const std::vector<Box3>& boxes : {std::vector<Box3>(), std::vector<Box3>(3, Box3())}) {
        const BoxTree tree(boxes);
        EXPECT_TRUE(tree.root->isLeaf());
        EXPECT_TRUE(tree.root->items.empty());
        EXPECT_TRUE(query(tree, box(DVec3(-1e9, -1e9, -1e9), DVec3(1e9, 1e9, 1e9))).empty());
        // Starting from 0 proves that the call itself writes the infinity that goes with index -1.
        double distance = 0;
        EXPECT_EQ(tree.getClosestBoxGuess(DVec3(0, 0, 0), distance), -1);
        EXPECT_TRUE(std::isinf(distance) && distance > 0);
    }
}

}  // namespace
