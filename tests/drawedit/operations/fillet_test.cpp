/*
 * Drives operation 3 of DrawEditManager with press, move and release events and checks the fillets
 * it previews and the request it sends. The fixture loads a stub record and starts the operation;
 * a press on a corner and a move away from it fill the callback's preview lists, and the release
 * sends the last radius. One radius serves the pressed corner and the selected ones together. A
 * drag starts only with sketch status 1, and sending the request sets the status to 0. The closed
 * forms at the top give the expected points without the solver.
 */
#include "operationsketch.h"
#include "stubsketches.h"
#include "thrown.h"
#include "tqdrawedit/deentityevent.h"
#include "tqdrawedit/deoperationfillet.h"
#include "tqdrawedit/desymboldatacoincident.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vnvec::DVec2;
using M = DEEntityMarking;
using T = DEEntityEventType;

void expectNear(const DVec2& actual, const DVec2& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

// Object 1: an L corner at (0, 0) with edges along +x and +y, 4 long. Object 2: a U whose bottom
// (0, 0)-(2, 0) joins two corners. Object 3: three points on a line, the middle one between two
// edges that continue each other. Object 4: a line 2 long ending at (33, 1), then a quarter arc
// about (31, 1) rising from there.
std::vector<StubObjectSpec> filletObjects()
{
    // An edge reads {kind, start, end}; kind 0 is a line and kind 1 an arc, which adds its centre
    // and radius. In object 1 one edge begins at the corner and the other ends there.
    return {
        {1, {{0, 0}, {4, 0}, {0, 4}}, {{0, 0, 1}, {0, 2, 0}}},
        {2, {{10, 4}, {10, 0}, {12, 0}, {12, 4}}, {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}}},
        {3, {{20, 0}, {22, 0}, {24, 0}}, {{0, 0, 1}, {0, 1, 2}}},
        {4, {{31, 1}, {33, 1}, {31, 3}}, {{0, 0, 1}, {1, 1, 2, {31, 1}, 2.0}}},
    };
}

DVec2 unit(const DVec2& v) { return v / v.norm(); }

// A fillet of radius r relative to its corner: the tangent points on the first and second edge
// and the centre.
struct ExpectedFillet {
    DVec2 first;
    DVec2 second;
    DVec2 centre;
};

// Straight edges leaving the corner along d1 and d2.
ExpectedFillet betweenLines(const DVec2& d1, const DVec2& d2, double r)
{
    // d1 and d2 must be unit vectors, or the dot product is not the cosine. For a right angle and
    // r = 2 the tangent points lie 2 from the corner and the centre 2 / sin 45 degrees, about
    // 2.83.
    const double halfAngle = std::acos(dot(d1, d2)) / 2;
    return {d1 * (r / std::tan(halfAngle)), d2 * (r / std::tan(halfAngle)), unit(d1 + d2) * (r / std::sin(halfAngle))};
}

// A line along +x and an arc of radius 3 about (-3, 0) rising from the corner: the centre is
// (x, r) with |centre - (-3, 0)| = 3 + r.
ExpectedFillet betweenLineAndArc(double r)
{
    // (x + 3)^2 + r^2 = (3 + r)^2 gives x = sqrt(9 + 6r) - 3. The quotient has the same value,
    // 0.873 for r = 1, but avoids subtracting nearly equal numbers, which would lose digits at r =
    // 1e-6.
    const double x = 6 * r / (std::sqrt(9 + 6 * r) + 3);
    const DVec2 centre(x, r);
    const DVec2 m(-3, 0);
    return {{x, 0}, m + (centre - m) * (3 / (3 + r)), centre};
}

// Arcs of radius 3 about (-3, 0) and (0, -3) through the corner: the centre is (c, c) at 3 + r
// from both.
ExpectedFillet betweenArcs(double r)
{
    // (c + 3)^2 + c^2 = (3 + r)^2 becomes 2c^2 + 6c = k, and c is the positive root, again without
    // a difference. For r = 3, k is 27 and c about 2.47.
    const double k = 6 * r + r * r;
    const double c = 2 * k / (6 + std::sqrt(36 + 8 * k));
    const DVec2 centre(c, c);
    const DVec2 m1(-3, 0);
    const DVec2 m2(0, -3);
    return {m1 + (centre - m1) * (3 / (3 + r)), m2 + (centre - m2) * (3 / (3 + r)), centre};
}

