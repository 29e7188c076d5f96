/*
 * Drives a SnapManager over small sketches and checks which constraints it reports, in which
 * order, and where the cursor ends up. The fixture wires the snapper to a DrawEditManager, a
 * one-unit grid and a single host point. A test loads geometry through a record, chooses a mode
 * and, where the gesture needs it, a previous point or dragged part, then calls snapPos and reads
 * results and snappedPos. These persist between calls within a test, as do the mode, tolerances
 * and previous point. Expected vertices and edges are compared by address, so they are looked up
 * in the manager again after each new record.
 */
#include "freedrawrecords.h"
#include "thrown.h"
#include "tqdrawedit/draweditmanager.h"
#include "tqdrawedit/snapmanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using vnvec::DVec2;

namespace {

// A grid of the given spacing in both axes.
class TestGrid : public IAxisSnapper {
public:
    explicit TestGrid(double spacing) : spacing(spacing) {}
    bool snapX(double& x, double tolerance) override { return snap(x, tolerance); }
    bool snapY(double& y, double tolerance) override { return snap(y, tolerance); }

    double spacing;

private:
    // Rounds to the nearest multiple of spacing, which must not be zero. With spacing 1 and
    // tolerance 0.5, 2.95 becomes 3. A distance equal to the tolerance does not snap, and value is
    // left untouched when the answer is false.
    bool snap(double& value, double tolerance) const
    {
        const double nearest = std::round(value / spacing) * spacing;
        if (std::abs(nearest - value) >= tolerance) return false;
        value = nearest;
        return true;
    }
};

// One host point that attracts within the tolerance.
class TestPointSet : public IPointSnapper {
public:
    explicit TestPointSet(DVec2 point) : point(point) {}
    bool snap(DVec2& p, double tolerance) override
    {
        // Any comparison with NaN is false, so a NaN distance gets past this line and p is
        // replaced. The test with non-finite cursors unsets this snapper for that reason.
        if ((p - point).norm() >= tolerance) return false;
        p = point;
        return true;
    }

    DVec2 point;
};

PropertyBytes segmentBytes(DVec2 a, DVec2 b) { return PropertyBytes(9, 1, a.x(), a.y(), 1, b.x(), b.y()); }

// Two counter-clockwise half circles through the top and the bottom point.
vnutil::FreeDrawEditGenericRep circle(DVec2 m, double r)
{
    vnutil::FreeDrawEditGenericRep rep;
    rep.numVertices = 2;
    // Vertex 0 is the top and vertex 1 the bottom. Running counter-clockwise, edge 0 is therefore
    // the left half and edge 1 the right half, so the rightmost point lies inside edge 1 and the
    // leftmost inside edge 0, away from both vertices.
    rep.vertices = {m + DVec2(0, r), m - DVec2(0, r)};
    rep.numEdges = 2;
    rep.edges.resize(2);
    for (int i = 0; i < 2; ++i) {
        rep.edges[i].type = 1;
        rep.edges[i].startVertex = i;
        rep.edges[i].endVertex = 1 - i;
        rep.edges[i].center = m;
        rep.edges[i].radius = r;
        rep.edges[i].orientation = true;
    }
    return rep;
}

class Snapping : public ::testing::Test {
protected:
    void SetUp() override
    {
        snap.manager = &manager;
        snap.snapToObjects = true;
        snap.setSnapDistance(0.5);
        snap.directionTolerance = 1e-6;
        snap.angleTolerance = 1e-3;
        snap.axisSnapper = &grid;
        snap.pointSnapper = &pointSet;
    }

    // The record's sketch with every part on the canvas.
    void sketch(const FreeRecord& record)
    {
        manager.applyChanges(*record);
        manager.setCanvasLimits(-1000, 1000, -1000, 1000);
    }

