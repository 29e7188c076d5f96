/*
 * Builds one render object by hand, outside any record or drag, and checks how its vertices and
 * edges are marked, sampled, evaluated and flagged as changed. The fixture puts the object under a
 * point feature of a free-drawing manager, and that manager collects the changed entities. Tests
 * first create vertices and edges, then give each edge its shape from vertex indices, and only
 * then read sampled points or change flags. Change tests clear the manager's list first, because
 * the setup itself may leave marks.
 */
#include "freedrawrecords.h"
#include "thrown.h"
#include "tqdrawedit/freedeedge.h"
#include "tqdrawedit/freedepoint.h"
#include "tqdrawedit/freedraweditmanager.h"

#include <gtest/gtest.h>

#include <cmath>

using vnvec::DVec2;
using M = DEEntityMarking;

namespace {

// Appends and never clears, so filling the same collector twice leaves both runs in it and back()
// belongs to the latest one.
class CollectPoints : public DERenderVerticesCollector {
public:
    // Points arrive as floats and are widened to DVec2, which is why the sampling checks allow
    // 1e-7 or 1e-6 instead of 1e-12.
    void addVertex(float x, float y) override { points.emplace_back(x, y); }
    std::vector<DVec2> points;
};

// A render object of a point feature of a free-drawing manager, with n vertices on the x axis.
class RenderObjectTest : public ::testing::Test {
protected:
    // Vertex i lands on (i, 0). The position is written straight into the vertex, not through
    // setVertexData, so placing it reports no change.
    FreeDERenderObject& objectWithVertices(int n)
    {
        for (int i = 0; i < n; ++i) {
            FreeDERenderObject::createDrawVertex(object, i, false, true, true);
            object.vertices.back().pos = DVec2(i, 0);
        }
        return object;
    }
    // The new edge takes the current edge count as its id and index. The object holds edges
    // through pointers, so tests keep using a returned reference after adding more edges.
    FreeDEEdge& addEdge()
    {
        FreeDERenderObject::createDrawEdge(object, static_cast<int>(object.edges.size()), false, true, true);
        return object.edge(static_cast<int>(object.edges.size()) - 1);
    }

    // Each member is constructed from the one before it, so this declaration order has to stay.
    // Destruction runs in reverse, the object first and the owner last.
    DrawEditManager owner;
    FreeDrawEditManager impl{owner};
    FreeDEPoint feature{impl, 1};
    FreeDERenderObject object{feature, 3, true};
};

}  // namespace

TEST_F(RenderObjectTest, PrimaryBeforeAuxiliaryAndMarkings)
{
    EXPECT_EQ(object.type, DEEntityType::CurveObject);
    EXPECT_EQ(object.numPrimaryVertices, 0);
    // The three flags after the id mean auxiliary, draggable and pickable. Clearing draggable
    // gives Undraggable and Fixed, clearing pickable gives Unpickable, and only non-auxiliary
    // vertices count as primary, so three vertices give two.
    FreeDERenderObject::createDrawVertex(object, 0, false, true, true);
    FreeDERenderObject::createDrawVertex(object, 1, false, false, true);
    FreeDERenderObject::createDrawVertex(object, 2, true, true, false);
    EXPECT_EQ(object.numPrimaryVertices, 2);
    EXPECT_EQ(object.vertices[0].marking, M::None);
    EXPECT_TRUE(hasMarking(object.vertices[1], M::Undraggable | M::Fixed));
    EXPECT_FALSE(object.vertices[1].isDraggable());
    EXPECT_TRUE(hasMarking(object.vertices[2], M::Auxiliary | M::Unpickable));
    EXPECT_EQ(object.vertices[2].id, 2);
    FreeDERenderObject::createDrawEdge(object, 0, true, true, true);
    EXPECT_EQ(object.numPrimaryEdges, 0);
    EXPECT_TRUE(hasMarking(*object.edges[0], M::Auxiliary));
    // The vector starts with a value so that the check catches both an append and a clear.
    std::vector<int> untouched{4};
    object.drawEdgeIDToGeomEdges(0, untouched);
    object.geomVertexToDrawVertexIDs(0, untouched);
    EXPECT_EQ(untouched, std::vector<int>{4});
}

TEST_F(RenderObjectTest, AdjacencyOfPrimaryEdges)
{
    objectWithVertices(3);
    FreeDERenderObject::createDrawEdge(object, 0, false, true, true);
    FreeDERenderObject::createDrawEdge(object, 1, false, true, true);
    // This edge is auxiliary. It joins vertices 0 and 2, yet neither may list it as adjacent.
    FreeDERenderObject::createDrawEdge(object, 2, true, true, true);
    object.setDataForStraightEdge(0, 0, 1);
    object.setDataForStraightEdge(1, 1, 2);
    object.setDataForStraightEdge(2, 0, 2);
    // Adjacency comes from the edges' end vertices, so all three edges need their data before this
    // call.
    object.setupVtxToEdgAdj();
    EXPECT_EQ(std::vector<int>(object.vertices[0].adjacentEdges.begin(), object.vertices[0].adjacentEdges.end()),
              std::vector<int>{0});
    EXPECT_EQ(std::vector<int>(object.vertices[1].adjacentEdges.begin(), object.vertices[1].adjacentEdges.end()),
              (std::vector<int>{0, 1}));
    EXPECT_EQ(std::vector<int>(object.vertices[2].adjacentEdges.begin(), object.vertices[2].adjacentEdges.end()),
              std::vector<int>{1});
}

