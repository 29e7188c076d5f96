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
// edges that continue each other.
std::vector<StubObjectSpec> filletObjects()
{
    return {
        {1, {{0, 0}, {4, 0}, {0, 4}}, {{0, 0, 1}, {0, 2, 0}}},
        {2, {{10, 4}, {10, 0}, {12, 0}, {12, 4}}, {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}}},
        {3, {{20, 0}, {22, 0}, {24, 0}}, {{0, 0, 1}, {0, 1, 2}}},
    };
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
        manager.setSketchStatus(1);
        callback.calls.clear();
    }

    void select(const RDEntity& e) { manager.markEntity(e, M::Selected, true, true); }
    bool send(const DEEntityEvent& e) { return manager.handleEntityEvent(e); }

    DrawEditManager manager;
    RecordingOperationCallback callback;
};

}  // namespace

TEST_F(Fillet, PressAndReleaseWithoutAMoveSendNothing)
{
    send(event(T::Pressed, vertexOf(1, 0), {0, 0}));
    send(event(T::Moved, vertexOf(1, 0), {0, 0}));
    send(event(T::Released, vertexOf(1, 0), {0, 0}));
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"setPressActive 1", "setPointerFeedback 10",
                                                        "setPointerFeedback 10", "setPressActive 0"}));
    EXPECT_TRUE(callback.requests.empty());
}

TEST_F(Fillet, RadiusFromThePointerOnTheBisector)
{
    send(event(T::Pressed, vertexOf(1, 0), {0, 0}));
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
    select(vertexOf(2, 2));
    send(event(T::Pressed, vertexOf(2, 1), {10, 0}));
    send(event(T::Moved, vertexOf(2, 1), {10.5, 0.5}));
    ASSERT_EQ(callback.previewRadii.size(), 2u);
    EXPECT_NEAR(callback.previewRadii[1], 0.5, 1e-9);
    expectNear(callback.previewFirstPoints[1], {11.5, 0});
    expectNear(callback.previewSecondPoints[1], {12, 0.5});
    expectNear(callback.previewCentres[1], {11.5, 0.5});
    send(event(T::Moved, vertexOf(2, 1), {11.5, 1.5}));
    EXPECT_NEAR(callback.previewRadii[0], 0.5, 1e-9);
    EXPECT_NEAR(callback.previewRadii[1], 0.5, 1e-9);
    send(event(T::Moved, vertexOf(2, 1), {10.8, 0.8}));
    EXPECT_NEAR(callback.previewRadii[0], 0.8, 1e-9);
    send(event(T::Released, vertexOf(2, 1), {}));
    ASSERT_EQ(callback.requests.size(), 1u);
    EXPECT_EQ(callback.requests[0].cornersByObject, (std::map<int, std::vector<int>>{{2, {1, 2}}}));
    EXPECT_NEAR(callback.requests[0].radius, 0.8, 1e-9);
}

TEST_F(Fillet, ASelectedPressedVertexTakesItsSelectionPlace)
{
    select(vertexOf(2, 2));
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
    EXPECT_EQ(callback.previewRadii[1], 0.0);
    send(event(T::Released, vertexOf(1, 0), {1, 1}));
    ASSERT_EQ(callback.requests.size(), 1u);
    EXPECT_EQ(callback.requests[0].radius, 0.0);
}

TEST_F(Fillet, SketchStatusDecidesWhetherTheDragStarts)
{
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
    EXPECT_EQ(manager.getSketchStatus(), 1);
    EXPECT_FALSE(send(event(T::Moved, vertexOf(1, 0), {2, 2})));
}

TEST_F(Fillet, ActivationDeselectsWhatTheCornerFilterRefuses)
{
    select({1, 0, DEEntityType::EdgePart});
    select(vertexOf(1, 0));
    select(vertexOf(1, 1));
    callback.calls.clear();
    manager.activateOperation(3, operationInput(callback));
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"selectionChanged", "setPointerFeedback 2"}));
    ASSERT_EQ(manager.selectionState.selectedEntities.size(), 1u);
    EXPECT_EQ(manager.selectionState.selectedEntities.front().first, vertexOf(1, 0));
}
