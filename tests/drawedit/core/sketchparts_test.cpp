/*
 * Checks the geometric queries of edges and the bookkeeping of vertices and render objects, on
 * straight edges and arcs built by TestEdge. A query returns whether it succeeded and writes its
 * results through reference parameters, some of which also carry input such as a radius or a
 * starting point. A failing query must leave them as they were, which the tests detect with preset
 * values. TestRenderObject collects the reported vertices in a list that the vertex tests inspect.
 */
#include "sketchtestparts.h"
#include "mathconstants.h"

#include <gtest/gtest.h>

#include <cmath>

using vnvec::DVec2;

namespace {

// GoogleTest builds a new fixture for each test, so the list of reported vertices starts empty
// every time.
class SketchParts : public ::testing::Test {
protected:
    TestRenderObject object;
};

// Outputs that a failing query must leave alone.
struct Untouched {
    DVec2 dir{-7, -7};
    double dist2 = -7;
    DVec2 point{-7, -7};
    double r = -7;
};

}  // namespace

TEST(DEEdge, SplineRenderSegments)
{
    // Up to 5 the result is 1, also for negative input. Beyond that the cases fit 12.5 n - 1: 6
    // gives 74 and 100 gives 1249. For 102 that would be 1274, which shows the cap at 1250.
    const int cases[][2] = {{0, 1}, {1, 1}, {4, 1}, {5, 1}, {6, 74}, {100, 1249}, {102, 1250}, {-7, 1}};
    for (const auto& c : cases) EXPECT_EQ(DEEdge::nSplineRenderSegments(c[0]), c[1]) << c[0];
}

TEST_F(SketchParts, SetPosReportsByTheRelativeRule)
{
    DEVertex origin(&object, 0, DEEntityMarking::None);
    // Relative to a position of zero even 1e-100 is a change. At 1 the threshold lies between
    // 1e-11 and 1e-9.
    origin.setPos({1e-100, 0});
    EXPECT_EQ(object.reported.size(), 1u);
    EXPECT_TRUE(origin.changed);

    DEVertex same(&object, 1, DEEntityMarking::None);
    same.setPos({0, 0});
    EXPECT_FALSE(same.changed);

    DEVertex unit(&object, 2, DEEntityMarking::None);
    unit.pos = {1, 0};
    unit.setPos({1 + 1e-11, 0});
    EXPECT_FALSE(unit.changed);
    unit.setPos({1 + 1e-9, 0});
    EXPECT_TRUE(unit.changed);
    // The vertex is already marked as changed, so it takes the new position but is not reported a
    // second time.
    unit.setPos({5, 5});
    EXPECT_EQ(unit.pos, DVec2(5, 5));
    EXPECT_EQ(object.reported.size(), 2u);
    EXPECT_EQ(object.reported.back(), &unit);
}

TEST_F(SketchParts, DraggableFollowsTheObject)
{
    TestRenderObject fixed(2, false);
    DEVertex vertex(&fixed, 0, DEEntityMarking::None);
    EXPECT_FALSE(vertex.isDraggable());
    DEVertex free(&object, 0, DEEntityMarking::None);
    EXPECT_TRUE(free.isDraggable());
    // A vertex needs both a draggable object and the absence of its own Undraggable mark.
    free.marking = DEEntityMarking::Undraggable;
    EXPECT_FALSE(free.isDraggable());
    EXPECT_EQ(free.getParent(), &object);
}

TEST_F(SketchParts, RenderObjectBoxAndMove)
{
    object.vertices.emplace_back(&object, 0, DEEntityMarking::None);
    object.vertices.back().pos = {-1, 2};
    object.edges.push_back(TestEdge::arc(object, {0, 0}, 1, 0, PI / 2));
    object.computeBoundingBox();
    const DEBoundingBox box = object.getBoundingBox();
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.getMinX(), -1);
    EXPECT_EQ(box.getMaxY(), 2);
    // The tolerance allows for the arc's render vertices, which contribute to the box in single
    // precision.
    EXPECT_NEAR(box.getMaxX(), 1, 1e-7);
    EXPECT_NEAR(box.getMinY(), 0, 1e-7);

    TestRenderObject moved(std::move(object));
    EXPECT_TRUE(object.vertices.empty());
    EXPECT_TRUE(object.edges.empty());
    EXPECT_EQ(moved.vertices.size(), 1u);
    // Vertices hold a pointer to their object, so a move has to redirect it; otherwise they would
    // still refer to the emptied source.
    EXPECT_EQ(moved.vertices[0].getObject(), &moved);
    EXPECT_EQ(moved.getBoundingBox().getMinX(), -1);
}