TEST_F(RenderObjectTest, SetVertexDataReportsRealMovesOnce)
{
    objectWithVertices(1);
    // Setting the position the vertex already has must report nothing. The two real moves that
    // follow still leave a single entry for the vertex.
    object.setVertexData(0, 0.0, 0.0);
    EXPECT_TRUE(impl.getChangedEntities().empty());
    object.setVertexData(0, {1, 1});
    object.setVertexData(0, {2, 1});
    EXPECT_EQ(impl.getChangedEntities().size(), 1u);
}

TEST_F(RenderObjectTest, RenderVertexCounts)
{
    objectWithVertices(2);
    FreeDEEdge& edge = addEdge();
    object.setDataForStraightEdge(0, 0, 1);
    EXPECT_EQ(edge.getNumberOfRenderVertices(), 2);
    object.setDataForCircularEdge(0, 0, 1, {0.5, 0}, 0.5, true);
    // An arc is drawn as 99 separate segments of two vertices each.
    EXPECT_EQ(edge.getNumberOfRenderVertices(), 198);
    // Each pair is a control point count and the expected number of segments. One control point
    // more than 50 adds only a single segment.
    const int cases[][2] = {{2, 1}, {50, 1249}, {51, 1250}};
    for (const auto& c : cases) {
        std::vector<DVec2> controls;
        // Builds clamped knots of degree 1, two more than there are control points. Two control
        // points give 0, 0, 1, 1.
        std::vector<double> knots{0.0};
        for (int i = 0; i < c[0]; ++i) {
            controls.emplace_back(i, 0);
            knots.push_back(static_cast<double>(i) / (c[0] - 1));
        }
        knots.push_back(1.0);
        object.setDataForSplineEdge(0, 0, 1, 0, 1, 1, knots, controls, std::vector<double>(c[0], 1.0));
        EXPECT_EQ(edge.getNumberOfRenderVertices(), 2 * c[1]) << c[0];
    }
}

TEST_F(RenderObjectTest, ArcSamplesByRotation)
{
    objectWithVertices(0);
    FreeDERenderObject::createDrawVertex(object, 0, false, true, true);
    FreeDERenderObject::createDrawVertex(object, 1, false, true, true);
    object.vertices[0].pos = DVec2(1, 0);
    object.vertices[1].pos = DVec2(0, 1);
    FreeDEEdge& edge = addEdge();
    // The last argument selects counterclockwise, so the arc runs from angle 0 at (1, 0) to pi/2
    // at (0, 1).
    object.setDataForCircularEdge(0, 0, 1, {0, 0}, 1, true);
    EXPECT_DOUBLE_EQ(edge.endParam, M_PI / 2);
    CollectPoints points;
    edge.fillRenderVertices(points);
    ASSERT_EQ(points.points.size(), 198u);
    EXPECT_NEAR(points.points.front().x(), 1, 1e-7);
    EXPECT_NEAR(points.points.back().y(), 1, 1e-6);
    EXPECT_NEAR(points.points.back().x(), 0, 1e-6);
    // Segments don't share vertices: the end of the first is emitted again as the start of the
    // second.
    EXPECT_EQ(points.points[1], points.points[2]);
    for (const DVec2& p : points.points) EXPECT_NEAR(p.norm(), 1, 1e-6);
    EXPECT_NEAR(edge.getBoundingBox().getMaxX(), 1, 1e-7);

    // The end vertex now lies off the circle but at the start's angle, 0. The clockwise arc
    // collapses to nothing instead of a full turn, and its last sample is (1, 0) on the circle,
    // not the vertex at (2, 0).
    object.vertices[1].pos = DVec2(2, 0);
    object.setDataForCircularEdge(0, 0, 1, {0, 0}, 1, false);
    EXPECT_EQ(edge.startParam, edge.endParam);
    edge.fillRenderVertices(points);
    EXPECT_NEAR(points.points.back().x(), 1, 1e-7);
}

