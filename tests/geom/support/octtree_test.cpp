/*
 * Checks the oct tree that finds triangles, segments and points near a place. The trees cover the
 * cube [-1, 1]^3 in most tests, so that expected cells can be computed by hand, and the helpers
 * walk the public cells and compare what each leaf lists with distances computed afresh. The tests
 * follow the life of a tree: its local frame, adding and splitting, removing and reusing slots,
 * then the geometric functions underneath. Tolerances and limits appear as exact powers of two
 * where the cells do.
 */
#include "tqgeom/octtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

// Points of triangles built one by one, for a tree whose local frame is the caller's frame.
struct Soup {
    // A test adds all its points before it makes the tree, since the tree derives its local points
    // from this list at construction.
    std::vector<DVec3> pts;

    MeshTri tiny(const DVec3& c, double eps = 1e-3)
    {
        // Taken before the insert, so it is the number of the first new corner; the three corners
        // follow one another.
        const int n = static_cast<int>(pts.size());
        pts.insert(pts.end(), {c, c + DVec3(eps, 0, 0), c + DVec3(0, eps, 0)});
        return MeshTri(n, n + 1, n + 2);
    }
    int point(const DVec3& p)
    {
        pts.push_back(p);
        return static_cast<int>(pts.size()) - 1;
    }
};

// A tree over the cube [-1, 1]^3, so that local and caller's coordinates agree.
OctTree unitTree(const Soup& soup) { return OctTree(-1, 1, -1, 1, -1, 1, 0, soup.pts, true); }

// Four spots deep in each octant, 32 in all.
std::vector<DVec3> octantSpots()
{
    std::vector<DVec3> spots;
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 4; ++j) {
            DVec3 c;
            // Bit 0, 1 and 2 of k choose the sign on x, y and z, the same order as the children of
            // a cell. For k = 5 and j = 2 the spot is (0.8, -0.81, 0.82), well outside the spheres
            // of the seven other children.
            for (int axis = 0; axis < 3; ++axis)
                c[axis] = ((k >> axis) & 1 ? 1 : -1) * (0.7 + 0.05 * j + 0.01 * axis);
            spots.push_back(c);
        }
    return spots;
}

bool cellHolds(const OctTree& tree, const OctTree::SubOct& cell, int slot)
{
    DVec2 st;
    // A cell claims what comes strictly nearer to its centre than its sphere, not what lies in its
    // cube, so one triangle can belong to several neighbouring cells.
    return OctTree::trianglePointDistance2(tree.localPoints, tree.triangles[slot], cell.center, st) < cell.r2;
}

bool listed(const OctTree::SubOct& cell, int slot)
{
    return std::find(cell.tris.begin(), cell.tris.end(), slot) != cell.tris.end();
}

void cellCounts(const OctTree& tree, int expectedCells, int expectedEmptyLeaves)
{
    // Starts at -1, a value no tree can have, so a count that is never written fails the check.
    int cells = -1, empty = -1;
    tree.calculate(cells, empty);
    EXPECT_EQ(cells, expectedCells);
    EXPECT_EQ(empty, expectedEmptyLeaves);
}

TEST(OctTreeTest, LocalFrame)
{
    // A flat set: z widened to 1/50 of the largest extent with its lower bound kept.
    const std::vector<DVec3> flat = {{0, 0, 5}, {10, 0, 5}, {0, 4, 5}, {10, 4, 5}};
    // The largest extent is 10, so z is widened to 0.2, from 5 to 5.2. The points keep the lower
    // bound and therefore lie at -1 and not in the middle.
    const OctTree tree(flat, false);
    EXPECT_EQ(tree.origPoints, &flat);
    EXPECT_FALSE(tree.sharedVertexTouch);
    ASSERT_EQ(tree.getNumPoints(), 4);
    for (const DVec3& p : tree.localPoints) EXPECT_NEAR(p[2], -1, 1e-12);
    EXPECT_DOUBLE_EQ(tree.localPoints[0][0], -1);
    EXPECT_DOUBLE_EQ(tree.localPoints[3][0], 1);
    // The aspect is the ratio of the largest scale to the smallest, here 10 / 0.2.
    EXPECT_DOUBLE_EQ(tree.localPoints[3][1], 1);
    // Scales 2 / 10, 2 / 4 and 2 / 0.2.
    EXPECT_DOUBLE_EQ(tree.aspect, 50);

    // No points, or one point: extent 1 on every axis, a finite frame.
    const std::vector<DVec3> none, one = {{3, 4, 5}};
    const OctTree empty(none, true), single(one, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(empty.scale[i], 2);
        EXPECT_EQ(empty.shift[i], 0);
        EXPECT_EQ(single.scale[i], 2);
    }
    // A single point becomes the middle of its cube, unlike the flat z above, which keeps its
    // lower bound.
    EXPECT_EQ(single.localPoints[0], DVec3(0, 0, 0));
    EXPECT_EQ(empty.aspect, 1);

    // Points in the tree's cube, or one beyond it.
    EXPECT_TRUE(tree.pointsInCube);
    EXPECT_TRUE(OctTree(0, 10, 0, 4, 5, 5, 0, flat, true).pointsInCube);
    // With x ending at 9, the points at x = 10 map beyond 1 and the flag must turn false.
    EXPECT_FALSE(OctTree(0, 9, 0, 4, 5, 5, 0, flat, true).pointsInCube);
}