TEST_F(SketchParts, EdgeBoxCoversRenderVerticesInSinglePrecision)
{
    auto edge = TestEdge::straight(object, {0.1, 0}, {2, 3});
    // 0.1f converted back to double is slightly more than 0.1, so comparing with 0.1 would fail.
    EXPECT_EQ(edge->getBoundingBox().getMinX(), static_cast<double>(0.1f));
    EXPECT_EQ(edge->getBoundingBox().getMaxY(), 3);
}

TEST_F(SketchParts, SnapPointOnStraightAndCircularEdges)
{
    auto line = TestEdge::straight(object, {0, 0}, {10, 0});
    DVec2 dir;
    double dist2 = 0;
    ASSERT_TRUE(line->snapPoint({12, 0.1}, 0.5, dir, dist2));
    // The tolerance applies to the unbounded line, 0.1 away, but the distance is measured to the
    // nearest point of the edge, its end (10, 0): 2 * 2 + 0.1 * 0.1 = 4.01.
    EXPECT_NEAR(dist2, 4.01, 1e-12);
    EXPECT_EQ(dir, DVec2(1, 0));
    Untouched u;
    EXPECT_FALSE(line->snapPoint({5, 1}, 0.5, u.dir, u.dist2));
    EXPECT_EQ(u.dir, DVec2(-7, -7));
    EXPECT_EQ(u.dist2, -7);

    auto arc = TestEdge::arc(object, {0, 0}, 2, 0, PI / 2);
    ASSERT_TRUE(arc->snapPoint({0, 2.1}, 0.5, dir, dist2));
    EXPECT_NEAR(dist2, 0.01, 1e-12);
    EXPECT_NEAR(dir.x(), -1, 1e-12);
    // This point is 0.1 from the full circle but beside the quarter arc, so the distance goes to
    // the arc's end (0, 2).
    ASSERT_TRUE(arc->snapPoint({-2.1, 0}, 0.5, dir, dist2));
    EXPECT_NEAR(dist2, (DVec2(0, 2) - DVec2(-2.1, 0)).norm2(), 1e-12);
    // At the centre no direction to the arc is defined, so even a large tolerance does not help.
    EXPECT_FALSE(arc->snapPoint({0, 0}, 5, u.dir, u.dist2));
    EXPECT_EQ(u.dist2, -7);
}

TEST_F(SketchParts, SnapParallelSegment)
{
    auto line = TestEdge::straight(object, {0, 0}, {10, 0});
    DVec2 dir;
    double dist2 = 0;
    // The segment runs from (4, 1) to (1, 1.01). The result is the edge's direction, turned to
    // agree with the segment, hence (-1, 0).
    ASSERT_TRUE(line->snapParallelLineSegment({4, 1}, {1, 1.01}, 0.05, dir, dist2));
    EXPECT_EQ(dir, DVec2(-1, 0));
    EXPECT_DOUBLE_EQ(dist2, 1);
    ASSERT_TRUE(line->snapParallelLineSegment({-3, 4}, {0, 4}, 0.05, dir, dist2));
    EXPECT_EQ(dir, DVec2(1, 0));
    // Measured from the segment's start (-3, 4) to the nearest end of the edge: 9 + 16 = 25.
    EXPECT_DOUBLE_EQ(dist2, 25);
    Untouched u;
    EXPECT_FALSE(line->snapParallelLineSegment({0, 1}, {1, 2}, 0.05, u.dir, u.dist2));
    EXPECT_FALSE(line->snapParallelLineSegment({0, 1}, {0, 1}, 0.05, u.dir, u.dist2));
    EXPECT_EQ(u.dir, DVec2(-7, -7));
}