TEST_F(RenderObjectTest, ChangeRules)
{
    objectWithVertices(2);
    FreeDEEdge& arc = addEdge();
    object.setDataForCircularEdge(0, 0, 1, {0.5, 0}, 0.5, true);
    impl.clearChangedEntities();
    // Identical data must not mark the edge, while a reversed direction alone must.
    object.setDataForCircularEdge(0, 0, 1, {0.5, 0}, 0.5, true);
    EXPECT_FALSE(arc.changed);
    object.setDataForCircularEdge(0, 0, 1, {0.5, 0}, 0.5, false);
    EXPECT_TRUE(arc.changed);

    FreeDEEdge& spline = addEdge();
    const std::vector<DVec2> controls{{1, 0}, {2, 0}};
    const std::vector<double> knots{0, 0, 1, 1};
    object.setDataForSplineEdge(1, 0, 1, 0, 1, 1, knots, controls, {1, 1});
    impl.clearChangedEntities();
    // Control points are compared with a tolerance: a shift of 1e-11 counts as equal, one of 0.1
    // does not.
    object.setDataForSplineEdge(1, 0, 1, 0, 1, 1, knots, {{1 + 1e-11, 0}, {2, 0}}, {1, 1});
    EXPECT_FALSE(spline.changed);
    object.setDataForSplineEdge(1, 0, 1, 0, 1, 1, knots, {{1.1, 0}, {2, 0}}, {1, 1});
    EXPECT_TRUE(spline.changed);

    FreeDEEdge& copy = addEdge();
    impl.clearChangedEntities();
    // The copy takes its mark from the source's flag. Copying an unmarked spline leaves the new
    // edge unmarked, and copying the same shape once the spline is marked marks it.
    object.copyEdgeData(2, spline);
    EXPECT_FALSE(copy.changed);
    spline.setChanged();
    object.copyEdgeData(2, spline);
    EXPECT_TRUE(copy.changed);
    EXPECT_EQ(copy.curveType, 2);

    // A moved end vertex marks the edge re-set on it.
    FreeDEEdge& straight = addEdge();
    object.setDataForStraightEdge(3, 0, 1);
    impl.clearChangedEntities();
    object.setVertexData(1, {5, 5});
    object.setDataForStraightEdge(3, 0, 1);
    EXPECT_TRUE(straight.changed);
}

TEST_F(RenderObjectTest, Evaluation)
{
    objectWithVertices(2);
    object.vertices[0].pos = DVec2(0, 1);
    object.vertices[1].pos = DVec2(1, 0);
    FreeDEEdge& edge = addEdge();
    object.setDataForCircularEdge(0, 0, 1, {0, 0}, 1, false);
    DVec2 pos;
    DVec2 dir;
    // The first argument is a position along the edge from its start, not an angle. This clockwise
    // arc starts at (0, 1), heading in +x.
    edge.evalPosDir(0, pos, dir);
    EXPECT_NEAR(pos.y(), 1, 1e-12);
    EXPECT_NEAR(dir.x(), 1, 1e-12);
    double low = 0;
    double high = 0;
    // The angles come back in ascending order, although the edge itself runs from pi/2 down to 0.
    edge.getCircleAngles(low, high);
    EXPECT_LT(low, high);
    EXPECT_DOUBLE_EQ(low, 0);

    // Both ends now coincide, and the direction of such an edge is the zero vector instead of the
    // result of a division by zero.
    object.vertices[1].pos = DVec2(0, 1);
    object.setDataForStraightEdge(0, 0, 1);
    edge.evalPosDir(0.5, pos, dir);
    EXPECT_EQ(dir, DVec2(0, 0));

    // An edge that was given no data still draws one segment, from origin to origin, and evaluates
    // its start from startCoord.
    FreeDEEdge& loose = addEdge();
    CollectPoints points;
    loose.fillRenderVertices(points);
    EXPECT_EQ(points.points, (std::vector<DVec2>{{0, 0}, {0, 0}}));
    loose.startCoord = DVec2(3, 4);
    loose.evalPosDir(0, pos, dir);
    EXPECT_EQ(pos, DVec2(3, 4));
}

TEST_F(RenderObjectTest, Failures)
{
    FreeDEEdge& edge = addEdge();
    const auto expectFailure = [](const vnbase::Exception& e, const char* key, const char* line) {
        EXPECT_EQ(e.getMessage(0), key);
        EXPECT_EQ(e.getFile(0), "freedeedge");
        EXPECT_EQ(e.getLine(0), line);
    };
    DVec2 a;
    DVec2 b;
    DVec2 c;
    double r = 0;
    // A fresh edge isn't circular, so both circle queries fail their assertion.
    expectFailure(thrownBy([&] { edge.getCircleData(a, r); }), "TOLVEX_assertion_failure", "197");
    expectFailure(thrownBy([&] { edge.getCircleAngles(r, r); }), "TOLVEX_assertion_failure", "203");
    edge.curveType = 7;
    CollectPoints points;
    expectFailure(thrownBy([&] { edge.fillRenderVertices(points); }), "Unknown curve type", "166");
    expectFailure(thrownBy([&] { edge.evalPosDir(0, a, b); }), "Unknown curve type", "236");
    expectFailure(thrownBy([&] { edge.evalEdge2(0, a, b, c); }), "Unknown curve type", "270");
    // Unlike the three calls above, the count doesn't throw on an unknown curve type but returns
    // 0.
    EXPECT_EQ(edge.getNumberOfRenderVertices(), 0);
}
