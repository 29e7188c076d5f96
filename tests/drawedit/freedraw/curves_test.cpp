/*
 * Feeds property bytes to the ellipse, circular arc and Bezier curve features of a sketch and
 * checks the vertices, edges and stored values that come out. The leading number of the bytes
 * picks the curve: 8 is an ellipse, 5 an arc and 7 a Bezier curve. The fixture's manager is shared
 * state: a record is applied, a drag or move is started, stepped and finished, and the feature and
 * its object are read back. In the loops a drag is finished before the next sketch replaces the
 * curve it works on. Other tests build a curve on a manager of their own and call it directly, to
 * reach refusals and states that need no sketch.
 */
#include "mathconstants.h"
#include "onefeaturesketch.h"
#include "thrown.h"
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/freedebeziercurve.h"
#include "tqdrawedit/freedecirculararc.h"
#include "tqdrawedit/freedeedge.h"
#include "tqdrawedit/freedeellipse.h"
#include "tqdrawedit/freedraweditmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using vnvec::DVec2;

namespace {

using Curves = OneFeatureSketch;

// Evaluates the edge at t, where 0 is its start and 1 its end. evalPosDir fills a direction as
// well, which is dropped here.
DVec2 curvesPointOn(const FreeDEEdge& edge, double t)
{
    DVec2 pos;
    DVec2 dir;
    edge.evalPosDir(t, pos, dir);
    return pos;
}

// The range is half open, so a half turn has one form, -PI. The arc drags rely on this: an end
// dragged to the left of the centre must read -PI, not PI.
bool inAngleRange(double a) { return a >= -PI && a < PI; }

}  // namespace

TEST_F(Curves, FullEllipse)
{
    // After the type come six doubles: centre x and y, the two semi-axes, the sweep and the
    // rotation. Six times 8 bytes gives the stream size of 48 expected below.
    const PropertyBytes bytes(8, 0.0, 0.0, 2.0, 1.0, DEUtil::TWO_PI, 0.0);
    manager.applyChanges(*FreeRecord(1).feature(2, {3}, bytes));
    EXPECT_EQ(outgoingBytes(feature<FreeDEEllipse>()), withoutType(bytes));
    EXPECT_EQ(feature<FreeDEEllipse>().getPropertiesStreamSize(), 48u);
    // A full turn puts vertices at the four extreme points, starting on the left and going
    // counterclockwise, with the centre last.
    const std::vector<DVec2> ends{{-2, 0}, {0, -1}, {2, 0}, {0, 1}, {0, 0}};
    ASSERT_EQ(object().vertices.size(), 5u);
    for (int i = 0; i < 5; ++i) expectNear(vertex(i), ends[i]);
    // Each quarter is a rational quadratic whose middle point is the corner where the end tangents
    // meet. Its weight is the cosine of half the quarter turn, cos(PI / 4) = 0.7071.
    EXPECT_EQ(edge(0).controlPoints, (std::vector<DVec2>{{0, -1}, {-2, -1}, {-2, 0}}));
    EXPECT_EQ(edge(0).weights, (std::vector<double>{1, 0.7071067811865475, 1}));
    EXPECT_EQ(edge(0).startVertexIndex, 1);
    EXPECT_EQ(edge(0).endVertexIndex, 0);
    for (int e = 0; e < 4; ++e) {
        for (const double t : {0.0, 0.1, 0.37, 0.5, 0.8, 1.0}) {
            const DVec2 p = curvesPointOn(edge(e), t);
            // The implicit equation x²/4 + y² = 1 holds at every t only if the weights are right.
            // With plain weights of 1 the ends would still fit, but the points between them would
            // not.
            EXPECT_NEAR(p.x() * p.x() / 4 + p.y() * p.y(), 1, 1e-12) << e << " " << t;
        }
    }
    EXPECT_FALSE(feature<FreeDEEllipse>().allowsVertexXYSnapping());
}