TEST(OctTreeTest, AFreshTreeIsOneEmptyLeaf)
{
    const std::vector<DVec3> pts = {{0, 0, 0}, {1, 1, 1}};
    const OctTree tree(pts, true);
    cellCounts(tree, 1, 1);
    // The sphere passes through the corners of the cube: the squared half diagonal is 1 + 1 + 1 =
    // 3, and the tolerance is added on top.
    EXPECT_EQ(tree.root.r2, 3 + tree.tol);
    EXPECT_EQ(tree.root.halfSize, 1);
    const OctTree blank;
    EXPECT_TRUE(blank.sharedVertexTouch);
    EXPECT_EQ(blank.origPoints, nullptr);
    // The seventh argument may be 0, as in unitTree, but not negative.
    EXPECT_THROW(OctTree(-1, 1, -1, 1, -1, 1, -1, pts, true), std::length_error);
}

TEST(OctTreeTest, TheThirtySecondTriangleSplitsALeaf)
{
    Soup soup;
    std::vector<MeshTri> tris;
    for (const DVec3& c : octantSpots()) tris.push_back(soup.tiny(c));
    OctTree tree = unitTree(soup);
    // The returned slot counts up from 0 and has nothing to do with the id passed in, which is why
    // the ids start at 100.
    for (int i = 0; i < 31; ++i) EXPECT_EQ(tree.addTriangle(tris[i], 100 + i, false), i);
    EXPECT_TRUE(tree.root.isLeaf());
    EXPECT_EQ(tree.root.tris.size(), 31);
    // One more triangle brings the leaf to its limit of 32. The spots lie four to an octant, so
    // the split has something to separate.
    tree.addTriangle(tris[31], 131, true);
    ASSERT_EQ(tree.root.children.size(), 8u);
    EXPECT_TRUE(tree.root.tris.empty());
    for (int k = 0; k < 8; ++k) {
        const OctTree::SubOct& child = tree.root.children[k];
        EXPECT_EQ(child.halfSize, 0.5);
        // Halving the cube quarters the squared radius, and the tolerance is added anew at each
        // level, so it does not shrink with the cells.
        EXPECT_EQ(child.r2, tree.root.r2 / 4 + tree.tol);
        EXPECT_EQ(child.center, DVec3(k & 1 ? 0.5 : -0.5, k & 2 ? 0.5 : -0.5, k & 4 ? 0.5 : -0.5));
        EXPECT_EQ(child.tris.size(), 4);
        // Checked both ways: no triangle in the sphere is missing and none outside it is listed.
        for (int slot = 0; slot < 32; ++slot) EXPECT_EQ(listed(child, slot), cellHolds(tree, child, slot));
    }
    EXPECT_EQ(tree.triangles[31].flags, OctTree::Triangle::INSIDE);
    EXPECT_EQ(tree.triangles[5].id, 105);
    // The root and its eight children, none of them empty.
    cellCounts(tree, 9, 0);
}

TEST(OctTreeTest, ALeafAtDepthElevenNeverSplits)
{
    // 40 distinct triangles closer together than a cell of depth 11.
    Soup soup;
    std::vector<MeshTri> tris;
    // The triangles are spread over only 3.9e-6, while a cell at depth 11 has the half size 1 /
    // 2048, about 4.9e-4, so no split on the way down can part them.
    for (int i = 0; i < 40; ++i) tris.push_back(soup.tiny(DVec3(0.3001, 0.2003 + 1e-7 * i, -0.4007), 1e-5));
    OctTree tree = unitTree(soup);
    int slot = 0;
    for (int i = 0; i < 40; ++i) slot = tree.addTriangle(tris[i], i, false);
    EXPECT_EQ(slot, 39);
    std::vector<OctTree::SubOct*> cells;
    ASSERT_TRUE(tree.root.findTriIx(slot, cells));
    double smallest = 1;
    for (const OctTree::SubOct* cell : cells) {
        // findTriIx also returns the inner cells above the leaves; only leaves hold lists worth
        // checking.
        if (!cell->isLeaf()) continue;
        smallest = std::min(smallest, cell->halfSize);
        if (cell->halfSize == 1.0 / 2048) {
            EXPECT_EQ(cell->tris.size(), 40);
        }
    }
    // Halving is exact in binary, so the sizes can be compared without a tolerance.
    EXPECT_EQ(smallest, 1.0 / 2048);
}