// The corner shapes of the radius table, each with its corner as vertex 0.
enum class CornerShape { RightLines, TurnedLines, LineAndArc, Arcs };

// Vertex 0 has to stay the corner, because the radius test presses it and reads its position from
// vertices[0].
StubObjectSpec cornerObject(int id, CornerShape shape, const DVec2& v)
{
    switch (shape) {
    case CornerShape::RightLines:
        return {id, {v, v + DVec2(4, 0), v + DVec2(0, 4)}, {{0, 1, 0}, {0, 0, 2}}};
    case CornerShape::TurnedLines:
        return {id, {v, v + 4 * DVec2(std::cos(0.3), std::sin(0.3)), v + 4 * DVec2(-std::sin(0.6), std::cos(0.6))},
                {{0, 0, 1}, {0, 0, 2}}};
    case CornerShape::LineAndArc:
        return {id, {v, v + DVec2(4, 0), v + DVec2(-3, 3)}, {{0, 0, 1}, {1, 0, 2, v + DVec2(-3, 0), 3.0}}};
    case CornerShape::Arcs:
        return {id, {v, v + DVec2(-3, 3), v + DVec2(3, -3)},
                {{1, 0, 1, v + DVec2(-3, 0), 3.0}, {1, 2, 0, v + DVec2(0, -3), 3.0}}};
    }
    return {};
}

class Fillet : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DrawEditManager::registerCGHLibrary("libtqcgh_stub.so"); }

    void SetUp() override
    {
        auto symbol = std::make_shared<DESymbolDataCoincident>(30);
        manager.applyChanges(*readStubRecord(1, filletObjects(), {{77, symbol, {}}}));
        manager.activateOperation(3, operationInput(callback));
        manager.setSelectionFilter(0);
        // A move after a press starts no drag without status 1. The call list is cleared last
        // because the activation records calls of its own.
        manager.setSketchStatus(1);
        callback.calls.clear();
    }

    // Goes straight to the manager, so even an edge, which the operation's corner filter refuses,
    // can be selected.
    void select(const RDEntity& e) { manager.markEntity(e, M::Selected, true, true); }
    bool send(const DEEntityEvent& e) { return manager.handleEntityEvent(e); }

    DrawEditManager manager;
    RecordingOperationCallback callback;
};

}  // namespace

TEST_F(Fillet, PressAndReleaseWithoutAMoveSendNothing)
{
    send(event(T::Pressed, vertexOf(1, 0), {0, 0}));
    // A move that stays on the press point starts no drag, so the release has no radius to send.
    send(event(T::Moved, vertexOf(1, 0), {0, 0}));
    send(event(T::Released, vertexOf(1, 0), {0, 0}));
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"setPressActive 1", "setPointerFeedback 10",
                                                        "setPointerFeedback 10", "setPressActive 0"}));
    EXPECT_TRUE(callback.requests.empty());
}

TEST_F(Fillet, RadiusFromThePointerOnTheBisector)
{
    send(event(T::Pressed, vertexOf(1, 0), {0, 0}));
    // The pointer is 2.83 from the corner on the bisector; times sin 45 degrees that is radius 2,
    // with the centre under the pointer.
    EXPECT_TRUE(send(event(T::Moved, vertexOf(1, 0), {2, 2})));
    ASSERT_EQ(callback.previewRadii.size(), 1u);
    EXPECT_NEAR(callback.previewRadii[0], 2, 1e-9);
    expectNear(callback.previewFirstPoints[0], {2, 0});
    expectNear(callback.previewSecondPoints[0], {0, 2});
    expectNear(callback.previewCentres[0], {2, 2});
    send(event(T::Released, vertexOf(1, 0), {2, 2}));
    ASSERT_EQ(callback.requests.size(), 1u);
    const DEOperationRequest& request = callback.requests[0];
    EXPECT_EQ(request.kind, 3);
    EXPECT_EQ(request.cornersByObject, (std::map<int, std::vector<int>>{{1, {0}}}));
    EXPECT_NEAR(request.radius, 2, 1e-9);
    EXPECT_EQ(manager.getSketchStatus(), 0);
}

