/*
 * Pins down the behaviour of Box, whose dimension varies, and Box3, which is fixed at three axes,
 * above all at the edges: empty boxes, touching bounds, tolerances and arguments of the wrong
 * dimension. The helpers turn flat lists into point arrays and boxes into flat lists or text, so
 * that a whole result can be compared in one line. The modifying calls work in place and can be
 * chained, so the expected values in a test often build on the calls before them.
 */
#include "tqgeom/box.h"
#include "tqgeom/box3.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using vngeom::Box;
using vngeom::Box3;
using vnvec::DVec2;
using vnvec::DVec3;

// One point per column, coordinates in rows: points(2, {1, 5, -1, 2, 3, 0}) holds (1, 5), (-1, 2)
// and (3, 0). The plain copy relies on the array storing its columns one after another. rows must
// not be zero and must divide the number of values, or the copy would not fit the array.
Array<double, 2> points(int rows, const std::vector<double>& columnWise)
{
    Array<double, 2> a(rows, columnWise.size() / rows);
    std::copy(columnWise.begin(), columnWise.end(), a.data());
    return a;
}

// Gives min and max by turns for each axis, so x from 0 to 1 and y from 2 to 3 becomes {0, 1, 2,
// 3}. An empty box has dimension 0 and gives an empty list.
std::vector<double> bounds(const Box& b)
{
    std::vector<double> v;
    for (int i = 0; i < b.getDim(); ++i) {
        v.push_back(b.getMinCoord()[i]);
        v.push_back(b.getMaxCoord()[i]);
    }
    return v;
}

template <typename B>
std::string text(const B& b)
{
    std::ostringstream os;
    b.toStream(os);
    return os.str();
}

TEST(BoxTest, TheEmptyBox)
{
    const Box empty;
    EXPECT_EQ(empty.getDim(), 0);
    EXPECT_EQ(empty.getScale(), 0);
    EXPECT_EQ(empty.getMaxLength(), 0);
    // Starts at 2 x 2 so that the shrink to 0 x 0 is visible.
    Array<double, 2> corners(2, 2);
    empty.getCorners(corners);
    EXPECT_EQ(corners.dim(0), 0u);
    EXPECT_EQ(corners.dim(1), 0u);
    const Box unit(DVec2(0, 0), DVec2(1, 1));
    // An empty box lies in every box tried here, itself included, yet contains no box with extent
    // and intersects none.
    EXPECT_TRUE(empty.contains(Box(), 0));
    EXPECT_TRUE(unit.contains(empty, 0));
    EXPECT_FALSE(empty.contains(unit, 0));
    EXPECT_FALSE(empty.intersects(unit));
    EXPECT_FALSE(unit.intersects(empty));
    EXPECT_EQ(text(empty), "Box (empty) ");
    // Rows but no points: no bounds.
    EXPECT_EQ(Box(Array<double, 2>(3, 0)).getDim(), 0);

    // Extending by an empty box changes nothing, and extending an empty box takes over the other's
    // bounds and dimension.
    Box extended = unit;
    extended.extend(empty);
    EXPECT_EQ(bounds(extended), bounds(unit));
    Box fromEmpty;
    fromEmpty.extend(unit);
    EXPECT_EQ(bounds(fromEmpty), bounds(unit));
}

TEST(BoxTest, ScaleLengthCornersAndText)
{
    // The scale is the largest absolute coordinate, not a length: here 5, although the interval is
    // only 2 long.
    EXPECT_EQ(Box(-5, -3).getScale(), 5);
    const Box b(DVec2(2, -10), DVec2(3, -8));
    EXPECT_EQ(b.getScale(), 10);
    EXPECT_EQ(b.getMaxLength(), 2);
    Array<double, 2> corners;
    b.getCorners(corners);
    // The first axis varies fastest: both x values at the low y, then both at the high y.
    EXPECT_EQ(std::vector<double>(corners.data(), corners.data() + 8), (std::vector<double>{2, -10, 3, -10, 2, -8, 3, -8}));
    EXPECT_EQ(text(b), "Box (2,3) (-10,-8) ");

    const Box fromPoints(points(2, {1, 5, -1, 2, 3, 0}));
    EXPECT_EQ(bounds(fromPoints), (std::vector<double>{-1, 3, 0, 5}));
    EXPECT_EQ(fromPoints.getMinCoord().dim(1), 1u);
    // The lower and upper corners have 2 and 3 rows, which cannot form one box.
    EXPECT_THROW(Box(points(2, {0, 0}), points(3, {1, 1, 1})), vnbase::Exception);
}