TEST_F(Curves, EllipticSectors)
{
    sketch(8, 0.0, 0.0, 2.0, 1.0, PI / 2, 0.0);
    // A sector has three vertices: the start of the arc, its end and the centre. Edge 1 is a
    // straight side that starts at the centre.
    ASSERT_EQ(object().vertices.size(), 3u);
    expectNear(vertex(0), {2, 0});
    expectNear(vertex(1), {0, 1});
    expectNear(edge(0).controlPoints[1], {2, 1});
    EXPECT_NEAR(edge(0).weights[1], std::sqrt(2.0) / 2, 1e-12);
    EXPECT_TRUE(edge(1).isStraight());
    EXPECT_EQ(edge(1).startVertexIndex, 2);

    sketch(8, 0.0, 0.0, 2.0, 1.0, PI / 3, 0.0);
    EXPECT_NEAR(std::atan2(vertex(1).y(), vertex(1).x()), PI / 3, 1e-12);
    // The sweep is the angle seen from the centre, not the ellipse's parameter, so it has to be
    // converted. For 60 degrees the parameter is atan2(1.732, 0.5), about 73.9 degrees, which
    // gives the point (0.555, 0.961), and that point does lie at 60 degrees.
    const double u1 = std::atan2(2 * std::sin(PI / 3), std::cos(PI / 3));
    expectNear(vertex(1), {2 * std::cos(u1), std::sin(u1)});

    // Three quarters: a negative middle weight draws the long way round.
    sketch(8, 1.0, 1.0, 2.0, 1.0, 3 * PI / 2, 0.0);
    EXPECT_NEAR(edge(0).weights[1], std::cos(3 * PI / 4), 1e-12);
    // The negative weight alone does not prove the route. A point more than 1 left of the centre
    // can lie only on the long way round, because the missing quarter is at the lower right.
    bool passedLeft = false;
    for (const double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        const DVec2 p = curvesPointOn(edge(0), t) - DVec2(1, 1);
        EXPECT_NEAR(p.x() * p.x() / 4 + p.y() * p.y(), 1, 1e-9) << t;
        passedLeft = passedLeft || p.x() < -1;
    }
    EXPECT_TRUE(passedLeft);

    // A rotated sector turns its points about the centre.
    sketch(8, 0.0, 0.0, 2.0, 1.0, PI / 2, PI / 2);
    expectNear(vertex(0), {0, 2});
    expectNear(vertex(1), {-1, 0});
}

TEST_F(Curves, EllipseAxisChoiceAndDrags)
{
    sketch(8, 0.0, 0.0, 2.0, 1.0, DEUtil::TWO_PI, 0.0);
    FreeDEEllipse& ellipse = feature<FreeDEEllipse>();
    // preDragEntity is called directly here, without a drag through the manager, so the test takes
    // the snapshot of the properties itself first.
    ellipse.setPropertiesPreTransformation();
    const struct {
        DVec2 start;
        bool axisX;
        DVec2 direction;
    } choices[] = {{{1.9, 0.2}, true, {1, 0}}, {{0.3, 0.95}, false, {0, 1}}, {{-1.9, -0.1}, true, {-1, 0}},
                   {{0.5, -0.9}, false, {0, -1}}};
    for (const auto& c : choices) {
        // The start point picks the axis whose end lies nearer, and the direction carries the sign
        // of that end. For (-1.9, -0.1) that is the x axis, pointing to (-1, 0).
        ellipse.preDragEntity(c.start);
        EXPECT_EQ(ellipse.closestIsAxisX, c.axisX) << c.start;
        expectNear(ellipse.dragAxisDirection, c.direction);
    }

    // Vertex 2 is the right extreme point, so only the pointer's x of 3 counts and its y of 0.5 is
    // ignored.
    dragVertex(2, {3, 0.5});
    EXPECT_EQ(ellipse.semiAxisX, 3);
    EXPECT_EQ(ellipse.semiAxisY, 1);
    manager.dragFinish();

    sketch(8, 0.0, 0.0, 2.0, 1.0, DEUtil::TWO_PI, 0.0);
    // With 4 as the last argument the other axis scales by the same factor: 3 / 2 = 1.5 turns
    // semiAxisY from 1 into 1.5.
    dragVertex(2, {3, 0.5}, 4);
    EXPECT_EQ(feature<FreeDEEllipse>().semiAxisX, 3);
    EXPECT_EQ(feature<FreeDEEllipse>().semiAxisY, 1.5);
    manager.dragFinish();

    // An edge grabbed nearer the y end scales semiAxisY, across the centre too.
    sketch(8, 0.0, 0.0, 2.0, 1.0, DEUtil::TWO_PI, 0.0);
    // This point lies on the ellipse, since 0.6² / 4 = 0.09. It is 0.6 away from the top in x but
    // 1.4 away from the right end, so the y axis is chosen.
    const DVec2 grab(0.6, std::sqrt(1 - 0.09));
    for (const double side : {1.0, -1.0}) {
        // Doubling the pointer's height doubles the axis. On the far side of the centre the ratio
        // is -2, yet the full ellipse keeps the positive size 2.
        dragEdge(2, grab, {0.6, side * 2 * grab.y()});
        EXPECT_NEAR(feature<FreeDEEllipse>().semiAxisY, 2, 1e-12);
        EXPECT_EQ(feature<FreeDEEllipse>().semiAxisX, 2);
        manager.dragFinish();
        // The ellipse is drawn again so that the second pass also starts from semiAxisY 1 and not
        // from the dragged value.
        sketch(8, 0.0, 0.0, 2.0, 1.0, DEUtil::TWO_PI, 0.0);
    }

    // A sector's end dragged behind the centre clamps the axis at 0.
    sketch(8, 0.0, 0.0, 2.0, 1.0, PI / 2, 0.0);
    dragVertex(0, {-1, 0});
    EXPECT_EQ(feature<FreeDEEllipse>().semiAxisX, 0);
    manager.dragFinish();

    // A drag started square to the chosen axis changes nothing.
    sketch(8, 0.0, 0.0, 2.0, 1.0, PI / 2, 0.0);
    // The grab point (0.1, 0) is nearer the y end but has no extent along y. A scale taken as the
    // new distance over the old one would divide by 0, which the finite check below would catch.
    dragEdge(0, {0.1, 0}, {0, 3});
    EXPECT_EQ(feature<FreeDEEllipse>().semiAxisY, 1);
    EXPECT_TRUE(std::isfinite(vertex(1).y()));
}