TEST_F(Fillet, CornersOnOneEdgeStopWhenTheirTangentPointsCross)
{
    // Vertex 1 is pressed without being selected and goes to the front: index 0 is the corner at
    // (10, 0), index 1 the selected one at (12, 0).
    select(vertexOf(2, 2));
    send(event(T::Pressed, vertexOf(2, 1), {10, 0}));
    send(event(T::Moved, vertexOf(2, 1), {10.5, 0.5}));
    ASSERT_EQ(callback.previewRadii.size(), 2u);
    EXPECT_NEAR(callback.previewRadii[1], 0.5, 1e-9);
    expectNear(callback.previewFirstPoints[1], {11.5, 0});
    expectNear(callback.previewSecondPoints[1], {12, 0.5});
    expectNear(callback.previewCentres[1], {11.5, 0.5});
    // Radius 1.5 at both corners would put the tangent points on the bottom edge at 11.5 and 10.5,
    // past each other. The preview keeps 0.5, the last radius that fitted; 0.8 below fits again,
    // since 1.6 is less than 2.
    send(event(T::Moved, vertexOf(2, 1), {11.5, 1.5}));
    EXPECT_NEAR(callback.previewRadii[0], 0.5, 1e-9);
    EXPECT_NEAR(callback.previewRadii[1], 0.5, 1e-9);
    send(event(T::Moved, vertexOf(2, 1), {10.8, 0.8}));
    EXPECT_NEAR(callback.previewRadii[0], 0.8, 1e-9);
    // The position given here plays no part: the radius sent is that of the last move.
    send(event(T::Released, vertexOf(2, 1), {}));
    ASSERT_EQ(callback.requests.size(), 1u);
    EXPECT_EQ(callback.requests[0].cornersByObject, (std::map<int, std::vector<int>>{{2, {1, 2}}}));
    EXPECT_NEAR(callback.requests[0].radius, 0.8, 1e-9);
}

TEST_F(Fillet, ASelectedPressedVertexTakesItsSelectionPlace)
{
    select(vertexOf(2, 2));
    // Already selected, vertex 1 keeps its second place, so the request lists {2, 1} where the
    // unselected press above gives {1, 2}.
    select(vertexOf(2, 1));
    send(event(T::Pressed, vertexOf(2, 1), {10, 0}));
    send(event(T::Moved, vertexOf(2, 1), {10.5, 0.5}));
    send(event(T::Released, vertexOf(2, 1), {}));
    ASSERT_EQ(callback.requests.size(), 1u);
    EXPECT_EQ(callback.requests[0].cornersByObject, (std::map<int, std::vector<int>>{{2, {2, 1}}}));
}

TEST_F(Fillet, ANeverSolvedCornerHoldsTheRadiusAtZero)
{
    select(vertexOf(3, 1));
    send(event(T::Pressed, vertexOf(1, 0), {0, 0}));
    send(event(T::Moved, vertexOf(1, 0), {1, 1}));
    ASSERT_EQ(callback.previewRadii.size(), 2u);
    // The corner between two collinear edges has no fillet, and as the radius is shared it holds
    // the pressed corner at zero too. The request still goes out.
    EXPECT_EQ(callback.previewRadii[1], 0.0);
    send(event(T::Released, vertexOf(1, 0), {1, 1}));
    ASSERT_EQ(callback.requests.size(), 1u);
    EXPECT_EQ(callback.requests[0].radius, 0.0);
}