    // One point feature with one object per point, ids 3, 5, ...
    void points(const std::vector<DVec2>& ps)
    {
        std::vector<int> ids;
        std::vector<unsigned char> bytes = PropertyBytes(6, static_cast<int>(ps.size())).bytes();
        for (std::size_t i = 0; i < ps.size(); ++i) {
            // Gives 3, 5, 7 and so on, so the tests can name the object of point i as 2 * i + 3.
            ids.push_back(static_cast<int>(2 * i + 3));
            const std::vector<unsigned char> more = PropertyBytes(ps[i].x(), ps[i].y()).bytes();
            bytes.insert(bytes.end(), more.begin(), more.end());
        }
        // Taking the next revision from the manager lets a test call this repeatedly; the same
        // feature id is used each time, so the new points replace the old ones.
        sketch(FreeRecord(manager.revision + 1).feature(100, ids, bytes));
    }

    // Returns the address inside the manager's own object. Comparing it with a result proves which
    // vertex was found, which equal coordinates alone would not.
    const DEVertex* vertexOf(int objectId, int index = 0) const { return &manager.getObject(objectId).vertices[index]; }
    const DEEdge* edgeOf(int objectId, int index = 0) const { return manager.getObject(objectId).edges[index].get(); }

    void expectResults(std::vector<std::pair<SnapConstraint, SnapSource>> expected) const
    {
        // A failed ASSERT leaves this helper at once, which keeps the loop from indexing past the
        // end of results.
        ASSERT_EQ(snap.results.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(snap.results[i].constraint, expected[i].first) << i;
            EXPECT_EQ(snap.results[i].source, expected[i].second) << i;
        }
    }