TEST(OctTreeTest, CopiesOfOneItemStayInOneLeaf)
{
    // Copies of one large triangle, also with its corners in another order or as other points,
    // of one segment and of one point: no split separates them, so none is made.
    Soup soup;
    const int a = soup.point({-0.9, -0.8, 0.1}), b = soup.point({0.9, -0.7, 0.2}), c = soup.point({0.1, 0.9, -0.3});
    // The same place as a under another number, so that copies must be recognised by coordinates
    // and not by point numbers.
    const int a2 = soup.point(soup.pts[a]), d = soup.point({0.2, 0.9, -0.3});
    // Two shells of 32 tiny triangles each, 64 distinct shapes in all, added later to force a
    // split.
    std::vector<MeshTri> spread;
    for (double f : {1.0, 0.9})
        for (const DVec3& spot : octantSpots()) spread.push_back(soup.tiny(f * spot));
    for (int copies : {32, 64}) {
        OctTree tree = unitTree(soup);
        for (int i = 0; i < copies; ++i) {
            // The three variants are the same triangle: as given, turned and using the copied
            // corner, and with two corners swapped.
            tree.addTriangle(i % 3 == 0 ? MeshTri(a, b, c) : i % 3 == 1 ? MeshTri(c, a2, b) : MeshTri(b, a, c), i, false);
            tree.addSegment(a, c, i);
            tree.addPoint(b, i);
        }
        // And a neighbour along an edge, which no split separates from them near that edge.
        tree.addTriangle(MeshTri(a, b, d), copies, false);
        // The list is far beyond 32 entries by now, yet the root must still be a leaf, because a
        // split would only copy the whole list into the children.
        cellCounts(tree, 1, 0);
        EXPECT_EQ(tree.root.tris.size(), copies + 1);
        // Distinct triangles split the leaf once it holds 32 shapes, when its list is 128 long.
        for (const MeshTri& t : spread) tree.addTriangle(t, 0, false);
        ASSERT_FALSE(tree.root.isLeaf()) << copies;
        int cells = 0, empty = 0;
        tree.calculate(cells, empty);
        // The copies fill many cells, so a tree that went on splitting around them would show up
        // here as a large count.
        EXPECT_LT(cells, 100) << copies;
    }
}

// Every leaf lists exactly the triangles whose distance from the centre of the leaf and of each
// of its ancestors is below that cell's r2.
void checkLeaves(const OctTree& tree, const OctTree::SubOct& cell, std::vector<int> held, int& leaves)
{
    // The list is passed by value and shrinks on the way down, so each child starts with what
    // passed its ancestors. The slots stay in ascending order, so only the leaf's own list needs
    // sorting before the comparison.
    std::erase_if(held, [&](int slot) { return !cellHolds(tree, cell, slot); });
    if (!cell.isLeaf()) {
        for (const OctTree::SubOct& child : cell.children) checkLeaves(tree, child, held, leaves);
        return;
    }
    ++leaves;
    std::vector<int> listedSlots(cell.tris.begin(), cell.tris.end());
    std::sort(listedSlots.begin(), listedSlots.end());
    // Compared as vectors, so a slot listed twice in one leaf fails too.
    EXPECT_EQ(listedSlots, held);
}