TEST_F(Fillet, ANeverSolvedCornerIsPreviewedAtItsVertex)
{
    select(vertexOf(3, 1));
    send(event(T::Pressed, vertexOf(1, 0), {0, 0}));
    send(event(T::Moved, vertexOf(1, 0), {1, 1}));
    ASSERT_EQ(callback.previewRadii.size(), 2u);
    expectNear(callback.previewFirstPoints[1], {22, 0});
    expectNear(callback.previewSecondPoints[1], {22, 0});
    expectNear(callback.previewCentres[1], {22, 0});
    send(event(T::Released, vertexOf(1, 0), {1, 1}));

    manager.markEntity(vertexOf(3, 1), M::Selected, false, true);
    manager.activateOperation(3, operationInput(callback));
    manager.setSketchStatus(1);
    send(event(T::Pressed, vertexOf(4, 1), {33, 1}));
    send(event(T::Moved, vertexOf(4, 1), {28, 6}));
    ASSERT_EQ(callback.previewRadii.size(), 1u);
    EXPECT_EQ(callback.previewRadii[0], 0.0);
    expectNear(callback.previewFirstPoints[0], {33, 1});
    expectNear(callback.previewSecondPoints[0], {33, 1});
    expectNear(callback.previewCentres[0], {33, 1});
}

TEST_F(Fillet, SketchStatusDecidesWhetherTheDragStarts)
{
    // Status 2 answers the move with a request of kind 5; status 0 below sends nothing.
    manager.setSketchStatus(2);
    send(event(T::Pressed, vertexOf(1, 0), {0, 0}));
    EXPECT_FALSE(send(event(T::Moved, vertexOf(1, 0), {1, 1})));
    ASSERT_EQ(callback.requests.size(), 1u);
    EXPECT_EQ(callback.requests[0].kind, 5);
    manager.setSketchStatus(0);
    send(event(T::Pressed, vertexOf(1, 0), {0, 0}));
    EXPECT_FALSE(send(event(T::Moved, vertexOf(1, 0), {1, 1})));
    EXPECT_EQ(callback.requests.size(), 1u);
}

TEST_F(Fillet, SymbolPressAndDoubleClick)
{
    const RDEntity glyph{30, 0, DEEntityType::ConstraintPart};
    send(event(T::Pressed, glyph));
    EXPECT_EQ(callback.calls, std::vector<std::string>{"setPointerFeedback 2"});
    send(event(T::DoubleClicked, glyph));
    ASSERT_EQ(callback.requests.size(), 1u);
    EXPECT_EQ(callback.requests[0].kind, 0);
    EXPECT_EQ(callback.requests[0].objectId, 77);
    EXPECT_EQ(callback.requests[0].partId, 0);
    EXPECT_TRUE(callback.requests[0].isSymbol);
    send(event(T::DoubleClicked, vertexOf(1, 0)));
    EXPECT_EQ(callback.requests.size(), 1u);
}

TEST_F(Fillet, ReleaseWithASelectedEdgeThrowsAndStillEndsThePress)
{
    send(event(T::Pressed, vertexOf(1, 0), {0, 0}));
    send(event(T::Moved, vertexOf(1, 0), {1, 1}));
    select({1, 0, DEEntityType::EdgePart});
    callback.calls.clear();
    const vnbase::Exception e = thrownBy([&] { send(event(T::Released, vertexOf(1, 0), {1, 1})); });
    EXPECT_EQ(e.getMessage(0), "Should not happen!");
    EXPECT_EQ(e.getFile(0), "deoperationfillet");
    EXPECT_EQ(e.getLine(0), "674");
    EXPECT_EQ(callback.calls, std::vector<std::string>{"setPressActive 0"});
    EXPECT_TRUE(callback.requests.empty());
    // The status stays 1 because no request was sent, yet the press is over and the next move
    // finds no drag.
    EXPECT_EQ(manager.getSketchStatus(), 1);
    EXPECT_FALSE(send(event(T::Moved, vertexOf(1, 0), {2, 2})));
}