TEST_F(Curves, EllipseExtremePointsOfTheQuadrant)
{
    // About the centre (1, 2), semi-axes 3 and 1.5; quadrants by the angle from 0 whatever the
    // rotation, a boundary belonging to the quadrant it starts.
    const struct {
        DVec2 p;
        DVec2 xEnd, yEnd;
    } cases[] = {
        {{2, 2.5}, {4, 2}, {1, 3.5}},   {{0, 2.5}, {-2, 2}, {1, 3.5}}, {{0, 1.5}, {-2, 2}, {1, 0.5}},
        {{2, 1.5}, {4, 2}, {1, 0.5}},   {{1, 2}, {4, 2}, {1, 3.5}},    {{5, 2}, {4, 2}, {1, 3.5}},
        {{1, 3}, {-2, 2}, {1, 3.5}},    {{-1, 2}, {-2, 2}, {1, 0.5}},  {{1, 0}, {4, 2}, {1, 0.5}},
        {{2, 2 - 1e-9}, {4, 2}, {1, 0.5}},  {{0.9, 3}, {-2, 2}, {1, 3.5}},
    };
    for (double rotation : {0.0, PI / 3}) {
        sketch(8, 1.0, 2.0, 3.0, 1.5, DEUtil::TWO_PI, rotation);
        FreeDEEllipse& ellipse = feature<FreeDEEllipse>();
        ellipse.setPropertiesPreTransformation();
        const double c = std::cos(rotation), s = std::sin(rotation);
        // Turns an expected end about the centre (1, 2). The query point k.p is not turned, which
        // is what shows that the quadrant ignores the rotation while the returned ends follow it.
        const auto turned = [&](const DVec2& q) {
            const DVec2 d = q - DVec2(1, 2);
            return DVec2(1 + c * d.x() - s * d.y(), 2 + s * d.x() + c * d.y());
        };
        for (const auto& k : cases) {
            const auto [xEnd, yEnd] = ellipse.findClosestExtremePointValues(k.p);
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << ", p " << k.p);
            expectNear(xEnd, turned(k.xEnd));
            expectNear(yEnd, turned(k.yEnd));
        }
    }
    // The original frame, not the current one: a moved and scaled ellipse still answers from it.
    FreeDEEllipse& ellipse = feature<FreeDEEllipse>();
    ellipse.setPropertiesPreTransformation();
    ellipse.rotation = 0;
    ellipse.semiAxisX = 7;
    // The semi-axis comes from the snapshot: the x end is 1 - 3 = -2, where the new value 7 would
    // give -6. The rotation set to 0 after the snapshot does count, so the ends come back
    // unturned.
    const auto [xEnd, yEnd] = ellipse.findClosestExtremePointValues({0, 1.5});
    expectNear(xEnd, {-2, 2});
    expectNear(yEnd, {1, 0.5});
}

TEST_F(Curves, EllipseSnapping)
{
    const struct {
        double sweep;
        int vertex;
        bool allowed;
    } cases[] = {{PI / 2, 0, true}, {1.0, 0, false}, {1.0, 2, true}, {DEUtil::TWO_PI, 1, true}};
    for (const auto& c : cases) {
        sketch(8, 0.0, 0.0, 2.0, 1.0, c.sweep, 0.0);
        // allowSnapping answers for the drag in progress, so it has to be asked between the start
        // and the finish. The start vertex may snap at a quarter sweep but not at a sweep of 1.0,
        // while the centre, vertex 2, may snap at that same sweep.
        manager.dragDrawVertexStart(3, c.vertex);
        EXPECT_EQ(manager.allowSnapping(), c.allowed) << c.sweep;
        manager.dragFinish();
    }
    // The last sketch of the loop, the full ellipse, is still in place. Naming just one extreme
    // point moves it all: from (2, 0) to (3, 1) the centre shifts by (1, 1).
    manager.moveStart({{3, {}, {0}}}, 3, 1, 0, {2, 0});
    manager.move({3, 1});
    EXPECT_EQ(feature<FreeDEEllipse>().center, DVec2(1, 1));
    manager.moveFinish();
}