TEST(BoxTest, PointContainmentWithRelativeTolerance)
{
    const Box b(DVec2(0, 0), DVec2(10, 2));
    // 1e-4 of the longest side (10) is 1e-3.
    EXPECT_EQ(b.contains(points(2, {10.0005, 1, 10.002, 1, 5, 1}), true), 2);
    // With the flag off the bounds are exact, and only (5, 1) is left.
    EXPECT_EQ(b.contains(points(2, {10.0005, 1, 10.002, 1, 5, 1}), false), 1);
    // Points of another dimension count as outside; nothing is thrown.
    EXPECT_EQ(b.contains(points(3, {5, 1, 0}), true), 0);
    // The tolerance here is a length: the lower x bound moves from 0 to -1, and a point right on
    // it still counts.
    EXPECT_EQ(b.containsWithAbsTol(points(2, {-1, 1}), 1.0), 1);
    EXPECT_TRUE(b.contains(DVec2(10.0005, 2), 1e-4));
    EXPECT_FALSE(b.contains(DVec2(10.002, 2), 1e-4));
    EXPECT_FALSE(Box(0, 1).contains(DVec2(0.5, 0.5), 0.0));

    // The tolerance follows the containing box, 1e-4 x 10 = 1e-3, which covers an overhang of
    // 0.0005 but not 0.002. Measured by the inner box, about 1 long, it would be 1e-4 and refuse
    // both.
    EXPECT_TRUE(b.contains(Box(DVec2(-0.0005, 0), DVec2(1, 1)), 1e-4));
    EXPECT_FALSE(b.contains(Box(DVec2(-0.002, 0), DVec2(1, 1)), 1e-4));
    EXPECT_FALSE(b.contains(Box(0, 1), 1e-4));
}

TEST(BoxTest, FlagFormsSizeTheFlagsAndClearThemOnAWrongDimension)
{
    const Box b(DVec2(0, 0), DVec2(1, 1));
    vnvec::TqBoolVector inside;
    // The last point lies on the upper corner and counts as inside.
    EXPECT_EQ(b.contains(points(2, {0.5, 0.5, 2, 0, 1, 1}), inside), 2);
    EXPECT_EQ(inside.size(), 3);
    EXPECT_TRUE(inside.test(0));
    EXPECT_FALSE(inside.test(1));
    EXPECT_TRUE(inside.test(2));

    // The flags follow the second index. Index 1 is out because its x is 5 at third index 0, even
    // though it is 0.5 at third index 1.
    Array<double, 3> slices(2, 2, 2);
    slices(0, 1, 0) = 5;
    slices(0, 1, 1) = 0.5;
    EXPECT_EQ(b.contains(slices, inside), 1);
    EXPECT_EQ(inside.size(), 2);
    EXPECT_TRUE(inside.test(0));

    const DVec2 p2[] = {{0.5, 0.5}, {1.5, 0}};
    EXPECT_EQ(b.contains(2, p2, inside), 1);
    const DVec3 p3[] = {{0.5, 0.5, 0}, {0, 0, 0}, {1, 1, 1}};
    // Three-coordinate points against a two-axis box: there is still one flag per point, all
    // cleared, even for points whose x and y would fit.
    EXPECT_EQ(b.contains(3, p3, inside), 0);
    EXPECT_EQ(inside.size(), 3);
    EXPECT_EQ(inside.count(), 0);
    // Sets the flags first, so that values left over from the earlier call would show up in the
    // count.
    inside.setAll();
    EXPECT_EQ(b.contains(points(3, {0, 0, 0}), inside), 0);
    EXPECT_EQ(inside.count(), 0);
    EXPECT_EQ(Box(DVec3(0, 0, 0), DVec3(1, 1, 1)).contains(3, p3, inside), 3);
}

