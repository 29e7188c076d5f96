/*
 * Feeds serialized features to the sketch and checks the geometry, vertex numbering, editing and
 * outgoing bytes of interpolation curves, composite curves and Bezier polygons. The helpers build
 * incoming bytes, and a composite is simply its components' bytes joined behind a short header.
 * Most tests load one feature as object 3, then inspect its vertices and edges or drag and move
 * them through the manager. Interpolation and composite curves number end points and junctions
 * first, interior points after them, so a vertex index differs from the position of its point in
 * the curve. Loading again replaces the feature, so references to it are fetched anew.
 */
#include "onefeaturesketch.h"
#include "thrown.h"
#include "tqdrawedit/freedebeziercurve.h"
#include "tqdrawedit/freedebezierpolygon.h"
#include "tqdrawedit/freedecirculararc.h"
#include "tqdrawedit/freedecompositecurve.h"
#include "tqdrawedit/freedeinterpolationcurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using vnvec::DVec2;

namespace {

using Curves = OneFeatureSketch;

// An interpolation curve's incoming bytes, type first.
std::vector<unsigned char> interpolation(int closed, const std::vector<DVec2>& points, double fixed = 0.0,
                                         int startCondition = 0, DVec2 startDerivative = {}, int endCondition = 0,
                                         DVec2 endDerivative = {})
{
    // The coordinates are flattened to x, y pairs. The type, the closed flag and the point count
    // go ahead of them, and the fixed value and both end conditions follow as a tail.
    std::vector<double> xy;
    for (const DVec2& p : points) xy.insert(xy.end(), {p.x(), p.y()});
    std::vector<unsigned char> bytes = withDoubles(xy, 10, closed, static_cast<int>(points.size()));
    const std::vector<unsigned char> tail = PropertyBytes(fixed, startCondition, startDerivative.x(),
                                                          startDerivative.y(), endCondition, endDerivative.x(),
                                                          endDerivative.y())
                                                .bytes();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// A composite curve's incoming bytes from its components' incoming bytes.
std::vector<unsigned char> composite(int closable, const std::vector<std::vector<unsigned char>>& components)
{
    // The components follow one another without lengths, each starting with its own type, so a
    // reader has to consume one exactly to find the next.
    std::vector<unsigned char> bytes = PropertyBytes(11, closable, static_cast<int>(components.size())).bytes();
    for (const auto& c : components) bytes.insert(bytes.end(), c.begin(), c.end());
    return bytes;
}

std::vector<unsigned char> arc(DVec2 center, double radius, double start, double end, int clockwise)
{
    // The angles are in radians. The arc used below, centre (3, 0), radius 1, from M_PI to 0
    // clockwise, runs from (2, 0) over the top to (4, 0).
    return PropertyBytes(5, center.x(), center.y(), radius, start, end, clockwise).bytes();
}

DVec2 compositePointOn(const FreeDEEdge& edge, double t)
{
    DVec2 pos;
    DVec2 dir;
    edge.evalPosDir(t, pos, dir);
    return pos;
}

// Cumulative chord length, normalised.
std::vector<double> chordParameters(const std::vector<DVec2>& points)
{
    // For (0, 0), (3, 4), (3, 9) the lengths 0, 5, 10 become 0, 0.5, 1. These are the parameters
    // at which the spline must pass its points. The points must not all coincide, as the total is
    // a divisor.
    std::vector<double> t{0.0};
    for (std::size_t i = 1; i < points.size(); ++i) t.push_back(t.back() + (points[i] - points[i - 1]).norm());
    // t.back() is read afresh on each pass. It is itself divided last, so the earlier entries are
    // all divided by the full length.
    for (double& v : t) v /= t.back();
    return t;
}

using Ends = std::vector<std::pair<int, int>>;

}  // namespace

TEST_F(Curves, InterpolationDrawVertices)
{
    const std::vector<DVec2> open{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
    sketchBytes(interpolation(0, open));
    // The two ends come first as primary vertices and the interior points follow in curve order,
    // so the last point of the curve is vertex 1.
    const std::vector<DVec2> shown{{0, 0}, {4, 0}, {1, 1}, {2, 0}, {3, 1}};
    ASSERT_EQ(object().vertices.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(vertex(k), shown[k]) << k;
    EXPECT_EQ(static_cast<const FreeDERenderObject&>(object()).numPrimaryVertices, 2);
    EXPECT_TRUE(hasMarking(object().vertices[2], DEEntityMarking::Auxiliary));
    EXPECT_EQ(edge(0).endVertexIndex, 1);
    EXPECT_EQ(feature<FreeDEInterpolationCurve>().getEndVertex(), &object().vertices[1]);

    // Closed: the repeated first point has no vertex and follows vertex 0.
    sketchBytes(interpolation(1, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));
    EXPECT_EQ(object().vertices.size(), 4u);
    EXPECT_EQ(static_cast<const FreeDERenderObject&>(object()).numPrimaryVertices, 1);
    EXPECT_EQ(edge(0).startVertexIndex, 0);
    EXPECT_EQ(edge(0).endVertexIndex, 0);
    // The edge both starts and ends at vertex 0, so it is listed there twice.
    EXPECT_EQ(object().vertices[0].adjacentEdges.size(), 2u);
    const vnbase::Exception noEnd = thrownBy([&] { feature<FreeDEInterpolationCurve>().getEndVertex(); });
    EXPECT_EQ(noEnd.getFile(0), "freedeinterpolationcurve");
    EXPECT_EQ(noEnd.getLine(0), "284");
    // Vertex 0 stands for both the first and the last point, so dragging it has to move both or
    // the curve would open.
    dragVertex(0, {1, 2});
    EXPECT_EQ(feature<FreeDEInterpolationCurve>().points.front(), DVec2(1, 2));
    EXPECT_EQ(feature<FreeDEInterpolationCurve>().points.back(), DVec2(1, 2));
    manager.dragFinish();

    // The last point misses the first by 1e-9. Only an exact repeat is merged, so it keeps its own
    // vertex and stays put when vertex 0 is dragged, even though the curve is flagged closed.
    sketchBytes(interpolation(1, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1e-9, 0}}));
    EXPECT_EQ(object().vertices.size(), 5u);
    dragVertex(0, {1, 2});
    EXPECT_EQ(feature<FreeDEInterpolationCurve>().points.back(), DVec2(1e-9, 0));
    manager.dragFinish();

    // With a nonzero fixed value the interior points are still shown but can be neither picked nor
    // dragged. The end points stay draggable.
    sketchBytes(interpolation(0, open, 0.5));
    for (int k = 2; k < 5; ++k) {
        const DEVertex& interior = object().vertices[k];
        EXPECT_TRUE(hasMarking(interior, DEEntityMarking::Auxiliary | DEEntityMarking::Undraggable |
                                             DEEntityMarking::Unpickable));
        EXPECT_FALSE(interior.isDraggable());
    }
    EXPECT_TRUE(object().vertices[1].isDraggable());
}

// Points on their neighbours, from the record or from a drag, leave the spline finite; when too
// few distinct points remain, the edge lies at the first one. The points themselves stay.
TEST_F(Curves, InterpolationThroughRepeatedPoints)
{
    const auto expectFinite = [&](const std::string& what) {
        const DEBoundingBox box = object().getBoundingBox();
        EXPECT_TRUE(std::isfinite(box.getMinX()) && std::isfinite(box.getMaxX()) && std::isfinite(box.getMinY()) &&
                    std::isfinite(box.getMaxY()))
            << what;
        for (int k = 0; k <= 10; ++k) {
            const DVec2 p = compositePointOn(edge(0), edge(0).startParam + k * (edge(0).endParam - edge(0).startParam) / 10);
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << what << " at " << k;
        }
    };
    // The last field tells whether too few points remain once neighbouring repeats are dropped. A
    // closed curve (0, 0), (2, 0), (2, 0) keeps two and is straight; with (0, 0) added at the end
    // it keeps three and is still a spline.
    const struct {
        const char* what;
        int closed;
        std::vector<DVec2> points;
        bool straight;
    } cases[] = {
        {"open, repeat inside", 0, {{0, 0}, {1, 1}, {1, 1}, {2, 0}}, false},
        {"open, repeat at the end", 0, {{0, 0}, {1, 1}, {2, 0}, {2, 0}}, false},
        {"open, two equal", 0, {{3, 4}, {3, 4}}, true},
        {"open, all equal", 0, {{3, 4}, {3, 4}, {3, 4}, {3, 4}}, true},
        {"closed, repeat inside", 1, {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 0}}, false},
        {"closed, repeat of the start", 1, {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 0}}, false},
        {"closed, there and back", 1, {{0, 0}, {2, 0}, {2, 0}, {0, 0}}, false},
        {"closed, two left", 1, {{0, 0}, {2, 0}, {2, 0}}, true},
        {"closed, all equal", 1, {{3, 4}, {3, 4}, {3, 4}, {3, 4}}, true},
    };
    for (const auto& c : cases) {
        sketchBytes(interpolation(c.closed, c.points));
        expectFinite(c.what);
        EXPECT_EQ(edge(0).isStraight(), c.straight) << c.what;
        if (c.straight) expectNear(compositePointOn(edge(0), edge(0).startParam), c.points.front());
        EXPECT_EQ(feature<FreeDEInterpolationCurve>().points, c.points) << c.what;
        // Repeats are skipped for the spline alone. All points are still written, as a 4 byte
        // count and 16 bytes each.
        EXPECT_EQ(outgoingBytes(feature<FreeDEInterpolationCurve>()).size(), 4 + 16 * c.points.size()) << c.what;
    }

    // Dragging, or snapping, a point onto its neighbour.
    for (const int closed : {0, 1}) {
        const std::vector<DVec2> points =
            closed ? std::vector<DVec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}} : std::vector<DVec2>{{0, 0}, {1, 1}, {2, 0}};
        sketchBytes(interpolation(closed, points));
        // Both branches move points[1] onto points[2]. In the open curve that point is vertex 2,
        // behind the two ends; in the closed one there is a single end vertex, so it is vertex 1.
        dragVertex(closed ? 1 : 2, points[2]);
        expectFinite(closed ? "closed drag" : "open drag");
        EXPECT_EQ(feature<FreeDEInterpolationCurve>().points[1], points[2]);
        manager.dragFinish();
    }
}