TEST_F(SketchParts, SnapTangents)
{
    auto circle = TestEdge::arc(object, {0, 0}, 1, 0, 2 * PI - 1e-9);
    DVec2 touch;
    // The tangent from the segment's start: on the circle, at right angles to the radius.
    const DVec2 a(-3, 1.02);
    ASSERT_TRUE(circle->snapTangentLineSegment(a, {3, 1.02}, 0.05, touch));
    EXPECT_NEAR(touch.norm(), 1, 1e-12);
    EXPECT_NEAR(dot(touch - a, touch), 0, 1e-12);
    EXPECT_GT(touch.y(), 0.99);
    Untouched u;
    EXPECT_FALSE(circle->snapTangentLineSegment({-3, 1.5}, {3, 1.5}, 0.05, u.point));
    // The segment starts inside the circle, where no tangent can begin.
    EXPECT_FALSE(circle->snapTangentLineSegment({0, 0.5}, {3, 1.02}, 0.05, u.point));
    EXPECT_EQ(u.point, DVec2(-7, -7));

    double x = 1.01;
    double y = 0;
    // x goes in as the segment's position and comes back moved onto the tangent, 1.01 to 1; y
    // receives the touching point.
    ASSERT_TRUE(circle->snapTangentVerticalSegment(-1, 1, x, y, 0.05));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    double hy = -1.02;
    double hx = 5;
    ASSERT_TRUE(circle->snapTangentHorizontalSegment(-2, 2, hy, hx, 0.05));
    EXPECT_EQ(hy, -1);
    EXPECT_EQ(hx, 0);
    double far = 3;
    EXPECT_FALSE(circle->snapTangentVerticalSegment(-1, 1, far, y, 0.05));
    EXPECT_EQ(far, 3);

    // Only the upper half: the right-most point lies on it (angle 0), the lowest point does not.
    auto upper = TestEdge::arc(object, {0, 0}, 1, 0, PI);
    double lowY = -1.01;
    double lowX = 0;
    EXPECT_FALSE(upper->snapTangentHorizontalSegment(-2, 2, lowY, lowX, 0.05));
    EXPECT_EQ(lowY, -1.01);
}

TEST_F(SketchParts, SnapTangentCircle)
{
    auto line = TestEdge::straight(object, {0, 0}, {10, 0});
    double r = 2.05;
    DVec2 touch;
    // r goes in as the drawn radius and comes back as the exact distance from the centre to the
    // line, 2.05 to 2.
    ASSERT_TRUE(line->snapTangentCircle({4, 2}, r, touch, 0.1));
    EXPECT_EQ(r, 2);
    EXPECT_EQ(touch, DVec2(4, 0));
    double rBeyond = 2;
    // The foot of the perpendicular, (12, 0), lies beyond the edge's end.
    EXPECT_FALSE(line->snapTangentCircle({12, 2}, rBeyond, touch, 0.1));

    auto circle = TestEdge::arc(object, {0, 0}, 2, 0, 2 * PI - 1e-9);
    double inside = 1.5;
    // Touches from within: 2 - 0.5 = 1.5. The enclosing case below touches at the far side: 3 + 2
    // = 5.
    ASSERT_TRUE(circle->snapTangentCircle({0.5, 0}, inside, touch, 0.1));
    EXPECT_EQ(inside, 1.5);
    EXPECT_NEAR(touch.x(), 2, 1e-12);
    EXPECT_NEAR(touch.y(), 0, 1e-12);
    double enclosing = 5.0;
    ASSERT_TRUE(circle->snapTangentCircle({3, 0}, enclosing, touch, 0.1));
    EXPECT_EQ(enclosing, 5);
    EXPECT_NEAR(touch.x(), -2, 1e-12);
    double concentric = 1;
    Untouched u;
    // Concentric circles have no single touching point, whatever the tolerance.
    EXPECT_FALSE(circle->snapTangentCircle({0, 0}, concentric, u.point, 2));
    EXPECT_EQ(concentric, 1);
    EXPECT_EQ(u.point, DVec2(-7, -7));
}