TEST_F(Curves, ArcRecordAndDirection)
{
    // An arc record holds centre, radius, start angle and end angle as doubles and the direction
    // as an integer, so 5 * 8 + 4 gives the size of 44.
    const PropertyBytes bytes(5, 0.0, 0.0, 1.0, 0.0, PI / 2, 0);
    manager.applyChanges(*FreeRecord(1).feature(2, {3}, bytes));
    EXPECT_EQ(outgoingBytes(feature<FreeDECircularArc>()), withoutType(bytes));
    EXPECT_EQ(feature<FreeDECircularArc>().getPropertiesStreamSize(), 44u);
    expectNear(curvesPointOn(edge(0), 0.5), {std::sqrt(0.5), std::sqrt(0.5)});
    EXPECT_TRUE(hasMarking(object().vertices[2], DEEntityMarking::Auxiliary));
    EXPECT_TRUE(hasMarking(*object().edges[1], DEEntityMarking::Auxiliary));
    sketch(5, 0.0, 0.0, 1.0, 0.0, PI / 2, 1);
    // The flag 1 runs the arc clockwise from 0 to PI / 2, which is three quarters of a turn. Its
    // middle then lies at -135 degrees, while the end vertices stay where they were.
    expectNear(curvesPointOn(edge(0), 0.5), {-std::sqrt(0.5), -std::sqrt(0.5)});
    expectNear(vertex(1), {0, 1});
    EXPECT_TRUE(feature<FreeDECircularArc>().requiresEndpointPreservingDrag());
}

TEST_F(Curves, ArcFreeDrags)
{
    // Each row starts again from the unit quarter arc. An arc end sets both the radius and its own
    // angle, while the centre vertex shifts the whole arc. Edge 0 is the arc itself and sets the
    // radius, and the straight edges 1 and 2 turn the start and the end angle with the radius
    // kept.
    const struct {
        bool edge;
        int index;
        DVec2 to;
        DVec2 center;
        double radius;
        double start;
        double end;
        int clockwise;
    } cases[] = {
        {false, 0, {-2, 0}, {0, 0}, 2, -PI, PI / 2, 0},
        {false, 1, {0, -3}, {0, 0}, 3, 0, -PI / 2, 0},
        {false, 2, {1, 1}, {1, 1}, 1, 0, PI / 2, 0},
        {true, 0, {-2, -2}, {0, 0}, std::sqrt(8.0), 0, PI / 2, 1},
        {true, 0, {2, 2}, {0, 0}, std::sqrt(8.0), 0, PI / 2, 0},
        {true, 1, {-1, -1}, {0, 0}, 1, -3 * PI / 4, PI / 2, 0},
        {true, 2, {-1, 0}, {0, 0}, 1, 0, -PI, 0},
    };
    for (const auto& c : cases) {
        sketch(5, 0.0, 0.0, 1.0, 0.0, PI / 2, 0);
        if (c.edge)
            dragEdge(c.index, vertex(0), c.to);
        else
            dragVertex(c.index, c.to);
        const FreeDECircularArc& arc = feature<FreeDECircularArc>();
        expectNear(arc.center, c.center);
        EXPECT_NEAR(arc.radius, c.radius, 1e-12) << c.edge << c.index;
        EXPECT_NEAR(arc.startAngle, c.start, 1e-12) << c.edge << c.index;
        EXPECT_NEAR(arc.endAngle, c.end, 1e-12) << c.edge << c.index;
        EXPECT_EQ(arc.clockwise, c.clockwise) << c.edge << c.index;
        EXPECT_TRUE(inAngleRange(arc.startAngle) && inAngleRange(arc.endAngle));
        manager.dragFinish();
    }
}