TEST(OctTreeTest, ManyTrianglesLieInEveryLeafTheirDistanceGives)
{
    // A fixed seed repeats the same triangles on every run with the same library.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(-1, 1), size(0, 0.05);
    Soup soup;
    std::vector<MeshTri> tris;
    for (int i = 0; i < 3000; ++i) {
        const DVec3 c(unit(random), unit(random), unit(random));
        // Every fiftieth triangle is large and reaches into many cells; the others stay small
        // enough to sit in a few.
        const double s = i % 50 == 0 ? 0.6 : size(random);
        const DVec3 a = c + s * DVec3(unit(random), unit(random), unit(random));
        // Some collinear and some with coinciding corners.
        const DVec3 b = i % 17 == 0 ? c + 2 * (a - c) : i % 19 == 0 ? c : c + s * DVec3(unit(random), unit(random), unit(random));
        // The corners are entered in the order c, a, b, which the numbers n, n + 1 and n + 2 rely
        // on.
        const int n = soup.point(c);
        soup.point(a);
        soup.point(b);
        tris.emplace_back(n, n + 1, n + 2);
    }
    OctTree tree = unitTree(soup);
    for (int i = 0; i < static_cast<int>(tris.size()); ++i) tree.addTriangle(tris[i], i, false);
    std::vector<int> all(tris.size());
    for (int i = 0; i < static_cast<int>(all.size()); ++i) all[i] = i;
    int leaves = 0;
    checkLeaves(tree, tree.root, all, leaves);
    // Guards the check itself: a tree that never split would pass the comparison with a single
    // leaf.
    EXPECT_GT(leaves, 500);
}

// The half size of the smallest leaf.
double smallestLeaf(const OctTree::SubOct& cell)
{
    double smallest = cell.halfSize;
    // Children are half as large as their parent, so the minimum is reached at a leaf even though
    // inner cells take part.
    for (const OctTree::SubOct& child : cell.children) smallest = std::min(smallest, smallestLeaf(child));
    return smallest;
}

TEST(OctTreeTest, SplitsEndWhateverTheTolerance)
{
    // Distinct tiny triangles, segments and point items in one spot. Below 7.5e-7 the tolerance
    // lets r2 fall under the split limit; above it r2 stays over the limit at every depth, and
    // splits end where a split no longer shrinks r2 to 3/4 of it.
    Soup soup;
    std::vector<MeshTri> tris;
    for (int i = 0; i < 64; ++i) tris.push_back(soup.tiny(DVec3(0.3001, 0.2003 + 1e-7 * i, -0.4007), 1e-5));
    // Stands upright through the cluster: its x of 0.300105 lies halfway along the tiny triangles,
    // which reach from 0.3001 to 0.30011.
    const MeshTri across(soup.point({0.300105, 0.2, -0.5}), soup.point({0.300105, 0.2, -0.3}),
                         soup.point({0.300105, 0.21, -0.4}));
    // A vertical segment through the cluster. It pierces triangles 0 to about 40, because each
    // following one starts 1e-7 further along y.
    const DVec3 down(0.300103, 0.200304, -0.5), up(0.300103, 0.200304, -0.3);
    // With tolerance 1 the root has r2 = 4 and its children 4 / 4 + 1 = 2. Another split would
    // give 2 / 4 + 1 = 1.5, exactly 3/4 of 2, so depth 1 is the last. An infinite tolerance keeps
    // r2 infinite and the root whole.
    const struct {
        double tol, smallest;
    } cases[] = {{5e-7, 1.0 / 4096}, {1e-6, 1.0 / 4096}, {1e-4, 1.0 / 256}, {1, 0.5},
                 {std::numeric_limits<double>::infinity(), 1}};
    for (const auto& c : cases) {
        OctTree tree = unitTree(soup);
        tree.tol = c.tol;
        // The radii derive from the tolerance, so the tree is set up again after changing it and
        // before anything is added.
        tree.init(-1, 1, -1, 1, -1, 1, soup.pts);
        for (int i = 0; i < 64; ++i) {
            tree.addTriangle(tris[i], i, false);
            tree.addSegment(tris[i][0], tris[i][1], i);
            tree.addPoint(tris[i][2], i);
        }
        EXPECT_EQ(smallestLeaf(tree.root), c.smallest) << c.tol;
        std::vector<int> all(64);
        for (int i = 0; i < 64; ++i) all[i] = i;
        int leaves = 0;
        checkLeaves(tree, tree.root, all, leaves);

        // The queries find what every stored triangle's own test finds.
        OctTree::Triangle query;
        query.nodes = across;
        // The query is not stored in the tree, so it has to be prepared from its nodes before it
        // can be tested against stored triangles.
        query.init(tree);
        OctTree::TriangleHits touching;
        tree.checkIntersection(across, touching);
        OctTree::CrossingHits crossing;
        tree.checkIntersection(down, up, crossing);
        // Sets of slot and type make the comparison independent of the order in which cells are
        // visited.
        std::set<std::pair<int, int>> touched, crossed, expectTouched, expectCrossed;
        for (const auto& h : touching) touched.insert({h.tri, h.type});
        for (const auto& h : crossing) crossed.insert({h.tri, h.type});
        const OctTree::LocalSegment seg(down, up);
        for (int slot = 0; slot < 64; ++slot) {
            double param;
            // A type of 0 means no contact and is left out of the expected set.
            if (const int type = tree.triangleIntersection(query, tree.triangles[slot])) expectTouched.insert({slot, type});
            if (const int type = tree.segmentTriangleIntersection(tree.triangles[slot], seg, param))
                expectCrossed.insert({slot, type});
        }
        EXPECT_EQ(touched, expectTouched) << c.tol;
        EXPECT_EQ(crossed, expectCrossed) << c.tol;
        // Equal sizes show that each hit is reported once, although a triangle may be listed in
        // several leaves.
        EXPECT_EQ(touching.size(), touched.size()) << c.tol;
        EXPECT_EQ(crossing.size(), crossed.size()) << c.tol;
        // Without these two checks a pair of empty results would also count as agreement.
        EXPECT_FALSE(touched.empty()) << c.tol;
        EXPECT_GT(crossed.size(), 30u) << c.tol;
    }
}