TEST_F(SketchParts, ProjectAndIntersect)
{
    auto line = TestEdge::straight(object, {0, 0}, {10, 0});
    DVec2 p(3, 4);
    line->projectPoint(p);
    EXPECT_EQ(p, DVec2(3, 0));
    DVec2 q;
    EXPECT_FALSE(line->intersectLine({0, 1}, {1, 0}, q));
    ASSERT_TRUE(line->intersectLine({2, 3}, {0, -1}, q));
    EXPECT_EQ(q, DVec2(2, 0));

    auto circle = TestEdge::arc(object, {0, 0}, 1, 0, PI / 2);
    DVec2 c(3, 0);
    circle->projectPoint(c);
    EXPECT_EQ(c, DVec2(1, 0));
    // The point passed in selects the crossing nearest to it. The edge is only a quarter arc, yet
    // (-1, 0) is accepted below, so the full circle is intersected.
    DVec2 nearSide(5, 0);
    ASSERT_TRUE(circle->intersectLine({-5, 0}, {1, 0}, nearSide));
    EXPECT_DOUBLE_EQ(nearSide.x(), 1);
    DVec2 farSide(-5, 0);
    ASSERT_TRUE(circle->intersectLine({-5, 0}, {1, 0}, farSide));
    EXPECT_DOUBLE_EQ(farSide.x(), -1);
    DVec2 missed(-7, -7);
    EXPECT_FALSE(circle->intersectLine({-5, 3}, {1, 0}, missed));
    EXPECT_EQ(missed, DVec2(-7, -7));

    DVec2 lineHit(9, 0);
    ASSERT_TRUE(line->intersectCircle({5, 0}, 3, lineHit));
    // The crossings are at x = 2 and x = 8, and 8 is nearer to the given 9.
    EXPECT_DOUBLE_EQ(lineHit.x(), 8);
    EXPECT_FALSE(circle->intersectCircle({0, 0}, 2, missed));
    EXPECT_EQ(missed, DVec2(-7, -7));
    DVec2 crossing;
    ASSERT_TRUE(circle->intersectCircle({1, 0}, 1, crossing));
    EXPECT_NEAR((crossing - DVec2(0, 0)).norm(), 1, 1e-12);
    EXPECT_NEAR((crossing - DVec2(1, 0)).norm(), 1, 1e-12);
    // The crossings are (0.5, 0.866) and (0.5, -0.866); the lower one is expected although it is
    // not on the quarter arc.
    EXPECT_NEAR(crossing.y(), -std::sqrt(0.75), 1e-12);
}

TEST_F(SketchParts, IntersectsBox)
{
    // Crosses the corner region of the unit box without touching it.
    auto corner = TestEdge::straight(object, {0.5, 1.7}, {1.7, 0.5});
    EXPECT_FALSE(corner->intersectsBox(0, 1, 0, 1));
    auto through = TestEdge::straight(object, {-1, 0.5}, {2, 0.5});
    EXPECT_TRUE(through->intersectsBox(0, 1, 0, 1));
    auto right = TestEdge::straight(object, {2, -5}, {3, 5});
    EXPECT_FALSE(right->intersectsBox(0, 1, 0, 1));

    // Starts at (0.75, 0.5), inside the box. The next arc has both ends outside but dips to y =
    // 0.8, and its upper half stays at y = 2 or above.
    auto startInside = TestEdge::arc(object, {1, 0.5}, 0.25, PI, 2 * PI);
    EXPECT_TRUE(startInside->intersectsBox(0, 1, 0, 1));
    auto crossing = TestEdge::arc(object, {0.5, 2}, 1.2, PI, 2 * PI);
    EXPECT_TRUE(crossing->intersectsBox(0, 1, 0, 1));
    auto outsideAngle = TestEdge::arc(object, {0.5, 2}, 1.2, 0, PI);
    EXPECT_FALSE(outsideAngle->intersectsBox(0, 1, 0, 1));
    auto farAway = TestEdge::arc(object, {5, 5}, 1, 0, PI);
    EXPECT_FALSE(farAway->intersectsBox(0, 1, 0, 1));
}

TEST_F(SketchParts, ZeroLengthEdgeReportsNothing)
{
    // Without a direction the snapping and intersection queries fail even at generous tolerances,
    // and projection leaves the point alone. The box test still treats the edge as the point (1,
    // 1).
    auto dot = TestEdge::straight(object, {1, 1}, {1, 1});
    Untouched u;
    EXPECT_FALSE(dot->snapPoint({1, 1}, 1, u.dir, u.dist2));
    EXPECT_FALSE(dot->snapParallelLineSegment({0, 0}, {1, 0}, 1, u.dir, u.dist2));
    EXPECT_FALSE(dot->snapTangentCircle({1, 2}, u.r, u.point, 10));
    EXPECT_FALSE(dot->intersectLine({0, 0}, {1, 0}, u.point));
    EXPECT_FALSE(dot->intersectCircle({0, 0}, 2, u.point));
    DVec2 p(3, 3);
    dot->projectPoint(p);
    EXPECT_EQ(p, DVec2(3, 3));
    EXPECT_EQ(u.point, DVec2(-7, -7));
    EXPECT_EQ(u.dist2, -7);
    EXPECT_TRUE(dot->intersectsBox(0, 2, 0, 2));
    EXPECT_FALSE(dot->intersectsBox(2, 3, 0, 2));
}