TEST_F(Curves, ArcFixedEndsDrags)
{
    // The arc through the pointer; on the old circle nothing moves.
    for (const DVec2& to : {DVec2(0.3, 0.3), DVec2(std::cos(1.0), std::sin(1.0))}) {
        sketch(5, 0.0, 0.0, 1.0, 0.0, PI / 2, 0);
        dragEdge(0, {std::sqrt(0.5), std::sqrt(0.5)}, to, 2);
        const FreeDECircularArc& arc = feature<FreeDECircularArc>();
        expectNear(vertex(0), {1, 0}, 1e-12);
        expectNear(vertex(1), {0, 1}, 1e-12);
        EXPECT_NEAR((to - arc.center).norm(), arc.radius, 1e-12);
        EXPECT_NEAR((vertex(0) - arc.center).norm(), arc.radius, 1e-12);
        manager.dragFinish();
    }
    // Still the arc of the loop's second pointer, so this fails if the order of the two pointers
    // is swapped.
    expectNear(feature<FreeDECircularArc>().center, {0, 0}, 1e-12);
    EXPECT_NEAR(feature<FreeDECircularArc>().radius, 1, 1e-12);

    // The start follows the pointer; vertex 1 and its tangent stay.
    for (const DVec2& to : {DVec2(2, 0), DVec2(-1, 3)}) {
        sketch(5, 0.0, 0.0, 1.0, 0.0, PI / 2, 0);
        dragVertex(0, to, 2);
        const FreeDECircularArc& arc = feature<FreeDECircularArc>();
        // The comparison is exact, and cos(PI / 2) is a tiny nonzero value in doubles, so the kept
        // end must not be recomputed from the new centre.
        EXPECT_EQ(vertex(1), DVec2(std::cos(PI / 2), 1));
        EXPECT_NEAR(arc.center.x(), 0, 1e-12);
        EXPECT_NEAR((to - arc.center).norm(), arc.radius, 1e-12);
        EXPECT_EQ(vertex(0), to);
        // Behind vertex 1 the end angle is taken anew.
        EXPECT_NEAR(arc.endAngle, arc.center.y() > 1 ? -PI / 2 : PI / 2, 1e-12);
        manager.dragFinish();
    }

    // A pointer square to the kept radius leaves the arc.
    sketch(5, 0.0, 0.0, 1.0, PI / 2, 0.0, 1);
    // The kept end is (1, 0), so the centre has to stay on y = 0. Points equally far from (1, 0)
    // and (1, 3) lie on y = 1.5, which never meets that line, so there is no new arc to take.
    dragVertex(0, {1, 3}, 2);
    EXPECT_EQ(feature<FreeDECircularArc>().center, DVec2(0, 0));
    EXPECT_EQ(feature<FreeDECircularArc>().radius, 1);
}

TEST_F(Curves, ArcMovesAndSnapping)
{
    sketch(5, 0.0, 0.0, 1.0, 0.0, PI / 2, 0);
    FreeDECircularArc& arc = feature<FreeDECircularArc>();
    const struct {
        std::vector<int> edges;
        std::vector<int> vertices;
        bool whole;
    } cases[] = {{{}, {0}, false}, {{}, {0, 1}, true}, {{}, {2}, true}, {{1}, {}, true}};
    for (const auto& c : cases) {
        MoveState state;
        arc.addEntitiesToMove(0, c.edges, c.vertices, state);
        // A request is stored either as the whole object or as single vertices, never both. Both
        // ends together, the centre or a straight side each stand for the whole arc, and just one
        // end stays a vertex.
        EXPECT_EQ(state.entitiesToMove[&arc].objectIndices.empty(), !c.whole);
        EXPECT_EQ(state.entitiesToMove[&arc].vertexIndices.empty(), c.whole);
    }
    // A single end moves with its other end kept.
    manager.moveStart({{3, {}, {0}}}, 3, 0, 0, {1, 0});
    manager.move({2, 0});
    expectNear(vertex(1), {0, 1});
    expectNear(vertex(0), {2, 0});
    manager.moveFinish();

    const DEEntity& start = object().vertices[0];
    const DEEntity& centre = object().vertices[2];
    EXPECT_TRUE(arc.allowSnapping(&start, true, false));
    EXPECT_TRUE(arc.allowSnapping(&centre, false, false));
    // The centre's answer depends on the second argument: it may snap with false and not with
    // true, whereas the start vertex may snap even with true.
    EXPECT_FALSE(arc.allowSnapping(&centre, true, false));
    EXPECT_FALSE(arc.allowSnapping(object().edges[0].get(), false, false));
}