TEST(OctTreeTest, ReAddingATriangleChangesNoLeafThatHoldsIt)
{
    Soup soup;
    const MeshTri tri = soup.tiny(DVec3(0.1, 0.1, 0.1));
    OctTree tree = unitTree(soup);
    // The tree does not merge equal triangles: each addition gets a slot of its own.
    const int a = tree.addTriangle(tri, 0, false);
    const int b = tree.addTriangle(tri, 0, false);
    EXPECT_NE(a, b);
    tree.root.reAddTriangle(tree, a);
    EXPECT_EQ(tree.root.tris.size(), 2);
}

TEST(OctTreeTest, FreedSlotsAreReusedLastInFirstOut)
{
    Soup soup;
    std::vector<MeshTri> tris;
    for (int i = 0; i < 10; ++i) tris.push_back(soup.tiny(DVec3(-0.9 + 0.15 * i, 0.2, 0.3)));
    OctTree tree = unitTree(soup);
    for (const MeshTri& t : tris) tree.addTriangle(t, 0, false);
    // Slots 3 and 7 are freed in this order, so they are handed out as 7, then 3. Only then does
    // the list of triangles grow, to slot 10; the other slots keep their numbers throughout.
    tree.removeTriangle(3);
    tree.removeTriangle(7);
    EXPECT_TRUE(tree.triangles[3].isRemoved());
    EXPECT_FALSE(listed(tree.root, 3));
    EXPECT_EQ(tree.addTriangle(tris[0], 0, false), 7);
    EXPECT_EQ(tree.addTriangle(tris[0], 0, false), 3);
    EXPECT_EQ(tree.addTriangle(tris[0], 0, false), 10);
    EXPECT_FALSE(tree.triangles[3].isRemoved());
}

TEST(OctTreeTest, RemovingAFreeSlotChangesNothing)
{
    Soup soup;
    const MeshTri tri = soup.tiny(DVec3(0.5, 0.5, 0.5));
    OctTree tree = unitTree(soup);
    tree.addTriangle(tri, 0, false);
    tree.addTriangle(tri, 0, false);
    tree.removeTriangle(0);
    // Freeing slot 0 twice must not enter it twice, or two later triangles would be given the same
    // slot. The numbers -1 and 2 lie outside the two slots in use.
    tree.removeTriangle(0);
    tree.removeTriangle(-1);
    tree.removeTriangle(2);
    EXPECT_EQ(tree.freeSlots, std::vector<int>{0});
    EXPECT_EQ(tree.addTriangle(tri, 0, false), 0);
    EXPECT_EQ(tree.addTriangle(tri, 0, false), 2);
    EXPECT_EQ(tree.root.tris.size(), 3);
}

TEST(OctTreeTest, RemovingEveryTriangleCollapsesTheRoot)
{
    Soup soup;
    std::vector<MeshTri> tris;
    for (const DVec3& c : octantSpots()) tris.push_back(soup.tiny(c));
    OctTree tree = unitTree(soup);
    for (const MeshTri& t : tris) tree.addTriangle(t, 0, false);
    ASSERT_FALSE(tree.root.isLeaf());
    // After 31 removals seven octants are empty, but the last triangle still keeps the root split;
    // the children go only when nothing is left under them.
    for (int slot = 0; slot < 31; ++slot) tree.removeTriangle(slot);
    EXPECT_FALSE(tree.root.isLeaf());
    tree.removeTriangle(31);
    EXPECT_TRUE(tree.root.isLeaf());
    cellCounts(tree, 1, 1);
}

