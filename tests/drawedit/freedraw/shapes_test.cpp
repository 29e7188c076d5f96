/*
 * Feeds polygons, rectangles, circles, ellipses and squares to the exported manager as property
 * bytes and checks their layout, their reaction to drags and moves, and the bytes they write back.
 * A case starts by sketching a new revision, so earlier drags don't affect its shape. It then
 * starts a drag or move and reads the feature's values and the vertices, often while the drag is
 * still running, since both follow the pointer live. The leading number of a sketch selects the
 * type: 0 rectangle, 2 square, 3 circle, 4 polygon, 8 ellipse. Drag modifier 2 keeps the centre
 * fixed and 4 keeps the aspect ratio.
 */
#include "mathconstants.h"
#include "onefeaturesketch.h"
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/freedecircle.h"
#include "tqdrawedit/freedeedge.h"
#include "tqdrawedit/freedeellipse.h"
#include "tqdrawedit/freedepolygon.h"
#include "tqdrawedit/freederectangle.h"
#include "tqdrawedit/freedesquare.h"
#include "tqdrawedit/freedraweditmanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using vnvec::DVec2;

namespace {

using Shapes = OneFeatureSketch;

}  // namespace

TEST_F(Shapes, PolygonLayouts)
{
    using Ends = std::vector<std::pair<int, int>>;
    // A closed polygon gives the same three vertices and edges whether or not its first point is
    // repeated at the end. With only two points, closing adds no second edge back over the first,
    // and a single point has no edge at all.
    const struct {
        int closed;
        std::vector<double> xy;
        std::size_t vertices;
        Ends edges;
    } cases[] = {
        {1, {0, 0, 4, 0, 4, 3, 0, 0}, 3, {{0, 1}, {1, 2}, {2, 0}}},
        {1, {0, 0, 4, 0, 4, 3}, 3, {{0, 1}, {1, 2}, {2, 0}}},
        {0, {0, 0, 4, 0, 4, 3}, 3, {{0, 1}, {1, 2}}},
        {1, {0, 0, 4, 0}, 2, {{0, 1}}},
        {0, {5, 5}, 1, {}},
    };
    for (const auto& c : cases) {
        // The third number counts points, not coordinates, so eight doubles are announced as 4.
        const std::vector<unsigned char> bytes = withDoubles(c.xy, 4, c.closed, static_cast<int>(c.xy.size() / 2));
        sketchBytes(bytes);
        EXPECT_EQ(object().vertices.size(), c.vertices);
        EXPECT_EQ(edgeEnds(object()), c.edges);
        // Written back without type and closed flag, every point included.
        EXPECT_EQ(outgoingBytes(feature<FreeDEPolygon>()), std::vector<unsigned char>(bytes.begin() + 8, bytes.end()));
    }
}

TEST_F(Shapes, PolygonRepeatedClosingPointFollowsVertexZero)
{
    // The fourth point repeats the first and has no vertex of its own, so the drag of vertex 0 has
    // to carry it along or the outline would open.
    sketch(4, 1, 4, 0.0, 0.0, 4.0, 0.0, 4.0, 3.0, 0.0, 0.0);
    dragVertex(0, {1, 1});
    const FreeDEPolygon& polygon = feature<FreeDEPolygon>();
    EXPECT_EQ(polygon.points.back(), DVec2(1, 1));
    EXPECT_EQ(vertex(0), DVec2(1, 1));
    manager.dragFinish();

    // Relative to a 100 x 50 box, 5e-9 is a repeat in drags but not when the objects are made.
    sketch(4, 1, 4, 0.0, 0.0, 100.0, 0.0, 100.0, 50.0, 5e-9, 0.0);
    // The near repeat got its own vertex here, yet the drag below still moves it together with
    // vertex 0.
    EXPECT_EQ(object().vertices.size(), 4u);
    dragVertex(0, {1, 1});
    EXPECT_EQ(feature<FreeDEPolygon>().points[3], DVec2(1, 1));
    manager.dragFinish();

    // Closed by the flag alone: the last point is a real corner and stays put when vertex 0 moves.
    sketch(4, 1, 3, 0.0, 0.0, 4.0, 0.0, 4.0, 3.0);
    dragVertex(0, {1, 1});
    EXPECT_EQ(feature<FreeDEPolygon>().points.back(), DVec2(4, 3));
}