TEST_F(Fillet, ActivationDeselectsWhatTheCornerFilterRefuses)
{
    select({1, 0, DEEntityType::EdgePart});
    select(vertexOf(1, 0));
    // This vertex is the free end of a single edge. It goes together with the edge, under one
    // selectionChanged.
    select(vertexOf(1, 1));
    callback.calls.clear();
    manager.activateOperation(3, operationInput(callback));
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"selectionChanged", "setPointerFeedback 2"}));
    ASSERT_EQ(manager.selectionState.selectedEntities.size(), 1u);
    EXPECT_EQ(manager.selectionState.selectedEntities.front().first, vertexOf(1, 0));
}

TEST_F(Fillet, EveryFittingRadiusIsAcceptedAtItsClosedFormAnywhere)
{
    // Each shape with the directions from its corner into its edges (an arc's tangent there).
    struct ShapeCase {
        CornerShape shape;
        DVec2 d1;
        DVec2 d2;
    };
    const ShapeCase shapes[] = {
        {CornerShape::RightLines, {1, 0}, {0, 1}},
        {CornerShape::TurnedLines, {std::cos(0.3), std::sin(0.3)}, {-std::sin(0.6), std::cos(0.6)}},
        {CornerShape::LineAndArc, {1, 0}, {0, 1}},
        {CornerShape::Arcs, {0, 1}, {1, 0}},
    };
    const DVec2 places[] = {{0, 0}, {3, 1}, {100, 50}};
    std::vector<StubObjectSpec> objects;
    // The shape changes fastest, so (id - 1) % 4 finds it again: id 6 is TurnedLines at (3, 1).
    for (const DVec2& v : places)
        for (const ShapeCase& c : shapes)
            objects.push_back(cornerObject(static_cast<int>(objects.size()) + 1, c.shape, v));
    manager.applyChanges(*readStubRecord(2, objects));
    const double radii[] = {1e-6, 1e-5, 1e-4, 1e-3, 0.004, 0.013, 0.02, 0.032, 0.063, 0.1, 0.3, 1, 3};
    for (const StubObjectSpec& object : objects) {
        const DVec2 v = object.vertices[0];
        const auto [shape, d1, d2] = shapes[(object.id - 1) % std::size(shapes)];
        const double halfAngle = std::acos(dot(d1, d2)) / 2;
        for (const double r : radii) {
            SCOPED_TRACE(testing::Message() << "corner " << object.id << " at " << v << ", radius " << r);
            // Needed for each radius, as the release of the round before has set the status to 0.
            manager.activateOperation(3, operationInput(callback));
            manager.setSketchStatus(1);
            callback.requests.clear();
            callback.previewRadii.clear();
            send(event(T::Pressed, vertexOf(object.id, 0), v));
            // The radius is taken from the tangents at the corner, not from the curved edges. For
            // LineAndArc and r = 1 the pointer is at (1, 1) from the corner, though the fillet's
            // centre is at (0.873, 1).
            send(event(T::Moved, vertexOf(object.id, 0), v + unit(d1 + d2) * (r / std::sin(halfAngle))));
            ASSERT_EQ(callback.previewRadii.size(), 1u);
            const double shown = callback.previewRadii[0];
            EXPECT_NEAR(shown, r, 1e-6 * r);
            // Computed from the shown radius, not from r, so that the pointer's rounding stays out
            // of the much tighter comparison of the points.
            const ExpectedFillet expected = shape == CornerShape::LineAndArc ? betweenLineAndArc(shown)
                                            : shape == CornerShape::Arcs     ? betweenArcs(shown)
                                                                             : betweenLines(d1, d2, shown);
            // The second term covers rounding far from the origin: at (100, 50) it is about
            // 1.1e-11 and outweighs the first for radii below 0.011.
            const double tolerance = 1e-9 * shown + 1e-13 * v.norm();
            EXPECT_LE((callback.previewFirstPoints[0] - (v + expected.first)).norm(), tolerance);
            EXPECT_LE((callback.previewSecondPoints[0] - (v + expected.second)).norm(), tolerance);
            EXPECT_LE((callback.previewCentres[0] - (v + expected.centre)).norm(), tolerance);
            send(event(T::Released, vertexOf(object.id, 0), {}));
            ASSERT_EQ(callback.requests.size(), 1u);
            EXPECT_EQ(callback.requests[0].radius, shown);
        }
    }
}