TEST(OctTreeTest, FindTriIxListsEachAncestorAfterItsFirstHoldingSubtree)
{
    Soup soup;
    std::vector<MeshTri> tris;
    for (const DVec3& c : octantSpots()) tris.push_back(soup.tiny(c));
    // Around the centre, in the sphere of every child of the root.
    const MeshTri middle = soup.tiny(DVec3(-1e-3, -1e-3, 0), 3e-3);
    // Near the centre of child 2 alone: the squared distance to the next centres is at least 1,
    // above the 0.75 of their spheres.
    const MeshTri corner = soup.tiny(DVec3(-0.5, 0.55, -0.5));
    OctTree tree = unitTree(soup);
    for (const MeshTri& t : tris) tree.addTriangle(t, 0, false);
    const int m = tree.addTriangle(middle, 0, false);
    const int c = tree.addTriangle(corner, 0, false);
    // Taken after the last addition, because a change of the tree could move the cells these
    // pointers refer to.
    OctTree::SubOct* children = tree.root.children.data();

    std::vector<OctTree::SubOct*> cells;
    EXPECT_TRUE(tree.root.findTriIx(c, cells));
    EXPECT_EQ(cells, (std::vector<OctTree::SubOct*>{&children[2], &tree.root}));

    cells.clear();
    EXPECT_TRUE(tree.root.findTriIx(m, cells));
    // The root follows the first child that holds the triangle and comes before the other
    // children; an ancestor is entered once, whatever the number of children that hold it.
    std::vector<OctTree::SubOct*> expected = {&children[0], &tree.root};
    for (int k = 1; k < 8; ++k) expected.push_back(&children[k]);
    EXPECT_EQ(cells, expected);

    cells.clear();
    EXPECT_FALSE(tree.root.findTriIx(99, cells));
    EXPECT_TRUE(cells.empty());
}

TEST(OctTreeTest, SegmentsAndPointItemsSplitLeavesToo)
{
    Soup soup;
    std::vector<int> ends;
    for (const DVec3& c : octantSpots()) ends.push_back(soup.point(c));
    const int far = soup.point(DVec3(0.9, 0.9, 0.9));
    OctTree tree = unitTree(soup);
    for (int i = 0; i < 31; ++i) tree.addSegment(ends[i], ends[i], i);
    EXPECT_EQ(tree.root.segs.size(), 31u);
    // A segment of length zero enters the cells whose spheres hold its end point.
    tree.addSegment(ends[31], ends[31], 31);
    ASSERT_EQ(tree.root.children.size(), 8u);
    EXPECT_TRUE(tree.root.segs.empty());
    for (const OctTree::SubOct& child : tree.root.children) {
        for (int number : child.segs) {
            // Segment i was made from ends[i], so the number in the leaf also indexes ends.
            const DVec3& p = soup.pts[ends[number]];
            EXPECT_LT((p - child.center).norm2(), child.r2);
        }
        EXPECT_EQ(child.segs.size(), 4u);
    }
    // Added after the counts of four were checked, since this long segment need not stay within
    // one octant.
    tree.addSegment(ends[0], far, 32);
    EXPECT_EQ(tree.segments.size(), 33u);
    EXPECT_EQ(tree.segments[32].p1, far);

    OctTree points = unitTree(soup);
    // The tags are the negated numbers, so an item's tag cannot be mistaken for its place in
    // pointItems.
    for (int i = 0; i < 32; ++i) points.addPoint(ends[i], -i);
    ASSERT_EQ(points.root.children.size(), 8u);
    EXPECT_TRUE(points.root.pts.empty());
    for (const OctTree::SubOct& child : points.root.children) EXPECT_EQ(child.pts.size(), 4u);
    EXPECT_EQ(points.pointItems[5].tag, -5);
    // Neither kind counts towards the empty leaves.
    cellCounts(points, 9, 8);
}

// Every leaf keeps, in list order, the point items whose current local points lie in its cube
// (within 1e-9), each with its point and local point; as entered, a point in the root cube is in
// one at least.
void checkPointCopies(const OctTree& tree, const OctTree::SubOct& cell, std::vector<int>& copied)
{
    std::vector<int> inCube;
    for (int number : cell.pts) {
        const DVec3 d = tree.localPoints[tree.pointItems[number].point] - cell.center;
        // Tests the cube by the largest coordinate difference. The list of items goes by the
        // sphere instead, so some listed items lie outside the cube and get no copy.
        if (std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])}) <= cell.halfSize + 1e-9) inCube.push_back(number);
    }
    ASSERT_EQ(cell.ptCopies.size(), inCube.size());
    for (std::size_t k = 0; k < inCube.size(); ++k) {
        const OctTree::PointCopy& copy = cell.ptCopies[k];
        EXPECT_EQ(copy.number, inCube[k]);
        EXPECT_EQ(copy.point, tree.pointItems[copy.number].point);
        EXPECT_EQ(copy.local, tree.localPoints[copy.point]);
        // A point on a common face of two cubes is collected twice; the caller removes such
        // repeats.
        copied.push_back(copy.number);
    }
    for (const OctTree::SubOct& child : cell.children) checkPointCopies(tree, child, copied);
}