TEST_F(Curves, BezierDrawIdsAndDrags)
{
    const struct {
        int degree;
        int vertex;
        // Vertices 0 and 1 are the first and the last control point, and the inner points follow
        // from vertex 2 on. For degree 3, vertex 1 is point 3 and vertex 2 is point 1. A point of
        // -1 marks a vertex the curve does not have, whose drag must change nothing.
        int point;
    } table[] = {{1, 1, 1}, {2, 1, 2}, {2, 2, 1}, {3, 0, 0}, {3, 1, 3}, {3, 2, 1}, {3, 3, 2}, {3, 4, -1}};
    for (const auto& c : table) {
        std::vector<double> points;
        for (int i = 0; i <= c.degree; ++i) points.insert(points.end(), {1.0 * i, 0.0, 1.0});
        sketchBytes(withDoubles(points, 7, c.degree));
        FreeDEBezierCurve& bezier = feature<FreeDEBezierCurve>();
        const std::vector<DVec2> before = bezier.controlPoints;
        // A vertex built by hand carries just the index under test, which allows index 4 on a
        // curve that has vertices 0 to 3.
        const DEVertex probe(&object(), c.vertex, DEEntityMarking::None);
        bezier.setPropertiesPreTransformation();
        bezier.dragEntity(0, &probe, {7, 7}, {0, 0}, false, false);
        for (int i = 0; i <= c.degree; ++i)
            EXPECT_EQ(bezier.controlPoints[i], i == c.point ? DVec2(7, 7) : before[i]) << c.degree << " " << i;
        if (c.point >= 0) {
            EXPECT_EQ(vertex(c.vertex), DVec2(7, 7));
        }
        EXPECT_EQ(object().vertices.size(), static_cast<std::size_t>(c.degree) + 1);
        EXPECT_EQ(edge(0).isStraight(), c.degree == 1);
        bezier.restorePropertiesPreTransformation();
        EXPECT_EQ(bezier.controlPoints, before);
    }
    // The loop ended on degree 3: 4 bytes for the degree and 24 for each of the four points make
    // 100.
    EXPECT_EQ(outgoingBytes(feature<FreeDEBezierCurve>()).size(), 100u);
    EXPECT_TRUE(hasMarking(object().vertices[2], DEEntityMarking::Auxiliary));
    EXPECT_FALSE(hasMarking(object().vertices[1], DEEntityMarking::Auxiliary));

    // Degree 1 keeps its weights; two edge steps to one pointer translate once.
    const PropertyBytes line(7, 1, 0.0, 0.0, 2.0, 4.0, 4.0, 0.5);
    manager.applyChanges(*FreeRecord(manager.revision + 1).feature(2, {3}, line));
    EXPECT_EQ(outgoingBytes(feature<FreeDEBezierCurve>()), withoutType(line));
    EXPECT_TRUE(edge(0).isStraight());
    manager.dragDrawEdgeStart(3, 0, {1, 1});
    manager.drag({6, -1});
    // Each step is measured from the state at the start of the drag. The shift from (1, 1) is (5,
    // -2), and adding it up step by step would leave the first point at (10, -4).
    manager.drag({6, -1});
    EXPECT_EQ(feature<FreeDEBezierCurve>().controlPoints, (std::vector<DVec2>{{5, -2}, {9, 2}}));
    EXPECT_EQ(feature<FreeDEBezierCurve>().weights, (std::vector<double>{2, 0.5}));
    manager.dragFinish();
}

TEST_F(Curves, BezierMovesAndCurveShape)
{
    sketch(7, 2, 0.0, 0.0, 1.0, 1.0, 2.0, 2.0, 2.0, 0.0, 1.0);
    FreeDEBezierCurve& bezier = feature<FreeDEBezierCurve>();
    MoveState state;
    bezier.addEntitiesToMove(0, {}, {0, 1}, state);
    EXPECT_EQ(state.entitiesToMove[&bezier].vertexIndices, (std::set<int>{0, 1}));
    // The same state is passed on, so vertex 2 completes the set of all three. The entry then
    // turns into the whole object and its vertex list is emptied. Adding the edge afterwards must
    // not list the object twice.
    bezier.addEntitiesToMove(0, {}, {2}, state);
    EXPECT_EQ(state.entitiesToMove[&bezier].objectIndices, std::vector<int>{0});
    EXPECT_TRUE(state.entitiesToMove[&bezier].vertexIndices.empty());
    bezier.addEntitiesToMove(0, {0}, {}, state);
    EXPECT_EQ(state.entitiesToMove[&bezier].objectIndices, std::vector<int>{0});

    // The rational quadratic through its ends, pulled towards the heavy middle point.
    const DVec2 middle = curvesPointOn(edge(0), 0.5);
    EXPECT_NEAR(middle.x(), 1, 1e-12);
    // At t = 0.5 the denominator is 0.25 + 0.5 * 2 + 0.25 = 1.5 and the weighted y is 0.5 * 2 * 2
    // = 2, so y is 4 / 3. Equal weights would give 1.
    EXPECT_NEAR(middle.y(), 4.0 / 3, 1e-12);
    expectNear(curvesPointOn(edge(0), 1), {2, 0});
}