TEST_F(Shapes, PolygonEdgeDrags)
{
    // In the triangle case the closing edge runs from (0, 4) to (0, 0) and is pulled to x = 1. Its
    // ends stay on the neighbouring lines, so (0, 0) slides along the x axis to (1, 0) and (0, 4)
    // slides down x + y = 4 to (1, 3). For the grab at (1, 1) off the single edge, the foot is (1,
    // 0), and taking it to (1.5, 2) shifts both ends by (0.5, 2).
    const struct {
        int closed;
        std::vector<DVec2> points;
        int edge;
        DVec2 grab;
        DVec2 to;
        std::vector<DVec2> expected;
    } cases[] = {
        // Both ends slide along their neighbours.
        {0, {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 1, {1, 2}, {1, 3}, {{0, 0}, {0, 3}, {2, 3}, {2, 0}}},
        // No previous edge: the start moves perpendicular.
        {0, {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 0, {0, 1}, {-1, 1}, {{-1, 0}, {-1, 2}, {2, 2}, {2, 0}}},
        // A collinear neighbour: the shared vertex moves perpendicular.
        {0, {{0, 0}, {1, 0}, {2, 0}}, 0, {0.5, 0}, {0.5, 1}, {{0, 1}, {1, 1}, {2, 0}}},
        // The closing edge of a triangle slides along both neighbours.
        {1, {{0, 0}, {4, 0}, {0, 4}}, 2, {0, 2}, {1, 2}, {{1, 0}, {4, 0}, {1, 3}}},
        // A single edge grabbed on it is translated by the pointer's travel,
        {0, {{0, 0}, {2, 0}}, 0, {1, 0}, {1.5, 2}, {{0.5, 2}, {2.5, 2}}},
        // grabbed off it, its grab point's foot follows the pointer.
        {0, {{0, 0}, {2, 0}}, 0, {1, 1}, {1.5, 2}, {{0.5, 2}, {2.5, 2}}},
        // An edge without length follows the pointer's travel.
        {0, {{0, 0}, {1, 1}, {1, 1}, {2, 0}}, 1, {1, 1}, {1.5, 2}, {{0, 0}, {1.5, 2}, {1.5, 2}, {2, 0}}},
    };
    for (const auto& c : cases) {
        std::vector<double> xy;
        for (const DVec2& p : c.points) xy.insert(xy.end(), {p.x(), p.y()});
        sketchBytes(withDoubles(xy, 4, c.closed, static_cast<int>(c.points.size())));
        dragEdge(c.edge, c.grab, c.to);
        const FreeDEPolygon& polygon = feature<FreeDEPolygon>();
        ASSERT_EQ(polygon.points.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            expectNear(polygon.points[i], c.expected[i]);
            // Stored points can outnumber vertices when a closing point is repeated, hence the
            // bound.
            if (i < object().vertices.size()) expectNear(vertex(static_cast<int>(i)), c.expected[i]);
        }
        manager.dragFinish();
    }
}

TEST_F(Shapes, PolygonMovesAndEnds)
{
    sketch(4, 0, 3, 0.0, 0.0, 4.0, 0.0, 4.0, 3.0);
    // The selection names object 3 with its edges, then its vertices. The arguments after it say
    // what was grabbed: the object, 0 for a vertex or 1 for an edge, the index, and the pointer
    // position.
    manager.moveStart({{3, {}, {2, 0}}}, 3, 0, 2, {4, 3});
    const auto& entry = impl().moveState.entitiesToMove.begin()->second;
    // The saved positions are in vertex order, although the selection listed 2 before 0.
    EXPECT_EQ(entry.origVertexPositions, (std::vector<DVec2>{{0, 0}, {4, 3}}));
    EXPECT_TRUE(entry.objectIndices.empty());
    // The pointer travels from (4, 3) to (5, 5), so vertices 0 and 2 shift by (1, 2) and the
    // unselected vertex 1 stays.
    manager.move({5, 5});
    const std::vector<DVec2> vertexMove{{1, 2}, {4, 0}, {5, 5}};
    EXPECT_EQ(feature<FreeDEPolygon>().points, vertexMove);
    manager.moveFinish();

    // Edge 0 brings in vertices 0 and 1, and with vertex 2 that is the whole polygon, so every
    // point shifts by (1, 1).
    manager.moveStart({{3, {0}, {2}}}, 3, 1, 0, {1, 0});
    manager.move({2, 1});
    const std::vector<DVec2> wholeMove{{2, 3}, {5, 1}, {6, 6}};
    EXPECT_EQ(feature<FreeDEPolygon>().points, wholeMove);
    manager.moveFinish();

    sketch(4, 1, 4, 0.0, 0.0, 4.0, 0.0, 4.0, 3.0, 0.0, 0.0);
    FreeDEPolygon& closed = feature<FreeDEPolygon>();
    // Has to run before the getOrig calls, which read the positions it saves.
    closed.setPropertiesPreTransformation();
    EXPECT_EQ(closed.getOrigEndVertexCoord(), closed.getOrigStartVertexCoord());
    // The end coordinate is the repeated point, but the end vertex is the last one that exists, 2.
    // The closing edge still ends on vertex 0.
    EXPECT_EQ(closed.getEndVertex(), &object().vertices[2]);
    EXPECT_EQ(closed.getStartVertex(), &object().vertices[0]);
    EXPECT_EQ(closed.getEndVertexIdForEdge(2), 0);
    EXPECT_FALSE(closed.requiresEndpointPreservingDrag());
}

TEST_F(Shapes, RectangleLayoutAndRecord)
{
    const PropertyBytes bytes(0, 0.0, 0.0, 4.0, 2.0, 0.0);
    manager.applyChanges(*FreeRecord(1).feature(2, {3}, bytes));
    // The corners run counterclockwise from the lower left, followed by the auxiliary centre. The
    // edges run the other way: edge i goes from corner i + 1 to corner i.
    const std::vector<DVec2> corners{{-2, -1}, {2, -1}, {2, 1}, {-2, 1}, {0, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(vertex(i), corners[i]) << i;
    EXPECT_TRUE(hasMarking(object().vertices[4], DEEntityMarking::Auxiliary));
    EXPECT_EQ(edgeEnds(object()), (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {0, 3}}));
    EXPECT_EQ(outgoingBytes(feature<FreeDERectangle>()), withoutType(bytes));
}

TEST_F(Shapes, RectangleDrags)
{
    // Corner 2 starts at (2, 1) and goes to (3, 2). With no modifier the opposite corner (-2, -1)
    // stays, giving 5 by 3. With 2 the centre stays and the half sizes 3 and 2 double to 6 by 4.
    // With 4 the 2:1 ratio holds and the larger demand wins: height 3 asks for width 6. A side
    // drag uses only the pointer's travel across the side, so the 7 in (5, 7) has no effect, and
    // dragging the centre ignores the modifier.
    const struct {
        bool edge;
        int index;
        DVec2 to;
        int modifiers;
        DVec2 center;
        double width;
        double height;
    } cases[] = {
        {false, 2, {3, 2}, 0, {0.5, 0.5}, 5, 3},
        {false, 2, {3, 2}, 2, {0, 0}, 6, 4},
        {false, 2, {3, 2}, 4, {1, 0.5}, 6, 3},
        {false, 2, {3, 2}, 6, {0, 0}, 8, 4},
        {true, 1, {5, 7}, 0, {1.5, 0}, 7, 2},
        {true, 1, {5, 0}, 4, {1.5, 0}, 7, 3.5},
        {true, 0, {0, -3}, 2, {0, 0}, 4, 6},
        {true, 0, {0, -3}, 6, {0, 0}, 12, 6},
        {false, 4, {1, 1}, 4, {1, 1}, 4, 2},
    };
    for (const auto& c : cases) {
        sketch(0, 0.0, 0.0, 4.0, 2.0, 0.0);
        if (c.edge)
            dragEdge(c.index, vertex(c.index == 1 ? 1 : 0), c.to, c.modifiers);
        else
            dragVertex(c.index, c.to, c.modifiers);
        const FreeDERectangle& rectangle = feature<FreeDERectangle>();
        expectNear(rectangle.center, c.center);
        EXPECT_NEAR(rectangle.width, c.width, 1e-12) << c.index << " " << c.modifiers;
        EXPECT_NEAR(rectangle.height, c.height, 1e-12) << c.index << " " << c.modifiers;
        EXPECT_EQ(rectangle.rotation, 0.0);
        manager.dragFinish();
    }
    // The keep-aspect side drag keeps the opposite side's midpoint.
    sketch(0, 0.0, 0.0, 4.0, 2.0, 0.0);
    // The width grows from 4 to 7 and the height from 2 to 3.5. The extra height is split evenly
    // about the left side's midpoint, which stays at (-2, 0).
    dragEdge(1, {2, 0}, {5, 0}, 4);
    expectNear((vertex(0) + vertex(3)) / 2, {-2, 0});
}

TEST_F(Shapes, RectangleKeepsItsRotationAndSnapsByRule)
{
    const double rotation = PI / 6;
    const struct {
        bool edge;
        int index;
        int modifiers;
    } drags[] = {{false, 0, 0}, {false, 1, 2}, {false, 2, 4}, {true, 0, 0}, {true, 3, 4}, {true, 2, 6}, {false, 4, 0}};
    for (const auto& d : drags) {
        sketch(0, 1.0, 1.0, 4.0, 2.0, rotation);
        if (d.edge)
            dragEdge(d.index, vertex(0), {3, -2}, d.modifiers);
        else
            dragVertex(d.index, {3, -2}, d.modifiers);
        // Has to be asked while the drag is running. Keeping the aspect ratio rules snapping out,
        // because the dragged point can't follow the pointer freely, while a centre drag may snap.
        EXPECT_EQ(manager.allowSnapping(), d.index == 4 && !d.edge ? true : (d.modifiers & 4) == 0);
        manager.dragFinish();
        const FreeDERectangle& rectangle = feature<FreeDERectangle>();
        // Compared exactly: resizing must not recompute the angle and let it drift.
        EXPECT_EQ(rectangle.rotation, rotation);
        // Still a rectangle along the rotated axes.
        const DVec2 u(std::cos(rotation), std::sin(rotation));
        const DVec2 side = vertex(1) - vertex(0);
        // The side is parallel to the rotated axis when its projection is as long as the side
        // itself. The absolute value admits a side that was dragged past its opposite and now
        // points the other way.
        EXPECT_NEAR(std::abs(dot(side, u)), side.norm(), 1e-9);
        EXPECT_NEAR(dot(side, vertex(3) - vertex(0)), 0, 1e-9);
    }

    // Any selection moves it whole.
    sketch(0, 0.0, 0.0, 4.0, 2.0, 0.0);
    // Only corner 1 is selected, yet the whole rectangle shifts by the pointer's travel, (1, 2),
    // and keeps its size.
    manager.moveStart({{3, {}, {1}}}, 3, 0, 1, {2, -1});
    manager.move({3, 1});
    expectNear(feature<FreeDERectangle>().center, {1, 2});
    EXPECT_EQ(feature<FreeDERectangle>().width, 4);
    manager.moveFinish();

    // Keep-aspect drags of a flat rectangle run free.
    sketch(0, 0.0, 0.0, 4.0, 0.0, 0.0);
    // A height of 0 gives no ratio to keep, so the corner goes to the pointer: 5 by 2 from the
    // fixed corner (-2, 0). Snapping stays off all the same, because the modifier is still set.
    dragVertex(2, {3, 2}, 4);
    expectNear(feature<FreeDERectangle>().center, {0.5, 1});
    EXPECT_NEAR(feature<FreeDERectangle>().height, 2, 1e-12);
    EXPECT_FALSE(feature<FreeDERectangle>().allowsVertexXYSnapping());
}

TEST_F(Shapes, CircleLayouts)
{
    const PropertyBytes full(3, 1.0, 2.0, 2.0, DEUtil::TWO_PI, 0.0);
    manager.applyChanges(*FreeRecord(1).feature(2, {3}, full));
    ASSERT_EQ(object().vertices.size(), 5u);
    // The first vertex lies opposite the start angle: with a start of 0 the vertices sit at pi,
    // 3pi/2, 0 and pi/2, then comes the auxiliary centre.
    const std::vector<DVec2> quadrants{{-1, 2}, {1, 0}, {3, 2}, {1, 4}, {1, 2}};
    for (int i = 0; i < 5; ++i) expectNear(vertex(i), quadrants[i]);
    EXPECT_TRUE(hasMarking(object().vertices[4], DEEntityMarking::Auxiliary));
    EXPECT_EQ(edgeEnds(object()), (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {0, 3}}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(edge(i).isCircular());
        EXPECT_GT(edge(i).startParam, edge(i).endParam) << "clockwise " << i;
    }
    EXPECT_EQ(outgoingBytes(feature<FreeDECircle>()), withoutType(full));
    EXPECT_EQ(feature<FreeDECircle>().getPropertiesStreamSize(), 40u);

    // One step below 2pi already makes a sector. Its vertices are start, end and centre, and its
    // edges are the arc, the spoke to the end and the spoke to the start.
    sketch(3, 1.0, 2.0, 2.0, std::nextafter(DEUtil::TWO_PI, 0.0), 0.0);
    ASSERT_EQ(object().vertices.size(), 3u);
    EXPECT_EQ(edgeEnds(object()), (std::vector<std::pair<int, int>>{{0, 1}, {2, 1}, {2, 0}}));
    EXPECT_TRUE(edge(0).isCircular());
    EXPECT_LT(edge(0).startParam, edge(0).endParam);
    EXPECT_TRUE(edge(1).isStraight());
    EXPECT_EQ(vertex(2), DVec2(1, 2));
}

TEST_F(Shapes, CircleDragsAndMoves)
{
    sketch(3, 0.0, 0.0, 2.0, DEUtil::TWO_PI, 0.0);
    // A quadrant vertex uses only the pointer's distance along its own axis, without the sign. The
    // radius is therefore 3, not the 3.04 to the pointer, and the vertex stays on the positive
    // side at (3, 0).
    dragVertex(2, {-3, 0.5});
    EXPECT_EQ(feature<FreeDECircle>().radius, 3);
    expectNear(vertex(2), {3, 0});
    manager.dragFinish();

    // An arc drag takes the pointer's full distance from the centre as the radius.
    dragEdge(1, vertex(1), {0, 4});
    EXPECT_EQ(feature<FreeDECircle>().radius, 4);
    manager.dragFinish();

    manager.moveStart({{3, {1}, {}}}, 3, 1, 1, {0, 0});
    // Each move is measured from the start of the move, not from the previous call, so the centre
    // ends at (2, 1) and not at (3, 2).
    manager.move({1, 1});
    manager.move({2, 1});
    EXPECT_EQ(feature<FreeDECircle>().center, DVec2(2, 1));
    manager.moveFinish();

    // The start of a quarter sector dragged to -pi/2 keeps the end at pi/2.
    sketch(3, 0.0, 0.0, 2.0, PI / 2, 0.0);
    dragVertex(0, {0, -3});
    const FreeDECircle& sector = feature<FreeDECircle>();
    // The start moves to 3pi/2 while the end stays at pi/2, so the sweep is pi/2 - 3pi/2 = -pi,
    // brought back into range as pi. The radius follows the pointer too, which takes the end
    // vertex out to (0, 3).
    EXPECT_NEAR(sector.startAngle, 3 * PI / 2, 1e-15);
    EXPECT_NEAR(sector.sweepAngle, PI, 1e-15);
    EXPECT_EQ(sector.radius, 3);
    expectNear(vertex(1), {0, 3});
    EXPECT_TRUE(manager.allowSnapping());
    manager.dragFinish();

    // The start dragged onto the end folds the full turn to a sweep of 0 and keeps the sector's
    // three vertices.
    sketch(3, 0.0, 0.0, 1.0, PI, 3 * PI / 2);
    dragVertex(0, {0, 1});
    EXPECT_NEAR(feature<FreeDECircle>().sweepAngle, 0.0, 1e-12);
    EXPECT_EQ(object().vertices.size(), 3u);
    expectNear(vertex(0), vertex(1));
}

// A sector's end dragged onto its start, or its start onto its end, the pointer a few ulps either
// side of the other end's angle or on its vertex itself: the sweep stays below a full turn, and the
// record echoed back is the sector that was shown, with its vertices and edges, not a full circle or
// ellipse.
TEST_F(Shapes, SectorEndDraggedOntoItsStartStaysASector)
{
    // Each row gives the feature type, whether the vertex itself or its spoke is dragged, and
    // whether that moves the start or the end.
    const struct {
        int type;
        bool vertex;
        bool movesStart;
    } drags[] = {{3, true, false}, {3, false, false}, {8, false, false}, {3, true, true}, {3, false, true}};
    const auto sweepOf = [this](int type) {
        return type == 3 ? feature<FreeDECircle>().sweepAngle : feature<FreeDEEllipse>().sweepAngle;
    };
    // The fixed seed gives the same 40 sectors on each run, so a failing n can be reproduced.
    std::mt19937 random(26);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // One past the ulp offsets -3 to 3: this last round puts the pointer exactly on the fixed
    // end's vertex.
    constexpr int ON_START_VERTEX = 4;
    for (int n = 0; n < 40; ++n) {
        const DVec2 centre(20 * unit(random) - 10, 20 * unit(random) - 10);
        const double size = 0.1 + 10 * unit(random);
        const double start = DEUtil::TWO_PI * unit(random);
        // Stays at least 0.1 away from both an empty sweep and a full turn, so only the drag can
        // bring the sector to either limit.
        const double sweep = 0.1 + (DEUtil::TWO_PI - 0.2) * unit(random);
        for (const auto& d : drags) {
            for (int ulps = -3; ulps <= ON_START_VERTEX; ++ulps) {
                if (d.type == 3)
                    sketch(3, centre.x(), centre.y(), size, sweep, start);
                else
                    sketch(8, centre.x(), centre.y(), size, 0.5 * size, sweep, start);
                // Vertex 0 is the start and 1 the end, but the spokes are numbered the other way
                // round: edge 1 leads to the end and edge 2 to the start.
                const int moved = d.movesStart ? 0 : 1;
                const int fixed = 1 - moved;
                const int radial = d.movesStart ? 2 : 1;
                double angle = d.movesStart ? start + sweep : start;
                for (int i = 0; i < std::abs(ulps); ++i) angle = std::nextafter(angle, ulps < 0 ? -10.0 : 10.0);
                // Away from the vertex round, the pointer lies at 1.5 times the size from the
                // centre, so on a circle it shares the fixed end's angle but not its position.
                const DVec2 onFixed = ulps == ON_START_VERTEX
                                          ? vertex(fixed)
                                          : centre + 1.5 * size * DVec2(std::cos(angle), std::sin(angle));
                if (d.vertex)
                    dragVertex(moved, onFixed);
                else
                    dragEdge(radial, (vertex(moved) + vertex(2)) / 2, onFixed);
                // Taken before dragFinish, so the record holds the values of the running drag. It
                // comes without the type number, which is put back in front to make it a valid
                // incoming feature.
                const auto changes = manager.getChanges(true);
                const auto& record = dynamic_cast<const FreeDEMUpdateData&>(*changes);
                std::vector<unsigned char> echo = PropertyBytes(d.type).bytes();
                echo.insert(echo.end(), record.featureProperties.at(2).begin(), record.featureProperties.at(2).end());
                const double dragged = sweepOf(d.type);
                manager.dragFinish();
                EXPECT_GE(dragged, 0.0);
                // The bound is strict because a sweep of exactly 2pi would be read back as a full
                // circle, with five vertices and four edges instead of three and three.
                EXPECT_LT(dragged, DEUtil::TWO_PI) << n << " " << d.type << " " << ulps;

                manager.applyChanges(*FreeRecord(manager.revision + 1).feature(2, {3}, echo));
                EXPECT_EQ(object().vertices.size(), 3u) << n << " " << d.type << " " << ulps;
                EXPECT_EQ(object().edges.size(), 3u);
                // The doubles travel as bytes, so the sweep has to come back exactly equal.
                EXPECT_EQ(sweepOf(d.type), dragged);
            }
        }
    }
}

TEST_F(Shapes, CircleSnapping)
{
    // On a full circle a quadrant vertex may snap only when the start angle is a multiple of pi/2
    // within a small tolerance, as 1e-12 off still is. The centre and a sector's ends may snap at
    // a start of 0.1 too.
    const struct {
        double sweep;
        double start;
        int vertex;
        bool allowed;
    } cases[] = {
        {DEUtil::TWO_PI, PI / 2 + 1e-12, 0, true},
        {DEUtil::TWO_PI, 0.1, 0, false},
        {DEUtil::TWO_PI, 0.1, 4, true},
        {1.0, 0.1, 0, true},
    };
    for (const auto& c : cases) {
        sketch(3, 0.0, 0.0, 1.0, c.sweep, c.start);
        manager.dragDrawVertexStart(3, c.vertex);
        EXPECT_EQ(manager.allowSnapping(), c.allowed) << c.start << " " << c.vertex;
        manager.dragFinish();
    }
}

TEST_F(Shapes, Square)
{
    const PropertyBytes bytes(2, 0.0, 0.0, 2.0, 0.0);
    manager.applyChanges(*FreeRecord(1).feature(2, {3}, bytes));
    EXPECT_EQ(outgoingBytes(feature<FreeDESquare>()), withoutType(bytes));
    EXPECT_EQ(feature<FreeDESquare>().getPropertiesStreamSize(), 32u);
    const std::vector<DVec2> corners{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(vertex(i), corners[i]) << i;

    // Corner 0 dragged to (-3, -2) spans 4 by 3 from the fixed corner (1, 1), and the larger
    // extent becomes the side. With the centre fixed, the larger half extent 3 doubles to 6. A
    // side drag holds the opposite side's midpoint: x from -1 to 1.5 gives a side of 2.5 centred
    // at 0.25.
    const struct {
        bool edge;
        int index;
        DVec2 to;
        int modifiers;
        DVec2 center;
        double side;
    } cases[] = {
        {false, 0, {-3, -2}, 0, {-1, -1}, 4},
        {false, 0, {-3, -2}, 2, {0, 0}, 6},
        {true, 1, {1.5, 0.3}, 0, {0.25, 0}, 2.5},
        {true, 0, {0.2, -3}, 0, {0, -1}, 4},
        {true, 0, {0.2, -3}, 2, {0, 0}, 6},
        {false, 4, {2, 3}, 0, {2, 3}, 2},
    };
    for (const auto& c : cases) {
        sketch(2, 0.0, 0.0, 2.0, 0.0);
        if (c.edge)
            dragEdge(c.index, vertex(c.index), c.to, c.modifiers);
        else
            dragVertex(c.index, c.to, c.modifiers);
        const FreeDESquare& square = feature<FreeDESquare>();
        expectNear(square.center, c.center);
        EXPECT_NEAR(square.sideLength, c.side, 1e-12) << c.index;
        EXPECT_EQ(square.rotation, 0.0);
        manager.dragFinish();
    }
    sketch(2, 0.0, 0.0, 2.0, 0.0);
    dragVertex(0, {-3, -2});
    // The square can't meet the pointer at (-3, -2), so the corner stays on its diagonal at (-3,
    // -3).
    expectNear(vertex(0), {-3, -3});

    // At pi/4 the diagonals, along which corners are dragged, line up with the axes and a corner
    // may snap; at 0.3 they don't. The centre moves freely and may snap at either rotation.
    for (const auto& [rotation, allowed] : {std::pair{PI / 4, true}, std::pair{0.3, false}}) {
        sketch(2, 0.0, 0.0, 2.0, rotation);
        manager.dragDrawVertexStart(3, 1);
        EXPECT_EQ(manager.allowSnapping(), allowed);
        manager.dragFinish();
        manager.dragDrawVertexStart(3, 4);
        EXPECT_TRUE(manager.allowSnapping());
        manager.dragFinish();
    }
}