void checkPointCopies(const OctTree& tree, bool asEntered)
{
    std::vector<int> copied;
    checkPointCopies(tree, tree.root, copied);
    std::sort(copied.begin(), copied.end());
    copied.erase(std::unique(copied.begin(), copied.end()), copied.end());
    std::vector<int> inRoot;
    for (int number = 0; number < static_cast<int>(tree.pointItems.size()); ++number) {
        const DVec3& p = tree.localPoints[tree.pointItems[number].point];
        if (std::max({std::abs(p[0]), std::abs(p[1]), std::abs(p[2])}) <= 1) inRoot.push_back(number);
    }
    // Once the frame has changed, the leaves still list the items they were given in the old one,
    // so a point may lie in a cube whose leaf does not list it. Then only the rule within each
    // leaf is checked.
    if (asEntered) {
        EXPECT_EQ(copied, inRoot);
    }
}

TEST(OctTreeTest, LeavesFollowTheLocalPointsOfTheirPointItems)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(-1, 1);
    Soup soup;
    for (int i = 0; i < 500; ++i) soup.point({unit(random), unit(random), unit(random)});
    OctTree tree = unitTree(soup);
    for (int i = 0; i < 500; ++i) tree.addPoint(i, i);
    ASSERT_FALSE(tree.root.isLeaf());
    checkPointCopies(tree, true);
    // The new box rescales the local points without entering the items again: x is now (x - 0.5) *
    // 0.4, which moves 1 to 0.2. The copies in the leaves must follow.
    tree.init(-2, 3, -1, 1, 0, 4, soup.pts);
    checkPointCopies(tree, false);
}

TEST(OctTreeTest, NormalsOfDegenerateTriangles)
{
    Soup soup;
    // The coordinates are binary fractions and b - o is exactly four times a - o, so the cross
    // product of the collinear cases is exactly zero and not merely small.
    const int o = soup.point(DVec3(0.125, 0.25, 0.375));
    const int a = soup.point(DVec3(0.25, 0.3125, 0.375));
    const int b = soup.point(DVec3(0.625, 0.5, 0.375));
    const int q = soup.point(DVec3(0.125, 0.25, 0.875));
    OctTree tree = unitTree(soup);
    struct Case {
        MeshTri tri;
        DVec3 longer;  // the edge the normal is perpendicular to, or zero
    };
    const Case cases[] = {
        {MeshTri(o, o, o), DVec3()},
        {MeshTri(o, a, b), soup.pts[b] - soup.pts[o]},  // collinear, the second edge longer
        {MeshTri(o, b, a), soup.pts[b] - soup.pts[o]},
        {MeshTri(o, q, q), soup.pts[q] - soup.pts[o]},
    };
    for (const Case& c : cases) {
        const DVec3 n = tree.triangles[tree.addTriangle(c.tri, 0, false)].normal;
        EXPECT_NEAR(n.norm(), 1, 1e-15);
        // When all corners coincide there is no edge to be perpendicular to, and a fixed axis
        // serves as the normal.
        if (c.longer.norm2() == 0)
            EXPECT_EQ(n, DVec3(1, 0, 0));
        else
            EXPECT_NEAR(dot(n, c.longer), 0, 1e-15);
    }
    // With a proper triangle the direction counts as well: the normal follows the order of the
    // corners and is not only perpendicular.
    const DVec3 n = tree.triangles[tree.addTriangle(MeshTri(o, a, q), 0, false)].normal;
    const DVec3 expected = vnvec::cross(soup.pts[a] - soup.pts[o], soup.pts[q] - soup.pts[o]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], expected[i] / expected.norm(), 1e-15);
}