TEST_F(Curves, BezierRefusals)
{
    DrawEditManager owner;
    FreeDrawEditManager impl(owner);
    const std::vector<DVec2> points{{0, 0}, {1, 1}, {2, 0}};
    const std::vector<double> weights{1, 1, 1};
    FreeDEBezierCurve curve(impl, 0, 2, points, weights);
    // Objects cannot be created from an empty list of ids, and the end vertices cannot be asked
    // for before the objects exist.
    EXPECT_EQ(thrownBy([&] { curve.createObjects({}); }).getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(thrownBy([&] { curve.getStartVertex(); }).getMessage(0), "TOLVEX_assertion_failure");
    curve.createObjects({3});
    curve.updateObjects();
    EXPECT_EQ(curve.getEndVertex()->pos, DVec2(2, 0));
    EXPECT_EQ(FreeDEBezierCurve(impl, 1).degree, 0);

    // The degree is changed only after the objects exist, so the calls below get past the earlier
    // assertions and reach their own degree checks. The constructor accepts degree 4, and it is
    // createObjects that refuses it.
    curve.degree = 4;
    const DEVertex& v = curve.getObjectByIndex(0)->vertices[0];
    FreeDEBezierCurve unsupported(impl, 1, 4, points, weights);
    const struct {
        std::function<void()> call;
        const char* line;
    } refused[] = {
        {[&] { unsupported.createObjects({3}); }, "83"},
        {[&] { curve.updateObjects(); }, "107"},
        {[&] { curve.dragEntity(0, &v, {1, 1}, {0, 0}, false, false); }, "156"},
        {[&] { curve.getStartVertex(); }, "207"},
        {[&] { curve.getEndVertex(); }, "224"},
    };
    for (const auto& r : refused) {
        const vnbase::Exception e = thrownBy(r.call);
        EXPECT_EQ(e.getMessage(0), "Curve degree not supported");
        EXPECT_EQ(e.getFile(0), "freedebeziercurve");
        EXPECT_EQ(e.getLine(0), r.line);
    }
    // A refused call must leave nothing half done: no render objects were made, and the refused
    // drag moved no control point.
    EXPECT_TRUE(unsupported.renderObjects.empty());
    EXPECT_EQ(curve.controlPoints, points);
}

// The property bytes, after the type, of a Bezier curve of degree weights.size() - 1 through the
// points (5 + i, 5 + i % 2) with these weights.
std::vector<unsigned char> bezierBytes(const std::vector<double>& weights)
{
    // The degree has to go in as an int, since values are written by their type and the curve
    // reads 4 bytes for it. Weights {1, 2} give degree 1, then (5, 5) with weight 1 and (6, 6)
    // with weight 2.
    std::vector<unsigned char> bytes = PropertyBytes(static_cast<int>(weights.size()) - 1).bytes();
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const std::vector<unsigned char> point =
            PropertyBytes(5.0 + static_cast<double>(i), 5.0 + static_cast<double>(i % 2), weights[i]).bytes();
        bytes.insert(bytes.end(), point.begin(), point.end());
    }
    return bytes;
}

// Weights that would put the curve nowhere, or some of its points at infinity (a denominator that
// comes to 0 on [0, 1]), are refused and the curve keeps its record; a zero weight beside others,
// or a negative one whose sum stays positive, is a valid rational curve.
TEST_F(Curves, BezierWeightsMustPlaceTheCurve)
{
    DrawEditManager owner;
    FreeDrawEditManager impl(owner);
    FreeDEBezierCurve curve(impl, 0, 2, {{0, 0}, {1, 1}, {2, 0}}, {1, 1, 1});
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    // For {1, -1, 1} the denominator at t = 0.5 is 0.25 - 0.5 + 0.25 = 0, and the last entry lies
    // just past that limit. A zero first or last weight makes it 0 at that end. The lists of one
    // and of five weights have degree 0 and 4 and are refused by the same assertion.
    const std::vector<std::vector<double>> refused{
        {0, 0, 0},        {nan, 1, 1},     {1, inf, 1},     {1, 1, -inf},     {nan, nan, nan},
        {1, -1, 1},       {0, 1, 0},       {0, 0, 1},       {1, 1, 1, 0},     {1, -1.5, 1},
        {1, 1, -1},       {-1, 1, 1},      {1, -3, 3, 1},   {1, 2, -6, 1},    {2, 0},
        {1, -1},          {0},             {1, -1, 0, 0, 1}, {1, -1.0000000000000002, 1},
    };
    for (const auto& w : refused) {
        const auto bytes = bezierBytes(w);
        ISerialBinaryByteStream in(bytes.data(), bytes.size());
        const vnbase::Exception e = thrownBy([&] { curve.setProperties(in); });
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
        EXPECT_EQ(e.getFile(0), "freedebeziercurve");
        EXPECT_EQ(e.getLine(0), "79");
        EXPECT_EQ(curve.degree, 2);
        // One curve serves the whole loop, so the bytes must be checked before they are stored. A
        // partly stored record would show up here at once.
        EXPECT_EQ(curve.weights, (std::vector<double>{1, 1, 1}));
        EXPECT_EQ(curve.controlPoints, (std::vector<DVec2>{{0, 0}, {1, 1}, {2, 0}}));
    }
    sketch(7, 2, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0, 2.0, 0.0, 1.0);
    // With a middle weight of 0 the middle point has no pull, and the curve runs along the chord
    // from (0, 0) to (2, 0).
    expectNear(curvesPointOn(edge(0), 0.5), {1, 0});

    // Each accepted curve evaluates to finite points all along, by its own rational form.
    const std::vector<std::vector<double>> accepted{
        {1, 1, 1},      {1, 0.7071067811865475, 1}, {1, 2, 1},      {-1, -2, -1},      {1, -0.5, 1},
        {1, -0.999, 1}, {1, -1, 1, 1},              {1, -0.3, 2, 1}, {2, 0.5},         {3, 0, 0, 3},
        {1e-300, 1e-300, 1e-300},                   {1, 0, 1},      {0.5, 4, 4, 0.5}, {1, 0, 0, 1},
    };
    for (const auto& w : accepted) {
        std::vector<unsigned char> bytes = PropertyBytes(7).bytes();
        const std::vector<unsigned char> properties = bezierBytes(w);
        bytes.insert(bytes.end(), properties.begin(), properties.end());
        sketchBytes(bytes);
        ASSERT_EQ(feature<FreeDEBezierCurve>().weights, w);
        for (int i = 0; i <= 64; ++i) {
            const DVec2 p = curvesPointOn(edge(0), i / 64.0);
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << w.size() << " " << w[1] << " " << i;
        }
    }
}