TEST(BoxTest, IntersectionsAndProjections)
{
    EXPECT_TRUE(Box(0, 1).intersects(Box(1, 2)));
    EXPECT_FALSE(Box(0, 1).intersects(Box(1.5, 2)));
    // Containment has to count from either side; neither end of the outer interval lies in the
    // inner one.
    EXPECT_TRUE(Box(0, 10).intersects(Box(2, 3)));
    EXPECT_TRUE(Box(2, 3).intersects(Box(0, 10)));
    const auto e = thrownBy([] { Box(0, 1).intersects(Box(DVec2(0, 0), DVec2(1, 1))); });
    EXPECT_EQ(e.getMessage(0), "Internal_error_geometry_decomposition");
    EXPECT_EQ(e.getFile(0), "box");

    // Intervals that do not meet turn into the empty box, with the dimension going from 1 to 0.
    Box disjoint(0, 1);
    disjoint.intersect(Box(2, 3), 0);
    EXPECT_EQ(disjoint.getDim(), 0);
    // Widened by 0.5 x 1 each, [0, 1] and [1.8, 2.8] meet in [1.3, 1.5].
    Box thin(0, 1);
    thin.intersect(Box(1.8, 2.8), 0.5);
    // Stops the test on a wrong dimension, as an empty result would have no axis 0 to read below.
    ASSERT_EQ(thin.getDim(), 1);
    EXPECT_DOUBLE_EQ(thin.getMinCoord()[0], 1.3);
    EXPECT_DOUBLE_EQ(thin.getMaxCoord()[0], 1.5);
    Box withEmpty(0, 1);
    EXPECT_EQ(withEmpty.intersect(Box(), 0).getDim(), 0);

    // Both ends are clamped to [2, 3] on their own. A box fully outside collapses to the nearest
    // end, so [5, 6] gives [3, 3] and not an empty box as intersect would.
    const struct {
        double lo, hi, expectedLo, expectedHi;
    } projections[] = {{0, 1, 2, 2}, {5, 6, 3, 3}, {0, 10, 2, 3}, {2.5, 2.7, 2.5, 2.7}};
    for (const auto& p : projections) {
        Box b(p.lo, p.hi);
        b.projectTo(Box(2, 3));
        EXPECT_EQ(bounds(b), (std::vector<double>{p.expectedLo, p.expectedHi}));
    }
    EXPECT_EQ(thrownBy([] { Box(0, 1).projectTo(Box()); }).getMessage(0), "Internal_error_geometry_decomposition");
}

TEST(BoxTest, ModifiersAndDistance)
{
    Box b(DVec2(0, 0), DVec2(1, 1));
    // The box brings the bounds to x -1 to 1 and y 0 to 3. The two-argument form then takes a
    // value and an axis: 5 stretches x to 5, and -2 lowers y to -2.
    b.extend(Box(DVec2(-1, 0.5), DVec2(0.5, 3))).extend(5.0, 0).extend(-2.0, 1);
    EXPECT_EQ(bounds(b), (std::vector<double>{-1, 5, -2, 3}));
    // One argument widens every side, giving x -2 to 6 and y -3 to 4. The negative factor then
    // multiplies the bounds without swapping them, so the minimum ends up above the maximum.
    b.extend(1.0).scale(-2);
    EXPECT_EQ(bounds(b), (std::vector<double>{4, -12, 6, -8}));
    const Box unit(DVec3(0, 0, 0), DVec3(1, 1, 1));
    // The gaps per axis are 3, 0 and 4, and the root of 9 + 16 is 5.
    EXPECT_DOUBLE_EQ(unit.getDistanceTo(DVec3(4, 0.5, -4)), 5);
    EXPECT_EQ(unit.getDistanceTo(DVec3(0.5, 0.5, 0.5)), 0);
    // A box of one axis looks at x alone: 3 - 1 = 2, whatever the two 9s are.
    EXPECT_DOUBLE_EQ(Box(0, 1).getDistanceTo(DVec3(3, 9, 9)), 2);
}