// The distance by the plane and the three edges, independent of the regions.
double bruteTrianglePointDistance2(const DVec3& p0, const DVec3& p1, const DVec3& p2, const DVec3& q)
{
    const auto segment = [&](const DVec3& a, const DVec3& b) {
        const DVec3 d = b - a;
        // Clamping keeps the foot between the ends. The edge must have a length, which holds for
        // the callers as they skip nearly flat triangles.
        const double u = std::clamp(dot(q - a, d) / d.norm2(), 0.0, 1.0);
        return (a + u * d - q).norm2();
    };
    double best = std::min({segment(p0, p1), segment(p1, p2), segment(p2, p0)});
    const DVec3 n = vnvec::cross(p1 - p0, p2 - p0);
    // Dividing by the squared length lets the unnormalised n serve as the step. For the unit right
    // triangle and q = (0.25, 0.25, 2), h is 2, the foot (0.25, 0.25, 0) and the squared distance
    // 4.
    const double h = dot(q - p0, n) / n.norm2();
    const DVec3 foot = q - h * n;
    const auto side = [&](const DVec3& a, const DVec3& b) { return dot(vnvec::cross(b - a, foot - a), n) >= 0; };
    // The plane's distance counts only if the foot is inside all three edges; elsewhere the
    // nearest point is on an edge, which best already covers.
    if (side(p0, p1) && side(p1, p2) && side(p2, p0)) best = std::min(best, (foot - q).norm2());
    return best;
}

TEST(OctTreeTest, TrianglePointDistanceInEveryRegion)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(-1, 1);
    const auto point = [&] { return DVec3(coord(random), coord(random), coord(random)); };
    int checked = 0;
    for (int k = 0; k < 40; ++k) {
        const DVec3 p0 = point(), p1 = point(), p2 = point();
        const DVec3 e0 = p1 - p0, e1 = p2 - p0, n = vnvec::cross(e0, e1);
        if (n.norm() < 1e-2) continue;
        // Query points over the (s, t) plane from -1 to 2, off the plane: all seven regions.
        for (double s = -1; s <= 2; s += 0.25)
            for (double t = -1; t <= 2; t += 0.25) {
                const DVec3 q = p0 + s * e0 + t * e1 + coord(random) * n;
                DVec2 st;
                const double d2 = OctTree::trianglePointDistance2(p0, p1, p2, q, st);
                const double brute = bruteTrianglePointDistance2(p0, p1, p2, q);
                ASSERT_NEAR(d2, brute, 1e-9 * (1 + brute)) << "s " << s << " t " << t;
                EXPECT_GE(st[0], -1e-12);
                EXPECT_GE(st[1], -1e-12);
                EXPECT_LE(st[0] + st[1], 1 + 1e-12);
                // Rebuilds the closest point from the returned parameters, so that they are tied
                // to the distance and not just to their range.
                EXPECT_NEAR((p0 + st[0] * e0 + st[1] * e1 - q).norm2(), d2, 1e-9 * (1 + d2));
                ++checked;
            }
    }
    // Nearly flat triangles are skipped above, so this makes sure that enough were left to test.
    EXPECT_GT(checked, 1000);
    // The form over a point list reads the triangle's corners.
    const std::vector<DVec3> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    OctTree::Triangle t;
    t.nodes = MeshTri(0, 1, 2);
    DVec2 st;
    EXPECT_DOUBLE_EQ(OctTree::trianglePointDistance2(pts, t, DVec3(0.25, 0.25, 2), st), 4);
    EXPECT_EQ(st, DVec2(0.25, 0.25));
}

TEST(OctTreeTest, SphereSegmentIntersect)
{
    const OctTree::LocalSegment s(DVec3(0, 0, 0), DVec3(2, 0, 0));
    struct Case {
        DVec3 c;
        double r2;
        bool meets;
    };
    // Each row compares a squared distance with r2. Beside the middle it is 0.5 * 0.5 = 0.25,
    // which passes below 0.26 but not at 0.25; in the last row it is 0.25 + 0.09 = 0.34, beyond
    // the end.
    const Case cases[] = {
        {{1, 0.5, 0}, 0.26, true},     // beside the middle
        {{1, 0.5, 0}, 0.25, false},    // strict
        {{-0.5, 0, 0}, 0.26, true},    // before the start
        {{-0.6, 0, 0}, 0.26, false},
        {{2.5, 0, 0}, 0.26, true},     // past the end
        {{2.5, 0.3, 0}, 0.26, false},
    };
    for (const Case& c : cases) EXPECT_EQ(OctTree::sphereSegmentIntersect(c.c, c.r2, s), c.meets) << c.c;
    // A segment of length zero measures to its end.
    const OctTree::LocalSegment point(DVec3(1, 1, 1), DVec3(1, 1, 1));
    EXPECT_TRUE(OctTree::sphereSegmentIntersect(DVec3(1, 1, 1.4), 0.17, point));
    EXPECT_FALSE(OctTree::sphereSegmentIntersect(DVec3(1, 1, 1.5), 0.17, point));
}

}  // namespace