// Sweeps towards a full turn and towards zero stay on the ellipse, the long way round where they must, and finite.
TEST_F(Curves, EllipticSectorsAtTheEndsOfTheSweep)
{
    std::vector<double> sweeps;
    for (double gap = 1e-1; gap > 1e-16; gap /= 10)
        sweeps.insert(sweeps.end(), {DEUtil::TWO_PI - gap, gap, PI - gap, PI + gap});
    sweeps.insert(sweeps.end(), {std::nextafter(DEUtil::TWO_PI, 0.0), 1e-300, 0.0, PI, 1.75 * PI, 1.75 * PI + 1e-9});
    // For the smallest gaps TWO_PI - gap rounds back to TWO_PI. That would draw a full ellipse,
    // which has an edge per quarter instead of the three edges expected below.
    std::erase_if(sweeps, [](double s) { return s >= DEUtil::TWO_PI; });
    const struct {
        DVec2 center;
        double a, b, rotation;
    } ellipses[] = {{{0, 0}, 2, 1, 0},         {{1, -2}, 1, 3, 0.7},       {{-5, 4}, 1.5, 1.5, -2},
                    {{2e-4, -1e-4}, 1e-4, 2e-4, 1}, {{1e5, -2e5}, 1, 0.1, 0.3}, {{0, 0}, 10, 1, 2.5}};
    for (const auto& e : ellipses) {
        for (const double s : sweeps) {
            SCOPED_TRACE(::testing::Message() << "a " << e.a << " b " << e.b << " sweep " << s);
            const PropertyBytes bytes(8, e.center.x(), e.center.y(), e.a, e.b, s, e.rotation);
            ASSERT_NO_THROW(sketchBytes(bytes.bytes()));
            // However many segments the arc takes, it is one edge and the record is the feature's own.
            ASSERT_EQ(object().edges.size(), 3u);
            EXPECT_EQ(outgoingBytes(feature<FreeDEEllipse>()), withoutType(bytes));
            const DVec2 ex(std::cos(e.rotation), std::sin(e.rotation));
            const DVec2 ey(-ex.y(), ex.x());
            // Measures how far p misses the ellipse's equation in the ellipse's own turned axes,
            // as a pure number: 0 means on the curve.
            const auto onEllipse = [&](const DVec2& p) {
                const DVec2 d = p - e.center;
                const double x = dot(d, ex) / e.a;
                const double y = dot(d, ey) / e.b;
                return x * x + y * y - 1;
            };
            double worst = 0.0;
            for (int i = 0; i <= 64; ++i) {
                const double off = std::abs(onEllipse(curvesPointOn(edge(0), i / 64.0)));
                // std::max would drop a NaN, because comparing with one is false, so it is counted
                // as infinitely far off instead.
                worst = std::max(worst, std::isnan(off) ? HUGE_VAL : off);
            }
            // Far from the origin the coordinates' own rounding counts.
            const double rounding = 1e-13 * (1 + e.center.norm() / std::min(e.a, e.b));
            EXPECT_LT(worst, rounding);
            // The middle of the arc is the point at the middle parametric angle.
            const double u1 = std::atan2(e.a * std::sin(s), e.b * std::cos(s));
            // atan2 returns negative angles past a half turn, so these are lifted by a full turn
            // before halving. For a sweep of 3 * PI / 2 on a circle, -PI / 2 becomes 3 * PI / 2
            // and the middle 3 * PI / 4, on the long way round.
            const double um = (u1 < 0 ? u1 + DEUtil::TWO_PI : u1) / 2;
            const DVec2 middle = e.center + e.a * std::cos(um) * ex + e.b * std::sin(um) * ey;
            expectNear(curvesPointOn(edge(0), 0.5), middle, rounding * std::max(e.a, e.b));
            const DEBoundingBox box = object().getBoundingBox();
            // One infinite or NaN bound makes the sum infinite or NaN, so a single check covers
            // all four.
            EXPECT_TRUE(std::isfinite(box.getMinX() + box.getMaxX() + box.getMinY() + box.getMaxY()));
        }
    }
}