    // The snapper holds pointers to the three members above it. Being declared last it is
    // destroyed first, so those pointers stay valid for its whole life.
    DrawEditManager manager;
    TestGrid grid{1.0};
    // Far from the geometry of the other tests, so it attracts a cursor only where a test aims at
    // it.
    TestPointSet pointSet{{500, 500}};
    SnapManager snap;
};

void expectNear(const DVec2& actual, const DVec2& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

}  // namespace

TEST(SnapManagerRecords, Defaults)
{
    const SnapManager snap;
    EXPECT_EQ(snap.manager, nullptr);
    EXPECT_FALSE(snap.snapToObjects || snap.snapToGrid || snap.hasStartPoint || snap.snapToStartPoint);
    EXPECT_EQ(snap.snapDistance, 0.0);
    EXPECT_EQ(snap.snapMode, 0);
    EXPECT_TRUE(snap.results.empty());
    const SnapResult result;
    EXPECT_EQ(result.constraint, SnapConstraint::Coincident);
    EXPECT_EQ(result.source, SnapSource::GridX);
    // Unset indices are -1 because 0 is a real index, as the first edge or first direction of an
    // object shows.
    EXPECT_EQ(result.shapeIndex, -1);
    EXPECT_EQ(result.featureId, -1);
    EXPECT_EQ(result.index, -1);
    const SnapResult side(SnapConstraint::SideAligned, RectangleEdge::OppositeHorizontal, SnapSource::GridY);
    EXPECT_EQ(side.shapeIndex, 3);
    EXPECT_EQ(side.vertex, nullptr);
}

TEST_F(Snapping, StartPointWinsOverANearerVertex)
{
    // The vertex is 0.05 from the cursor and the start point 0.1, both inside the tolerance of
    // 0.5. The start point must win by rank, not by distance.
    points({{0.05, 0}});
    snap.setStartPoint({0.1, 0});
    snap.snapToStartPoint = true;
    EXPECT_TRUE(snap.snapPos({0, 0}));
    EXPECT_EQ(snap.snappedPos, DVec2(0.1, 0));
    expectResults({{SnapConstraint::Coincident, SnapSource::StartPoint}});
    EXPECT_EQ(snap.results[0].position, DVec2(0.1, 0));
}

TEST_F(Snapping, EarlierOfTwoEquidistantVertices)
{
    // Both points are exactly 1 away, inside the widened tolerance of 2, so a later candidate has
    // to be strictly nearer to replace an earlier one.
    points({{1, 0}, {-1, 0}});
    snap.setSnapDistance(2);
    snap.snapPos({0, 0});
    expectResults({{SnapConstraint::Coincident, SnapSource::Vertex}});
    EXPECT_EQ(snap.results[0].vertex, vertexOf(3));
    EXPECT_EQ(snap.snappedPos, DVec2(1, 0));
}

TEST_F(Snapping, PointSnapperAfterVertices)
{
    points({{0, 0}});
    snap.snapPos({500.2, 500});
    expectResults({{SnapConstraint::Coincident, SnapSource::PointSnapper}});
    EXPECT_EQ(snap.snappedPos, DVec2(500, 500));
}

TEST_F(Snapping, VertexAlignments)
{
    points({{0, 0}, {10, 10}});
    // The cursor is 0.25 from the line x = 0 but 5 from the vertex, so the alignment applies and
    // only x changes.
    snap.snapPos({0.25, 5});
    expectResults({{SnapConstraint::Coincident, SnapSource::VertexX}});
    EXPECT_EQ(snap.snappedPos, DVec2(0, 5));

    // The offset from x = 0 is again 0.25, but the cursor is now 0.9 above the vertex instead of
    // 5, and the alignment is not offered.
    EXPECT_FALSE(snap.snapPos({0.25, 0.9}));
    EXPECT_EQ(snap.snappedPos, DVec2(0.25, 0.9));

    // A VertexY of the second point and a VertexX of the first: their intersection.
    snap.snapPos({0.3, 9.8});
    expectResults({{SnapConstraint::Coincident, SnapSource::VertexY}, {SnapConstraint::Coincident, SnapSource::VertexX}});
    EXPECT_EQ(snap.results[0].vertex, vertexOf(5));
    EXPECT_EQ(snap.snappedPos, DVec2(0, 10));
    EXPECT_EQ(snap.results[1].position, DVec2(0, 10));

    // Two alignments of one direction never pair.
    points({{0, 0}, {0.1, 20}});
    // The lines x = 0 and x = 0.1 are 0.2 and 0.1 away. The nearer one wins, and y stays at 10
    // because a second vertical line fixes nothing more.
    snap.snapPos({0.2, 10});
    expectResults({{SnapConstraint::Coincident, SnapSource::VertexX}});
    EXPECT_EQ(snap.results[0].vertex, vertexOf(5));
    EXPECT_EQ(snap.snappedPos, DVec2(0.1, 10));
}

TEST_F(Snapping, GridGivesXThenY)
{
    snap.snapToObjects = false;
    snap.snapToGrid = true;
    // x is 0.1 and y only 0.05 from the grid, yet GridX is reported first: the order here is by
    // axis, not by distance.
    snap.snapPos({2.1, 2.95});
    expectResults({{SnapConstraint::Coincident, SnapSource::GridX}, {SnapConstraint::Coincident, SnapSource::GridY}});
    expectNear(snap.snappedPos, {2, 3});
}

TEST_F(Snapping, EdgesAndTheirSecondConstraint)
{
    // The alignment x = 5.2 meets the edge near the cursor.
    sketch(FreeRecord(1).feature(2, {3}, segmentBytes({-20, -2}, {20, 2})).feature(4, {5}, PropertyBytes(6, 1, 5.2, 20.0)));
    // The edge has slope 0.1 and passes 0.1 below the cursor; the line x = 5.2 is 0.2 to the
    // right. They meet at y = 0.52, close enough to keep both constraints.
    snap.snapPos({5, 0.6});
    expectResults({{SnapConstraint::Coincident, SnapSource::Edge}, {SnapConstraint::Coincident, SnapSource::VertexX}});
    EXPECT_EQ(snap.results[0].edge, edgeOf(3));
    expectNear(snap.snappedPos, {5.2, 0.52});

    // Mode 2 offers no edge.
    snap.snapMode = SnapManager::LineSegmentPointsOnlyMode;
    // From here the cursor lies 0.4 lower over a run of 8, about 0.05 rad, which is well beyond
    // angleTolerance, so no horizontal direction takes the place of the missing edge.
    snap.setPreviousPoint({-3, 1});
    EXPECT_FALSE(snap.snapPos({5, 0.6}));
    snap.snapMode = SnapManager::PointMode;

    // The alignment x = 0.9 meets the steep edge at y = 9: too far, dropped.
    sketch(FreeRecord(2).feature(2, {3}, segmentBytes({0, 0}, {1, 10})).feature(4, {5}, PropertyBytes(6, 1, 0.9, 30.0)));
    // At y = 5 the edge is at x = 0.5, so it is 0.02 away, and x = 0.9 is 0.38 away. Each is near
    // by itself, but their intersection (0.9, 9) is 4 units off, so the cursor drops to the edge
    // alone.
    snap.snapPos({0.52, 5});
    expectResults({{SnapConstraint::Coincident, SnapSource::Edge}});
    EXPECT_NEAR(snap.snappedPos.x() * 10, snap.snappedPos.y(), 1e-9);
    EXPECT_NEAR(snap.snappedPos.y(), 5, 0.05);
}

TEST_F(Snapping, DirectionsOfThePreviousPoint)
{
    snap.snapMode = SnapManager::LineSegmentMode;
    snap.setPreviousNewVertex({2, 0}, {1, 0}, 3, 0);
    // The tangent line through (2, 0) along (1, 0) is 0.2 below the cursor, whose foot on it is
    // (6, 0). The cursor (2.1, 4) further down is instead 0.1 from the perpendicular x = 2.
    snap.snapPos({6, 0.2});
    ASSERT_EQ(snap.results.size(), 1u);
    const SnapResult& tangent = snap.results[0];
    EXPECT_EQ(tangent.constraint, SnapConstraint::Tangent);
    EXPECT_EQ(tangent.source, SnapSource::NewVertexDirection);
    EXPECT_EQ(tangent.featureId, 3);
    EXPECT_EQ(tangent.index, 0);
    EXPECT_EQ(tangent.position, DVec2(2, 0));
    EXPECT_EQ(snap.snappedPos, DVec2(6, 0));

    snap.snapPos({2.1, 4});
    expectResults({{SnapConstraint::Perpendicular, SnapSource::NewVertexDirection}});
    expectNear(snap.snappedPos, {2, 4});

    // A cursor on the previous point spans no direction, so neither tangent nor perpendicular
    // applies.
    EXPECT_FALSE(snap.snapPos({2, 0}));

    const vnbase::Exception negative = thrownBy([&] { snap.setPreviousNewVertex({1, 1}, {0, 1}, 3, -1); });
    EXPECT_EQ(negative.getFile(0), "snapmanager");
    EXPECT_EQ(negative.getLine(0), "62");
    // The refused call has already stored its point and left no directions behind: the index is
    // checked after that, and the state from the earlier call does not survive.
    EXPECT_EQ(snap.previousPoint, DVec2(1, 1));
    EXPECT_TRUE(snap.previousDirections.empty());
}

TEST_F(Snapping, SegmentsParallelToEdgesAndAxes)
{
    sketch(FreeRecord(1).feature(2, {3}, segmentBytes({5, 10}, {9, 13})));
    snap.snapMode = SnapManager::LineSegmentMode;
    // The two cursors are about 0.0016 and 0.0029 rad off the edge direction and the vertical,
    // more than the fixture's 1e-3 allows.
    snap.angleTolerance = 0.01;
    snap.setPreviousPoint({0, 0});
    snap.snapPos({8, 6.02});
    expectResults({{SnapConstraint::Parallel, SnapSource::Edge}});
    expectNear(snap.snappedPos, DVec2(0.8, 0.6) * dot(DVec2(8, 6.02), DVec2(0.8, 0.6)));
    snap.snapPos({0.02, -7});
    expectResults({{SnapConstraint::Parallel, SnapSource::Vertical}});
    expectNear(snap.snappedPos, {0, -7});
}

TEST_F(Snapping, DraggedPartsChecked)
{
    sketch(FreeRecord(1).feature(2, {3}, segmentBytes({0, 0}, {1, 0})));
    snap.setDraggedVertex(3, 1);
    EXPECT_EQ(snap.draggedVertex, vertexOf(3, 1));
    snap.setDraggedEdge(3, 0);
    EXPECT_EQ(snap.draggedEdge, edgeOf(3));
    // Setting a dragged edge leaves the dragged vertex in place; both can be set at once.
    EXPECT_EQ(snap.draggedVertex, vertexOf(3, 1));
    // The segment has vertices 0 and 1, so 2 is the first index past the end, and -1 is the first
    // below the range. Wrapping both lambdas in std::function gives the list a single element
    // type.
    for (const auto& bad : {std::function<void()>([&] { snap.setDraggedVertex(3, 2); }),
                            std::function<void()>([&] { snap.setDraggedEdge(3, -1); })}) {
        const vnbase::Exception e = thrownBy(bad);
        EXPECT_EQ(e.getFile(0), "snapmanager");
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    }
    // An unknown object fails in the manager's lookup, before the snapper's own index check, hence
    // the other file name.
    EXPECT_EQ(thrownBy([&] { snap.setDraggedEdge(5, 0); }).getFile(0), "freedraweditmanager");
    snap.reset();
    EXPECT_EQ(snap.draggedObject, nullptr);
    EXPECT_EQ(snap.draggedEdge, nullptr);
}

TEST_F(Snapping, CornerRectangleTouchesACircle)
{
    sketch(FreeRecord(1).general(2, {3}, {circle({5, 5}, 2)}));
    snap.snapMode = SnapManager::CornerRectangleMode;
    snap.setPreviousPoint({0, 0});
    // The side through the cursor at x = 7.1 is 0.1 from the circle's rightmost point (7, 5). The
    // side at y = 10 is 3 above the circle, so y is left alone.
    snap.snapPos({7.1, 10});
    ASSERT_EQ(snap.results.size(), 1u);
    const SnapResult& side = snap.results[0];
    EXPECT_EQ(side.constraint, SnapConstraint::SideTangent);
    EXPECT_EQ(side.shapeIndex, static_cast<int>(RectangleEdge::CursorVertical));
    EXPECT_EQ(side.edge, edgeOf(3, 1));
    EXPECT_EQ(side.position, DVec2(7, 5));
    EXPECT_EQ(snap.snappedPos, DVec2(7, 10));
}

TEST_F(Snapping, CenterRectangleTouchesWithItsOppositeSide)
{
    sketch(FreeRecord(1).general(2, {3}, {circle({5, 5}, 2)}));
    snap.snapMode = SnapManager::CenterRectangleMode;
    snap.setPreviousPoint({6, 4});
    // The centre is (6, 4), so the half width is 3.1 and the opposite side lies at x = 2.9, 0.1
    // short of the circle's leftmost point (3, 5). Moving that side to 3 makes the half width 3
    // and puts the cursor at x = 9.
    snap.snapPos({9.1, 8});
    ASSERT_EQ(snap.results.size(), 1u);
    EXPECT_EQ(snap.results[0].shapeIndex, static_cast<int>(RectangleEdge::OppositeVertical));
    EXPECT_EQ(snap.results[0].position, DVec2(3, 5));
    EXPECT_EQ(snap.snappedPos, DVec2(9, 8));
}

TEST_F(Snapping, RectangleWithAPointConstraintSnapsOneSide)
{
    vnutil::FreeDrawEditGenericRep sideways = circle({3, 12}, 2);
    // Moving the vertices to the left and right ends puts the lowest point (3, 10) inside an arc.
    // Otherwise it would be a vertex and could be found as an alignment instead of a tangency.
    sideways.vertices = {{1, 12}, {5, 12}};
    sketch(FreeRecord(1)
               .general(2, {3}, {circle({5, 5}, 2)})
               .general(4, {5}, {sideways})
               .feature(6, {7}, segmentBytes({4.1, 6.1}, {10.1, 14.1})));
    snap.snapMode = SnapManager::CornerRectangleMode;
    snap.setPreviousPoint({0, 0});
    // The cursor lies on the segment, which runs along (0.6, 0.8), so one degree of freedom is
    // left. Reaching y = 10 takes 0.1 / 0.8 = 0.125 along it, reaching x = 7 takes 0.1 / 0.6 =
    // 0.167. The shorter move wins and gives x = 7.1 - 0.075 = 7.025.
    snap.snapPos({7.1, 10.1});
    ASSERT_EQ(snap.results.size(), 2u);
    EXPECT_EQ(snap.results[0].source, SnapSource::Edge);
    EXPECT_EQ(snap.results[0].edge, edgeOf(7));
    EXPECT_EQ(snap.results[1].shapeIndex, static_cast<int>(RectangleEdge::CursorHorizontal));
    EXPECT_EQ(snap.results[1].position, DVec2(3, 10));
    expectNear(snap.snappedPos, {7.025, 10});
}

TEST_F(Snapping, CornerSquare)
{
    snap.snapMode = SnapManager::CornerSquareMode;
    snap.setPreviousPoint({0, 0});
    points({{10.05, 40}});
    snap.setSnapDistance(0.1);
    snap.snapPos({10, 3});
    ASSERT_EQ(snap.results.size(), 1u);
    EXPECT_EQ(snap.results[0].constraint, SnapConstraint::SideAligned);
    EXPECT_EQ(snap.results[0].shapeIndex, static_cast<int>(RectangleEdge::CursorVertical));
    EXPECT_EQ(snap.results[0].vertex, vertexOf(3));
    EXPECT_EQ(snap.snappedPos, DVec2(10.05, 3));

    snap.setSnapDistance(10);
    // The larger offset from the corner sets the side of the square. At x = 12 the cursor's y of 3
    // may stay. At x = 2 it would exceed the new side, so y is brought down to 2 as well.
    const struct {
        double sideX;
        DVec2 snapped;
    } cases[] = {{12, {12, 3}}, {2, {2, 2}}};
    for (const auto& c : cases) {
        points({{c.sideX, 40}});
        snap.snapPos({10, 3});
        EXPECT_EQ(snap.snappedPos, c.snapped);
    }

    // On the previous point the square has no extent, so nothing snaps although a vertex line is
    // only 2 away and the tolerance is 10.
    EXPECT_FALSE(snap.snapPos({0, 0}));
    EXPECT_EQ(snap.snappedPos, DVec2(0, 0));
}

TEST_F(Snapping, CenterCircle)
{
    points({{0, 5}});
    snap.snapMode = SnapManager::CenterCircleMode;
    snap.setPreviousPoint({0, 0});
    // The radius is about 5.08 and the vertex is 5 from the centre. Only the radius is adjusted;
    // the cursor keeps its direction from the centre.
    snap.snapPos({3, 4.1});
    ASSERT_EQ(snap.results.size(), 1u);
    EXPECT_EQ(snap.results[0].constraint, SnapConstraint::OnCurve);
    EXPECT_EQ(snap.results[0].shapeIndex, 3);
    EXPECT_EQ(snap.results[0].position, DVec2(0, 5));
    EXPECT_NEAR(snap.snappedPos.norm(), 5, 1e-12);
    EXPECT_NEAR(snap.snappedPos.y() / snap.snappedPos.x(), 4.1 / 3, 1e-12);

    snap.snapToObjects = false;
    snap.snapToGrid = true;
    snap.setSnapDistance(0.1);
    // The cursor is 2.05 times (0.6, 0.8). A radius of 2 touches the grid line x = 2, 0.05 away,
    // which gives (1.2, 1.6).
    snap.snapPos({1.23, 1.64});
    expectResults({{SnapConstraint::Tangent, SnapSource::GridX}});
    expectNear(snap.snappedPos, {1.2, 1.6});

    EXPECT_FALSE(snap.snapPos({0, 0}));
}

TEST_F(Snapping, DraggedEdgeSnapsToTheNearerForeignVertex)
{
    sketch(FreeRecord(1).feature(2, {3}, segmentBytes({0, 0}, {10, 0})).feature(4, {5, 7}, PropertyBytes(6, 2, 3.0, 0.3, 6.0, 0.2)));
    snap.snapMode = SnapManager::DraggedEdgeMode;
    snap.setDraggedEdge(3, 0);
    // The foreign points are 0.3 and 0.2 from the edge, so the second one wins. The edge's own end
    // vertices lie on it at distance 0 and must not count.
    snap.snapPos({5, 0});
    expectResults({{SnapConstraint::OnCurve, SnapSource::Vertex}});
    EXPECT_EQ(snap.results[0].vertex, vertexOf(7));
    EXPECT_EQ(snap.results[0].position, DVec2(0, 0));
    EXPECT_EQ(snap.snappedPos, DVec2(5, 0));
}

// A cursor with an infinite or NaN coordinate snaps to nothing in any gesture and stays where it is.
TEST_F(Snapping, NonFiniteCursorSnapsNowhere)
{
    // Nothing lies on the axes, so no finite coordinate of a cursor aligns with a vertex; the host's point
    // snapper is left out, its doubles take any NaN as near.
    snap.pointSnapper = nullptr;
    sketch(FreeRecord(1).feature(2, {3}, segmentBytes({1, 2}, {4, 7})).feature(4, {5}, PropertyBytes(6, 1, -3.0, 5.0)));
    const double inf = HUGE_VAL;
    const double nan = std::nan("");
    const DVec2 cursors[] = {{inf, 0}, {-inf, 0}, {0, inf}, {0, -inf}, {inf, inf}, {inf, -inf}, {nan, 0}, {0, nan}};
    // Stepping an int through the modes relies on their values being consecutive from PointMode to
    // DraggedEdgeMode.
    for (int mode = SnapManager::PointMode; mode <= SnapManager::DraggedEdgeMode; ++mode) {
        for (const bool withDirection : {false, true}) {
            snap.snapMode = mode;
            if (withDirection)
                snap.setPreviousNewVertex({0.5, -0.5}, {1, 0}, 2, 0);
            else
                snap.setPreviousPoint({0.5, -0.5});
            for (const DVec2& cursor : cursors) {
                SCOPED_TRACE(::testing::Message() << "mode " << mode << " direction " << withDirection << " cursor "
                                                  << cursor);
                EXPECT_FALSE(snap.snapPos(cursor));
                EXPECT_TRUE(snap.results.empty());
                const DVec2 at = snap.snappedPos;
                // NaN is unequal to itself, so an unchanged NaN coordinate has to be recognised
                // with isnan on both sides.
                EXPECT_TRUE((at.x() == cursor.x() || (std::isnan(at.x()) && std::isnan(cursor.x()))) &&
                            (at.y() == cursor.y() || (std::isnan(at.y()) && std::isnan(cursor.y()))))
                    << at;
            }
        }
    }
    // A finite cursor whose offset from the previous point overflows has no direction either.
    for (const int mode : {SnapManager::LineSegmentMode, SnapManager::LineSegmentPointsOnlyMode}) {
        snap.snapMode = mode;
        // The x offset is 2e308, above the largest double of about 1.8e308, so it becomes infinite
        // although both points are finite.
        snap.setPreviousPoint({-1e308, -0.25});
        EXPECT_FALSE(snap.snapPos({1e308, 0.25})) << mode;
        EXPECT_EQ(snap.snappedPos, DVec2(1e308, 0.25));
    }
}