TEST(Box3Test, TheEmptyBoxAndItsOperations)
{
    Box3 empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.getMaxLength(), 0);
    EXPECT_EQ(empty.getScale(), 0);
    // Emptiness shows as inverted bounds, minimum 0 above maximum -1 on each axis.
    EXPECT_EQ(text(empty), "Box3 (empty) (0,-1) (0,-1) (0,-1) ");
    // The temporary vectors live until the end of the full expression, so the pointers stay valid
    // while the boxes are built.
    const Box3 unit(Box3(1, std::vector<DVec3>{{0, 0, 0}}.data()).extend(Box3(1, std::vector<DVec3>{{1, 2, 3}}.data())));
    EXPECT_EQ(unit.getMaxCoord(), DVec3(1, 2, 3));
    EXPECT_TRUE(empty.intersect(unit, 0).isEmpty());
    EXPECT_FALSE(empty.intersects(unit));
    EXPECT_TRUE(unit.contains(empty, 0));
    EXPECT_TRUE(empty.contains(Box3(), 0));
    Box3 grown;
    grown.extend(unit);
    EXPECT_EQ(grown.getMinCoord(), DVec3(0, 0, 0));
    EXPECT_EQ(grown.getMaxCoord(), DVec3(1, 2, 3));
    Box3 disjoint = unit;
    EXPECT_TRUE(disjoint.intersect(Box3(1, std::vector<DVec3>{{5, 5, 5}}.data()), 0).isEmpty());
    // A failed intersection goes back to the inverted bounds of a default box instead of keeping
    // what it had.
    EXPECT_EQ(disjoint.getMaxCoord(), DVec3(-1, -1, -1));
}

TEST(Box3Test, BoundsFromArraysAndPoints)
{
    // The first corner is a 3 x 1 column and the second a 1 x 3 row; either shape will do as long
    // as it holds three values.
    const Box3 corners(points(3, {0, 1, 2}), points(1, {3, 4, 5}));
    EXPECT_EQ(corners.getMinCoord(), DVec3(0, 1, 2));
    EXPECT_EQ(corners.getMaxCoord(), DVec3(3, 4, 5));
    EXPECT_EQ(corners.getScale(), 5);
    EXPECT_EQ(corners.getMaxLength(), 3);
    EXPECT_THROW(Box3(points(2, {0, 1}), points(3, {1, 1, 1})), std::invalid_argument);

    // Rows beyond those present keep their values.
    const Box3 flat(points(2, {1, 5, -1, 2}));
    // The missing z row leaves 0 to 0, so the box is flat but not empty.
    EXPECT_EQ(flat.getMinCoord(), DVec3(-1, 2, 0));
    EXPECT_EQ(flat.getMaxCoord(), DVec3(1, 5, 0));
    Box3 unchanged = corners;
    // Neither a set without points nor a null pointer with count 0 disturbs the bounds.
    unchanged.set(Array<double, 2>(3, 0));
    unchanged.set(0, nullptr);
    EXPECT_EQ(unchanged.getMaxCoord(), DVec3(3, 4, 5));

    Array<double, 2> eight;
    corners.getCorners(eight);
    EXPECT_EQ(eight.dim(0), 3u);
    EXPECT_EQ(eight.dim(1), 8u);
    // Corner 1 differs from corner 0 in x, the fastest axis, and corner 7 is the upper corner.
    EXPECT_EQ(eight(0, 1), 3);
    EXPECT_EQ(eight(2, 7), 5);
    vnvec::TqBoolVector inside;
    EXPECT_EQ(corners.contains(points(3, {1, 2, 3, 9, 9, 9}), inside), 1);
    EXPECT_EQ(corners.contains(points(2, {1, 2}), inside), 0);
    EXPECT_EQ(inside.size(), 1);
    // An x of 3.0003 is beyond the bound of 3 and counts only through the tolerance.
    EXPECT_EQ(corners.contains(points(3, {3.0003, 4, 5}), true), 1);
    EXPECT_DOUBLE_EQ(corners.getDistanceTo(DVec3(3, 8, 5)), 4);
    EXPECT_TRUE(corners.intersects(Box3(1, std::vector<DVec3>{{3, 4, 5}}.data())));
}

}  // namespace