TEST_F(Curves, InterpolationEditingAndRecords)
{
    const std::vector<DVec2> points{{0, 0}, {1, 1}, {2, 0}};
    sketchBytes(interpolation(0, points));
    FreeDEInterpolationCurve& curve = feature<FreeDEInterpolationCurve>();
    // A count of 4 bytes and three points of 16. The type, the closed flag and the end conditions
    // of the incoming bytes are not written back.
    EXPECT_EQ(outgoingBytes(curve).size(), 52u);
    EXPECT_EQ(curve.getPropertiesStreamSize(), 52u);

    manager.dragDrawEdgeStart(3, 0, {1, 0.5});
    manager.drag({6, -1.5});
    // Repeating the same position must change nothing: the offset (5, -2) is taken from where the
    // drag started and is not added up from call to call.
    manager.drag({6, -1.5});
    EXPECT_EQ(curve.points, (std::vector<DVec2>{{5, -2}, {6, -1}, {7, -2}}));
    manager.dragFinish();

    MoveState state;
    curve.addEntitiesToMove(0, {}, {0, 1, 2}, state);
    // Naming all three vertices still records vertices; it is not turned into a move of the whole
    // object.
    EXPECT_EQ(state.entitiesToMove[&curve].vertexIndices, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(state.entitiesToMove[&curve].objectIndices.empty());
    MoveState whole;
    curve.addEntitiesToMove(0, {0}, {}, whole);
    // The object is already moving as a whole, so the vertex is not added. Otherwise its point
    // could be shifted twice.
    curve.addEntitiesToMove(0, {}, {1}, whole);
    EXPECT_EQ(whole.entitiesToMove[&curve].objectIndices, std::vector<int>{0});
    EXPECT_TRUE(whole.entitiesToMove[&curve].vertexIndices.empty());

    // A dragged point may snap, even an interior one, while a drag of the whole edge may not.
    EXPECT_TRUE(curve.allowSnapping(&object().vertices[2], false, false));
    EXPECT_FALSE(curve.allowSnapping(object().edges[0].get(), false, false));

    const vnbase::Exception empty = thrownBy([&] { sketchBytes(interpolation(0, {})); });
    EXPECT_EQ(empty.getFile(0), "freedeinterpolationcurve");
    EXPECT_EQ(empty.getMessage(0), "TOLVEX_assertion_failure");
    // One point is refused like none, so an interpolation curve needs at least two.
    EXPECT_EQ(thrownBy([&] { sketchBytes(interpolation(0, {{1, 1}})); }).getMessage(0), "TOLVEX_assertion_failure");
}

TEST_F(Curves, OpenSplines)
{
    for (const std::vector<DVec2>& points : {std::vector<DVec2>{{0, 0}, {2, 1}}, std::vector<DVec2>{{0, 0}, {1, 2}, {3, 1}},
                                             std::vector<DVec2>{{0, 0}, {1, 2}, {3, 1}, {4, 4}}}) {
        sketchBytes(interpolation(0, points));
        const FreeDEEdge& spline = edge(0);
        // Up to four points, the degree is one less than the count and a single polynomial piece
        // passes through them all. For four points that is a cubic, whose knots are 0 and 1 four
        // times each.
        EXPECT_EQ(spline.degree, static_cast<int>(points.size()) - 1);
        EXPECT_EQ(spline.weights, std::vector<double>(points.size(), 1.0));
        const std::vector<double> t = chordParameters(points);
        for (std::size_t i = 0; i < points.size(); ++i) expectNear(compositePointOn(spline, t[i]), points[i], 1e-12);
        if (points.size() == 4) {
            EXPECT_EQ(spline.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
        }
    }

    const std::vector<DVec2> four{{0, 0}, {1, 2}, {3, 1}, {4, 4}};
    const auto withTangents = [&](DVec2 start, DVec2 end) {
        sketchBytes(interpolation(0, four, 0.0, 1, start, 1, end));
        // Returned by value, so the control points of one sketch can still be compared after the
        // next call has replaced it.
        return edge(0).controlPoints;
    };
    const std::vector<DVec2> tangent = withTangents({1, 0}, {0, 1});
    // Each end tangent adds one condition to the four points, giving 6 control points and 6 + 3 +
    // 1 = 10 knots.
    EXPECT_EQ(tangent.size(), 6u);
    EXPECT_EQ(edge(0).knots.size(), 10u);
    // Doubling the start derivative changes nothing, so its length is ignored and its direction
    // alone counts. Reversing it below moves the second control point.
    const std::vector<DVec2> doubled = withTangents({2, 0}, {0, 1});
    for (std::size_t i = 0; i < tangent.size(); ++i) expectNear(doubled[i], tangent[i], 1e-12);
    const std::vector<DVec2> reversed = withTangents({-1, 0}, {0, 1});
    EXPECT_GT((reversed[1] - tangent[1]).norm(), 0.1);

    // Start condition 2 takes no derivative; it makes the second derivative vanish at the start.
    sketchBytes(interpolation(0, four, 0.0, 2, {}, 0, {}));
    DVec2 pos;
    DVec2 d1;
    DVec2 d2;
    edge(0).evalEdge2(0.0, pos, d1, d2);
    expectNear(d2, {0, 0}, 1e-9);
    expectNear(pos, four[0]);
}

TEST_F(Curves, ClosedSplines)
{
    const std::vector<DVec2> points{{0, 0}, {4, 0}, {1, 3}, {0, 0}};
    sketchBytes(interpolation(1, points));
    const FreeDEEdge& spline = edge(0);
    const std::vector<double> t = chordParameters(points);
    EXPECT_EQ(spline.degree, 3);
    // The chords 4, 4.243 and 3.162 put the two interior knots near 0.351 and 0.723. Ten knots of
    // degree 3 leave 10 - 3 - 1 = 6 control points.
    const std::vector<double> knots{0, 0, 0, 0, t[1], t[2], 1, 1, 1, 1};
    ASSERT_EQ(spline.knots.size(), knots.size());
    for (std::size_t i = 0; i < knots.size(); ++i) EXPECT_NEAR(spline.knots[i], knots[i], 1e-15) << i;
    ASSERT_EQ(spline.controlPoints.size(), 6u);
    EXPECT_EQ(spline.controlPoints.front(), points[0]);
    EXPECT_EQ(spline.controlPoints.back(), points[0]);
    expectNear(compositePointOn(spline, t[1]), points[1], 1e-12);
    expectNear(compositePointOn(spline, t[2]), points[2], 1e-12);
    DVec2 p0;
    DVec2 a1;
    DVec2 a2;
    DVec2 p1;
    DVec2 b1;
    DVec2 b2;
    // Position, first and second derivative must agree at parameters 0 and 1, so the closed curve
    // passes its start without a kink or a jump in curvature.
    spline.evalEdge2(0.0, p0, a1, a2);
    spline.evalEdge2(1.0, p1, b1, b2);
    expectNear(p0, p1, 1e-12);
    expectNear(a1, b1, 1e-9);
    expectNear(a2, b2, 1e-9);

    sketchBytes(interpolation(1, {{0, 0}, {3, 1}, {0, 0}}));
    EXPECT_EQ(edge(0).controlPoints.size(), 5u);
    EXPECT_EQ(edge(0).controlPoints.front(), DVec2(0, 0));
    EXPECT_EQ(edge(0).controlPoints.back(), DVec2(0, 0));
    // Five control points of a cubic need nine knots, four at each end, so knots[4] is the single
    // interior one, where the curve passes its middle point.
    expectNear(compositePointOn(edge(0), edge(0).knots[4]), {3, 1}, 1e-12);
}

TEST_F(Curves, CompositeNumbering)
{
    const auto k0 = interpolation(0, {{0, 0}, {1, 1}, {2, 0}});
    const std::vector<unsigned char> bytes = composite(0, {k0, interpolation(0, {{2, 0}, {3, 1}, {4, 0}})});
    sketchBytes(bytes);
    FreeDECompositeCurve& chain = feature<FreeDECompositeCurve>();
    const std::vector<DVec2> shown{{0, 0}, {2, 0}, {4, 0}, {1, 1}, {3, 1}};
    ASSERT_EQ(object().vertices.size(), shown.size());
    for (std::size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(vertex(static_cast<int>(k)), shown[k]) << k;
    EXPECT_EQ(edgeEnds(object()), (Ends{{0, 1}, {1, 2}}));
    // firstVertex holds the vertex at which each component starts. vertexComponent names an owner
    // for each vertex, and a junction belongs to the earlier of its two components: vertex 1 is
    // owned by component 0.
    EXPECT_EQ(chain.firstVertex, (std::vector<int>{0, 1}));
    EXPECT_EQ(chain.vertexComponent, (std::vector<int>{0, 0, 1, 0, 1}));
    EXPECT_EQ(static_cast<const FreeDERenderObject&>(object()).numPrimaryVertices, 3);

    // Closable with meeting ends: the chain's end is vertex 0.
    sketchBytes(composite(1, {k0, interpolation(0, {{2, 0}, {3, 1}, {0, 0}})}));
    EXPECT_TRUE(feature<FreeDECompositeCurve>().closed);
    EXPECT_EQ(edgeEnds(object()), (Ends{{0, 1}, {1, 0}}));
    EXPECT_EQ(object().vertices.size(), 4u);
    EXPECT_EQ(vertex(2), DVec2(1, 1));

    // One component whose ends meet closes the chain on itself, leaving one junction and two
    // interior points. The component's own closed flag is 0.
    sketchBytes(composite(1, {interpolation(0, {{0, 0}, {1, 1}, {2, 0}, {0, 0}})}));
    EXPECT_EQ(edgeEnds(object()), (Ends{{0, 0}}));
    EXPECT_EQ(object().vertices.size(), 3u);

    // An arc's centre and radii go to the secondary block.
    sketchBytes(composite(0, {k0, arc({3, 0}, 1, M_PI, 0, 1)}));
    // The first two pairs are the curve and the arc. The other two are the radii, from the centre
    // at vertex 4 to the arc's ends at vertices 1 and 2.
    EXPECT_EQ(edgeEnds(object()), (Ends{{0, 1}, {1, 2}, {4, 1}, {4, 2}}));
    expectNear(vertex(4), {3, 0});
    expectNear(vertex(2), {4, 0});
    EXPECT_TRUE(hasMarking(object().vertices[4], DEEntityMarking::Auxiliary));
}

TEST_F(Curves, CompositeRecords)
{
    const std::vector<unsigned char> bytes = composite(1, {interpolation(0, {{0, 0}, {1, 1}, {2, 0}})});
    sketchBytes(bytes);
    FreeDECompositeCurve& chain = feature<FreeDECompositeCurve>();
    // The closable flag and the component count take 4 bytes each and the one component 52. It is
    // written without its type, unlike in the incoming bytes.
    EXPECT_EQ(chain.getPropertiesStreamSize(), 60u);
    const std::vector<unsigned char> written = outgoingBytes(chain);
    const std::vector<unsigned char> component = PropertyBytes(3, 0.0, 0.0, 1.0, 1.0, 2.0, 0.0).bytes();
    std::vector<unsigned char> expected = PropertyBytes(1, 1).bytes();
    expected.insert(expected.end(), component.begin(), component.end());
    EXPECT_EQ(written, expected);

    const vnbase::Exception wrongType = thrownBy([&] {
        sketchBytes(composite(0, {PropertyBytes(3, 0.0, 0.0, 1.0, 6.0, 0.0).bytes()}));
    });
    EXPECT_EQ(wrongType.getMessage(0), "Feature type cannot be part of a Composite Curve");
    EXPECT_EQ(wrongType.getFile(0), "freedecompositecurve");
    EXPECT_EQ(wrongType.getLine(0), "351");

    // The same feature comes back with object id 0, which means no object: the earlier object 3
    // disappears and none replaces it.
    manager.applyChanges(*FreeRecord(manager.revision + 1).feature(2, {0}, bytes));
    EXPECT_FALSE(manager.objectExists(3));
    EXPECT_EQ(manager.getNumExistingObjects(), 0);
}

TEST_F(Curves, CompositeEditing)
{
    const auto k0 = interpolation(0, {{0, 0}, {1, 1}, {2, 0}});
    const auto k1 = interpolation(0, {{2, 0}, {3, 1}, {4, 0}});
    sketchBytes(composite(0, {k0, k1}));
    // Looks the feature up on each call, so it also works after a later sketchBytes has replaced
    // the chain.
    const auto component = [&](int k) -> FreeDEInterpolationCurve& {
        return static_cast<FreeDEInterpolationCurve&>(*feature<FreeDECompositeCurve>().components[k]);
    };
    FreeDECompositeCurve& chain = feature<FreeDECompositeCurve>();
    EXPECT_TRUE(chain.allowSnapping(&object().vertices[3], false, false));
    EXPECT_FALSE(chain.allowSnapping(object().edges[0].get(), false, false));
    // Vertex 1 is the junction, stored both as the last point of one component and as the first of
    // the next. Both copies have to move together.
    dragVertex(1, {3, 4});
    EXPECT_EQ(component(0).points.back(), DVec2(3, 4));
    EXPECT_EQ(component(1).points.front(), DVec2(3, 4));
    EXPECT_EQ(vertex(1), DVec2(3, 4));
    manager.dragFinish();

    // Vertex 4 is the second component's interior point. Dragging it must leave both copies of the
    // junction where the previous drag put them.
    dragVertex(4, {3, 2});
    EXPECT_EQ(component(1).points[1], DVec2(3, 2));
    EXPECT_EQ(component(0).points.back(), DVec2(3, 4));
    EXPECT_EQ(component(1).points.front(), DVec2(3, 4));
    // Asked while the drag is still running, since the answer depends on the entity being dragged.
    EXPECT_TRUE(manager.allowSnapping());
    manager.dragFinish();

    // A closed chain joins the last component's end to vertex 0.
    sketchBytes(composite(1, {k0, interpolation(0, {{2, 0}, {3, 1}, {0, 0}})}));
    dragVertex(0, {-1, -1});
    EXPECT_EQ(component(1).points.back(), DVec2(-1, -1));
    manager.dragFinish();

    // An arc after the curve keeps its other end whatever the modifiers.
    sketchBytes(composite(0, {k0, arc({3, 0}, 1, M_PI, 0, 1)}));
    const DVec2 arcEnd = vertex(2);
    // The arc's start follows the junction while its end stays at (4, 0), so the arc's shape has
    // to adapt.
    dragVertex(1, {2, 0.5});
    expectNear(vertex(2), arcEnd);
    expectNear(vertex(1), {2, 0.5});
    const auto& joined = static_cast<const FreeDECircularArc&>(*feature<FreeDECompositeCurve>().components[1]);
    expectNear(joined.getStartVertex()->pos, {2, 0.5});
    manager.dragFinish();

    EXPECT_EQ(thrownBy([&] { feature<FreeDECompositeCurve>().moveObject(0, {1, 1}); }).getLine(0), "323");
}

TEST_F(Curves, CompositeMoves)
{
    sketchBytes(composite(0, {interpolation(0, {{0, 0}, {1, 1}, {2, 0}}), interpolation(0, {{2, 0}, {3, 1}, {4, 0}}),
                              interpolation(0, {{4, 0}, {5, 1}, {6, 0}})}));
    FreeDECompositeCurve& chain = feature<FreeDECompositeCurve>();
    // operator[] creates a missing entry, so questions about absence go through count or size
    // instead.
    const auto entry = [&](int k) -> EntitiesToMove& { return impl().moveState.entitiesToMove[chain.components[k].get()]; };
    // Moving edge 1 moves the middle component as a whole and, for each neighbour, just the end
    // that touches it: vertex 1 of the one before and vertex 0 of the one after, in their own
    // numbering.
    manager.moveStart({{3, {1}, {}}}, 3, 1, 1, {3, 0.5});
    EXPECT_EQ(entry(1).objectIndices, std::vector<int>{0});
    EXPECT_EQ(entry(0).vertexIndices, std::set<int>{1});
    EXPECT_EQ(entry(2).vertexIndices, std::set<int>{0});
    EXPECT_EQ(impl().moveState.entitiesToMove.count(&chain), 0u);
    // The grab point was (3, 0.5), so the offset is (1, 1) and the junction goes from (2, 0) to
    // (3, 1) in both components.
    manager.move({4, 1.5});
    const auto& middle = static_cast<const FreeDEInterpolationCurve&>(*chain.components[1]);
    const auto& first = static_cast<const FreeDEInterpolationCurve&>(*chain.components[0]);
    EXPECT_EQ(middle.points.front(), DVec2(3, 1));
    EXPECT_EQ(first.points.back(), DVec2(3, 1));
    EXPECT_EQ(vertex(1), DVec2(3, 1));
    manager.moveFinish();

    // Composite vertex 5 is the second component's interior point.
    ASSERT_EQ(chain.vertexComponent[5], 1);
    manager.moveStart({{3, {}, {5}}}, 3, 0, 5, {0, 0});
    // The size is read before entry is called, as that could add entries of its own. The vertex
    // then appears as 2, the component's own number for the point behind its two ends.
    EXPECT_EQ(impl().moveState.entitiesToMove.size(), 1u);
    EXPECT_EQ(entry(1).vertexIndices, std::set<int>{2});
    manager.moveFinish();

    // A neighbour without points has no junction to move along.
    sketchBytes(composite(0, {PropertyBytes(4, 0, 0).bytes(), interpolation(0, {{2, 0}, {3, 1}, {4, 0}})}));
    // The first component contributes no edge, so edge 0 of the object belongs to the second one.
    // The offset (1, 0) takes its end from (4, 0) to (5, 0).
    manager.moveStart({{3, {0}, {}}}, 3, 1, 0, {3, 0.5});
    manager.move({4, 0.5});
    const auto& moved = static_cast<const FreeDEInterpolationCurve&>(*feature<FreeDECompositeCurve>().components[1]);
    EXPECT_EQ(moved.points.back(), DVec2(5, 0));
    manager.moveFinish();
    dragVertex(0, {6, 1});
    EXPECT_EQ(moved.points.back(), DVec2(6, 1));
}

TEST(FreeDEBezierPolygon, RecordsChildrenAndJunctions)
{
    DrawEditManager owner;
    FreeDrawEditManager impl(owner);
    const auto polygon = [&](int closed, int coincide, std::vector<int> degrees, std::vector<DVec2> points) {
        auto feature = std::make_unique<FreeDEBezierPolygon>(impl, 1);
        std::vector<double> values;
        // Each incoming point carries a third value, its weight, which is 1 here. The outgoing
        // bytes hold x and y alone.
        for (const DVec2& p : points) values.insert(values.end(), {p.x(), p.y(), 1.0});
        std::vector<unsigned char> bytes = PropertyBytes(closed, coincide, static_cast<int>(degrees.size())).bytes();
        for (const int d : degrees) {
            const auto more = PropertyBytes(d).bytes();
            bytes.insert(bytes.end(), more.begin(), more.end());
        }
        const std::vector<unsigned char> rest = withDoubles(values, static_cast<int>(points.size()));
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        ISerialBinaryByteStream in(bytes.data(), bytes.size());
        feature->setProperties(in);
        return feature;
    };
    // Two segments of degree 2 need three points each, so the junction (2, 0) is given twice. It
    // is written once: 5 points of 16 bytes and a 4 byte count make 84.
    const std::vector<DVec2> q{{0, 0}, {1, 1}, {2, 0}, {2, 0}, {3, -1}, {4, 0}};
    auto open = polygon(0, 0, {2, 2}, q);
    EXPECT_EQ(open->getNumObjects(), 0);
    EXPECT_EQ(open->getPropertiesStreamSize(), 84u);
    EXPECT_EQ(outgoingBytes(*open), withDoubles({0, 0, 1, 1, 2, 0, 3, -1, 4, 0}, 5));
    EXPECT_EQ(polygon(0, 0, {3}, {{0, 0}, {1, 1}, {2, 1}, {3, 0}})->getPropertiesStreamSize(), 68u);

    auto closed = polygon(1, 0, {2, 2}, q);
    // The objects have to be created before they can be updated; the composite curve and its
    // components are inspected after both calls.
    closed->createObjects({3});
    closed->updateObjects();
    ASSERT_EQ(closed->compositeCurve->components.size(), 3u);
    const auto& closing = static_cast<const FreeDEBezierCurve&>(*closed->compositeCurve->components[2]);
    // Since the last point differs from the first, closing adds a straight third component between
    // them. It is derived and not written, so the size stays 84.
    EXPECT_EQ(closing.controlPoints, (std::vector<DVec2>{{4, 0}, {0, 0}}));
    EXPECT_EQ(closing.weights, (std::vector<double>{1, 1}));
    EXPECT_EQ(outgoingBytes(*closed).size(), 84u);
    EXPECT_EQ(closed->getObjectIds(), std::vector<int>{3});

    open->createObjects({3});
    open->updateObjects();
    open->setPropertiesPreTransformation();
    const DEVertex& junction = open->getObjectByIndex(0)->vertices[1];
    EXPECT_EQ(junction.pos, DVec2(2, 0));
    open->dragEntity(0, &junction, {2, 3}, {2, 0}, false, false);
    // The stored points keep the junction twice, and both copies must follow the drag or the two
    // segments would come apart.
    EXPECT_EQ(open->controlPoints[2], DVec2(2, 3));
    EXPECT_EQ(open->controlPoints[3], DVec2(2, 3));
    EXPECT_EQ(thrownBy([&] { open->moveObject(0, {1, 1}); }).getLine(0), "126");

    // The first asks for two segments of degree 2 with 3 points instead of 6, the second for a
    // closed polygon without any segment. An open one without segments is accepted below and
    // writes just its count.
    for (const auto& refused : {std::function<void()>([&] { polygon(0, 0, {2, 2}, {{0, 0}, {1, 1}, {2, 0}}); }),
                                std::function<void()>([&] { polygon(1, 0, {}, {}); })}) {
        const vnbase::Exception e = thrownBy(refused);
        EXPECT_EQ(e.getFile(0), "freedebezierpolygon");
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    }
    EXPECT_EQ(polygon(0, 0, {}, {})->getPropertiesStreamSize(), 4u);
}
// A curve of any size passes through its own points: no point is taken for its neighbour.
TEST_F(Curves, InterpolationThroughItsPointsAtEveryScale)
{
    const std::vector<DVec2> open{{0, 0}, {1, 2}, {3, 1}, {4, 4}, {6, 3}};
    const std::vector<DVec2> closed{{0, 0}, {4, 0}, {5, 3}, {1, 3}, {0, 0}};
    std::vector<double> scales{1e-150};
    // The limit of 2e6 instead of 1e6 keeps the last scale in the list even if the repeated
    // multiplication lands slightly above 1e6.
    for (double scale = 1e-12; scale < 2e6; scale *= 10) scales.push_back(scale);
    for (const double scale : scales) {
        for (const int isClosed : {0, 1}) {
            std::vector<DVec2> points = isClosed ? closed : open;
            // The shift moves the curve off the origin before scaling. The first and last points
            // of the closed curve go through the same arithmetic, so they remain exactly equal.
            for (DVec2& p : points) p = scale * (p + DVec2(3, -2));
            SCOPED_TRACE(::testing::Message() << "scale " << scale << " closed " << isClosed);
            sketchBytes(interpolation(isClosed, points));
            const FreeDEEdge& spline = edge(0);
            ASSERT_FALSE(spline.isStraight());
            const std::vector<double> t = chordParameters(points);
            // The tolerance shrinks with the curve. A fixed 1e-9 would accept any point at all at
            // the smallest scales.
            for (std::size_t i = 0; i < points.size(); ++i)
                expectNear(compositePointOn(spline, t[i]), points[i], 1e-9 * scale);
        }
    }

    // Steps whose length underflows cannot be interpolated: the edge stays finite.
    for (const int isClosed : {0, 1}) {
        std::vector<DVec2> points = isClosed ? closed : open;
        // Squared differences of about 1e-600 underflow to zero. At 1e-150 above they are about
        // 1e-300 and still representable.
        for (DVec2& p : points) p = 1e-300 * p;
        sketchBytes(interpolation(isClosed, points));
        for (int k = 0; k <= 8; ++k) {
            const DVec2 p = compositePointOn(edge(0), k / 8.0);
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << isClosed << " " << k;
        }
        const DEBoundingBox box = object().getBoundingBox();
        // One infinite or NaN bound makes the sum non-finite, and infinities of opposite sign add
        // up to NaN, so a single test covers all four.
        EXPECT_TRUE(std::isfinite(box.getMinX() + box.getMaxX() + box.getMinY() + box.getMaxY()));
    }
}
